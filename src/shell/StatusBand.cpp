/*
 * Keeps two frame counters, one for spoken words and one for the restart note, and paints the band
 * from them and the player. heard(), restarted() and newGame() set the counters, and frameDone()
 * moves them on once a frame. draw() first picks the lines and their ink, then paints background,
 * text, health and slots in that order. The text is kept on a layer of its own and drawn anew only
 * when it changes.
 */
#include "shell/StatusBand.h"

#include <algorithm>

#include "common/GameCodes.h"
#include "items/Inventory.h"
#include "shell/BandText.h"
#include "sprites/Player.h"

namespace {

struct Colour {
    Uint8 r, g, b;
};

constexpr Colour background{22, 24, 30};
constexpr Colour talkInk{250, 230, 160};
constexpr Colour plainInk{236, 236, 228};
constexpr Colour barEmpty{70, 24, 28};
constexpr Colour barFull{84, 196, 92};
constexpr Colour slotFrame{96, 100, 112};
constexpr Colour slotInside{40, 42, 50};

// The value fits only surfaces of this pixel format, so it is worked out for each surface drawn
// on.
Uint32 valueOf(SDL_Surface* surface, Colour colour) {
    return SDL_MapRGB(surface->format, colour.r, colour.g, colour.b);
}

void fill(SDL_Surface* surface, int x, int y, int w, int h, Colour colour) {
    SDL_Rect area{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                  static_cast<Uint16>(h)};
    SDL_FillRect(surface, &area, valueOf(surface, colour));
}

// The words as the band shows them: the game reads a person's words as one
// word, so a world writes its blanks as underscores.
std::string readable(const std::string& words) {
    std::string text = words;
    std::replace(text.begin(), text.end(), '_', ' ');
    return text;
}

}  // namespace

void StatusBand::heard(const std::string& said) {
    words = said;
    // Talk in every frame keeps this at 0, so the words' time runs from the last frame of talk.
    framesSinceWords = 0;
}

void StatusBand::restarted() {
    ++restarts;
    if (restarts == 1) {
        noteLeft = noteFrames;
        // Ends the words at once, because textFor() prefers them to the note and would hide it.
        // Later restarts leave both counters alone.
        framesSinceWords = wordsFrames + 1;
    }
}

void StatusBand::newGame() {
    words.clear();
    framesSinceWords = wordsFrames + 1;
    restarts = 0;
    noteLeft = 0;
}

void StatusBand::frameDone() {
    // Stops at wordsFrames + 1, the value that means no words, so the counter can't grow without
    // end.
    if (framesSinceWords <= wordsFrames) {
        ++framesSinceWords;
    }
    if (noteLeft > 0) {
        --noteLeft;
    }
}

std::vector<std::string> StatusBand::textFor(const Player& player,
                                             const std::string& newGameWay) const {
    // The order of the tests is the order of importance: death hides words, and words hide the
    // note.
    if (player.health <= 0) {
        return {"You are dead.", "Press R to try again.", newGameWay};
    }
    if (framesSinceWords <= wordsFrames) {
        std::vector<std::string> said = bandtext::wrap(readable(words), textColumns);
        if (static_cast<int>(said.size()) > textLines) {
            said.resize(textLines);
            std::string& last = said.back();
            // Seven wrapped lines become five, the fifth cut to at most 55 characters so that the
            // dots still fit into 58 columns.
            last = last.substr(0, textColumns - 3) + "...";
        }
        return said;
    }
    if (noteLeft > 0) {
        return {"A fresh player: the world keeps its state,", "so the items you took stay taken.",
                newGameWay};
    }
    return {};
}

void StatusBand::draw(SDL_Surface* screen, const Player& player, const std::string& newGameWay) {
    if (screen == nullptr) {
        return;
    }
    lines = textFor(player, newGameWay);
    // Must match the choice textFor() made, as it decides the ink of those same lines.
    talkShown = player.health > 0 && framesSinceWords <= wordsFrames;
    // Wipes the last frame's band, which matters most when there is no text: drawText() then
    // paints nothing.
    fill(screen, 0, top, screen->w, height, background);
    drawText(screen);
    drawHealth(screen, player);
    drawSlots(screen, player);
}

