#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/Engine.h"
#include "shell/Input.h"

using namespace testsupport;

// Where the player stands, if the script holds him in place.
struct Hold {
    bool on = false;
    int x = 0;
    int y = 0;
};

using Places = std::vector<std::pair<int, int>>;
// Rearranges the area once the world is built, before the first frame.
using Arrangement = std::function<void(AreaData&)>;

// Writes a holed picture (see holedPicture) as a bitmap.
void writeHoledBitmap(const std::string& name, int w, int h, Rgb colour, int gap) {
    SDL_Surface* surface = holedPicture(w, h, colour, gap);
    SDL_SaveBMP(surface, name.c_str());
    SDL_FreeSurface(surface);
}

// Every pixel of the screen, boiled down to one number.
std::uint64_t pictureOf(SDL_Surface* screen) {
    std::uint64_t hash = 14695981039346656037ull;
    SDL_LockSurface(screen);
    const auto* pixels = static_cast<const Uint8*>(screen->pixels);
    const int rowBytes = screen->w * screen->format->BytesPerPixel;
    for (int y = 0; y < screen->h; ++y) {
        for (int i = 0; i + 8 <= rowBytes; i += 8) {
            std::uint64_t chunk;
            std::memcpy(&chunk, pixels + y * screen->pitch + i, 8);
            hash = (hash ^ chunk) * 1099511628211ull;
        }
    }
    SDL_UnlockSurface(screen);
    return hash;
}

std::ostream& operator<<(std::ostream& out, const SDL_Rect& box) {
    return out << box.x << ',' << box.y << ',' << box.w << ',' << box.h;
}

// A crowded area played the same way twice: once with the plain loops that
// test every bad guy, person and tile in turn and blit every sprite, once
// through the indexes and the drawing that leaves out what is painted over.
// Every frame must leave the same world, the same collision indicator, the
// same boxes, the same picture and the same console.
class CrowdTest : public GameTest {
  protected:
    // Area (0,0): walls round the edge and a few inside, `badGuys` bad guys,
    // `npcs` NPCs in the middle.
    void writeCrowdedWorld(int badGuys, int npcs = 2, int itemSlots = 0) {
        writeAllBitmaps();
        writeEmptyWorld();
        std::string map;
        for (int row = 0; row < 13; ++row) {
            for (int column = 0; column < 20; ++column) {
                const bool edge = row == 0 || row == 12 || column == 0 || column == 19;
                const bool inner = (row == 4 || row == 8) && column % 5 == 2;
                map += std::string(edge ? "21" : inner ? "1" : "0") + " ";
            }
            map += "\n";
        }
        writeTextFile("level00.map", map);
        writeTextFile("level00.dat", std::to_string(badGuys) + " " + std::to_string(npcs) + " " +
                                         std::to_string(itemSlots) + "\n");
        writeTextFile("level00.npc", "480 300 crowded\n");
    }

    // One line per frame: everything the frame changed that anyone can see.
    std::string snapshot() {
        std::ostringstream out;
        const AreaData& area = game->currentArea();
        for (const auto& badGuy : area.badGuys) {
            out << badGuy->x << ',' << badGuy->y << ',' << badGuy->health << ','
                << badGuy->direction << ',' << badGuy->deadImageSet << ',' << *badGuy->getBox()
                << ' ';
        }
        out << "| people ";
        for (const auto& npc : area.npcs) {
            out << *npc->getBox() << ' ';
        }
        out << "| items ";
        for (int m = 0; m < area.getNumItemSlots(); ++m) {
            InventoryItem& item = *area.items->get(m);
            out << item.name << ',' << item.visible << ',' << *item.getBox() << ' ';
        }
        Player& player = *game->player;
        out << "| " << player.x << ',' << player.y << ',' << player.health << ',' << player.isHurt
            << ',' << *player.getBox() << " shot " << player.weapon->visible << ','
            << player.weapon->x << ',' << player.weapon->y << ',' << *player.weapon->getBox()
            << " indicator " << game->collisionIndicator->visible << ','
            << *game->collisionIndicator->getBox() << " picture " << pictureOf(game->screen);
        return out.str();
    }

