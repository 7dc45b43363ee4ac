#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "common/Constants.h"
#include "engine/Engine.h"
#include "engine/GameEvents.h"
#include "shell/GameLoop.h"
#include "shell/Input.h"
#include "shell/Shell.h"
#include "shell/SoundCues.h"
#include "shell/SoundPlayer.h"
#include "world/SoundFile.h"
#include "world/WorldFiles.h"

using namespace testsupport;

namespace {

std::vector<std::int16_t> samplesOf(const std::string& bytes, std::size_t skip = 0) {
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    std::vector<std::int16_t> out;
    for (std::size_t i = skip; i + 1 < bytes.size(); i += 2) {
        out.push_back(static_cast<std::int16_t>(at[i] | at[i + 1] << 8));
    }
    return out;
}

// A shipped sound's samples.
std::vector<std::int16_t> shipped(const std::string& name) {
    return samplesOf(bytesOf(std::string(OSTRAVEL_DATA_DIR) + "/" + name), soundfile::headerSize);
}

void copyShippedSound(const std::string& name) {
    writeTextFile(name, bytesOf(std::string(OSTRAVEL_DATA_DIR) + "/" + name));
}

// How closely `recording` from `offset` on follows `effect`: 1 for the
// effect alone, scaled in any way.
double likeness(const std::vector<std::int16_t>& recording, std::size_t offset,
                const std::vector<std::int16_t>& effect) {
    double both = 0.0;
    double heard = 0.0;
    double made = 0.0;
    for (std::size_t i = 0; i < effect.size() && offset + i < recording.size(); ++i) {
        const double r = recording[offset + i];
        both += r * effect[i];
        heard += r * r;
        made += static_cast<double>(effect[i]) * effect[i];
    }
    return heard > 0.0 && made > 0.0 ? both / std::sqrt(heard * made) : 0.0;
}

// Where in [from, to) the effect is most like the recording, and how much.
std::pair<std::size_t, double> bestMatch(const std::vector<std::int16_t>& recording,
                                         std::size_t from, std::size_t to,
                                         const std::vector<std::int16_t>& effect) {
    std::pair<std::size_t, double> best{from, -1.0};
    for (std::size_t offset = from; offset < to && offset < recording.size(); ++offset) {
        const double value = likeness(recording, offset, effect);
        if (value > best.second) {
            best = {offset, value};
        }
    }
    return best;
}

std::size_t samplesAt(long milliseconds) {
    return milliseconds <= 0
               ? 0
               : static_cast<std::size_t>(milliseconds) * soundfile::sampleRate / 1000;
}

// Where in the recording the mixer is: counted on its thread after each
// buffer it mixes.
std::atomic<long> samplesMixed{0};
// The mixer's channels: SDL 1.2.15 gives the mono it asks for, SDL 2 under
// sdl12-compat may give stereo, each sample twice.
std::atomic<int> channelsOpen{1};

void countMixed(void*, Uint8*, int bytes) {
    samplesMixed += bytes / (2 * channelsOpen);
}

// The mixer writes into a file instead of a sound card while this lives:
// SDL's disk driver, paced at one buffer per buffer's duration so the file's
// time follows the game's.
class DiskAudio {
  public:
    explicit DiskAudio(std::string file) : file(std::move(file)) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", this->file.c_str(), 1);
        const int bufferMs = SoundPlayer::chunkSamples * 1000 / soundfile::sampleRate;
        setenv("SDL_DISKAUDIODELAY", std::to_string(bufferMs).c_str(), 1);
    }
    ~DiskAudio() {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
    }
    // The first channel of what the driver wrote.
    std::vector<std::int16_t> recording() const {
        const std::vector<std::int16_t> all = samplesOf(bytesOf(file));
        std::vector<std::int16_t> first;
        for (std::size_t i = 0; i < all.size(); i += channelsOpen) {
            first.push_back(all[i]);
        }
        return first;
    }
    // How many samples of a channel the driver has written so far.
    std::size_t written() const {
        struct stat status {};
        return stat(file.c_str(), &status) == 0
                   ? static_cast<std::size_t>(status.st_size) / (2 * channelsOpen)
                   : 0;
    }

  private:
    std::string file;
};

