/*
 * Paints the editor's whole window onto one screen surface, each frame starting again from black.
 * Each step paints over the ones before it: tiles, reach tint, sprites, marks, palette, text and
 * at last the small map, so their order decides what stays visible. The verdict is drawn strong
 * while it is current and paler when it is not. Two costly results are kept between frames along
 * with the input they were made from, and are made again when that input differs: the laid-out
 * text rows, and the layers that hold all the bad guys already merged.
 */
#include "EditorView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "common/Constants.h"
#include "engine/DrawOrder.h"
#include "world/StartingItems.h"
#include "world/Tile.h"

namespace {

// The see-through blue laid over the cells the player can reach.
constexpr Uint8 tintAlpha = 110;
// The same for a verdict being proved again.
constexpr Uint8 faintTintAlpha = 45;

// The smallest box round the pixels added.
struct Extent {
    // Left and top are inside the box, right and bottom one past it. Start it inside out, with
    // left and top at the far edges and right and bottom at 0, so that the first pixel added sets
    // all four.
    int left;
    int top;
    int right;
    int bottom;
    void add(int x, int y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
    }
    // With no pixel added the sides are still inside out, and the box comes back with no width or
    // height, which makes a blit from it copy nothing.
    SDL_Rect box() const {
        return left < right && top < bottom
                   ? SDL_Rect{static_cast<Sint16>(left), static_cast<Sint16>(top),
                              static_cast<Uint16>(right - left), static_cast<Uint16>(bottom - top)}
                   : SDL_Rect{0, 0, 0, 0};
    }
};

}  // namespace

// Both covers are made once, one cell in size and in the screen's pixel format, so that drawTint
// can blit them cell after cell without a change of format.
EditorView::EditorView(SDL_Surface* screen, EditorArt& art, TextPainter& text)
    : screen(screen), art(art), text(text) {
    const SDL_PixelFormat& format = *screen->format;
    for (const auto& [surface, alpha] :
         {std::pair{&tint, tintAlpha}, std::pair{&faintTint, faintTintAlpha}}) {
        surface->reset(SDL_CreateRGBSurface(SDL_SWSURFACE, game::tileSize, game::tileSize,
                                            format.BitsPerPixel, format.Rmask, format.Gmask,
                                            format.Bmask, format.Amask));
        // A cover that could not be made stays null, and drawTint then leaves out the tint instead
        // of failing.
        if (*surface) {
            SDL_FillRect(surface->get(), nullptr, SDL_MapRGB((*surface)->format, 120, 200, 255));
            SDL_SetAlpha(surface->get(), SDL_SRCALPHA, alpha);
        }
    }
}

// The verdict may be older than the world on show: current says whether it still holds, and is
// handed on to the three steps that draw from it.
void EditorView::draw(const WorldEditor& editor, const WorldVerdict& verdict, bool current,
                      const std::vector<BadGuyStarts::Place>& badGuys,
                      const std::vector<std::string>& lines,
                      const std::vector<std::string>& helpLines) {
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    drawTiles(editor);
    drawTint(editor, verdict, current);
    drawSprites(editor, badGuys);
    drawMarks(editor, verdict, current);
    drawPalette(editor);
    // Must come before the loop below, which writes whatever rows hold.
    layOut(lines, helpLines);
    for (const TextRow& row : rows) {
        text.write(screen, row.box.x, row.box.y, row.text, {230, 230, 220, 0});
    }
    drawSmallMap(editor, verdict, current);
}