    // Walks, shoots, revives; the same script for both ways.
    // With the player held on the play-field bound, his own tests leave the
    // collision indicator alone, so it shows what the bad guys' tests left.
    // `places` puts the first bad guys where a case needs them.
    std::vector<std::string> play(bool spatialIndex, int frames, Hold hold, const Places& places,
                                  const Arrangement& arrange) {
        FrameWays ways;
        ways.indexedChecks = spatialIndex;
        ways.leaveOutRepeats = spatialIndex;
        startEngine(RandomDraws(), nullptr, ways);
        AreaData& area = game->currentArea();
        for (std::size_t k = 0; k < area.badGuys.size(); ++k) {
            BadGuy& badGuy = *area.badGuys[k];
            if (k % 3 == 2) {
                badGuy.health = 5;  // dies at the first hit
            }
            if (k % 10 == 9) {
                badGuy.setPosition(0, badGuy.y);  // on the bound
            }
        }
        for (std::size_t k = 0; k < places.size(); ++k) {
            area.badGuys[k]->setPosition(places[k].first, places[k].second);
        }
        if (arrange) {
            arrange(area);
        }
        InventoryItem pistol("PISTOL", WEAPON, 0, 0, true);
        game->player->inventory->add(pistol);
        game->player->setPosition(400, 320);
        game->player->health = 1000000;  // lives through the whole script
        game->useItem(WEAPON);

        const SDLKey walk[] = {SDLK_LEFT, SDLK_UP, SDLK_RIGHT, SDLK_DOWN};
        std::vector<std::string> frameLog;
        for (int frame = 0; frame < frames; ++frame) {
            releaseAllKeys();
            if (!hold.on) {
                holdKey(walk[(frame / 15) % 4]);
            }
            if (frame % 4 == 0) {
                pressKey(SDLK_SPACE);
            }
            if (frame % 150 == 149) {
                pressKey(SDLK_e);
            }
            if (hold.on) {
                game->player->setPosition(hold.x, hold.y + frame % 40);
            }
            runFrames(1);
            frameLog.push_back(snapshot() + "\n" + console());
        }
        releaseAllKeys();
        engine = nullptr;
        game.reset();
        return frameLog;
    }

    // Returns the console of the whole play, for checking what the script
    // reached.
    std::string expectSameGame(int frames, Hold hold = {}, const Places& places = {},
                               const Arrangement& arrange = {}) {
        console();
        const std::vector<std::string> plain = play(false, frames, hold, places, arrange);
        const std::vector<std::string> indexed = play(true, frames, hold, places, arrange);
        EXPECT_EQ(plain.size(), indexed.size());
        std::string transcript;
        for (std::size_t frame = 0; frame < plain.size() && frame < indexed.size(); ++frame) {
            if (plain[frame] != indexed[frame]) {
                ADD_FAILURE() << "first difference in frame " << frame
                              << "\nplain:   " << plain[frame] << "\nindexed: " << indexed[frame];
                break;
            }
            transcript += plain[frame].substr(plain[frame].find('\n') + 1);
        }
        return transcript;
    }
};

TEST_F(CrowdTest, GridPlaysTheSameGameAsThePlainLoops) {
    writeCrowdedWorld(300);
    expectSameGame(400);
}

TEST_F(CrowdTest, GridRetriesAMissingDeadPictureAsOftenAsThePlainLoops) {
    writeCrowdedWorld(120);
    std::remove("badguy_dead.bmp");
    expectSameGame(150);
}

TEST_F(CrowdTest, GridLeavesTheIndicatorAsThePlainLoopsDo) {
    // No NPCs, and the player on the bound: the indicator at the end of each
    // frame is whatever the last bad guy's tests left, down to the last few
    // living bad guys.
    // On the left bound, and down in the corner by the last wall tile.
    writeCrowdedWorld(12, 0);
    expectSameGame(300, {true, 0, 100});
    expectSameGame(300, {true, 968, 560});
    // One bad guy pressing into the corner meets the last wall tile.
    writeCrowdedWorld(1, 0);
    expectSameGame(100, {true, 968, 590}, {{929, 579}});
    // Two bad guys in the open: the second meets the first, the last other
    // one alive.
    writeCrowdedWorld(2, 0);
    writeTextFile("level00.map", uniformMap(0));
    expectSameGame(100, {true, 968, 590}, {{500, 300}, {505, 305}});
}

