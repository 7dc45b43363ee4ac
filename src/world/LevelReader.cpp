/*
 * Parses numbers and words one character at a time, from a stream or from bytes, through the same
 * next() and unget(). The read functions look one character too far and put it back, so the
 * following read starts exactly there.
 */
#include "world/LevelReader.h"

#include <cctype>
#include <climits>

LevelReader::LevelReader(FILE* file) : file(file) {}

LevelReader::LevelReader(std::string_view bytes) : bytes(bytes) {}

int LevelReader::next() {
    if (file != nullptr) {
        return getc(file);
    }
    if (position < bytes.size()) {
        // The cast keeps byte 0xff from looking like EOF and gives isspace and isdigit a value
        // they accept.
        return static_cast<unsigned char>(bytes[position++]);
    }
    return EOF;
}

// c must be the character next() just gave: the byte source only steps back and ignores its value.
// At the end next() did not advance, so EOF steps nothing back.
void LevelReader::unget(int c) {
    if (c == EOF) {
        return;
    }
    if (file != nullptr) {
        ungetc(c, file);
    } else {
        --position;
    }
}

void LevelReader::skipSpace() {
    int c = next();
    while (c != EOF && std::isspace(c)) {
        c = next();
    }
    unget(c);
}

// On failure value is left as it was. "-12x" gives -12 and leaves the x unread.
bool LevelReader::readNumber(int& value) {
    skipSpace();
    int c = next();
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = (c == '-');
        c = next();
    }
    if (c == EOF || !std::isdigit(c)) {
        unget(c);
        return false;
    }
    // Accumulate as a negative number so that INT_MIN fits as well.
    long long magnitude = 0;
    bool overflow = false;
    while (c != EOF && std::isdigit(c)) {
        // Once too large, the remaining digits are still consumed but no longer added, so
        // magnitude itself cannot overflow.
        if (!overflow) {
            magnitude = magnitude * 10 + (c - '0');
            // Lets 2147483648 through, which is valid only with a minus; the test after the loop
            // refuses it without one.
            overflow = magnitude > static_cast<long long>(INT_MAX) + 1;
        }
        c = next();
    }
    unget(c);
    if (overflow || (!negative && magnitude > INT_MAX)) {
        return false;
    }
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

bool LevelReader::readWord(std::string& word, std::size_t maxLength) {
    word.clear();
    skipSpace();
    int c = next();
    while (c != EOF && !std::isspace(c) && word.size() < maxLength) {
        word.push_back(static_cast<char>(c));
        c = next();
    }
    unget(c);
    return !word.empty();
}

bool LevelReader::restIsBlank() {
    skipSpace();
    const int c = next();
    unget(c);
    return c == EOF;
}

MapNumbers readMapNumbers(LevelReader& reader, int cells) {
    MapNumbers map;
    for (int k = 0; k < cells; ++k) {
        int tileType = 0;
        if (!reader.readNumber(tileType)) {
            return map;
        }
        map.numbers.push_back(tileType);
    }
    map.complete = true;
    return map;
}

DataCounts readDataCounts(LevelReader& reader) {
    DataCounts counts;
    // The && stops at the first failure: "3 x 5" gives badGuys 3 and leaves the other two at 0.
    counts.failed = !(reader.readNumber(counts.badGuys) && reader.readNumber(counts.npcs) &&
                      reader.readNumber(counts.itemSlots));
    return counts;
}

NpcRecord readNpcRecord(LevelReader& reader) {
    NpcRecord record;
    record.failed = !(reader.readNumber(record.x) && reader.readNumber(record.y) &&
                      reader.readWord(record.text, npcTextLength));
    // The text is shown as a C string: it ends at an embedded NUL.
    record.text.resize(record.text.find('\0') == std::string::npos ? record.text.size()
                                                                   : record.text.find('\0'));
    return record;
}