// Turns the lines into placed rows below textY. The plain lines come first and are shortened if
// they must be; the help gets the room they leave.
void EditorView::layOut(const std::vector<std::string>& lines,
                        const std::vector<std::string>& helpLines) {
    // The same lines as last time are laid out as they were.
    std::vector<std::string> given = lines;
    given.insert(given.end(), helpLines.begin(), helpLines.end());
    if (given == laidOut) {
        return;
    }
    laidOut = std::move(given);
    // Rows are at least 14 pixels apart, even with a smaller font. With 200 pixels left below
    // textY and a step of 14, room is 14 rows.
    const int step = std::max(text.lineHeight(), 14);
    const int room = (screen->h - textY) / step;
    const int maxWidth = textRight - textX;
    // An empty line keeps its row, so the rows below do not move.
    std::vector<std::vector<std::string>> wrapped;
    int used = 0;
    for (const std::string& line : lines) {
        wrapped.push_back(line.empty() ? std::vector<std::string>{""} : text.wrap(line, maxWidth));
        used += static_cast<int>(wrapped.back().size());
    }
    // Too long for the window: the longest loses its last rows.
    while (used > room) {
        // Equal lengths give the first of them. Lines of 5, 3 and 1 rows in a room of 7 become 4,
        // 3, 1 and then 3, 3, 1.
        auto longest =
            std::max_element(wrapped.begin(), wrapped.end(),
                             [](const auto& a, const auto& b) { return a.size() < b.size(); });
        // If the longest has a single row, so do the others at most, and nothing is left to
        // shorten. The rows too many are dropped when they are placed below.
        if (longest->size() <= 1) {
            break;
        }
        longest->pop_back();
        // The row that has now become the last goes through cut, held to the width the wrapping
        // used.
        longest->back() = text.cut(longest->back(), maxWidth);
        --used;
    }
    for (const std::string& line : helpLines) {
        std::vector<std::string> help = text.wrap(line, maxWidth);
        // A help line goes in whole or not at all, and the first that does not fit ends the help,
        // even if a shorter one follows. With 8 of 10 rows used, one of 3 rows stops it.
        if (used + static_cast<int>(help.size()) > room) {
            break;
        }
        used += static_cast<int>(help.size());
        wrapped.push_back(std::move(help));
    }
    rows.clear();
    int y = textY;
    for (const auto& line : wrapped) {
        for (const std::string& row : line) {
            // Reached when the lines alone, at one row each, are more than the room. The rows
            // placed so far stay.
            if (y + step > screen->h) {
                return;
            }
            // The box is as wide as the text itself and one line height tall, so it can be lower
            // than the step between rows.
            rows.push_back(
                {row,
                 {static_cast<Sint16>(textX), static_cast<Sint16>(y),
                  static_cast<Uint16>(text.width(row)), static_cast<Uint16>(text.lineHeight())}});
            y += step;
        }
    }
}

// Each tile is cut from the shared sheet by its type and put at the place of its cell.
void EditorView::drawTiles(const WorldEditor& editor) {
    const AreaPlan& area = editor.area();
    SDL_Surface* sheet = art.tileSheet().getImage();
    for (int k = 0; k < game::tileCount; ++k) {
        const int type = area.tiles[static_cast<std::size_t>(k)];
        // A number outside the tile types draws nothing: the game would
        // leave whatever the cell held before.
        if (type >= 0 && type < game::tileTypeCount) {
            const SDL_Rect box = cellBox(k);
            Tile tile(box.x, box.y, type);
            SDL_Rect clip = tileClip(type);
            drawTile(sheet, clip, screen, tile);
        }
    }
}

void EditorView::drawSprites(const WorldEditor& editor,
                             const std::vector<BadGuyStarts::Place>& badGuys) {
    const AreaPlan& area = editor.area();
    // The starting items and the player belong to the area at column 0, row 0; in the others the
    // scene is given neither.
    const bool start = editor.areaIndex() == levelfiles::areaIndex(0, 0);
    // A world being edited has no shot, messengers or collision indicator.
    // Its people all stand on the one spot of the NPC file, so one draw
    // shows them all.
    FrameScene scene;
    for (int m = 0; start && m < startingItemsPlaced(area.counts.itemSlots); ++m) {
        scene.itemSlots.push_back(m);
    }
    scene.player = start;
    scene.badGuys = static_cast<int>(badGuys.size());
    scene.people = area.hasNpc() ? 1 : 0;
    // The scene says what is there and the list made from it says in which order it is drawn; the
    // loop follows that order and picks the picture and position by layer.
    listDraws(scene, draws);
    for (const FrameDraw& draw : draws) {
        // Stays null for a layer not handled here and for the bad guys, who are drawn by their own
        // method, so the draw at the end is skipped.
        Sprite* sprite = nullptr;
        if (draw.layer == DrawLayer::Items) {
            const StartingItem& item = startingItems[draw.index];
            sprite = &art.item(item.type);
            sprite->setPosition(item.x, item.y);
        } else if (draw.layer == DrawLayer::Player) {
            sprite = &art.player();
            sprite->setPosition(game::playerStartX, game::playerStartY);
        } else if (draw.layer == DrawLayer::BadGuys) {
            // They come one after the other in the draws: all at the first.
            if (draw.index == 0) {
                drawBadGuys(badGuys);
            }
        } else if (draw.layer == DrawLayer::People) {
            sprite = &art.npc();
            sprite->setPosition(area.npc.x, area.npc.y);
        }
        if (sprite != nullptr) {
            drawSprite(*sprite, screen);
        }
    }
}

