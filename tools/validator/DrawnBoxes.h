#pragma once

#include "SDL.h"
#include "WorldVerdict.h"
#include "world/LevelFiles.h"

// The box a sprite of a picture this size gets when the game places it at
// (x, y) (negative coordinates become 0) and draws it on its screen: the
// blit writes the drawn size, clipped to the screen, back into the box. A
// picture that did not load leaves the box 0 by 0.
SDL_Rect drawnBox(int x, int y, PictureSize size);

// How many of the starting items find a slot in area (0,0).
int startingItemsPlaced(const AreaLevel& start);
