"""Starting and ending the real program: its window, its start-up transcript,
its two ways out, and the start-ups it refuses."""

import os
import unittest

from ostravel_testing import fixtures, harness
from ostravel_testing.fixtures import EXITED, REFUSAL, area_lines, startup_lines


class StartUpTest(unittest.TestCase):
    def setUp(self):
        self.world = harness.temp_world()
        self.dir = self.world.name
        fixtures.write_open_world(self.dir)
        self.sessions = []

    def tearDown(self):
        for session in self.sessions:
            session.close()
        self.world.cleanup()

    def start(self, env=None):
        session = harness.Session(self.dir, env)
        self.sessions.append(session)
        return session

    def test_window_is_titled_sized_and_the_console_tells_the_startup_in_order(self):
        session = self.start()
        window = session.open_window()
        self.assertEqual(window.title(), "Ostravel v0.085")
        # The caption names the iconified window too; sdl12-compat (over
        # SDL2, which has no icon name) sets only the title (see README).
        self.assertEqual(window.icon_title(),
                         None if fixtures.on_sdl12_compat() else "Ostravel v0.085")
        self.assertEqual(window.size(), (1024, 768))
        session.game.expect_next(startup_lines())
        # The first area's floor is on screen under the player.
        floor = fixtures.tile_colour(fixtures.area_floor(0, 0))
        drawn, shot = window.wait_for_screen(
            lambda s: s.pixel(25, 25) == floor and s.pixel(665, 65) == fixtures.PLAYER)
        self.assertTrue(drawn, "screen at (25, 25) %s, player spot %s" %
                        (shot.pixel(25, 25), shot.pixel(665, 65)))
        session.game.expect_nothing_more()

    def test_escape_and_the_close_button_end_the_game_cleanly(self):
        endings = {
            "Escape": lambda window: window.key("Escape"),
            "close button": lambda window: window.close_button(),
        }
        for name, end in endings.items():
            with self.subTest(ending=name):
                session = self.start()
                window = session.open_window()
                session.game.expect_next(startup_lines())
                end(window)
                self.assertEqual(session.game.wait_exit(), 0)
                session.game.expect_next(EXITED)
                session.game.expect_nothing_more()

    def test_without_a_display_the_engine_reports_both_video_failures_and_refuses(self):
        env = dict(harness.SERVER.env())
        del env["DISPLAY"]
        env["SDL_VIDEODRIVER"] = "x11"
        session = self.start(env)
        self.assertEqual(session.game.wait_exit(), 255)
        reason = fixtures.no_display_text()
        session.game.expect_next(
            "Engine Constructor: Unable to init SDL: %s\n"
            "Engine Constructor: Unable to set 1024 by 768 video: %s\n" % (reason, reason) +
            startup_lines() + REFUSAL)
        session.game.expect_nothing_more()

    def test_a_missing_first_map_stops_the_startup(self):
        os.remove(os.path.join(self.dir, "level00.map"))
        session = self.start()
        self.assertEqual(session.game.wait_exit(), 255)
        session.game.expect_next(
            area_lines() + "done!\nclipping tiles...done!\n"
            "Setting up tiles...\nMap filename: level00.mapSetting tiles from file: level00.map\n"
            "Map filename: level00.map"
            "Engine Constructor: Unable to set up tiles for map.\n" + REFUSAL)
        session.game.expect_nothing_more()

    def test_a_missing_player_bitmap_is_reported_and_the_game_still_starts(self):
        os.remove(os.path.join(self.dir, "player.bmp"))
        session = self.start()
        window = session.open_window()
        session.game.expect_next(startup_lines(
            "Sprite Constructor: Unable to load bitmap: Couldn't open player.bmp\n"))
        # The player has no picture: the floor shows where he stands.
        floor = fixtures.tile_colour(fixtures.area_floor(0, 0))
        drawn, shot = window.wait_for_screen(lambda s: s.pixel(665, 65) == floor)
        self.assertTrue(drawn, "player spot shows %s" % (shot.pixel(665, 65),))
        window.key("Escape")
        self.assertEqual(session.game.wait_exit(), 0)
        session.game.expect_next(EXITED)
        session.game.expect_nothing_more()


if __name__ == "__main__":
    unittest.main()
