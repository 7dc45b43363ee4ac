#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Reads the white-space-separated fields of a level file, from an open file
// or straight from bytes (tests and fuzzers feed bytes; the game feeds files).
//
// A number is white space of any kind, an optional sign and decimal digits up
// to the first character that cannot continue it. Reading one fails at the
// end of the input, at a character that cannot start a number, or when the
// value does not fit a 32-bit signed integer. A word is a run of characters
// other than white space.
class LevelReader {
  public:
    explicit LevelReader(FILE* file);
    explicit LevelReader(std::string_view bytes);

    bool readNumber(int& value);
    // Keeps the first maxLength characters of a longer word.
    bool readWord(std::string& word, std::size_t maxLength);
    // Whether nothing but white space is left to the end of the input
    // (reads it all).
    bool restIsBlank();

  private:
    int next();
    void unget(int c);
    void skipSpace();

    FILE* file = nullptr;
    std::string_view bytes;
    std::size_t position = 0;
};

// The longest NPC word kept; the rest of a longer word is not read.
inline constexpr std::size_t npcTextLength = 254;

// What a map file gives: the tile numbers read, in order, up to the first
// failure or the last cell. complete is true when every cell was read.
struct MapNumbers {
    std::vector<int> numbers;
    bool complete = false;
};
MapNumbers readMapNumbers(LevelReader& reader, int cells);

// The three counts of a data file. Counts not read stay 0; failed tells
// whether any of the three could not be read.
struct DataCounts {
    int badGuys = 0;
    int npcs = 0;
    int itemSlots = 0;
    bool failed = false;
};
DataCounts readDataCounts(LevelReader& reader);

// The one record of an NPC file: a position and a word.
struct NpcRecord {
    int x = 0;
    int y = 0;
    std::string text;
    bool failed = false;
};
NpcRecord readNpcRecord(LevelReader& reader);