TEST_F(CrowdTest, PeopleItemsAndBadGuysInOneCrowdPlayAndDrawAsThePlainLoops) {
    // Pictures with holes, one of them wider than 64 pixels, so that what a
    // later draw covers depends on its pixels and not only on its box.
    writeCrowdedWorld(150, 400, 40);
    writeTextFile("level00.npc", "420 280 crowded\n");
    writeHoledBitmap("npc.bmp", 70, 30, art::npc, 5);
    writeHoledBitmap("badguy.bmp", 20, 20, art::badGuy, 3);
    writeHoledBitmap("badguy_dead.bmp", 20, 20, art::badGuyDead, 4);
    const std::string transcript = expectSameGame(400, {}, {}, [](AreaData& area) {
        // Most people on the file's spot; some spread out, two crowds of
        // their own, one person on the left bound and one off the screen
        // (both talk in every frame), some cut by the screen's edges.
        for (int j = 0; j < area.getNumNpcs(); ++j) {
            NPC& npc = *area.npcs[j];
            if (j % 37 == 36) {
                npc.setPosition(60 + j * 2, 60 + j);
            } else if (j % 11 == 10) {
                npc.setPosition(300, 420);
            } else if (j % 13 == 12) {
                npc.setPosition(j % 2 == 0 ? 990 : 300, j % 2 == 0 ? 200 : 750);
            }
        }
        area.npcs[100]->setPosition(0, 300);
        area.npcs[200]->setPosition(1200, 900);
        // Bad guys cut by the right and bottom edges and beyond them; a pile
        // of them on one spot.
        const Places edges = {{1010, 100}, {500, 755}, {1100, 800}, {1020, 760}, {200, 1000}};
        for (std::size_t k = 0; k < edges.size(); ++k) {
            area.badGuys[k]->setPosition(edges[k].first, edges[k].second);
        }
        for (int k = 10; k < 40; ++k) {
            area.badGuys[k]->setPosition(700, 500);
        }
        // Most starting items piled where the player starts: he picks up
        // what his inventory takes and leaves the rest lying.
        for (int m = 0; m < 6; ++m) {
            area.items->get(m)->setPosition(405, 325);
        }
        // Sprites that show only through the holes of what is drawn over
        // them: two items under the pile of bad guys, a bad guy under the
        // crowd of people.
        area.items->get(6)->setPosition(702, 502);
        area.items->get(7)->setPosition(703, 501);
        area.badGuys[5]->setPosition(440, 285);
    });
    EXPECT_NE(transcript.find("NPC NUM : 3\nNPC TEXT: crowded\n"), std::string::npos);
    EXPECT_NE(transcript.find("NPC NUM : 100\n"), std::string::npos);
    EXPECT_NE(transcript.find("Failed to add item. Inventory full.\n"), std::string::npos);
}

TEST_F(CrowdTest, TalkLeavesTheIndicatorAsThePlainLoopsDo) {
    // No bad guys, and the player on the left bound: the indicator at the
    // end of each frame is what his talk left, the test with the last
    // person off the bound, as he moves past a crowd by the edge. The last
    // two people stand on the bound and talk in every frame.
    writeCrowdedWorld(0, 30, 0);
    writeTextFile("level00.map", uniformMap(0));
    writeTextFile("level00.npc", "5 110 edge\n");
    const std::string transcript = expectSameGame(120, {true, 0, 90}, {}, [](AreaData& area) {
        area.npcs[28]->setPosition(0, 400);
        area.npcs[29]->setPosition(0, 400);
    });
    EXPECT_NE(transcript.find("NPC NUM : 0\nNPC TEXT: edge\n"), std::string::npos);
    EXPECT_NE(transcript.find("NPC NUM : 27\nNPC TEXT: edge\nNPC NUM : 28\n"), std::string::npos);
}