// Records the events in order, with the recording's clock when each was
// told, and passes them on.
class EventLog : public GameEventListener {
  public:
    explicit EventLog(GameEventListener* next = nullptr) : next(next) {}
    void hear(GameEvent event) override {
        heard.push_back({event, samplesMixed.load()});
        if (next != nullptr) {
            next->hear(event);
        }
    }
    std::vector<GameEvent> events() const {
        std::vector<GameEvent> out;
        for (const auto& told : heard) {
            out.push_back(told.first);
        }
        return out;
    }
    std::vector<std::pair<GameEvent, long>> heard;

  private:
    GameEventListener* next;
};

}  // namespace

TEST(SoundCuesTest, RecurringEventsSoundOncePerUnbrokenRunOfFrames) {
    // Each row: the events of successive frames, each frame ended by `end`
    // (the shell's frame done; `restart` is the shell's restart), and the
    // sounds they start.
    enum Step { talk, hurt, full, shot, end, restart };
    struct Case {
        std::vector<Step> frames;
        std::vector<std::string> sounds;
    };
    const std::vector<Case> cases = {
        // Three frames of talk, a frame without, and talk again.
        {{talk, end, talk, end, talk, end, end, talk, end}, {game::talkSound, game::talkSound}},
        // Two people talking in one frame: one sound.
        {{talk, talk, end, talk, talk, end}, {game::talkSound}},
        // Hurt by two bad guys a frame, for two frames, while the inventory
        // is full: each sounds once.
        {{hurt, hurt, full, end, full, hurt, end},
         {game::playerHurtSound, game::inventoryFullSound}},
        // Shots are not runs: every one sounds.
        {{shot, end, shot, shot, end}, {game::shotSound, game::shotSound, game::shotSound}},
        // A run survives a restart between its frames.
        {{hurt, end, restart, hurt, end}, {game::playerHurtSound, game::restartSound}},
    };
    const GameEvent events[] = {GameEvent::Talked, GameEvent::PlayerHurt,
                                GameEvent::InventoryFull, GameEvent::ShotFired};
    for (std::size_t row = 0; row < cases.size(); ++row) {
        SoundCues cues;
        std::vector<std::string> started;
        for (Step step : cases[row].frames) {
            const char* sound = nullptr;
            if (step == end) {
                cues.frameDone();
            } else if (step == restart) {
                sound = SoundCues::restartCue();
            } else {
                sound = cues.cue(events[step]);
            }
            if (sound != nullptr) {
                started.push_back(sound);
            }
        }
        EXPECT_EQ(started, cases[row].sounds) << "row " << row;
    }
}

TEST(SoundCuesTest, EveryEffectIsAShippedSoundOfTheWorld) {
    std::vector<std::string> effects;
    SoundCues cues;
    for (int event = 0; event <= static_cast<int>(GameEvent::BadGuysRevived); ++event) {
        if (const char* sound = cues.cue(static_cast<GameEvent>(event))) {
            effects.push_back(sound);
        }
    }
    effects.push_back(SoundCues::restartCue());
    effects.push_back(game::themeSound);
    EXPECT_EQ(effects, worldfiles::sounds());
}

TEST(SoundFileTest, OnlyTheLayoutTheToolWritesIsAccepted) {
    const std::string good = soundfile::write({0, 1000, -1000, 32767, -32767, 0});
    const auto check = [](std::string bytes) {
        return soundfile::problem(reinterpret_cast<const unsigned char*>(bytes.data()),
                                  bytes.size());
    };
    EXPECT_EQ(check(good), "");
    EXPECT_EQ(soundfile::samples(reinterpret_cast<const unsigned char*>(good.data()), good.size()),
              (std::vector<std::int16_t>{0, 1000, -1000, 32767, -32767, 0}));

    // Each row: the byte to change, its new value, and the words of the refusal.
    struct Damage {
        std::size_t at;
        char value;
        const char* says;
    };
    const std::vector<Damage> damages = {
        {0, 'X', "not a WAV file"},         // RIFF
        {8, 'X', "not a WAV file"},         // WAVE
        {4, 0x7f, "not 16-bit mono PCM"},   // RIFF size
        {16, 18, "not 16-bit mono PCM"},    // fmt size
        {20, 3, "not 16-bit mono PCM"},     // float
        {22, 2, "not 16-bit mono PCM"},     // stereo
        {24, 0x44, "not 16-bit mono PCM"},  // 44,100 Hz
        {34, 8, "not 16-bit mono PCM"},     // 8-bit
        {36, 'L', "not 16-bit mono PCM"},   // a LIST chunk
        {40, 0x7f, "not 16-bit mono PCM"},  // data size
    };
    for (const Damage& damage : damages) {
        std::string bytes = good;
        bytes[damage.at] = damage.value;
        EXPECT_NE(check(bytes).find(damage.says), std::string::npos)
            << "byte " << damage.at << ": " << check(bytes);
    }
    EXPECT_EQ(check(good.substr(0, 43)), "shorter than a sound file's header");
    EXPECT_NE(check(good.substr(0, good.size() - 2)), "");  // cut short
    EXPECT_NE(check(good + "xx"), "");                      // more than it says
    EXPECT_NE(check(soundfile::write({})), "");             // no samples
    EXPECT_EQ(check(std::string(soundfile::maxFileSize + 1, '\0')), "longer than 12 seconds");
}

