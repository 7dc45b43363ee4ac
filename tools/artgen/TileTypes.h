#pragma once

#include "common/Constants.h"

// What each of the 37 tile types pictures. The numbers are the map files'
// numbers; whether a type blocks is the game's rule (game::isSolidTileType:
// type 1 or above 20), so every blocking picture is numbered 1 or 21..36.
namespace artgen::tile {

enum Type : int {
    Grass = 0,
    StoneWall = 1,
    Flowers = 2,
    DirtPath = 3,
    Cobbles = 4,
    Sand = 5,
    WoodFloor = 6,
    Flagstones = 7,
    BridgeAcross = 8,  // crosses water from west to east
    BridgeAlong = 9,   // crosses water from north to south
    GraveEarth = 10,
    DeadGrass = 11,
    ForestFloor = 12,
    Gravel = 13,
    Mud = 14,
    Wheat = 15,
    Doorway = 16,
    MarshGrass = 17,
    BrickPaving = 18,
    FallenLeaves = 19,
    DarkGrass = 20,
    Water = 21,
    MarshWater = 22,
    Oak = 23,
    Pine = 24,
    Boulder = 25,
    WoodFence = 26,
    StoneCross = 27,
    Headstone = 28,
    TimberWall = 29,
    WindowWall = 30,
    RedRoof = 31,
    SlateRoof = 32,
    IronFence = 33,
    Hedge = 34,
    Crates = 35,
    DeadTree = 36,
};

inline constexpr int count = game::tileTypeCount;
inline constexpr int size = game::tileSize;

// Names for legends and messages, indexed by type.
inline constexpr const char* names[count] = {
    "grass",
    "stone wall",
    "flowers",
    "dirt path",
    "cobbles",
    "sand",
    "wooden floor",
    "flagstones",
    "bridge (west-east)",
    "bridge (north-south)",
    "graveyard earth",
    "dead grass",
    "forest floor",
    "gravel",
    "mud",
    "wheat field",
    "doorway",
    "marsh grass",
    "brick paving",
    "fallen leaves",
    "dark grass",
    "deep water",
    "marsh water",
    "oak tree",
    "pine tree",
    "boulder",
    "wooden fence",
    "stone cross",
    "headstone",
    "timber wall",
    "wall with window",
    "red roof",
    "slate roof",
    "iron fence",
    "hedge",
    "crates and barrel",
    "dead tree",
};

}  // namespace artgen::tile
