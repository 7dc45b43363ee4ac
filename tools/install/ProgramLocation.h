#pragma once

#include <string>

// Where an installed program is, so that it finds the files installed with
// it through paths relative to its own directory: the whole installed tree
// can then be moved anywhere. Shared by the launcher and the editor.

// The directory the running program is in, symbolic links resolved (a link
// to it from a bin directory still finds its files); empty when
// /proc/self/exe cannot be read.
std::string programDirectory();

// `relative` joined to `home`, ".." worked out, so that messages name the
// place plainly.
std::string installedPath(const std::string& home, const std::string& relative);