// The events of a scripted game, in the frames they happen in; the game
// itself plays exactly as it does without a listener.
class GameEventsTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        writeAllBitmaps();
        writeEmptyWorld();
        // A bad guy, a person and the pistol's slot at home.
        writeTextFile("level00.dat", "1 1 1\n");
        writeTextFile("level00.npc", "100 400 Hello");
        startEngine(RandomDraws(), &log);
        console();
    }
    // The events of the next frames, and nothing else.
    std::vector<GameEvent> frames(int count) {
        log.heard.clear();
        runFrames(count);
        return log.events();
    }
    std::vector<GameEvent> press(SDLKey key) {
        pressKey(key);
        return frames(1);
    }
    Player& player() { return *game->player; }
    AreaData& home() { return *game->areas[0]; }

    EventLog log;
};

TEST_F(GameEventsTest, EachEventIsToldInTheFrameItHappens) {
    using E = GameEvent;
    home().badGuys[0]->setPosition(100, 560);
    EXPECT_EQ(frames(1), std::vector<E>{});
    EXPECT_EQ(press(SDLK_SPACE), std::vector<E>{});  // not armed yet
    EXPECT_EQ(press(SDLK_w), std::vector<E>{});      // nothing to arm it with

    // The pistol on the player: picked up.
    home().items->get(0)->setPosition(660, 60);
    EXPECT_EQ(frames(1), std::vector<E>{E::ItemPickedUp});
    EXPECT_EQ(press(SDLK_w), std::vector<E>{E::PistolArmed});
    EXPECT_EQ(press(SDLK_SPACE), std::vector<E>{E::ShotFired});

    // A bad guy in the shot's way, hit until it dies.
    game->draws = steadyChase(100);
    home().badGuys[0]->setPosition(614, 50);
    home().badGuys[0]->health = 10;
    EXPECT_EQ(press(SDLK_SPACE), (std::vector<E>{E::ShotFired, E::ShotHit}));
    EXPECT_EQ(press(SDLK_SPACE), (std::vector<E>{E::ShotFired, E::ShotHit, E::BadGuyDied}));
    EXPECT_EQ(press(SDLK_e), std::vector<E>{E::BadGuysRevived});
    // Alive again and touching the player: hurt every frame of contact.
    home().badGuys[0]->setPosition(640, 55);
    EXPECT_EQ(frames(2), (std::vector<E>{E::PlayerHurt, E::PlayerHurt}));
    home().badGuys[0]->setPosition(100, 560);
    EXPECT_EQ(press(SDLK_h), std::vector<E>{});  // no medkit carried

    // The person, walked into: talk every frame of contact.
    home().npcs[0]->setPosition(625, 50);
    EXPECT_EQ(frames(2), (std::vector<E>{E::Talked, E::Talked}));
    home().npcs[0]->setPosition(100, 400);

    // Out of the area to the right.
    player().setPosition(950, 300);
    holdKey(SDLK_RIGHT);
    EXPECT_EQ(frames(1), std::vector<E>{E::AreaEntered});
    holdKey(SDLK_RIGHT, false);

    EXPECT_EQ(press(SDLK_m), std::vector<E>{});  // the sound's, not the game's
    EXPECT_EQ(press(SDLK_k), std::vector<E>{});  // no key carried
    press(SDLK_r);
    EXPECT_TRUE(restart);
}