void StatusBand::drawText(SDL_Surface* screen) {
    if (lines.empty()) {
        return;
    }
    const int w = textColumns * bandtext::cellWidth;
    const int h = textLines * bandtext::lineHeight;
    // Ink counts as well as text: the same lines in the other colour need a new layer.
    if (textLayer == nullptr || lines != layerLines || talkShown != layerTalk) {
        const SDL_PixelFormat& format = *screen->format;
        textLayer.reset(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, format.BitsPerPixel, format.Rmask,
                                             format.Gmask, format.Bmask, format.Amask));
        if (textLayer == nullptr) {
            // This frame goes without text; the layer is still null, so the next draw with text
            // tries again.
            return;
        }
        fill(textLayer.get(), 0, 0, w, h, background);
        const Uint32 ink = valueOf(textLayer.get(), talkShown ? talkInk : plainInk);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            bandtext::draw(textLayer.get(), 0, static_cast<int>(i) * bandtext::lineHeight, lines[i],
                           ink);
        }
        layerLines = lines;
        layerTalk = talkShown;
    }
    SDL_Rect at{textLeft, textTop, 0, 0};
    SDL_BlitSurface(textLayer.get(), nullptr, screen, &at);
}

void StatusBand::drawHealth(SDL_Surface* screen, const Player& player) {
    const int health = std::max(player.health, 0);
    // At least 1, because the bar's width is divided by it.
    const int most = std::max(player.maxHealth, 1);
    const std::string said = "Health " + std::to_string(health) + "/" + std::to_string(most);
    bandtext::draw(screen, panelLeft, textTop, said, valueOf(screen, plainInk));
    fill(screen, panelLeft, barTop, barWidth, barHeight, barEmpty);
    // Multiplied before dividing, or the fraction would be lost: 50 of 100 gives 288 * 50 / 100 =
    // 144 pixels. Health above the maximum fills the bar and no more, though the text shows the
    // real number.
    fill(screen, panelLeft, barTop, barWidth * std::min(health, most) / most, barHeight, barFull);
}

void StatusBand::drawSlots(SDL_Surface* screen, const Player& player) {
    const Inventory* inventory = player.inventory.get();
    for (int i = 0; i < 5; ++i) {
        // Five slots span 4 * 59 + 52 = 288 pixels, the width of the health bar.
        const int left = panelLeft + i * slotStep;
        fill(screen, left, slotTop, slotSize, slotSize, slotFrame);
        fill(screen, left + 1, slotTop + 1, slotSize - 2, slotSize - 2, slotInside);
        const InventoryItem* item = inventory != nullptr ? inventory->get(i) : nullptr;
        if (item == nullptr || item->type == EMPTY || item->getImage() == nullptr) {
            continue;
        }
        SDL_Surface* picture = item->getImage();
        // The band's own rectangle: SDL writes the drawn size back into it.
        SDL_Rect place{static_cast<Sint16>(left + (slotSize - picture->w) / 2),
                       static_cast<Sint16>(slotTop + (slotSize - picture->h) / 2), 0, 0};
        // A picture larger than the slot is centred too (60 wide starts 4 pixels left of it), so
        // the clip keeps it off the frame and the neighbours.
        SDL_Rect inside{static_cast<Sint16>(left + 1), static_cast<Sint16>(slotTop + 1),
                        slotSize - 2, slotSize - 2};
        SDL_SetClipRect(screen, &inside);
        SDL_BlitSurface(picture, nullptr, screen, &place);
        // Null opens the whole screen again; otherwise later drawing would stay confined to this
        // slot.
        SDL_SetClipRect(screen, nullptr);
    }
}
