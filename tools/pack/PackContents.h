#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The files of a world's folder as its pack holds them: those present, in
// the order of the world's file list, each read whole, and judged by the
// pack rules as a reader of the pack will judge them. Both pack writers (the
// desktop's, through libzip, and the page's) start from here.
class PackContents {
  public:
    // Every file's mode in a pack: a plain file its owner writes and anyone
    // reads, as a Unix mode in the upper half of the external attributes.
    static constexpr std::uint32_t packedMode = 0100644;

    // Reads the world in directory, its entries to be written with the
    // given general-purpose flags and method. False with the reason when a
    // file cannot be read or the pack would be refused when opened.
    bool gather(const std::string& directory, std::uint16_t flags, std::uint16_t method,
                std::string& why);

    // The entries' names and bytes, in the order they are written.
    std::vector<std::string> names;
    std::vector<std::string> contents;
};
