#pragma once

#include <array>
#include <cstdint>

// The game's random numbers: where the bad guys start and when they jump.
//
// Every run draws the same sequence, wherever it runs: the one an unseeded
// C library generator gives on a GNU/Linux desktop (glibc's additive
// feedback generator, as after srand(1)), which the game's worlds were
// played and tested with. The game keeps its own generator rather than
// calling rand(), so no library that draws from rand() behind the game's
// back (the sound server's client does) and no other C library (the
// browser build's) can change the game.
class RandomDraws {
  public:
    // The largest number a draw gives (glibc's RAND_MAX).
    static constexpr int max = 2147483647;

    // At the start of the sequence a seed gives; 1 is the unseeded one.
    explicit RandomDraws(unsigned seed = 1);

    // The next number of the sequence, 0 to max.
    int next();

  private:
    static constexpr int degree = 31;
    static constexpr int separation = 3;

    std::array<std::uint32_t, degree> table{};
    int front = separation;
    int rear = 0;
};