// Shows all bad guys with one or two blits from the prepared layers, however many there are. If
// the layers cannot be made, each is drawn on his own.
void EditorView::drawBadGuys(const std::vector<BadGuyStarts::Place>& badGuys) {
    Sprite& badGuy = art.faintBadGuy();
    if (badGuy.getImage() == nullptr) {
        return;
    }
    // Compared place by place and in order, since the one listed first is the one that lies lowest
    // where they overlap.
    const bool samePlaces =
        badGuys.size() == layerPlaces.size() &&
        std::equal(badGuys.begin(), badGuys.end(), layerPlaces.begin(),
                   [](const BadGuyStarts::Place& a, const BadGuyStarts::Place& b) {
                       return a.x == b.x && a.y == b.y;
                   });
    // After a failed attempt there is no layer, so the next frame tries again.
    if (!badGuyLayer || !samePlaces || layerPicture != badGuy.getImage()) {
        // Set before the call, because makeBadGuyLayer takes the places from layerPlaces and not
        // from an argument.
        layerPlaces = badGuys;
        layerPicture = badGuy.getImage();
        if (!makeBadGuyLayer(badGuy)) {
            badGuyLayer.reset();
        }
    }
    if (badGuyLayer) {
        // Copies, because a blit writes the clipped result back into the target box, and the kept
        // boxes must last for later frames.
        SDL_Rect from = layerBox;
        SDL_Rect to = layerBox;
        SDL_BlitSurface(badGuyLayer.get(), &from, screen, &to);
        // Second, as it holds what lies on top of the first layer.
        if (overlapLayer) {
            from = overlapBox;
            to = overlapBox;
            SDL_BlitSurface(overlapLayer.get(), &from, screen, &to);
        }
        return;
    }
    for (const BadGuyStarts::Place& place : badGuys) {
        badGuy.setPosition(place.x, place.y);
        drawSprite(badGuy, screen);
    }
}

