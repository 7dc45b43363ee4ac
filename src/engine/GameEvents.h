#pragma once

#include <string>

// What happens in play that something beside the game may want to know of
// (the sound): the Engine tells each event where it happens to the listener
// it was given, if any, which hears it at once. Telling changes nothing in
// the game: no field of the Engine, no line on the console, no random draw.
enum class GameEvent {
    ShotFired,       // Space with the pistol armed
    ShotHit,         // the shot struck a living bad guy
    BadGuyDied,      // ... and took the last of its health
    PlayerHurt,      // a bad guy touched the living player (every frame of contact)
    PlayerDied,      // ... and took the last of his health
    ItemPickedUp,    // an item moved into the player's inventory
    InventoryFull,   // an item touched, but no slot was free (every frame of contact)
    MedkitUsed,      // a health item healed the player
    PistolArmed,     // a weapon item armed the pistol
    KeyUsed,         // a key item was used
    Talked,          // the player touched somebody who talks (every frame of contact)
    AreaEntered,     // the player moved into a neighbouring area
    BadGuysRevived,  // E in an area with bad guys
};

class GameEventListener {
  public:
    virtual ~GameEventListener() = default;
    virtual void hear(GameEvent event) = 0;
    // With Talked: the words, as the console shows them.
    virtual void heardWords(const std::string& words) { (void)words; }
};
