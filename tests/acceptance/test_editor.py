"""The world editor in a real window, driven by the pointer and the keys:
wall off the one passage to the east and see the far area go unreachable,
undo, save, and then walk through the saved world in the game."""

import os
import unittest

from ostravel_testing import fixtures, harness
from ostravel_testing.fixtures import (EDITOR_TITLE, MAP_COLUMNS, MAP_ROWS, PLAYABLE, TILE_SIZE,
                                       WALL, passage_world, tile_colour, tile_lines)

WALLED_OFF = "verdict: the edge between area (0,0) and area (1,0) is open on the east side only"
FLOOR = 0
LAST = MAP_COLUMNS - 1
BOTTOM = MAP_ROWS - 1


def centre(column, row):
    return column * TILE_SIZE + TILE_SIZE // 2, row * TILE_SIZE + TILE_SIZE // 2


class EditorWindowTest(unittest.TestCase):
    def setUp(self):
        self.world = harness.temp_world()
        self.dir = self.world.name
        passage_world(self.dir)
        self.game = None

    def tearDown(self):
        if self.game is not None:
            self.game.stop()
        self.world.cleanup()

    def test_walling_off_the_passage_shows_the_far_area_unreachable_and_undo_saves_a_playable_world(self):
        if not os.access(harness.EDITOR, os.X_OK):
            self.skipTest("no editor at " + harness.EDITOR)
        self.game = harness.Game(self.dir, harness.SERVER.env(), [harness.EDITOR, self.dir])
        window = harness.Window(harness.SERVER, self.game, title=EDITOR_TITLE,
                                title_pattern=r"^Ostravel world editor$")
        window.focus()
        self.game.expect_next(PLAYABLE)
        floor = tile_colour(FLOOR)
        x, y = centre(10, 6)
        ok, _ = window.wait_for_screen(lambda shot: shot.pixel(x, y) != floor)
        self.assertTrue(ok, "the cells the player can reach are not tinted")

        # The wall from the palette, then a wall down the passage's column.
        window.click(25 * WALL + 12, 655 + 12)
        window.drag(centre(LAST, 1), centre(LAST, BOTTOM - 1))
        # The far area goes dark once the whole passage is walled; verdicts
        # printed while the stroke was on its way come before that.
        window.key("Right")
        ok, _ = window.wait_for_screen(lambda shot: shot.pixel(x, y) == floor)
        self.assertTrue(ok, "area (1,0) is still tinted as reachable\n" + self.game.transcript())
        self.assertTrue(self.game.saw(WALLED_OFF),
                        "no verdict line for the walled-off passage\n" + self.game.transcript())
        self.game.cursor = len(self.game.output)

        window.key("ctrl+z")
        self.game.expect_next(PLAYABLE)
        ok, _ = window.wait_for_screen(lambda shot: shot.pixel(x, y) != floor)
        self.assertTrue(ok, "area (1,0) is not tinted again after undo")
        window.key("ctrl+s")
        ok = harness.poll(lambda: os.path.exists(os.path.join(self.dir, "level21.npc")))
        self.assertTrue(ok, "the world was not saved")
        window.key("Escape")
        self.assertEqual(self.game.wait_exit(), 0)
        self.game.stop()

        # The saved world plays: walk east through the passage.
        self.game = harness.Game(self.dir, harness.SERVER.env())
        window = harness.Window(harness.SERVER, self.game)
        window.focus()
        self.game.expect_next(fixtures.startup_lines())
        window.key_down("Right")
        self.game.expect_next("moving player screen right\n" + tile_lines("level10.map"))
        window.key_up("Right")
        window.key("Escape")
        self.assertEqual(self.game.wait_exit(), 0)
