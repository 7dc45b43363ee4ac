#pragma once

#include <string>
#include <vector>

// The game started as a child of the launcher rather than in its place, for
// a world the launcher must clean up after (an unpacked pack). SIGTERM,
// SIGINT and SIGHUP sent to the launcher are passed on to the game, and the
// launcher ends the way the game ended, so to whoever started it the two
// are one program.
namespace gamechild {

// Runs program, without arguments, in directory and waits for it to end.
// Its wait status; -1 with the reason when it could not be started. A
// program that cannot be entered or started in the child says so itself
// and ends with status 1, as the launcher would.
//
// With `complaints`, the game's standard output and standard error pass
// through the launcher, each byte as it comes, and the lines that say why a
// start failed are kept there: the last few lines of standard error and of
// the Engine's start-up failures on standard output, each once.
int run(const std::string& program, const std::string& directory, std::string& why,
        std::vector<std::string>* complaints = nullptr);

// Ends this program as the game ended: with its exit status, or by the
// signal that ended it.
[[noreturn]] void endAs(int status);

}  // namespace gamechild
