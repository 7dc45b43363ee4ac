#pragma once

#include <string>

// A directory of the user's own for a pack while it is played or checked:
// $XDG_CACHE_HOME/ostravel/pack-XXXXXX (~/.cache when XDG_CACHE_HOME is
// unset), mode 0700, locked with flock for as long as it is in use and
// removed with everything in it when done. Directories that a kill -9 or a
// power cut left behind are unlocked: each new one sweeps them away first,
// never touching one still locked by a game that runs.
class PrivateWorldDir {
  public:
    // Sweeps the leftovers, then makes and locks a fresh directory; see
    // ready().
    PrivateWorldDir();
    // Removes the directory.
    ~PrivateWorldDir();
    PrivateWorldDir(const PrivateWorldDir&) = delete;
    PrivateWorldDir& operator=(const PrivateWorldDir&) = delete;

    // False with error() when no directory could be made.
    bool ready() const { return lock >= 0; }
    const std::string& error() const { return why; }
    const std::string& path() const { return where; }
    // A descriptor on the directory, which holds its lock. A program
    // started from it keeps the lock while it runs once
    // lockOutlivesThisProgram() is called.
    int descriptor() const { return lock; }
    // Lets the programs started from now on inherit the descriptor, so the
    // directory stays locked while any of them runs, whatever becomes of
    // this one.
    void lockOutlivesThisProgram();

    // Removes the directory now, keeping the lock until it is gone.
    void remove();

    // $XDG_CACHE_HOME/ostravel, or ~/.cache/ostravel.
    static std::string root();
    // Removes every unlocked leftover under root(); how many it removed.
    static int sweep();

  private:
    std::string where;
    std::string why;
    int lock = -1;
};