// Builds two layers that together look like the bad guys drawn one by one. The lower holds the
// first to cover each pixel and is blended with one alpha; the upper holds the mix of those after
// him, with an alpha for each pixel. False means there is no usable lower layer; trouble with the
// upper one alone still gives true.
bool EditorView::makeBadGuyLayer(Sprite& badGuy) {
    SDL_Surface* picture = badGuy.getImage();
    const SDL_PixelFormat& format = *screen->format;
    const SDL_PixelFormat& own = *picture->format;
    // The picture is in the screen's format (as the game loads them), so
    // its pixels are copied as they are.
    if (own.BytesPerPixel != format.BytesPerPixel || own.Rmask != format.Rmask ||
        own.Gmask != format.Gmask || own.Bmask != format.Bmask ||
        format.BytesPerPixel > sizeof(Uint32)) {
        return false;
    }
    // The layer is as large as the screen, so a place on the screen is the same place in the
    // layer. One of the right size is used again, with its old pixels, which is why it is cleared
    // in full below.
    if (!badGuyLayer || badGuyLayer->w != screen->w || badGuyLayer->h != screen->h) {
        badGuyLayer.reset(SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h,
                                               format.BitsPerPixel, format.Rmask, format.Gmask,
                                               format.Bmask, format.Amask));
    }
    SDL_Surface* layer = badGuyLayer.get();
    if (layer == nullptr) {
        return false;
    }
    // The pictures' see-through magenta where no bad guy stands.
    const Uint32 clear = SDL_MapRGB(layer->format, 255, 0, 255);
    if (SDL_LockSurface(layer) != 0) {
        return false;
    }
    if (SDL_LockSurface(picture) != 0) {
        // The layer is locked by now and must be released before leaving.
        SDL_UnlockSurface(layer);
        return false;
    }
    const int bytes = format.BytesPerPixel;
    auto at = [bytes](SDL_Surface* surface, int x, int y) {
        // Rows are found by the pitch, as a surface may have spare bytes at the end of each row.
        return static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * bytes;
    };
    for (int y = 0; y < layer->h; ++y) {
        for (int x = 0; x < layer->w; ++x) {
            std::memcpy(at(layer, x, y), &clear, static_cast<std::size_t>(bytes));
        }
    }
    // A picture's pixel shows unless it is the see-through magenta its
    // sprite keys out or, where the picture has an alpha channel, fully
    // transparent; its colour, for where bad guys overlap.
    const Uint32 key = SDL_MapRGB(picture->format, 255, 0, 255);
    const Uint32 alphaMask = own.Amask;
    std::vector<bool> shows(static_cast<std::size_t>(picture->w * picture->h));
    std::vector<float> colours(shows.size() * 3);
    for (int y = 0; y < picture->h; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            const std::size_t k = static_cast<std::size_t>(y * picture->w + x);
            Uint32 value = 0;
            std::memcpy(&value, at(picture, x, y), static_cast<std::size_t>(bytes));
            shows[k] = value != key && (alphaMask == 0 || (value & alphaMask) != 0);
            Uint8 rgb[3];
            SDL_GetRGB(value, picture->format, &rgb[0], &rgb[1], &rgb[2]);
            for (int c = 0; c < 3; ++c) {
                colours[k * 3 + c] = rgb[c];
            }
        }
    }
    // Where one stands on another, what those after the first add, one over
    // the other as drawn: red, green and blue times their alpha, and the
    // alpha (0 where none does).
    const int w = layer->w;
    // Marks the pixels of the lower layer that already have a bad guy.
    std::vector<bool> taken(static_cast<std::size_t>(w * layer->h));
    // Stays empty until the first overlap, so the large buffer is not made without need; being
    // empty later means that no two overlap.
    std::vector<float> over;
    const float faint = EditorArt::faintAlpha / 255.0f;
    // Each where a blit would put him: at his sprite's box, clipped to the
    // screen's clip rectangle.
    const SDL_Rect& clip = screen->clip_rect;
    const int clipRight = std::min<int>(clip.x + clip.w, layer->w);
    const int clipBottom = std::min<int>(clip.y + clip.h, layer->h);
    Extent all{clipRight, clipBottom, 0, 0};
    Extent overlaps{clipRight, clipBottom, 0, 0};
    for (const BadGuyStarts::Place& place : layerPlaces) {
        badGuy.setPosition(place.x, place.y);
        const SDL_Rect& box = *badGuy.getBox();
        // A box at x -10 with the clip at 0 starts at column 0 of the screen and, by x - box.x, at
        // column 10 of the picture.
        const int left = std::max<int>(box.x, clip.x);
        const int top = std::max<int>(box.y, clip.y);
        const int right = std::min(box.x + picture->w, clipRight);
        const int bottom = std::min(box.y + picture->h, clipBottom);
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const std::size_t k =
                    static_cast<std::size_t>((y - box.y) * picture->w + x - box.x);
                if (!shows[k]) {
                    continue;
                }
                const std::size_t p = static_cast<std::size_t>(y * w + x);
                // The first one here is copied at full strength; his faintness comes later from
                // the alpha of the whole layer.
                if (!taken[p]) {
                    taken[p] = true;
                    all.add(x, y);
                    std::memcpy(at(layer, x, y), at(picture, x - box.x, y - box.y),
                                static_cast<std::size_t>(bytes));
                    continue;
                }
                if (over.empty()) {
                    over.assign(taken.size() * 4, 0.0f);
                }
                overlaps.add(x, y);
                float* sum = &over[p * 4];
                // With a faintness of 0.5, a second bad guy of colour 200 gives a sum of 100 and
                // an alpha of 0.5. A third of colour 100 gives 50 + 50 = 100 and an alpha of 0.75.
                for (int c = 0; c < 3; ++c) {
                    sum[c] = colours[k * 3 + c] * faint + sum[c] * (1 - faint);
                }
                sum[3] = faint + sum[3] * (1 - faint);
            }
        }
    }
    SDL_UnlockSurface(picture);
    SDL_UnlockSurface(layer);
    layerBox = all.box();
    SDL_SetColorKey(layer, SDL_SRCCOLORKEY, clear);
    SDL_SetAlpha(layer, SDL_SRCALPHA, EditorArt::faintAlpha);
    overlapBox = overlaps.box();
    if (over.empty()) {
        // drawBadGuys blits this layer whenever it exists, so one left from earlier places has to
        // go.
        overlapLayer.reset();
        return true;
    }
    // A byte each of red, green, blue and alpha: red, green and blue where a
    // screen of 32 bits has them (the page's surfaces are all red, green,
    // blue, alpha in memory, whatever masks they are made with), else
    // where SDL blends fastest onto any screen, alpha on top.
    const bool fourBytes = format.BytesPerPixel == 4;
    const Uint32 masks[4] = {fourBytes ? format.Rmask : 0x00ff0000,
                             fourBytes ? format.Gmask : 0x0000ff00,
                             fourBytes ? format.Bmask : 0x000000ff, 0};
    const Uint32 colourBits = masks[0] | masks[1] | masks[2];
    const Uint32 alphaBits = colourBits == 0x00ffffff ? 0xff000000 : 0;
    // Red and green must each fill one whole byte and the three colours the lower 24 bits, which
    // leaves blue the remaining byte and alpha the top one. For other layouts the lower layer is
    // shown alone.
    if (alphaBits == 0 || (masks[0] != 0xff && masks[0] != 0xff00 && masks[0] != 0xff0000) ||
        (masks[1] != 0xff && masks[1] != 0xff00 && masks[1] != 0xff0000)) {
        overlapLayer.reset();
        return true;
    }
    if (!overlapLayer || overlapLayer->w != screen->w || overlapLayer->h != screen->h) {
        overlapLayer.reset(SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h, 32, masks[0],
                                                masks[1], masks[2], alphaBits));
    }
    SDL_Surface* upper = overlapLayer.get();
    if (upper == nullptr || SDL_LockSurface(upper) != 0) {
        overlapLayer.reset();
        return true;
    }
    int shifts[4] = {0, 0, 0, 24};
    // Finds how far each colour's byte is shifted: a mask of 0x00ff0000 gives 16. It ends because
    // the check above let through whole-byte masks alone.
    for (int c = 0; c < 3; ++c) {
        while ((masks[c] >> shifts[c]) != 0xff) {
            shifts[c] += 8;
        }
    }
    for (int y = 0; y < upper->h; ++y) {
        Uint32* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(upper->pixels) + y * upper->pitch);
        for (int x = 0; x < upper->w; ++x) {
            const float* sum = &over[static_cast<std::size_t>(y * w + x) * 4];
            Uint32 value = 0;
            // The sums are already multiplied by alpha, while SDL expects plain colour, so they
            // are divided by it: 100 / 0.75 is stored as 133, with alpha 191. Pixels without
            // overlap stay 0, fully transparent. The limit of 255 keeps a rounding error from
            // spilling into the next byte.
            if (sum[3] > 0) {
                value = static_cast<Uint32>(std::lround(sum[3] * 255)) << shifts[3];
                for (int c = 0; c < 3; ++c) {
                    value |= static_cast<Uint32>(std::lround(std::min(255.0f, sum[c] / sum[3])))
                             << shifts[c];
                }
            }
            row[x] = value;
        }
    }
    SDL_UnlockSurface(upper);
    // This layer blends by the alpha in its pixels, which already contains the faintness, so no
    // further fading is set for the surface.
    SDL_SetAlpha(upper, SDL_SRCALPHA, SDL_ALPHA_OPAQUE);
    return true;
}

