#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "WorldVerdict.h"
#include "world/LevelFiles.h"

class Reachability;

// The validator's checks on a world held in memory, done a part at a time:
// the checks that need no walk at once, then the walk over every position
// the player can reach, some positions per call, so that an editor keeps
// drawing while it proves a big world. Finished, its verdict is
// WorldValidator::check's, word for word.
class WorldProof {
  public:
    WorldProof(const WorldPlan& world, const SpriteSizes& sizes, const std::string& where = "");
    ~WorldProof();

    WorldProof(const WorldProof&) = delete;
    WorldProof& operator=(const WorldProof&) = delete;

    // Walks on from at most `positions` more positions (at least one); true
    // once the verdict is complete.
    bool advance(std::size_t positions);
    // Completes the verdict at once.
    void finish();
    bool finished() const { return walk == nullptr; }
    // The verdict: complete once finished.
    const WorldVerdict& verdict() const { return result; }

  private:
    WorldVerdict result;
    std::unique_ptr<Reachability> walk;
};
