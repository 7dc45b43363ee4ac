#pragma once

// How many blocks the program holds from operator new right now: every new
// less every delete since the program started. Linking this file replaces
// the program's operator new and delete with counting ones over malloc and
// free, so that a test can tell, without asking the game's classes, whether
// objects pile up or leak.
long liveHeapBlocks();
