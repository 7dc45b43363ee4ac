"""Playing the real program with the keyboard: walking between areas, picking
up the starting items, healing, shooting, reviving and restarting."""

import time
import unittest

from ostravel_testing import fixtures, harness
from ostravel_testing.fixtures import (EMPTY, EXITED, GRAVEYARD_KEY, MEDKIT, PISTOL, STARTING_ITEMS,
                      inventory_listing, sprite_lines, tile_lines)

# Points of the bottom tile row that no 20-pixel player can reach: the move
# rules keep his top above y 609.
FLOOR_SAMPLES = [(25, 645), (525, 645), (975, 645)]


def shows_floor_of(column, row):
    floor = fixtures.tile_colour(fixtures.area_floor(column, row))
    return lambda shot: all(shot.pixel(x, y) == floor for x, y in FLOOR_SAMPLES)


class PlayTest(unittest.TestCase):
    def setUp(self):
        self.world = harness.temp_world()
        self.dir = self.world.name
        self.session = None

    def tearDown(self):
        if self.session is not None:
            self.session.close()
        self.world.cleanup()

    def start(self):
        self.session = harness.Session(self.dir)
        self.game = self.session.game
        self.window = self.session.open_window()
        self.game.expect_next(fixtures.startup_lines())
        return self.window

    def assert_screen(self, condition, what):
        ok, shot = self.window.wait_for_screen(condition)
        self.assertTrue(ok, what)
        return shot

    def end_with(self, key):
        self.window.key(key)
        self.assertEqual(self.game.wait_exit(), 0)
        self.game.expect_next(EXITED)
        self.game.expect_nothing_more()


class WalkingTest(PlayTest):
    """An open world: six empty areas, each floored in its own colour."""

    def setUp(self):
        super().setUp()
        fixtures.write_open_world(self.dir)

    def hold_until_area_changes(self, key, word, area):
        self.window.key_down(key)
        self.game.expect_next("moving player screen %s\n" % word +
                              tile_lines("level%d%d.map" % area))
        self.window.key_up(key)
        self.assert_screen(shows_floor_of(*area), "the floor of area %s is not on screen" % (area,))

    def test_held_arrows_take_the_player_over_each_edge_into_the_next_area(self):
        self.start()
        self.assert_screen(shows_floor_of(0, 0), "the first area's floor is not on screen")
        tour = [("Right", "right", (1, 0)), ("Down", "down", (1, 1)), ("Left", "left", (0, 1)),
                ("Up", "up", (0, 0))]
        for key, word, area in tour:
            self.hold_until_area_changes(key, word, area)
        self.end_with("Escape")

    def test_restart_from_another_area_brings_the_player_back_to_the_first(self):
        self.start()
        self.hold_until_area_changes("Right", "right", (1, 0))
        self.window.key("r")
        self.game.expect_next("done!\n" + tile_lines("level00.map"))
        first = shows_floor_of(0, 0)
        self.assert_screen(lambda shot: first(shot) and shot.pixel(665, 65) == fixtures.PLAYER,
                           "not back in the first area with the player at (655, 55)")
        self.window.close_button()
        self.assertEqual(self.game.wait_exit(), 0)
        self.game.expect_next(EXITED)
        self.game.expect_nothing_more()


# The yard: area (0, 0) with its eight starting items, two bad guys and a
# wall. The player is 20 wide and 140 tall, so walking left from his start
# (655, 55) his box sweeps y 55..195: he picks up the medkits at (625, 180)
# and (475, 180), then the pistol (275, 75) and the graveyard key (275, 180)
# in one frame, and stops at x 155 before the wall in column 2 (x 100..150,
# rows 1..3). The unseeded random numbers put the first bad guy at
# (582, 211) and the second at (123, 177). Both stand inside solid tiles,
# so every step they take is undone: the first in a pen of two tiles, the
# second inside the wall, where it touches the player whenever he steps
# into the wall (the bad-guy tests come before the player steps back).
# The shot is 10 by 130: fired left from (155, 55) it covers y 65..195 and
# meets the second bad guy on its first step.
PEN_SLOTS = (4 * 20 + 11, 4 * 20 + 12)
WALL_SLOTS = (1 * 20 + 2, 2 * 20 + 2, 3 * 20 + 2)
SECOND_BAD_GUY = (133, 187)  # a pixel of its picture
AREA_AFTER_WALK = [EMPTY, EMPTY, MEDKIT, EMPTY, MEDKIT, MEDKIT, MEDKIT, EMPTY]
CARRIED_AFTER_WALK = [MEDKIT, MEDKIT, PISTOL, GRAVEYARD_KEY, EMPTY]