TEST_F(GameEventsTest, ItemsUsedAndAFullInventoryAreTold) {
    using E = GameEvent;
    home().badGuys[0]->setPosition(100, 560);
    for (int slot = 0; slot < 5; ++slot) {
        InventoryItem item(slot == 0 ? "MEDKIT" : "KEY", slot == 0 ? HEALTH : KEY, 0, 0, true);
        player().inventory->add(item);
    }
    player().health = 50;
    EXPECT_EQ(press(SDLK_h), std::vector<E>{E::MedkitUsed});
    EXPECT_EQ(press(SDLK_h), std::vector<E>{});  // none left
    EXPECT_EQ(press(SDLK_k), std::vector<E>{E::KeyUsed});

    // One slot free again after the medkit: the pistol fits, then a
    // second item does not, in every frame it is touched.
    home().items->get(0)->setPosition(660, 60);
    EXPECT_EQ(frames(1), std::vector<E>{E::ItemPickedUp});
    home().items->add(InventoryItem("PISTOL", WEAPON, 660, 60, true));
    EXPECT_EQ(frames(2), (std::vector<E>{E::InventoryFull, E::InventoryFull}));
    EXPECT_EQ(console(),
              "Failed to add item. Inventory full.\nFailed to add item. Inventory full.\n");
}

// The game with its sound, its mixer writing into a file through SDL's disk
// audio driver.
class DiskAudioTest : public GameEventsTest {
  protected:
    void SetUp() override {
        GameEventsTest::SetUp();
        disk = std::make_unique<DiskAudio>(dir->path() + "/heard.raw");
    }
    void TearDown() override {
        shell = nullptr;
        sounding.reset();
        disk.reset();
        GameEventsTest::TearDown();
    }
    // Opens the sound in a shell of its own, which the log passes the
    // game's events on to.
    void openSound(const LaunchOptions& options = {}) {
        sounding = std::make_unique<Shell>(options, PadLayout::xpad());
        sounding->openSound();
        ASSERT_TRUE(sounding->sound->isOpen()) << sounding->sound->complaint();
        shell = sounding.get();
        countSamples();
        log = EventLog(sounding.get());
    }
    // Frames paced like the game's, 25 ms each.
    void playPaced(int count) {
        for (int i = 0; i < count; ++i) {
            const Uint32 start = SDL_GetTicks();
            playFrame(&restart, &quit);
            const Uint32 took = SDL_GetTicks() - start;
            if (took < 25) {
                SDL_Delay(25 - took);
            }
        }
    }
    void pressPaced(SDLKey key) {
        pressKey(key);
        playPaced(1);
    }
    // The recording's clock, from the samples written so far (give or take
    // the buffer between mixing and writing).
    void countSamples() {
        int rate = 0;
        Uint16 format = 0;
        int channels = 0;
        ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
        ASSERT_EQ(rate, soundfile::sampleRate);
        ASSERT_EQ(format, AUDIO_S16SYS);
        channelsOpen = channels;
        SDL_LockAudio();
        samplesMixed = static_cast<long>(disk->written());
        Mix_SetPostMix(countMixed, nullptr);
        SDL_UnlockAudio();
    }
    // Waits until the mixer has mixed this many samples.
    void waitForSamples(std::size_t count) {
        const Uint32 start = SDL_GetTicks();
        while (static_cast<std::size_t>(samplesMixed.load()) < count &&
               SDL_GetTicks() - start < 60000) {
            SDL_Delay(10);
        }
    }
    // Closes the sound and returns everything the mixer wrote.
    std::vector<std::int16_t> recording() {
        shell = nullptr;
        sounding.reset();
        return disk->recording();
    }
    // Whether the file holds the samples as the mixer mixed them. SDL 2's
    // disk driver under sdl12-compat writes its own device's format instead
    // (stereo at its own rate), which these tests cannot read.
    bool recordsAsMixed(const std::vector<std::int16_t>& heard) const {
        const long difference = static_cast<long>(heard.size()) - samplesMixed.load();
        return std::labs(difference) <= 4 * SoundPlayer::chunkSamples;
    }

    std::unique_ptr<DiskAudio> disk;
    std::unique_ptr<Shell> sounding;
};

