#pragma once

// What a key or a pad button does in the game. Fire, Arm, Heal, Items, Key
// and Revive act on the press of their key or button. Restart acts on R's
// press, and on the pad once Back has been held for padRestartHoldFrames, so
// a stray tap never throws a game away. Walk is a held direction, like a held
// arrow. Quit and Fullscreen are the keyboard's only.
enum class PlayCommand {
    None,
    Fire,
    Arm,
    Heal,
    Items,
    Key,
    Revive,
    Restart,
    Walk,
    Quit,
    Fullscreen,
    // M: all sound off, or on again.
    Sound,
    // Ctrl+N in the player's mode: a new game, as quitting and starting again.
    NewGame
};
