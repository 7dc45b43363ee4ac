/*
 * Decides what one move command does and works out the coordinates that follow from it. decideMove
 * picks between changing area, staying and stepping; stepTarget and entryPoint turn a direction
 * into a position and hold no state.
 */
#include "common/MoveRule.h"

#include "common/Constants.h"
#include "common/GameCodes.h"

// With a step of 20 the bands are x from 948 up, x up to 20, y from 589 up and y up to 20. In a
// corner the first open edge in test order wins.
MoveDecision decideMove(int x, int y, int step, int screenX, int screenY, int requested) {
    const bool nearRight = x >= game::playFieldWidth - step;
    const bool nearLeft = x <= step;
    const bool nearBottom = y >= game::playFieldHeight - step;
    const bool nearTop = y <= step;
    const bool rightOpen = screenX < game::worldColumns - 1;
    const bool leftOpen = screenX > 0;
    const bool downOpen = screenY < game::worldRows - 1;
    const bool upOpen = screenY > 0;

    if (rightOpen && nearRight) {
        return {MoveDecision::Kind::ChangeArea, RIGHT};
    }
    if (leftOpen && nearLeft) {
        return {MoveDecision::Kind::ChangeArea, LEFT};
    }
    if (downOpen && nearBottom) {
        return {MoveDecision::Kind::ChangeArea, DOWN};
    }
    if (upOpen && nearTop) {
        return {MoveDecision::Kind::ChangeArea, UP};
    }

    // A step from just outside the band stays in bounds: 947 goes to 967, below 968, and 21 goes
    // to 1.
    const bool intoBorder = (requested == RIGHT && !rightOpen && nearRight) ||
                            (requested == LEFT && !leftOpen && nearLeft) ||
                            (requested == DOWN && !downOpen && nearBottom) ||
                            (requested == UP && !upOpen && nearTop);
    if (intoBorder) {
        return {MoveDecision::Kind::Stay, requested};
    }
    return {MoveDecision::Kind::Step, requested};
}

PixelPoint stepTarget(int x, int y, int step, int direction) {
    if (direction == RIGHT) {
        return {x + step, y};
    }
    if (direction == LEFT) {
        return {x - step, y};
    }
    if (direction == DOWN) {
        return {x, y + step};
    }
    if (direction == UP) {
        return {x, y - step};
    }
    return {x, y};
}

// Two steps in lies outside the one-step band, so the next move does not send the player straight
// back: 40 against 20, or 928 against 948.
PixelPoint entryPoint(int x, int y, int step, int direction) {
    if (direction == RIGHT) {
        return {step * 2, y};
    }
    if (direction == LEFT) {
        return {game::playFieldWidth - step * 2, y};
    }
    if (direction == DOWN) {
        return {x, step * 2};
    }
    if (direction == UP) {
        return {x, game::playFieldHeight - step * 2};
    }
    // A code that is none of the four directions leaves the position unchanged.
    return {x, y};
}
