/*
 * Reads a text table of blits and runs single cases of it through SDL_UpperBlit. read() takes the
 * file line by line, and parse() turns each line into a case, refusing the whole table if one line
 * is malformed. run() paints a picture whose colours encode their own coordinates, blits it onto a
 * white screen and then examines every pixel until one is wrong. The result, the box and the
 * picture position go back to the caller, who has to compare them with the case; run() itself
 * judges only the pixels.
 */
#include "BlitCases.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

namespace blitcases {

namespace {

// The numbers of "40x40" or "1,2,3,4", exactly `count` of them.
bool numbers(std::string text, std::size_t count, std::vector<int>& out) {
    // Both separators become spaces, so the stream can split the text: "40x40" is read as 40 and
    // 40.
    std::replace(text.begin(), text.end(), ',', ' ');
    std::replace(text.begin(), text.end(), 'x', ' ');
    std::istringstream in(text);
    out.clear();
    int value = 0;
    while (in >> value) {
        out.push_back(value);
    }
    // The loop also stops at text that is no number. Only reaching the end shows that everything
    // was read, so "1,z" fails here, as does an empty value, which gives no numbers.
    return in.eof() && out.size() == count;
}

// Needs four values, which numbers() has ensured for the keys that come here.
Rect rectOf(const std::vector<int>& v) {
    return Rect{v[0], v[1], v[2], v[3]};
}

// The first word is the name, so it cannot contain spaces; the rest are key=value fields in any
// order. If a key is repeated, the last one counts.
bool parse(const std::string& line, Case& blit) {
    std::istringstream in(line);
    in >> blit.name;
    bool picture = false, at = false, box = false, from = false;
    std::string field;
    std::vector<int> v;
    while (in >> field) {
        const std::size_t equals = field.find('=');
        if (equals == std::string::npos) {
            return false;
        }
        const std::string key = field.substr(0, equals);
        const std::string value = field.substr(equals + 1);
        // Sizes and points have two numbers, rectangles four. An unknown key is also tried with
        // four, but is refused below in any case.
        const std::size_t count = key == "picture" || key == "at" || key == "from" ? 2 : 4;
        if (!numbers(value, count, v)) {
            return false;
        }
        if (key == "picture") {
            blit.pictureW = v[0];
            blit.pictureH = v[1];
            picture = true;
        } else if (key == "source") {
            blit.hasSource = true;
            blit.source = rectOf(v);
        } else if (key == "clip") {
            blit.hasClip = true;
            blit.clip = rectOf(v);
        } else if (key == "at") {
            blit.atX = v[0];
            blit.atY = v[1];
            at = true;
        } else if (key == "box") {
            blit.box = rectOf(v);
            box = true;
        } else if (key == "from") {
            blit.fromX = v[0];
            blit.fromY = v[1];
            from = true;
        } else {
            return false;
        }
    }
    // A box without area means nothing is drawn, so there is no picture pixel to name. "from" must
    // then be absent, and must be present otherwise.
    const bool drawn = box && blit.box.w > 0 && blit.box.h > 0;
    return picture && at && box && from == drawn;
}

// A picture's pixel at (x, y) tells x and y (both below 4096); the ground
// is white, which no picture of the table holds.
constexpr Uint8 groundLevel = 255;

// Packs two 12-bit coordinates into 24 bits of colour: x fills red and the upper half of green, y
// the lower half of green and blue. For (300, 513) that gives 18, 194 and 1. run() reverses this
// to learn which pixel landed on the screen.
Uint32 colourAt(const SDL_PixelFormat* format, int x, int y) {
    return SDL_MapRGB(format, static_cast<Uint8>(x >> 4),
                      static_cast<Uint8>(((x & 15) << 4) | (y >> 8)), static_cast<Uint8>(y & 255));
}

// The pitch is in bytes, so the offset is added before the cast to pixels. Valid only for surfaces
// of 32 bits a pixel.
Uint32* pixelRow(SDL_Surface* surface, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
}

// Lets run() free the picture on each of its return paths.
struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

std::string describe(int x, int y, const char* what) {
    std::ostringstream text;
    text << "(" << x << "," << y << ") " << what;
    return text.str();
}

}  // namespace

// On success `error` is left untouched, so the caller should pass it in empty to tell a table
// without cases from a failure.
std::vector<Case> read(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot open " + file;
        return {};
    }
    std::vector<Case> cases;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts blank lines and comments too, so that the number in the error is the line's place
        // in the file.
        ++number;
        // The # must be the first character of the line; an indented one is parsed as a case.
        if (line.find_first_not_of(" \t\r") == std::string::npos || line[0] == '#') {
            continue;
        }
        Case blit;
        if (!parse(line, blit)) {
            error = file + ":" + std::to_string(number) + ": cannot read: " + line;
            return {};
        }
        cases.push_back(blit);
    }
    return cases;
}

