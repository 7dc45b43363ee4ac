#pragma once

// What a move command does with a player at (x, y) in area (screenX,
// screenY) who steps `step` pixels.
//
// Within one step of an edge of the play field the player goes to the
// neighbouring area, whatever arrow is held; the edges are tested right,
// left, down, up. At the border of the world there is no neighbour: that
// edge's test is passed over, and a step toward the border from within one
// step of it is not taken, so the player never reaches the play-field bound
// and can always walk away again.
struct MoveDecision {
    enum class Kind { ChangeArea, Step, Stay };
    Kind kind;
    int direction;
};

MoveDecision decideMove(int x, int y, int step, int screenX, int screenY, int requested);

// A position in pixels.
struct PixelPoint {
    int x;
    int y;
};

// Where one step of `step` pixels toward `direction` takes a position.
PixelPoint stepTarget(int x, int y, int step, int direction);
// Where the player stands once he has crossed into the neighbouring area
// toward `direction`: two steps in from the opposite edge; the other
// coordinate stays.
PixelPoint entryPoint(int x, int y, int step, int direction);