TEST_F(DiskAudioTest, EachEffectSoundsInItsOrderNearItsFrameAndNothingAfterM) {
    for (const std::string& name : worldfiles::sounds()) {
        copyShippedSound(name);
    }
    home().badGuys[0]->setPosition(100, 560);
    openSound();
    playPaced(4);

    // Pick up the pistol, arm it, fire at a bad guy a few frames away.
    home().items->get(0)->setPosition(660, 60);
    playPaced(10);
    pressPaced(SDLK_w);
    playPaced(10);
    game->draws = steadyChase(400);
    home().badGuys[0]->setPosition(560, 50);
    pressPaced(SDLK_SPACE);
    playPaced(20);
    home().badGuys[0]->setPosition(100, 560);
    playPaced(4);
    // Hurt for four frames of contact, then talked to for three.
    home().badGuys[0]->setPosition(640, 55);
    playPaced(4);
    home().badGuys[0]->setPosition(100, 560);
    playPaced(10);
    home().npcs[0]->setPosition(625, 50);
    playPaced(3);
    home().npcs[0]->setPosition(100, 400);
    playPaced(10);
    // Into the next area, then M, then a shot nobody may hear.
    player().setPosition(950, 300);
    holdKey(SDLK_RIGHT);
    playPaced(1);
    holdKey(SDLK_RIGHT, false);
    playPaced(16);
    pressPaced(SDLK_m);
    const std::size_t muted = samplesMixed.load();
    playPaced(4);
    pressPaced(SDLK_SPACE);
    playPaced(8);
    const std::vector<std::int16_t> heard = recording();
    if (!recordsAsMixed(heard)) {
        GTEST_SKIP() << "the disk driver writes another format than the mixer's";
    }

    using E = GameEvent;
    const std::vector<std::pair<E, std::string>> expected = {
        {E::ItemPickedUp, game::pickUpSound},   {E::PistolArmed, game::pistolArmedSound},
        {E::ShotFired, game::shotSound},        {E::ShotHit, game::shotHitSound},
        {E::PlayerHurt, game::playerHurtSound}, {E::Talked, game::talkSound},
        {E::AreaEntered, game::newAreaSound},
    };
    // The log has each of these once (hurt and talk first of their runs),
    // then the unheard shot, after M.
    std::vector<std::pair<E, long>> firsts;
    for (const auto& told : log.heard) {
        if (firsts.empty() || firsts.back().first != told.first) {
            firsts.push_back(told);
        }
    }
    ASSERT_EQ(firsts.size(), expected.size() + 1);
    std::size_t previous = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(firsts[i].first, expected[i].first) << "event " << i;
        // The effect begins in the buffer after the one mixed when its
        // event was told, give or take a buffer.
        const std::size_t buffer = SoundPlayer::chunkSamples;
        const std::size_t at = static_cast<std::size_t>(firsts[i].second);
        const auto [found, like] = bestMatch(heard, at > buffer ? at - buffer : 0, at + 3 * buffer,
                                             shipped(expected[i].second));
        EXPECT_GT(like, 0.8) << expected[i].second << " near " << at;
        EXPECT_GT(found, previous) << expected[i].second;
        previous = found;
    }
    EXPECT_EQ(firsts[expected.size()].first, E::ShotFired);
    EXPECT_GE(static_cast<std::size_t>(firsts[expected.size()].second), muted);

    // Silence from one buffer after M to the end, the unheard shot included.
    const std::size_t silentFrom = muted + 3 * SoundPlayer::chunkSamples;
    ASSERT_GT(heard.size(), silentFrom + samplesAt(200));
    std::size_t loud = 0;
    for (std::size_t i = silentFrom; i < heard.size(); ++i) {
        loud += heard[i] != 0 ? 1 : 0;
    }
    EXPECT_EQ(loud, 0u);
    // Before M, the theme played under it all.
    EXPECT_NE(heard[muted - samplesAt(100)], 0);
}

