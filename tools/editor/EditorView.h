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
#include "world/BadGuyStarts.h"

// Draws the editor's screen: the area as the game draws it (its tiles, its
// person and, in the first area, the starting items and the player at his
// start, and its bad guys, faintly, where the game starts them), the cells
// the player can reach tinted, the problems' places framed, and under the
// play field the palette, the text lines and a small map of the six areas.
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
    // Text rows end short of the small map.
    static constexpr int textRight = smallMapX - 8;

    // A row of text as written on the screen.
    struct TextRow {
        std::string text;
        SDL_Rect box;
    };

    EditorView(SDL_Surface* screen, EditorArt& art, TextPainter& text);

    // lines go under the palette, top to bottom, each wrapped to the rows
    // it needs (the longest cut short when they do not all fit the
    // window); helpLines follow as far as there is room. badGuys: where the
    // game starts the area's bad guys. A verdict that is not current (the
    // world changed since, and is being proved again) is drawn faintly:
    // its tint lighter, its frames thin and dim, the small map dimmed.
    void draw(const WorldEditor& editor, const WorldVerdict& verdict, bool current,
              const std::vector<BadGuyStarts::Place>& badGuys,
              const std::vector<std::string>& lines, const std::vector<std::string>& helpLines);
    // The rows the last draw wrote.
    const std::vector<TextRow>& textRows() const { return rows; }

  private:
    void drawTiles(const WorldEditor& editor);
    void drawTint(const WorldEditor& editor, const WorldVerdict& verdict, bool current);
    void drawSprites(const WorldEditor& editor, const std::vector<BadGuyStarts::Place>& badGuys);
    // The area's bad guys, faintly, in one blit of a layer made when their
    // places (or their picture) change: ten thousand cost one blit a frame.
    // Where bad guys overlap, the first is in that layer, and those after
    // him in a second one, made as they would darken each other drawn one
    // by one (to within a step of rounding): two blits.
    void drawBadGuys(const std::vector<BadGuyStarts::Place>& badGuys);
    // Copies the picture's pixels into the layer at every place, in the
    // draw order, under one lock: no blit per bad guy. False when the layer
    // cannot be made (the caller draws them one by one).
    bool makeBadGuyLayer(Sprite& badGuy);
    void layOut(const std::vector<std::string>& lines, const std::vector<std::string>& helpLines);
    void drawMarks(const WorldEditor& editor, const WorldVerdict& verdict, bool current);
    void drawPalette(const WorldEditor& editor);
    void drawSmallMap(const WorldEditor& editor, const WorldVerdict& verdict, bool current);
    void frame(SDL_Rect box, int thickness, Uint32 colour);

    SDL_Surface* screen;
    EditorArt& art;
    TextPainter& text;
    SurfacePtr tint;
    // The tint of a verdict that is not current.
    SurfacePtr faintTint;
    // The bad guys' layer (the screen's size and format, keyed out and
    // drawn faintly), with the places and the picture it was made from.
    SurfacePtr badGuyLayer;
    std::vector<BadGuyStarts::Place> layerPlaces;
    SDL_Surface* layerPicture = nullptr;
    // The part of the layer they stand in.
    SDL_Rect layerBox{0, 0, 0, 0};
    // Where they overlap: those after the first, with their alpha.
    SurfacePtr overlapLayer;
    SDL_Rect overlapBox{0, 0, 0, 0};
    // The frame's draws, kept so that their storage is.
    std::vector<FrameDraw> draws;
    std::vector<TextRow> rows;
    // The lines and help lines the rows were made from.
    std::vector<std::string> laidOut;
};
