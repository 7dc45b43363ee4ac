#pragma once

#include <string>
#include <vector>

#include "common/Constants.h"

// The largest width and height of the player's pictures. He moves on a
// 20-pixel lattice whose offset changes with every area entry, and touching
// a wall counts as a hit, so between two solid tiles 50 pixels apart he
// fits at 49 - size positions: only up to 29 pixels does a one-tile
// corridor always leave room for one of his lattice positions.
inline constexpr int maxPlayerSize = game::tileSize - 1 - game::playerSpeed;

// Checks that every bitmap the game reads is in the directory and loads,
// and that the player's three pictures share one size that passes every
// one-tile corridor. Adds one line per problem.
void checkBitmaps(const std::string& directory, std::vector<std::string>& problems);
