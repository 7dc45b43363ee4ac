/*
 * Runs the checks that need no walk in the constructor and creates the walk only if they allow
 * one. A null walk means finished; the call to advance that completes it writes the report and
 * summary, then drops it.
 */
#include "WorldProof.h"

#include <algorithm>
#include <limits>

#include "Reachability.h"
#include "WorldValidator.h"
#include "common/Constants.h"

WorldProof::WorldProof(const WorldPlan& world, const SpriteSizes& sizes, const std::string& where) {
    if (WorldValidator::checkBeforeWalking(world, sizes, where, result)) {
        walk = std::make_unique<Reachability>(world, sizes);
    }
}

// Defined here because unique_ptr needs the complete Reachability to delete it.
WorldProof::~WorldProof() = default;

bool WorldProof::advance(std::size_t positions) {
    if (walk == nullptr) {
        return true;
    }
    // A request for 0 is raised to 1, so repeated calls always get further.
    if (!walk->explore(std::max<std::size_t>(positions, 1))) {
        return false;
    }
    walk->report(result);
    walk->markReached(result);
    result.summary = "walked " + std::to_string(walk->positionCount()) + " player positions in " +
                     std::to_string(walk->areasReached()) + " of " +
                     std::to_string(game::areaCount) + " areas";
    walk.reset();
    return true;
}

void WorldProof::finish() {
    advance(std::numeric_limits<std::size_t>::max());
}
