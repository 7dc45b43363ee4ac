#pragma once

#include <string>
#include <vector>

#include "EditorArt.h"
#include "SDL.h"
#include "TextPainter.h"
#include "WorldEditor.h"
#include "WorldVerdict.h"
#include "common/SurfacePtr.h"
#include "engine/DrawOrder.h"

// Draws the editor's screen: the area as the game draws it (its tiles, its
// person and, in the first area, the starting items and the player at his
// start), the cells the player can reach tinted, the problems' places
// framed, and under the play field the palette, the text lines and a small
// map of the six areas.
class EditorView {
  public:
    // Where things are on the screen.
    static constexpr int paletteY = 655;
    static constexpr int paletteCell = 25;
    static constexpr int textX = 4;
    static constexpr int textY = 683;
    static constexpr int smallMapX = 936;
    static constexpr int smallMapY = 704;
    static constexpr int smallMapArea = 26;

    EditorView(SDL_Surface* screen, EditorArt& art, TextPainter& text);

    // The lines under the palette, top to bottom.
    void draw(const WorldEditor& editor, const WorldVerdict& verdict,
              const std::vector<std::string>& lines);

  private:
    void drawTiles(const WorldEditor& editor);
    void drawTint(const WorldEditor& editor, const WorldVerdict& verdict);
    void drawSprites(const WorldEditor& editor);
    void drawMarks(const WorldEditor& editor, const WorldVerdict& verdict);
    void drawPalette(const WorldEditor& editor);
    void drawSmallMap(const WorldEditor& editor, const WorldVerdict& verdict);
    void frame(SDL_Rect box, int thickness, Uint32 colour);

    SDL_Surface* screen;
    EditorArt& art;
    TextPainter& text;
    SurfacePtr tint;
    // The frame's draws, kept so that their storage is.
    std::vector<FrameDraw> draws;
};
