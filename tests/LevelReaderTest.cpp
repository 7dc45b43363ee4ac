/*
 * Checks the reader that takes numbers and words from level files, and the three functions built
 * on it for maps, counts and NPC records. Most cases run twice, once over bytes in memory and once
 * over an open file, and must give the same result. Each read consumes its input, so every run
 * needs a new reader. The common rule is that a failure keeps what was read before it and reports
 * that the rest is absent.
 */
#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "world/LevelReader.h"

namespace {

// The same bytes as an open file, the way the game hands its level files
// to the reader.
struct FileCloser {
    // unique_ptr calls this only for a pointer that is not null, so a tmpfile() that failed is not
    // closed.
    void operator()(FILE* file) const { fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Returns null if no temporary file could be made, so callers must test the result before reading.
FilePtr fileHolding(const std::string& bytes) {
    FilePtr file(tmpfile());
    if (file) {
        fwrite(bytes.data(), 1, bytes.size(), file.get());
        // Writing leaves the position at the end; without going back, the reader would find
        // nothing.
        rewind(file.get());
    }
    return file;
}

// The numbers read before the first failed read; a failed read leaves the
// value alone.
std::vector<int> numbersUntilFailure(LevelReader& reader) {
    // The value is set back to -77 after each success, so that at the end it shows whether the
    // failed read wrote to it.
    std::vector<int> read;
    int value = -77;
    while (reader.readNumber(value)) {
        read.push_back(value);
        value = -77;
    }
    EXPECT_EQ(value, -77) << "a failed read changed the value";
    return read;
}

// The separator also follows the last number, so text appended by a test starts a new number
// instead of lengthening the last one.
std::string numbersText(int count, const std::string& separator) {
    std::string text;
    for (int k = 0; k < count; ++k) {
        // Keeps the numbers between 0 and 36: after 36 comes 0 again.
        text += std::to_string(k % 37) + separator;
    }
    return text;
}

// Must use the same formula as numbersText(), since the map test compares the two.
std::vector<int> expectedNumbers(int count) {
    std::vector<int> numbers;
    for (int k = 0; k < count; ++k) {
        numbers.push_back(k % 37);
    }
    return numbers;
}

// Shortens long inputs, so that a failed case with hundreds of letters stays readable.
std::string printable(const std::string& bytes) {
    return bytes.size() > 60 ? bytes.substr(0, 60) + "..." : bytes;
}

}  // namespace

TEST(LevelReaderTest, ReadsNumbersTheSameFromBytesAndFromFiles) {
    struct Case {
        std::string bytes;
        std::vector<int> numbers;
    };
    // A number is an optional sign directly followed by digits, and it ends at the first character
    // that does not belong. So "5-3" gives 5 and -3, "0x10" gives 0 and stops at the x, and "+ 5"
    // gives nothing. Values beyond 32 bits fail instead of wrapping: 2147483647 is read,
    // 2147483648 is not.
    const Case cases[] = {
        {"2 1 5", {2, 1, 5}},
        {"3", {3}},
        {"", {}},
        {" \t\n ", {}},
        {"word 2 1 5", {}},
        {" \t\n   7\t\t-8\n\n+9 \r\n", {7, -8, 9}},
        {"\v\f4", {4}},
        {"+7", {7}},
        {"-0 +0 007", {0, 0, 7}},
        {"2147483647", {INT_MAX}},
        {"2147483648", {}},
        {"-2147483648", {INT_MIN}},
        {"-2147483649", {}},
        {"1 99999999999999999999999 3", {1}},
        {"12abc 4", {12}},
        {"5-3", {5, -3}},
        {"1.5", {1}},
        {"0x10", {0}},
        {"-", {}},
        {"+ 5", {}},
        {"--5", {}},
        {"\xff 1", {}},
    };
    for (const Case& c : cases) {
        LevelReader fromBytes(c.bytes);
        EXPECT_EQ(numbersUntilFailure(fromBytes), c.numbers) << "bytes: " << printable(c.bytes);

        FilePtr file = fileHolding(c.bytes);
        ASSERT_TRUE(file);
        // The reader works on a borrowed pointer; the FilePtr closes the file and so has to
        // outlive it.
        LevelReader fromFile(file.get());
        EXPECT_EQ(numbersUntilFailure(fromFile), c.numbers) << "file: " << printable(c.bytes);
    }
}

TEST(LevelReaderTest, MapNumbersStopAtTheLastCellOrTheFirstFault) {
    const std::string full = numbersText(260, " ");
    std::string thirteenLines;
    for (int k = 0; k < 260; ++k) {
        // A line ends after every twentieth number, when k is 19, 39 and so on: 260 / 20 = 13
        // lines.
        thirteenLines += std::to_string(k % 37) + (k % 20 == 19 ? "\n" : "\t  ");
    }
    // Holds 100 + 1 + 159 = 260 numbers, so only the letter can make it incomplete. The 5 before
    // the letter still counts, which gives 101 numbers.
    std::string glued = numbersText(100, " ") + "5x " + numbersText(159, " ");
    // 4294967296 is 2 to the power of 32 and would wrap to 0 in 32 bits, a valid tile. The read
    // must fail there and keep the 50 numbers before it.
    std::string overflowing = numbersText(50, "\n") + "4294967296 " + numbersText(209, "\n");
    std::string outOfRange = "37 -1 " + numbersText(258, " ");

    struct Case {
        std::string name;
        std::string bytes;
        bool complete;
        std::vector<int> numbers;
    };
    std::vector<int> gluedNumbers = expectedNumbers(100);
    gluedNumbers.push_back(5);
    std::vector<int> outOfRangeNumbers{37, -1};
    for (int n : expectedNumbers(258)) {
        outOfRangeNumbers.push_back(n);
    }
    const Case cases[] = {
        {"one line", full, true, expectedNumbers(260)},
        {"thirteen lines with tabs", thirteenLines, true, expectedNumbers(260)},
        {"trailing text ignored", full + "and then some words 12 13", true, expectedNumbers(260)},
        {"261 numbers", full + "36", true, expectedNumbers(260)},
        {"259 numbers", numbersText(259, " "), false, expectedNumbers(259)},
        {"number glued to a letter", glued, false, gluedNumbers},
        {"overflow", overflowing, false, expectedNumbers(50)},
        {"empty", "", false, {}},
        {"a word first", "grass " + full, false, {}},
        {"numbers outside the tile types are still numbers", outOfRange, true, outOfRangeNumbers},
    };
    for (const Case& c : cases) {
        LevelReader fromBytes(c.bytes);
        // Reading ends after 260 numbers, so whatever follows cannot make the map incomplete.
        const MapNumbers map = readMapNumbers(fromBytes, 260);
        EXPECT_EQ(map.complete, c.complete) << c.name;
        EXPECT_EQ(map.numbers, c.numbers) << c.name;

        FilePtr file = fileHolding(c.bytes);
        ASSERT_TRUE(file);
        LevelReader fromFile(file.get());
        const MapNumbers fileMap = readMapNumbers(fromFile, 260);
        EXPECT_EQ(fileMap.complete, c.complete) << c.name << " (file)";
        EXPECT_EQ(fileMap.numbers, c.numbers) << c.name << " (file)";
    }
}

TEST(LevelReaderTest, DataCountsKeepWhatWasReadBeforeAFailure) {
    struct Case {
        std::string bytes;
        int badGuys, npcs, itemSlots;
        bool failed;
    };
    // The numbers fill bad guys, NPCs and item slots in that order, and the first failure ends the
    // record. "1 word 5" therefore gives 1, 0, 0: the 5 is not reached. In "6 1 2x" the third
    // number is complete before the letter, so the record counts as read.
    const Case cases[] = {
        {"2 1 5", 2, 1, 5, false},
        {"3", 3, 0, 0, true},
        {"1 2", 1, 2, 0, true},
        {"", 0, 0, 0, true},
        {"word 2 1 5", 0, 0, 0, true},
        {"1 word 5", 1, 0, 0, true},
        {"\t4\n\n 0   2 trailing 9", 4, 0, 2, false},
        {"4 0 2 9 9 9", 4, 0, 2, false},
        {"+7 +0 +1", 7, 0, 1, false},
        {"-3 -1 -2", -3, -1, -2, false},
        {"2147483648 1 1", 0, 0, 0, true},
        {"1 -2147483649 1", 1, 0, 0, true},
        {"6 1 2x", 6, 1, 2, false},
    };
    for (const Case& c : cases) {
        LevelReader reader(c.bytes);
        const DataCounts counts = readDataCounts(reader);
        EXPECT_EQ(counts.badGuys, c.badGuys) << c.bytes;
        EXPECT_EQ(counts.npcs, c.npcs) << c.bytes;
        EXPECT_EQ(counts.itemSlots, c.itemSlots) << c.bytes;
        EXPECT_EQ(counts.failed, c.failed) << c.bytes;
    }
}

TEST(LevelReaderTest, NpcRecordIsAPositionAndOneWord) {
    // The longest word the reader takes in one go; the cases below add one letter, and then 46, to
    // go past it.
    const std::string word254(254, 'w');
    struct Case {
        std::string bytes;
        int x, y;
        std::string text;
        bool failed;
    };
    // The text ends at the first white space, so "Hello there" yields "Hello". No gap is needed
    // after a number: "7 8x word" gives y 8 and the text "x". A longer word is cut to 254
    // characters without a failure, while a missing word fails but keeps the position.
    const Case cases[] = {
        {"100 200 Hello", 100, 200, "Hello", false},
        {"100 200 Hello there, traveller.", 100, 200, "Hello", false},
        {"100 200", 100, 200, "", true},
        {"100 200   \n\t", 100, 200, "", true},
        {"100", 100, 0, "", true},
        {"", 0, 0, "", true},
        {"word 5 6", 0, 0, "", true},
        {"100 north word", 100, 0, "", true},
        {"\t-5\n+6\n\n\tsay\tmore", -5, 6, "say", false},
        {"1 2 a", 1, 2, "a", false},
        {"1 2 hello,world!", 1, 2, "hello,world!", false},
        {"7 8 9", 7, 8, "9", false},
        {"7 8x word", 7, 8, "x", false},
        {"1 2 " + word254, 1, 2, word254, false},
        {"1 2 " + word254 + "z", 1, 2, word254, false},
        {"1 2 " + std::string(300, 'q') + " tail", 1, 2, std::string(254, 'q'), false},
    };
    for (const Case& c : cases) {
        LevelReader fromBytes(c.bytes);
        const NpcRecord record = readNpcRecord(fromBytes);
        EXPECT_EQ(record.x, c.x) << printable(c.bytes);
        EXPECT_EQ(record.y, c.y) << printable(c.bytes);
        EXPECT_EQ(record.text, c.text) << printable(c.bytes);
        EXPECT_EQ(record.failed, c.failed) << printable(c.bytes);

        FilePtr file = fileHolding(c.bytes);
        ASSERT_TRUE(file);
        LevelReader fromFile(file.get());
        const NpcRecord fileRecord = readNpcRecord(fromFile);
        EXPECT_EQ(fileRecord.x, c.x) << printable(c.bytes) << " (file)";
        EXPECT_EQ(fileRecord.y, c.y) << printable(c.bytes) << " (file)";
        EXPECT_EQ(fileRecord.text, c.text) << printable(c.bytes) << " (file)";
        EXPECT_EQ(fileRecord.failed, c.failed) << printable(c.bytes) << " (file)";
    }
}

TEST(LevelReaderTest, NumberGluedToALetterStopsAtTheLetter) {
    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "file" : "bytes");
        const std::string bytes = "12abc 4";
        FilePtr file = fileHolding(bytes);
        ASSERT_TRUE(file);
        // The file is made in both rounds but read only in the second.
        LevelReader reader = fromFile ? LevelReader(file.get()) : LevelReader(bytes);
        int value = 0;
        EXPECT_TRUE(reader.readNumber(value));
        EXPECT_EQ(value, 12);
        // The failed read leaves the letter where it was.
        EXPECT_FALSE(reader.readNumber(value));
        // Failing twice shows that a failed read can be repeated without using up any input.
        EXPECT_FALSE(reader.readNumber(value));
        std::string word;
        // The word starts at the letter where the number stopped and ends at the space, leaving
        // the 4 for the next read.
        EXPECT_TRUE(reader.readWord(word, 254));
        EXPECT_EQ(word, "abc");
        EXPECT_TRUE(reader.readNumber(value));
        EXPECT_EQ(value, 4);
    }
}

