#pragma once

// Everything the game fixes once: caption, window, play field, world grid
// and the names of the files it reads from its working directory.

namespace game {

inline constexpr const char* title = "Ostravel";
// The version number comes from the build (the project version in
// CMakeLists.txt): the caption shows "v" and the number.
#ifndef OSTRAVEL_VERSION
#error "OSTRAVEL_VERSION is set by the build (CMakeLists.txt)"
#endif
inline constexpr const char* versionNumber = OSTRAVEL_VERSION;
inline constexpr const char* version = "v" OSTRAVEL_VERSION;

inline constexpr int screenWidth = 1024;
inline constexpr int screenHeight = 768;
inline constexpr int frameMilliseconds = 25;
// How long a restart must be held where a stray tap could throw a game
// away: the pad's Back, and the page's Restart button (tools/web.sh writes
// this number into the page).
inline constexpr int restartHoldMilliseconds = 500;

// Positions are screen pixels, but the play field ends here: collision,
// shots, area changes and bad-guy placement all use these two numbers.
inline constexpr int playFieldWidth = 968;
inline constexpr int playFieldHeight = 609;

// The world: 3 columns by 2 rows of areas, kept at index column * 2 + row.
inline constexpr int worldColumns = 3;
inline constexpr int worldRows = 2;
inline constexpr int areaCount = worldColumns * worldRows;

// The tile grid of one area.
inline constexpr int tileSize = 50;
inline constexpr int tileColumns = 20;
inline constexpr int tileRows = 13;
inline constexpr int tileCount = tileColumns * tileRows;
inline constexpr int tileTypeCount = 37;

inline constexpr int playerStartX = 655;
inline constexpr int playerStartY = 55;
inline constexpr int playerInventorySlots = 5;
// Pixels the player moves per step.
inline constexpr int playerSpeed = 20;

// The most bad guys, NPCs or item slots one area may hold.
inline constexpr int maxAreaCount = 10000;

// Bitmaps.
inline constexpr const char* tileBitmap = "tile.bmp";
inline constexpr const char* testBitmap = "test.bmp";
inline constexpr const char* playerBitmap = "player.bmp";
inline constexpr const char* playerHurtBitmap = "player_hurt.bmp";
inline constexpr const char* playerDeadBitmap = "player_dead.bmp";
inline constexpr const char* projectileBitmap = "projectile.bmp";
inline constexpr const char* badGuyBitmap = "badguy.bmp";
inline constexpr const char* badGuyDeadBitmap = "badguy_dead.bmp";
inline constexpr const char* npcBitmap = "npc.bmp";
inline constexpr const char* weaponBitmap = "weapon.bmp";
inline constexpr const char* healthItemBitmap = "health_item.bmp";
inline constexpr const char* keyBitmap = "key.bmp";

// Sounds, all optional: a world without one plays without it. The effects
// in the order of the events that start them, then the theme.
inline constexpr const char* shotSound = "shot.wav";
inline constexpr const char* shotHitSound = "shot_hit.wav";
inline constexpr const char* badGuyDiesSound = "badguy_dies.wav";
inline constexpr const char* playerHurtSound = "player_hurt.wav";
inline constexpr const char* playerDiesSound = "player_dies.wav";
inline constexpr const char* pickUpSound = "pick_up.wav";
inline constexpr const char* inventoryFullSound = "inventory_full.wav";
inline constexpr const char* medkitSound = "medkit.wav";
inline constexpr const char* pistolArmedSound = "pistol_armed.wav";
inline constexpr const char* keyUsedSound = "key_used.wav";
inline constexpr const char* talkSound = "talk.wav";
inline constexpr const char* newAreaSound = "new_area.wav";
inline constexpr const char* reviveSound = "revive.wav";
inline constexpr const char* restartSound = "restart.wav";
inline constexpr const char* themeSound = "theme.wav";

// A tile of type 1 or above 20 blocks the player and the bad guys.
constexpr bool isSolidTileType(int type) {
    return type == 1 || type > 20;
}

}  // namespace game
