#pragma once

#include <array>
#include <memory>
#include <vector>

#include "SDL.h"
#include "common/Constants.h"
#include "common/RandomDraws.h"
#include "engine/DrawOrder.h"
#include "engine/FrameWays.h"
#include "engine/GameEvents.h"
#include "engine/IndexedCrowdChecks.h"
#include "engine/PlainCrowdChecks.h"
#include "engine/PlayerTurn.h"
#include "sprites/Messenger.h"
#include "sprites/Player.h"
#include "sprites/Sprite.h"
#include "world/AreaData.h"
#include "world/Tile.h"

// The game's video mode: 16-bit colour, double-buffered, in the window or
// full screen. Null with SDL's error text when it cannot be set.
SDL_Surface* setGameVideoMode(int width, int height, bool fullscreen);

// The one object that owns the game: the screen, the tile sheet and its
// clips, the player, the messengers, the collision indicator, the tiles of
// the current area and the six areas.
//
// Its operations live in one file per concern: lifecycle (Engine.cpp),
// frame update and collision (EngineUpdate.cpp), sprite drawing
// (EngineDrawing.cpp), player commands (EngineCommands.cpp) and world
// loading (world/WorldLoading.cpp).
class Engine {
  public:
    // Runs every start-up step even after a failure; check error afterwards.
    // The bad guys' places and jumps come from draws, by default the
    // sequence every run of the game draws. The listener, if any, hears the
    // events of play (GameEvents.h) as they happen. Tests and benchmarks
    // may choose the plain ways of a frame (FrameWays.h).
    Engine(int width, int height, bool fullscreen, RandomDraws draws = RandomDraws(),
           GameEventListener* listener = nullptr, FrameWays ways = FrameWays());
    virtual ~Engine();

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Lifecycle.
    void createSprites();
    // A fresh player and sprites in area (0, 0); the areas keep their state.
    bool restart();
    // The game as at its first start, in the window it has: the world read
    // again from its files, the draws from the start of their sequence, the
    // same console lines; error set when the world can no longer start.
    void newGame();
    void clearScreen();
    void flip();
    // Between the window and fullscreen, where the library can; a toggle the
    // library refuses changes nothing. In the browser the page owns
    // fullscreen, so this does nothing there.
    void toggleFullscreen();

    // World loading.
    void setAreaData();
    void clipTiles();
    bool setUpTiles();
    void drawTiles();

    // One frame of the world.
    void update();
    // Whether two boxes meet; shows the collision indicator while they do.
    // Only the first box is tested against the play-field bound.
    bool checkCollision(SDL_Rect& first, SDL_Rect& second);

    void drawSprites();
    // The sprites the frame draws over the tiles, in the drawing order
    // (DrawOrder.h).
    void listFrameSprites(std::vector<Sprite*>& order);

    // Player commands.
    void fire();
    void movePlayer(int direction);
    void useItem(int type);
    void reviveBadGuys();
    void printInventories();

    // The area the player is in.
    AreaData& currentArea() const;

    bool error = false;
    bool reloadMap = false;
    // The game's random numbers, one sequence for the whole run: the bad
    // guys' start places, then their jumps (a restart does not start it over).
    RandomDraws draws;
    int width;
    int height;
    // The display surface; SDL owns it.
    SDL_Surface* screen = nullptr;
    std::array<std::unique_ptr<SDL_Rect>, game::tileTypeCount> clips;
    std::unique_ptr<Sprite> collisionIndicator;
    std::unique_ptr<Sprite> tileSheet;
    std::unique_ptr<Player> player;
    std::array<std::unique_ptr<Messenger>, 2> messengers;
    // The current area's tiles in map order; a slot may be empty.
    std::array<std::unique_ptr<Tile>, game::tileCount> tiles;
    // Index column * 2 + row.
    std::array<std::unique_ptr<AreaData>, game::areaCount> areas;

  private:
    // Tells the listener, if any.
    void tell(GameEvent event) {
        if (listener != nullptr) {
            listener->hear(event);
        }
    }

    // The start-up steps after the video, and the destruction of all they
    // built, in the destructor's order.
    void buildWorld();
    void dropWorld();

    GameEventListener* listener;
    const FrameWays ways;
    // The draws as the Engine was given them, for a new game.
    const RandomDraws firstDraws;
    // The frame update with one way of finding what meets what, and its
    // steps: the shot, each living bad guy's turn (true when he touched the
    // player) and the player's turn.
    template <class Checks>
    void updateWith(Checks& checks);
    void moveShot();
    template <class Checks>
    bool badGuyTurn(Checks& checks, int i);
    void playersTurn(const std::vector<PeopleSpot>& people, const SolidTiles& walls,
                     bool hitByBadGuy);

    PlainCrowdChecks plainChecks{*this};
    IndexedCrowdChecks indexedChecks{*this};
    // Kept from frame to frame so that their storage is: the items lying in
    // the area, what the frame draws, and its draws in order.
    std::vector<LyingItem> lyingItems;
    FrameScene frameScene;
    std::vector<FrameDraw> frameDraws;
    std::vector<Sprite*> frameSprites;
};