TEST(LevelReaderTest, ReadingAfterALongWordDoesNotRunPastTheInput) {
    // A word that fills the buffer exactly is followed by the end of input:
    // the reader must report the end rather than read beyond the bytes.
    const std::string bytes = std::string(254, 'a');
    LevelReader reader(bytes);
    std::string word;
    EXPECT_TRUE(reader.readWord(word, 254));
    EXPECT_EQ(word.size(), 254u);
    // A failed readWord() empties the word, unlike readNumber(), which leaves its value alone.
    EXPECT_FALSE(reader.readWord(word, 254));
    EXPECT_EQ(word, "");
    int value = 0;
    EXPECT_FALSE(reader.readNumber(value));
}

TEST(LevelReaderTest, UnreadableFileReadsAsEmpty) {
    // A directory opens for reading but gives no bytes: every read fails.
    FILE* directory = fopen("/", "r");
    // Opening succeeds on Linux even though the path is a directory; it is the reading that fails.
    ASSERT_NE(directory, nullptr);
    // Takes over the closing, so the directory is closed however the test ends.
    FilePtr holder(directory);
    LevelReader reader(directory);
    const DataCounts counts = readDataCounts(reader);
    EXPECT_TRUE(counts.failed);
    EXPECT_EQ(counts.badGuys, 0);
    // Uses the same reader again after its failure: the next record must fail too, with an empty
    // text.
    const NpcRecord record = readNpcRecord(reader);
    EXPECT_TRUE(record.failed);
    EXPECT_EQ(record.text, "");
}
