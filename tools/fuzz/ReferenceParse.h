#pragma once

// A second, independent reading of level-file bytes that the fuzzers hold
// the game's reader to, and the checks shared by the three fuzzers.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "world/LevelReader.h"

namespace fuzzcheck {

// Prints what broke and stops the run, so libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* what) {
    fprintf(stderr, "level reader invariant broken: %s\n", what);
    abort();
}

inline void check(bool holds, const char* what) {
    if (!holds) {
        fail(what);
    }
}

// White space as the C locale has it.
inline bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Walks the bytes with std::from_chars instead of the game's digit loop.
class Reference {
  public:
    explicit Reference(std::string_view bytes) : bytes(bytes) {}

    std::optional<int> number() {
        skipBlanks();
        bool negative = false;
        if (position < bytes.size() && (bytes[position] == '+' || bytes[position] == '-')) {
            negative = bytes[position] == '-';
            ++position;
        }
        const std::size_t digits = position;
        while (position < bytes.size() && isDigit(bytes[position])) {
            ++position;
        }
        if (position == digits) {
            return std::nullopt;
        }
        // from_chars takes a minus but no plus: parse from the minus, or
        // from the first digit.
        const char* first = bytes.data() + (negative ? digits - 1 : digits);
        const char* last = bytes.data() + position;
        int value = 0;
        const auto result = std::from_chars(first, last, value);
        if (result.ec != std::errc() || result.ptr != last) {
            return std::nullopt;
        }
        return value;
    }

    // The next run of non-blank bytes, at most maxLength of them.
    std::optional<std::string> word(std::size_t maxLength) {
        skipBlanks();
        const std::size_t start = position;
        while (position < bytes.size() && !isBlank(bytes[position]) &&
               position - start < maxLength) {
            ++position;
        }
        if (position == start) {
            return std::nullopt;
        }
        return std::string(bytes.substr(start, position - start));
    }

  private:
    void skipBlanks() {
        while (position < bytes.size() && isBlank(bytes[position])) {
            ++position;
        }
    }

    std::string_view bytes;
    std::size_t position = 0;
};

// The game reads level files through stdio; this opens the same bytes as a
// read-only stream so the file path of the reader gets the same input.
class MemoryFile {
  public:
    explicit MemoryFile(std::string_view bytes)
        : copy(bytes), file(fmemopen(copy.data(), copy.size(), "r")) {}
    ~MemoryFile() {
        if (file != nullptr) {
            fclose(file);
        }
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    FILE* get() const { return file; }

  private:
    std::string copy;
    FILE* file;
};

// A word as the game keeps it: at most npcTextLength characters, no white
// space, and it ends at the first NUL (the text is shown as a C string).
inline void checkKeptWord(const std::string& text) {
    check(text.size() <= npcTextLength, "word longer than 254 characters");
    for (char c : text) {
        check(!isBlank(c), "white space inside a word");
        check(c != '\0', "NUL inside a kept word");
    }
}

}  // namespace fuzzcheck