TEST_F(DiskAudioTest, TheThemeLoopsWithoutAClickAtTheSeam) {
    copyShippedSound(game::themeSound);
    const std::vector<std::int16_t> theme = shipped(game::themeSound);
    openSound();
    waitForSamples(theme.size() + samplesAt(500));
    const std::vector<std::int16_t> heard = recording();
    if (!recordsAsMixed(heard)) {
        GTEST_SKIP() << "the disk driver writes another format than the mixer's";
    }

    // The theme's first half second, found near the start of the recording.
    const std::vector<std::int16_t> opening(theme.begin(), theme.begin() + samplesAt(500));
    const auto [start, like] = bestMatch(heard, 0, samplesAt(300), opening);
    ASSERT_GT(like, 0.999);
    ASSERT_GT(heard.size(), start + theme.size() + samplesAt(200));

    // Around the seam the recording is the theme's end followed by its start,
    // and it steps no further from one sample to the next than the theme
    // does anywhere inside itself.
    int largestStep = 0;
    for (std::size_t i = 1; i < theme.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(theme[i] - theme[i - 1]));
    }
    const std::size_t seam = start + theme.size();
    for (std::size_t i = seam - samplesAt(100); i < seam + samplesAt(100); ++i) {
        const std::int16_t expected = theme[(i - start) % theme.size()];
        ASSERT_LE(std::abs(heard[i] - expected), 1) << "sample " << i - seam << " from the seam";
        ASSERT_LE(std::abs(heard[i] - heard[i - 1]), largestStep) << i - seam;
    }
}

TEST_F(DiskAudioTest, DamagedSoundFilesGiveSilenceAndOneLine) {
    const std::string good = bytesOf(std::string(OSTRAVEL_DATA_DIR) + "/" + game::shotSound);
    // The damaged files the bitmaps have, as sound files.
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string wrongRate = good;
    wrongRate[24] = 0x44;
    std::string longer = good.substr(0, 40) + std::string("\xff\xff\xff\x7f") + good.substr(44);
    const std::vector<Case> cases = {
        {"empty", ""},
        {"text", "not a sound at all\n"},
        {"header only", good.substr(0, soundfile::headerSize)},
        {"cut short", good.substr(0, good.size() / 2)},
        {"wrong rate", wrongRate},
        {"data beyond the file", longer},
        {"a directory", ""},
    };
    for (const Case& damaged : cases) {
        SCOPED_TRACE(damaged.what);
        std::remove(game::shotSound);
        std::string directory = std::string(damaged.what) == "a directory" ? "d" : "";
        if (!directory.empty()) {
            makeDirectory(game::shotSound);
        } else {
            writeTextFile(game::shotSound, damaged.bytes);
        }
        openSound();
        EXPECT_NE(sounding->sound->complaint().find(std::string("Playing without ") + game::shotSound),
                  std::string::npos)
            << sounding->sound->complaint();
        pressPaced(SDLK_SPACE);  // not armed: nothing
        sounding->hear(GameEvent::ShotFired);
        playPaced(6);
        const std::vector<std::int16_t> heard = recording();
        std::size_t loud = 0;
        for (std::int16_t sample : heard) {
            loud += sample != 0 ? 1 : 0;
        }
        EXPECT_EQ(loud, 0u);
        EXPECT_GT(heard.size(), 0u);
        if (!directory.empty()) {
            rmdir(game::shotSound);
        }
    }
}

TEST_F(DiskAudioTest, AWorldWithoutSoundsPlaysSilentlyAndSaysNothing) {
    openSound();
    EXPECT_EQ(sounding->sound->complaint(), "");
    sounding->hear(GameEvent::ShotFired);
    playPaced(4);
    for (std::int16_t sample : recording()) {
        ASSERT_EQ(sample, 0);
    }
}

TEST_F(DiskAudioTest, MutedAtStartMIsTheWayToSound) {
    for (const std::string& name : worldfiles::sounds()) {
        copyShippedSound(name);
    }
    LaunchOptions muted;
    muted.mute = true;
    openSound(muted);
    playPaced(6);
    sounding->hear(GameEvent::ShotFired);
    playPaced(6);
    const std::size_t unmuted = samplesMixed.load();
    pressPaced(SDLK_m);
    EXPECT_FALSE(sounding->sound->isMuted());
    playPaced(8);
    const std::vector<std::int16_t> heard = recording();
    ASSERT_GT(heard.size(), unmuted + samplesAt(100));
    for (std::size_t i = 0; i < unmuted; ++i) {
        ASSERT_EQ(heard[i], 0) << "sample " << i;
    }
    int loudest = 0;
    for (std::size_t i = unmuted; i < heard.size(); ++i) {
        loudest = std::max(loudest, std::abs(static_cast<int>(heard[i])));
    }
    EXPECT_GT(loudest, 0);  // the theme
}