Outcome run(SDL_Surface* screen, const Case& blit) {
    Outcome outcome;
    const std::unique_ptr<SDL_Surface, SurfaceFree> picture(SDL_CreateRGBSurface(
        SDL_SWSURFACE, blit.pictureW, blit.pictureH, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0));
    if (!picture || SDL_LockSurface(picture.get()) != 0) {
        // The result is still 0 here, so this text is the only sign that no blit took place.
        outcome.pixels = "no picture";
        return outcome;
    }
    for (int y = 0; y < blit.pictureH; ++y) {
        Uint32* row = pixelRow(picture.get(), y);
        for (int x = 0; x < blit.pictureW; ++x) {
            row[x] = colourAt(picture->format, x, y);
        }
    }
    SDL_UnlockSurface(picture.get());

    // SDL_FillRect keeps to the clip rectangle, so an old one has to go first or parts of an
    // earlier picture would remain. The clip of this case is set only after the fill.
    SDL_SetClipRect(screen, nullptr);
    SDL_FillRect(screen, nullptr,
                 SDL_MapRGB(screen->format, groundLevel, groundLevel, groundLevel));
    if (blit.hasClip) {
        SDL_Rect clip{static_cast<Sint16>(blit.clip.x), static_cast<Sint16>(blit.clip.y),
                      static_cast<Uint16>(blit.clip.w), static_cast<Uint16>(blit.clip.h)};
        SDL_SetClipRect(screen, &clip);
    }
    SDL_Rect source{static_cast<Sint16>(blit.source.x), static_cast<Sint16>(blit.source.y),
                    static_cast<Uint16>(blit.source.w), static_cast<Uint16>(blit.source.h)};
    // The size passed in is ignored by the blit: a wrong one shows it.
    SDL_Rect box{static_cast<Sint16>(blit.atX), static_cast<Sint16>(blit.atY), 7, 7};
    // Without a source the whole picture is blitted. SDL writes the clipped destination back into
    // box, which is why it is copied to the outcome afterwards.
    outcome.result = SDL_UpperBlit(picture.get(), blit.hasSource ? &source : nullptr, screen, &box);
    SDL_SetClipRect(screen, nullptr);
    outcome.box = Rect{box.x, box.y, box.w, box.h};

    if (SDL_LockSurface(screen) != 0) {
        outcome.pixels = "the screen cannot be locked";
        return outcome;
    }
    const Rect& b = outcome.box;
    const bool drawn = b.w > 0 && b.h > 0;
    if (drawn) {
        Uint8 r = 0, g = 0, bl = 0;
        // Decodes the colour found at the box's top left into a picture position: 18, 194 and 1
        // become (300, 513). If nothing was drawn, both values stay at -1.
        SDL_GetRGB(pixelRow(screen, b.y)[b.x], screen->format, &r, &g, &bl);
        outcome.fromX = (r << 4) | (g >> 4);
        outcome.fromY = ((g & 15) << 8) | bl;
    }
    const Uint32 ground = SDL_MapRGB(screen->format, groundLevel, groundLevel, groundLevel);
    for (int y = 0; y < screen->h && outcome.pixels.empty(); ++y) {
        const Uint32* row = pixelRow(screen, y);
        for (int x = 0; x < screen->w; ++x) {
            // Right and bottom are exclusive. With a box at (10, 10) that shows the picture from
            // (2, 3), the screen pixel (12, 11) must hold picture pixel (4, 4).
            const bool inside = drawn && x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
            const Uint32 want =
                inside ? colourAt(screen->format, outcome.fromX + x - b.x, outcome.fromY + y - b.y)
                       : ground;
            // The screen's own alpha bits, if it keeps any, are not the picture's.
            if ((row[x] | screen->format->Amask) != (want | screen->format->Amask)) {
                // Filling in the text also ends the outer loop, so the first wrong pixel is the
                // one reported.
                outcome.pixels = describe(
                    x, y, inside ? "is not the picture's pixel there" : "is drawn outside the box");
                break;
            }
        }
    }
    SDL_UnlockSurface(screen);
    return outcome;
}

}  // namespace blitcases
