/*
 * Picks the sound for an event, and keeps events that come again frame after frame from starting
 * theirs each time. cue marks such events in a set of bits for this frame, and frameDone must
 * close every frame so that the marks age.
 */
#include "shell/SoundCues.h"

#include "common/Constants.h"

namespace {

const char* soundOf(GameEvent event) {
    switch (event) {
        case GameEvent::ShotFired:
            return game::shotSound;
        case GameEvent::ShotHit:
            return game::shotHitSound;
        case GameEvent::BadGuyDied:
            return game::badGuyDiesSound;
        case GameEvent::PlayerHurt:
            return game::playerHurtSound;
        case GameEvent::PlayerDied:
            return game::playerDiesSound;
        case GameEvent::ItemPickedUp:
            return game::pickUpSound;
        case GameEvent::InventoryFull:
            return game::inventoryFullSound;
        case GameEvent::MedkitUsed:
            return game::medkitSound;
        case GameEvent::PistolArmed:
            return game::pistolArmedSound;
        case GameEvent::KeyUsed:
            return game::keyUsedSound;
        case GameEvent::Talked:
            return game::talkSound;
        case GameEvent::AreaEntered:
            return game::newAreaSound;
        case GameEvent::BadGuysRevived:
            return game::reviveSound;
    }
    return nullptr;
}

bool recursEveryFrame(GameEvent event) {
    return event == GameEvent::Talked || event == GameEvent::PlayerHurt ||
           event == GameEvent::InventoryFull;
}

}  // namespace

const char* SoundCues::restartCue() {
    return game::restartSound;
}

void SoundCues::frameDone() {
    // A mark lasts through the following frame and is then dropped.
    heardLastFrame = heardThisFrame;
    heardThisFrame = 0;
}

const char* SoundCues::cue(GameEvent event) {
    if (recursEveryFrame(event)) {
        const unsigned bit = 1u << static_cast<unsigned>(event);
        // Talked in frames 1, 2 and 3 sounds only in frame 1; after a silent frame 4 it sounds
        // again in frame 5.
        const bool running = ((heardThisFrame | heardLastFrame) & bit) != 0;
        // Marked even when no sound is given, or a long run would sound again.
        heardThisFrame |= bit;
        if (running) {
            return nullptr;
        }
    }
    return soundOf(event);
}
