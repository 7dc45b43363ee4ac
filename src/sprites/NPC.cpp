/*
 * Builds a sprite that owns its text, moved from the by-value argument.
 */
#include "sprites/NPC.h"

#include <utility>

NPC::NPC(const char* file, int x, int y, bool visible, std::string text)
    : Sprite(file, x, y, visible), text(std::move(text)) {}

NPC::~NPC() = default;
