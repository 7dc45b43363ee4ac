#pragma once

#include <string>

// Writes a world's folder as a pack, NAME.ostravel beside the folder NAME:
// the world's files it holds, in the order of the world's file list, each
// with the same time stamp and mode, so the same world always gives the same
// bytes. The pack is written whole to a temporary file first and then
// renamed to a name no file has (NAME.ostravel, else NAME-2.ostravel, ...):
// an existing file is never replaced, and a failure leaves nothing behind.
class PackWriter {
  public:
    explicit PackWriter(std::string directory);

    // False with error() when the pack could not be written.
    bool write();
    // The pack's path once written.
    const std::string& written() const { return path; }
    const std::string& error() const { return why; }

    // The pack's bytes for the world in directory. False with the reason.
    static bool packBytes(const std::string& directory, std::string& bytes, std::string& why);

  private:
    std::string dir;
    std::string path;
    std::string why;
};