// Lays a cover over each reached cell of the area on show. A list shorter than the area, or an
// empty one, tints just the cells it has.
void EditorView::drawTint(const WorldEditor& editor, const WorldVerdict& verdict, bool current) {
    const std::vector<bool>& reached = verdict.reached[editor.areaIndex()];
    SDL_Surface* cover = current ? tint.get() : faintTint.get();
    if (cover != nullptr) {
        for (int k = 0; k < game::tileCount && k < static_cast<int>(reached.size()); ++k) {
            if (reached[static_cast<std::size_t>(k)]) {
                SDL_Rect box = cellBox(k);
                SDL_BlitSurface(cover, nullptr, screen, &box);
            }
        }
    }
}

// Frames the verdict's marks that lie in the area on show: thick and bright when current, thin and
// dull when not.
void EditorView::drawMarks(const WorldEditor& editor, const WorldVerdict& verdict, bool current) {
    const Uint32 red =
        current ? SDL_MapRGB(screen->format, 255, 30, 30) : SDL_MapRGB(screen->format, 140, 70, 70);
    for (const WorldMark& mark : verdict.marks) {
        if (mark.area == editor.areaIndex()) {
            SDL_Rect box = mark.box;
            // Small or empty boxes grow to the right and down to 6 pixels, so the mark can still
            // be seen. At thickness 3 such a box is filled completely.
            box.w = std::max<Uint16>(box.w, 6);
            box.h = std::max<Uint16>(box.h, 6);
            frame(box, current ? 3 : 1, red);
        }
    }
}

