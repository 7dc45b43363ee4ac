#pragma once

#include <string>
#include <vector>

#include "SDL.h"
#include "common/Constants.h"
#include "common/SurfacePtr.h"

class Player;

// The player's mode: the band under the play field (the window's 1024 by
// 118 pixels below the 650 rows of tiles) shows what the last person said,
// the player's health and his five inventory slots, and while he is dead
// what to do. It is drawn after everything else of the frame and only
// inside the band, so the play field keeps every pixel of the plain game;
// it reads the player and writes nothing back (its pictures go through
// rectangles of its own, never a sprite's box, which feeds the collisions).
class StatusBand {
  public:
    static constexpr int top = game::tileRows * game::tileSize;
    static constexpr int height = game::screenHeight - top;
    // How long words stay after the last frame of talking: 4 seconds.
    static constexpr int wordsFrames = 4000 / game::frameMilliseconds;
    // How long the note after the first restart stays: 8 seconds.
    static constexpr int noteFrames = 8000 / game::frameMilliseconds;

    // Somebody talks this frame (the words as the console shows them).
    void heard(const std::string& words);
    // R: a fresh player while the world keeps its state.
    void restarted();
    // A new game: the band as at a first start.
    void newGame();
    // A frame has been shown.
    void frameDone();

    // Draws the band for the player as he stands; `newGameWay` says how to
    // start afresh on this platform.
    void draw(SDL_Surface* screen, const Player& player, const std::string& newGameWay);

    // The lines of text the last draw showed.
    const std::vector<std::string>& shownLines() const { return lines; }

    // Where the band draws: its text, the health bar and the slots.
    static constexpr int textLeft = 12;
    static constexpr int textTop = top + 8;
    static constexpr int textColumns = 58;
    static constexpr int textLines = 5;
    static constexpr int panelLeft = 724;
    static constexpr int barTop = top + 28;
    static constexpr int barWidth = 288;
    static constexpr int barHeight = 10;
    static constexpr int slotTop = top + 50;
    static constexpr int slotSize = 52;
    static constexpr int slotStep = 59;

  private:
    // What the text shows now: dead, talking, the note, or nothing.
    std::vector<std::string> textFor(const Player& player, const std::string& newGameWay) const;
    void drawText(SDL_Surface* screen);
    static void drawHealth(SDL_Surface* screen, const Player& player);
    static void drawSlots(SDL_Surface* screen, const Player& player);

    std::string words;
    int framesSinceWords = wordsFrames + 1;
    int restarts = 0;
    int noteLeft = 0;

    std::vector<std::string> lines;
    // The text drawn once for as long as it stays the same.
    SurfacePtr textLayer;
    std::vector<std::string> layerLines;
    bool layerTalk = false;
    bool talkShown = false;
};
