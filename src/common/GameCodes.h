#pragma once

// The integer codes shared by the whole game.

// Movement, facing, area changes and shots.
enum Direction : int { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3 };

// What an item is; decides its picture and its fixed properties.
enum ItemType : int { WEAPON = 0, HEALTH = 1, KEY = 2, EMPTY = 3 };
