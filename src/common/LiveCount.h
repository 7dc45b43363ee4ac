#pragma once

// Diagnostics only: how many objects of class T exist right now. A counted
// class calls created() in each of its constructors and destroyed() in its
// destructor; long-running tests read live() to show that nothing piles up
// or leaks. The game itself never reads it.
template <typename T>
class LiveCount {
  public:
    static int live() { return count; }
    static void created() { ++count; }
    static void destroyed() { --count; }

  private:
    static inline int count = 0;
};