def write_yard(directory):
    fixtures.write_open_world(directory, player_size=(20, 140), projectile_size=(10, 130))
    cells = fixtures.uniform_map(fixtures.area_floor(0, 0))
    for slot in PEN_SLOTS + WALL_SLOTS:
        cells[slot] = fixtures.WALL
    fixtures.write_level(directory, 0, 0, cells, counts=(2, 0, 8))


class YardTest(PlayTest):
    def setUp(self):
        super().setUp()
        write_yard(self.dir)

    def walk_left_over_the_items_into_the_wall(self):
        """Hold Left until the bad guy in the wall hurts the player, then let go."""
        self.window.key_down("Left")
        self.game.expect_next(sprite_lines("player_hurt.bmp"))
        self.window.key_up("Left")
        self.game.expect_next(sprite_lines("player.bmp"))

    def expect_listing(self, area_items, carried, screen=(0, 0)):
        self.window.key("i")
        self.game.expect_next(inventory_listing(screen, area_items, carried))

    def test_the_listing_starts_with_the_items_of_the_first_area(self):
        self.start()
        self.expect_listing(STARTING_ITEMS, [EMPTY] * 5)
        self.end_with("Escape")

    def test_walking_into_the_starting_items_puts_them_in_the_inventory(self):
        self.start()
        self.walk_left_over_the_items_into_the_wall()
        self.expect_listing(AREA_AFTER_WALK, CARRIED_AFTER_WALK)
        # Taken items are gone from the ground; the others still lie there.
        floor = fixtures.tile_colour(fixtures.area_floor(0, 0))
        self.assert_screen(
            lambda shot: (shot.pixel(283, 83) == floor and shot.pixel(633, 188) == floor and
                          shot.pixel(483, 288) == fixtures.HEALTH and
                          shot.pixel(633, 288) == fixtures.HEALTH),
            "the ground does not show which items were taken")
        self.end_with("Escape")

    def test_a_medkit_heals_a_hurt_player_and_leaves_the_inventory(self):
        self.start()
        self.walk_left_over_the_items_into_the_wall()  # hurt by the bad guy
        self.window.key("h")
        self.expect_listing(AREA_AFTER_WALK, [EMPTY, MEDKIT, PISTOL, GRAVEYARD_KEY, EMPTY])
        self.end_with("Escape")

    def test_armed_shots_kill_a_bad_guy_and_e_brings_it_back(self):
        self.start()
        self.walk_left_over_the_items_into_the_wall()
        self.assert_screen(lambda shot: shot.pixel(*SECOND_BAD_GUY) == fixtures.BAD_GUY,
                           "the second bad guy is not in the wall")
        self.window.key("w")
        dead = sprite_lines("badguy_dead.bmp")
        # Twenty hits of 5 take its 100 health; a press that lands in the
        # same frame as the one before fires only once, so keep pressing.
        deadline = time.monotonic() + harness.WAIT
        while not self.game.saw(dead) and time.monotonic() < deadline:
            self.window.key("space")
        self.game.expect_next(dead)
        self.assert_screen(lambda shot: shot.pixel(*SECOND_BAD_GUY) == fixtures.BAD_GUY_DEAD,
                           "the dead bad guy's picture is not on screen")

        # Dead, it does not hurt the player stepping into it: two listings
        # frames apart show that nothing was printed in between.
        self.window.key_down("Left")
        self.expect_listing(AREA_AFTER_WALK, CARRIED_AFTER_WALK)
        self.expect_listing(AREA_AFTER_WALK, CARRIED_AFTER_WALK)
        # Revived, it hurts him again, still wearing its dead picture.
        self.window.key("e")
        self.game.expect_next(sprite_lines("player_hurt.bmp"))
        self.window.key_up("Left")
        self.game.expect_next(sprite_lines("player.bmp"))
        self.assert_screen(lambda shot: shot.pixel(*SECOND_BAD_GUY) == fixtures.BAD_GUY_DEAD,
                           "the revived bad guy changed its picture")
        self.end_with("Escape")

    def test_restart_gives_a_fresh_player_and_keeps_the_area_as_it_was(self):
        self.start()
        self.walk_left_over_the_items_into_the_wall()
        self.window.key("r")
        self.game.expect_next("done!\n" + tile_lines("level00.map"))
        self.expect_listing(AREA_AFTER_WALK, [EMPTY] * 5)
        floor = fixtures.tile_colour(fixtures.area_floor(0, 0))
        self.assert_screen(
            lambda shot: (shot.pixel(665, 100) == fixtures.PLAYER and
                          shot.pixel(165, 100) == floor and shot.pixel(283, 83) == floor),
            "the player is not back at (655, 55), or the pistol is back on the ground")
        self.end_with("Escape")


if __name__ == "__main__":
    unittest.main()
