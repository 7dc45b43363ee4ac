#pragma once

#include <cstddef>
#include <string>

// The two steps on disk that writing and unpacking packs share.
namespace disksteps {

// Writes all of bytes to fd, through short writes and interruptions. False
// with errno set.
bool writeAll(int fd, const char* bytes, std::size_t size);

// Renames the file or folder `from` to `to` unless something of that name
// exists: 0, EEXIST when it does, or another errno. A file system that
// cannot rename without replacing gets the same promise another way: a
// hard link for a file, an empty folder claimed first for a folder.
int renameToNew(const std::string& from, const std::string& to);

}  // namespace disksteps
