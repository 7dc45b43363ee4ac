#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <string>

// Opens a file of a world for reading without ever waiting. Worlds come
// from anyone, and a named pipe, a device or a socket in place of a file
// would hold an ordinary open or read forever (or never end), so the open
// does not wait and only a regular file or a directory is kept open; the
// others count as files that cannot be read, with what they are as the
// reason. A directory stays open as the plain open always left it: reading
// it fails at once.
class ReadableFile {
  public:
    enum class State {
        Open,        // a regular file or a directory, ready to read
        Missing,     // nothing by that name (or a link to nothing)
        NotRegular,  // a named pipe, a device or a socket: never opened for reading
        Unreadable,  // there, but the system refused to open it (the reason says why)
    };

    explicit ReadableFile(const std::string& path);
    ~ReadableFile();
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    State state() const { return what; }
    bool isOpen() const { return what == State::Open; }
    // A named pipe or a device: an ordinary open would have opened it, and
    // reading it then gives nothing the game can use (this class never
    // reads it, so it never waits on it).
    bool readsNothing() const { return readsAsEmpty; }
    bool isDirectory() const { return isOpen() && S_ISDIR(status.st_mode); }
    // Why the file cannot be read, in the system's words ("Permission
    // denied", "Is a directory") or what it is instead of a regular file
    // ("a named pipe (FIFO), not a regular file"); "" for a regular file.
    const std::string& reason() const { return why; }
    // What the open file is (its type, size, times, owner and mode).
    const struct stat& info() const { return status; }

    // Hands the open file over as a stdio stream the caller closes; null
    // when it is not open.
    std::FILE* release();
    // Reads what the open file holds, at most `limit` bytes and one more,
    // so that a longer file shows as longer, and closes it. False when it is
    // not open or a directory (bytes is then empty).
    bool readAll(std::string& bytes, std::size_t limit = maxBytes);

    // More than any file a world holds: the limit of readAll by default.
    static constexpr std::size_t maxBytes = std::size_t{1} << 30;

  private:
    int descriptor = -1;
    State what = State::Missing;
    bool readsAsEmpty = false;
    std::string why;
    struct stat status {};
};

// What a file of this type is, in words: "a regular file", "a directory",
// "a symbolic link", "a named pipe (FIFO)", "a device" or "a socket".
const char* fileKind(mode_t mode);

// The whole of a file as it stands, opened without ever waiting; "" when it
// is missing, cannot be read or is not a regular file.
std::string wholeFile(const std::string& path);