// The frame goes on after the picture, which would cover it otherwise, and is drawn even if there
// is no picture.
void EditorView::drawPalette(const WorldEditor& editor) {
    if (art.palette() != nullptr) {
        SDL_Rect place{0, paletteY, 0, 0};
        SDL_BlitSurface(art.palette(), nullptr, screen, &place);
    }
    // The palette is one row of cells in the order of the tile types, so type 3 starts three cells
    // from the left edge.
    const SDL_Rect selected{static_cast<Sint16>(editor.selectedTile() * paletteCell), paletteY,
                            paletteCell, paletteCell};
    frame(selected, 2, SDL_MapRGB(screen->format, 255, 255, 0));
}

// Draws one small box for each area of the world, coloured by whether the player can get there,
// with a white frame round the area being edited.
void EditorView::drawSmallMap(const WorldEditor& editor, const WorldVerdict& verdict,
                              bool current) {
    const Uint32 reachedColour =
        current ? SDL_MapRGB(screen->format, 60, 150, 70) : SDL_MapRGB(screen->format, 45, 80, 50);
    const Uint32 lostColour =
        current ? SDL_MapRGB(screen->format, 170, 40, 40) : SDL_MapRGB(screen->format, 90, 45, 45);
    const Uint32 here = SDL_MapRGB(screen->format, 255, 255, 255);
    for (int column = 0; column < game::worldColumns; ++column) {
        for (int row = 0; row < game::worldRows; ++row) {
            const int area = levelfiles::areaIndex(column, row);
            const auto& cells = verdict.reached[area];
            // One reached cell is enough for the area to count as reached; an area with an empty
            // list counts as lost.
            const bool reached = std::find(cells.begin(), cells.end(), true) != cells.end();
            // Boxes are two thirds as high as wide, with 2 pixels between them. A width of 30
            // would give a height of 20, columns 32 apart and rows 22 apart.
            SDL_Rect box{static_cast<Sint16>(smallMapX + column * (smallMapArea + 2)),
                         static_cast<Sint16>(smallMapY + row * (smallMapArea * 2 / 3 + 2)),
                         smallMapArea, smallMapArea * 2 / 3};
            SDL_FillRect(screen, &box, reached ? reachedColour : lostColour);
            if (area == editor.areaIndex()) {
                frame(box, 2, here);
            }
        }
    }
}

// The four sides lie inside the box, so the frame does not spill onto its neighbours. For a box at
// x 100, 40 wide and with thickness 3, the right side starts at 137 and ends with the box.
void EditorView::frame(SDL_Rect box, int thickness, Uint32 colour) {
    const Sint16 t = static_cast<Sint16>(thickness);
    SDL_Rect sides[4] = {
        {box.x, box.y, box.w, static_cast<Uint16>(t)},
        {box.x, static_cast<Sint16>(box.y + box.h - t), box.w, static_cast<Uint16>(t)},
        {box.x, box.y, static_cast<Uint16>(t), box.h},
        {static_cast<Sint16>(box.x + box.w - t), box.y, static_cast<Uint16>(t), box.h},
    };
    for (SDL_Rect& side : sides) {
        SDL_FillRect(screen, &side, colour);
    }
}
