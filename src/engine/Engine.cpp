/*
 * Starts, restarts and tears down the game. The constructor brings up SDL and the display, then
 * buildWorld sets up areas, sprites, clips and tiles in that order; newGame runs the same build
 * after dropWorld has emptied everything, while restart remakes just the sprites and the tiles. A
 * failed step in the constructor or in buildWorld sets error and the sequence goes on, so the
 * caller has to look at it afterwards.
 */
#include "engine/Engine.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "world/LevelFiles.h"

SDL_Surface* setGameVideoMode(int width, int height, bool fullscreen) {
    Uint32 flags = SDL_HWSURFACE | SDL_DOUBLEBUF;
    if (fullscreen) {
        flags |= SDL_FULLSCREEN;
    }
    return SDL_SetVideoMode(width, height, 16, flags);
}

Engine::Engine(int width, int height, bool fullscreen, RandomDraws draws,
               GameEventListener* listener, FrameWays ways)
    : draws(draws),
      width(width),
      height(height),
      listener(listener),
      ways(ways),
      firstDraws(draws) {
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        printf("Engine Constructor: Unable to init SDL: %s\n", SDL_GetError());
        error = true;
    }

    std::string titleBarText = std::string(game::title) + " " + game::version;
    SDL_WM_SetCaption(titleBarText.c_str(), titleBarText.c_str());

    atexit(SDL_Quit);

    screen = setGameVideoMode(width, height, fullscreen);
    if (screen == nullptr) {
        printf("Engine Constructor: Unable to set %d by %d video: %s\n", width, height,
               SDL_GetError());
        error = true;
    }

    buildWorld();
}

void Engine::buildWorld() {
    setAreaData();
    createSprites();
    clipTiles();
    if (!setUpTiles()) {
        printf("Engine Constructor: Unable to set up tiles for map.\n");
        error = true;
    }
}

Engine::~Engine() {
    // SDL keeps the display surface (this call leaves it be); SDL_Quit frees it.
    SDL_FreeSurface(screen);
    dropWorld();
}

void Engine::newGame() {
    dropWorld();
    // The sequence has to be rewound before buildWorld, because the bad guys' start places are
    // drawn from it; otherwise a second game would go on from where the first stopped.
    draws = firstDraws;
    error = false;
    reloadMap = false;
    buildWorld();
}

void Engine::dropWorld() {
    messengers[0].reset();
    messengers[1].reset();
    for (auto& clip : clips) {
        clip.reset();
    }
    for (auto& tile : tiles) {
        tile.reset();
    }
    player.reset();
    collisionIndicator.reset();
    tileSheet.reset();
    for (auto& area : areas) {
        area.reset();
    }
}

void Engine::createSprites() {
    tileSheet = std::make_unique<Sprite>(game::tileBitmap, 1, 1, true);
    collisionIndicator = std::make_unique<Sprite>(game::testBitmap, 1, 1, false);
    player =
        std::make_unique<Player>(game::playerBitmap, game::playerStartX, game::playerStartY, true);
    messengers[0] = std::make_unique<Messenger>();
    messengers[1] = std::make_unique<Messenger>();
    printf("done!\n");
}

// Clips, areas and the random sequence stay as they are. A failure comes back as the result and
// leaves error untouched.
bool Engine::restart() {
    tileSheet.reset();
    collisionIndicator.reset();
    player.reset();
    messengers[0].reset();
    messengers[1].reset();
    createSprites();
    return setUpTiles();
}

void Engine::clearScreen() {
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
}

void Engine::flip() {
    SDL_Flip(screen);
}

void Engine::toggleFullscreen() {
    // A nonzero result means the mode was switched; the pointer is then read again so that later
    // draws go to the current display surface.
    if (screen != nullptr && SDL_WM_ToggleFullScreen(screen) != 0) {
        screen = SDL_GetVideoSurface();
    }
}

// Worked out from the player's screen at each call, so a reference taken before he changes screens
// still means the old area. Needs a player to exist.
AreaData& Engine::currentArea() const {
    return *areas[levelfiles::areaIndex(player->screenX, player->screenY)];
}
