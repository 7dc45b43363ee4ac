"""Fullscreen and a larger window on the desktop: F11 in and out on the SDL
library the game runs on, and the fullscreen start and the scale that the
launcher hands the game in its environment (OSTRAVEL_FULLSCREEN,
OSTRAVEL_SCALE). SDL 1.2.15 makes its own fullscreen window and needs no
window manager; sdl12-compat asks one, so its tests run under openbox on an
X server of their own."""

import os
import subprocess
import unittest

from Xlib import X

from ostravel_testing import fixtures, harness
from ostravel_testing.fixtures import EXITED, startup_lines

SCREEN = (1280, 1024)


def covering_windows(server):
    """The mapped top-level windows as large as the screen."""
    found = []
    for child in server.root.query_tree().children:
        if child.get_attributes().map_state != X.IsViewable:
            continue
        geometry = child.get_geometry()
        if (geometry.width, geometry.height) == SCREEN:
            found.append(child)
    return found


def stderr_of(game):
    game.stderr.seek(0)
    return game.stderr.read().decode(errors="replace")


class DisplayTest(unittest.TestCase):
    def setUp(self):
        self.world = harness.temp_world()
        self.dir = self.world.name
        fixtures.write_open_world(self.dir)
        self.games = []
        self.servers = []

    def tearDown(self):
        for game in self.games:
            game.stop()
        for server in self.servers:
            server.close()
        self.world.cleanup()

    def start(self, server, **variables):
        env = server.env()
        # No sound card here: SDL's silent audio driver keeps standard error
        # to what the display says.
        env["SDL_AUDIODRIVER"] = "dummy"
        env.update(variables)
        game = harness.Game(self.dir, env)
        self.games.append(game)
        window = harness.Window(server, game)
        game.expect_next(startup_lines())
        return game, window

    def walk_right_into_the_next_area(self, window, game):
        """The game plays on: a held arrow takes the player into area (1, 0)."""
        window.key_down("Right")
        try:
            self.assertTrue(harness.poll(lambda: game.saw("moving player screen right")),
                            game.transcript())
        finally:
            window.key_up("Right")
        game.expect_next("moving player screen right\n" + fixtures.tile_lines("level10.map"))

    def end(self, window, game):
        window.key("Escape")
        self.assertEqual(game.wait_exit(), 0)
        game.expect_next(EXITED)

    def server_with_window_manager(self):
        server = harness.XServer()
        self.servers.append(server)
        manager = subprocess.Popen(["openbox", "--sm-disable"], env=server.env(),
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: (manager.terminate(), manager.wait()))
        check = server.x.intern_atom("_NET_SUPPORTING_WM_CHECK")
        ready = harness.poll(lambda: server.root.get_full_property(check, X.AnyPropertyType))
        self.assertTrue(ready, "openbox did not start")
        return server


@unittest.skipIf(fixtures.on_sdl12_compat(), "SDL 1.2.15's own fullscreen")
class ClassicSdlDisplayTest(DisplayTest):
    def test_f11_covers_the_screen_and_returns_to_the_window_playing_on(self):
        server = harness.SERVER
        game, window = self.start(server)
        self.assertEqual(covering_windows(server), [])
        window.key("F11")
        self.assertTrue(harness.poll(lambda: covering_windows(server)), "nothing covers the screen")
        self.walk_right_into_the_next_area(window, game)

        window.key("F11")
        self.assertTrue(harness.poll(lambda: not covering_windows(server)),
                        "still fullscreen")
        self.assertEqual(window.size(), (1024, 768))
        floor = fixtures.tile_colour(fixtures.area_floor(1, 0))
        drawn, shot = window.wait_for_screen(lambda s: s.pixel(25, 645) == floor)
        self.assertTrue(drawn, "screen at (25, 645) %s" % (shot.pixel(25, 645),))
        self.end(window, game)
        game.expect_nothing_more()
        self.assertEqual(stderr_of(game), "")

    def test_a_fullscreen_start_covers_the_screen(self):
        server = harness.SERVER
        game, window = self.start(server, OSTRAVEL_FULLSCREEN="1")
        self.assertTrue(harness.poll(lambda: covering_windows(server)), "nothing covers the screen")
        self.walk_right_into_the_next_area(window, game)
        self.end(window, game)

    def test_a_scale_is_refused_in_one_line_and_the_game_plays_unscaled(self):
        game, window = self.start(harness.SERVER, OSTRAVEL_SCALE="2")
        self.assertEqual(window.size(), (1024, 768))
        self.end(window, game)
        game.expect_nothing_more()
        self.assertEqual(stderr_of(game),
                         "Ostravel: SDL 1.2.15 cannot scale its window; playing at 1024x768 "
                         "(to scale it, install libsdl1.2-compat and start the game with "
                         "ostravel --scale N)\n")


@unittest.skipUnless(fixtures.on_sdl12_compat(), "sdl12-compat's fullscreen and scale")
class CompatSdlDisplayTest(DisplayTest):
    def test_f11_asks_the_window_manager_for_fullscreen_and_back(self):
        server = self.server_with_window_manager()
        game, window = self.start(server)
        window.focus()
        window.key("F11")
        self.assertTrue(harness.poll(lambda: window.size() == SCREEN), window.size())
        self.walk_right_into_the_next_area(window, game)
        window.key("F11")
        self.assertTrue(harness.poll(lambda: window.size() == (1024, 768)), window.size())
        self.end(window, game)
        game.expect_nothing_more()

    def test_a_fullscreen_start_fills_the_screen(self):
        server = self.server_with_window_manager()
        game, window = self.start(server, OSTRAVEL_FULLSCREEN="1")
        self.assertTrue(harness.poll(lambda: window.size() == SCREEN), window.size())
        self.end(window, game)

    def test_scale_two_opens_a_window_twice_as_large(self):
        # On a screen just as large: a scale larger than the screen would
        # come down to one that fits (tests/install).
        server = harness.XServer("2048x1536")
        self.servers.append(server)
        game, window = self.start(server, OSTRAVEL_SCALE="2")
        self.assertEqual(window.size(), (2048, 1536))
        self.end(window, game)
        game.expect_nothing_more()
        self.assertEqual(stderr_of(game), "")


if __name__ == "__main__":
    unittest.main()
