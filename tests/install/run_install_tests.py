#!/usr/bin/env python3
"""The game as a player gets it: installed with `cmake --install` into a
prefix that is then moved, or unpacked from the Debian package, and started
through its launcher from a directory that has nothing to do with it.

Usage: run_install_tests.py CMAKE BUILD_DIR DATA_DIR [DEB]

Installs BUILD_DIR into temporary prefixes, starts the launcher in a window
of a private Xvfb and reads its console through a pseudo-terminal (the
acceptance run's harness), checks each bad-input row of the launcher, runs
the installed validator and opens a world in the installed editor. With DEB,
also unpacks the package with `dpkg-deb -x` and starts its launcher and its
editor. Ends with "N passed, N failed".
"""

import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True  # leave no caches in the source tree

from ostravel_testing import system_python  # noqa: E402

system_python.ensure_xlib()

from ostravel_testing import fixtures, harness  # noqa: E402
from ostravel_testing.fixtures import (EDITOR_TITLE, EXITED, PLAYABLE, REFUSAL,  # noqa: E402
                                       passage_world, startup_lines)

CMAKE = None
BUILD_DIR = None
DEB = None

VERSION = "0.085"
USAGE = ("Usage: ostravel [--world DIR|PACK | PACK] [--hud] [--fullscreen] [--scale N] [--mute]\n"
         "       ostravel --help | --version\n")
ICON_SIZES = [32, 48, 64, 128, 256]


def install(prefix, destdir=None):
    env = dict(os.environ)
    env.pop("DESTDIR", None)
    if destdir is not None:
        env["DESTDIR"] = destdir
    result = subprocess.run([CMAKE, "--install", BUILD_DIR, "--prefix", prefix], env=env,
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise AssertionError("cmake --install failed:\n" + result.stdout + result.stderr)


def tree(root):
    """Every file and link under root, relative to it, with its size."""
    found = {}
    for directory, _, files in os.walk(root):
        for name in files:
            path = os.path.join(directory, name)
            found[os.path.relpath(path, root)] = os.lstat(path).st_size
    return found


def expected_install_tree():
    data = sorted(name for name in os.listdir(harness.DATA_DIR)
                  if name.endswith((".bmp", ".wav")) or name.startswith("level"))
    return sorted(
        ["games/ostravel", "games/ostravel-validate", "games/ostravel-editor",
         "lib/games/ostravel/ostravel"] +
        ["share/games/ostravel/" + name for name in data] +
        ["share/man/man6/ostravel.6", "share/man/man6/ostravel-validate.6",
         "share/man/man6/ostravel-editor.6",
         "share/applications/org.example.ostravel.desktop",
         "share/mime/packages/ostravel.xml",
         "share/metainfo/org.example.ostravel.metainfo.xml",
         "share/doc/ostravel/copyright"] +
        ["share/icons/hicolor/%dx%d/apps/ostravel.png" % (size, size) for size in ICON_SIZES])


def run(command, cwd, env=None):
    return subprocess.run(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                           capture_output=True, text=True, timeout=harness.WAIT)


class InstallTest(unittest.TestCase):
    """One install, moved after installing, shared by the tests of a class."""

    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.TemporaryDirectory(prefix="ostravel-install-")
        first = os.path.join(cls.root.name, "first")
        install(first)
        # Moved: nothing may depend on the prefix it was installed to.
        cls.prefix = os.path.join(cls.root.name, "moved", "somewhere")
        os.makedirs(os.path.dirname(cls.prefix))
        os.rename(first, cls.prefix)
        cls.launcher = os.path.join(cls.prefix, "games", "ostravel")
        cls.data = os.path.join(cls.prefix, "share", "games", "ostravel")
        cls.game_program = os.path.join(cls.prefix, "lib", "games", "ostravel", "ostravel")
        cls.elsewhere = os.path.join(cls.root.name, "elsewhere")
        os.mkdir(cls.elsewhere)

    @classmethod
    def tearDownClass(cls):
        cls.root.cleanup()

    def setUp(self):
        self.sessions = []
        self.before = (tree(self.prefix), tree(self.elsewhere))

    def tearDown(self):
        for session in self.sessions:
            session.close()
        # The launcher and the game never write a file.
        self.assertEqual((tree(self.prefix), tree(self.elsewhere)), self.before)

    def start(self, *arguments, env=None):
        session = harness.Session(self.elsewhere, env, [self.launcher] + list(arguments))
        self.sessions.append(session)
        return session

    def assert_runs_the_game_in(self, session, directory):
        """The launcher replaced itself with the game, started in `directory`."""
        pid = session.game.proc.pid
        self.assertEqual(os.path.realpath("/proc/%d/exe" % pid),
                         os.path.realpath(self.game_program))
        self.assertEqual(os.path.realpath("/proc/%d/cwd" % pid), os.path.realpath(directory))

    def test_the_install_puts_each_file_in_its_place(self):
        self.assertEqual(sorted(tree(self.prefix)), expected_install_tree())
        for program in ("games/ostravel", "games/ostravel-validate", "games/ostravel-editor",
                        "lib/games/ostravel/ostravel"):
            self.assertTrue(os.access(os.path.join(self.prefix, program), os.X_OK), program)
        # The game program is the one the build made, unchanged.
        with open(os.path.join(BUILD_DIR, "ostravel"), "rb") as built, \
                open(self.game_program, "rb") as installed:
            self.assertTrue(built.read() == installed.read(), "the installed game differs")

    def test_destdir_stages_the_same_tree_under_the_prefix(self):
        staged = os.path.join(self.root.name, "staged")
        install("/usr", destdir=staged)
        try:
            self.assertEqual(sorted(tree(os.path.join(staged, "usr"))), expected_install_tree())
        finally:
            shutil.rmtree(staged)

    def test_launcher_started_elsewhere_plays_the_installed_world_and_escape_ends_it(self):
        session = self.start()
        window = session.open_window()
        self.assertEqual(window.title(), "Ostravel v" + VERSION)
        session.game.expect_next(startup_lines())
        self.assert_runs_the_game_in(session, self.data)
        window.key("Escape")
        self.assertEqual(session.game.wait_exit(), 0)
        session.game.expect_next(EXITED)
        session.game.expect_nothing_more()

    def test_world_option_plays_the_world_in_that_directory(self):
        with harness.temp_world() as world:
            fixtures.write_open_world(world)
            listing = tree(world)
            session = self.start("--world", world)
            window = session.open_window()
            session.game.expect_next(startup_lines())
            self.assert_runs_the_game_in(session, world)
            # The fixture world's floor, not the installed one's.
            floor = fixtures.tile_colour(fixtures.area_floor(0, 0))
            drawn, shot = window.wait_for_screen(lambda s: s.pixel(25, 25) == floor)
            self.assertTrue(drawn, "screen at (25, 25) %s" % (shot.pixel(25, 25),))
            window.key("Escape")
            self.assertEqual(session.game.wait_exit(), 0)
            session.game.expect_next(EXITED)
            session.game.expect_nothing_more()
            self.assertEqual(tree(world), listing)

    def test_a_world_lacking_files_gets_the_games_own_messages(self):
        # As when the game is started in that directory itself.
        env = dict(os.environ, SDL_VIDEODRIVER="dummy")
        with tempfile.TemporaryDirectory(prefix="ostravel-empty-") as empty:
            through_launcher = run([self.launcher, "--world", empty], self.elsewhere, env)
            direct = run([self.game_program], empty, env)
        self.assertEqual(through_launcher.returncode, 255)
        self.assertTrue(through_launcher.stdout.endswith(REFUSAL), through_launcher.stdout)
        self.assertEqual((through_launcher.returncode, through_launcher.stdout,
                          through_launcher.stderr),
                         (direct.returncode, direct.stdout, direct.stderr))

    def test_hud_shows_a_refused_start_on_the_desktop_and_passes_the_output_on(self):
        # The player's mode: the launcher stays, the game's output passes
        # through it unchanged, and a refusal (the game's or the launcher's
        # own) goes to notify-send, found on PATH, with the lines saying why.
        with tempfile.TemporaryDirectory(prefix="ostravel-notify-") as place:
            notified = os.path.join(place, "notified")
            helper = os.path.join(place, "notify-send")
            with open(helper, "w") as f:
                f.write("#!%s\nimport json, sys\nwith open(%r, 'a') as f:\n"
                        "    f.write(json.dumps(sys.argv[1:]) + '\\n')\n"
                        % (sys.executable, notified))
            os.chmod(helper, 0o755)
            env = dict(os.environ, SDL_VIDEODRIVER="dummy",
                       PATH=place + os.pathsep + os.environ["PATH"])

            def notices():
                if not os.path.exists(notified):
                    return []
                with open(notified) as f:
                    lines = [json.loads(line) for line in f]
                os.remove(notified)
                return lines

            head = ["--app-name=Ostravel", "--icon=ostravel", "--urgency=critical", "--",
                    "Ostravel could not start"]
            with tempfile.TemporaryDirectory(prefix="ostravel-empty-") as empty:
                hud = run([self.launcher, "--hud", "--world", empty], self.elsewhere, env)
                direct = run([self.game_program], empty, env)
            self.assertEqual((hud.returncode, hud.stdout, hud.stderr),
                             (direct.returncode, direct.stdout, direct.stderr))
            self.assertEqual(hud.returncode, 255)
            [notice] = notices()
            self.assertEqual(notice[:-1], head)
            said = notice[-1].split("\n")
            self.assertIn("Engine Constructor: Unable to set up tiles for map.", said)
            why = set(direct.stderr.splitlines()) | {
                "Engine Constructor: Unable to set up tiles for map."}
            self.assertTrue(set(said) <= why, said)

            missing = os.path.join(place, "no-such-world")
            refused = run([self.launcher, "--hud", "--world", missing], self.elsewhere, env)
            line = ("no world directory %s: give --world a copy of the game's data folder"
                    % missing)
            self.assertEqual((refused.returncode, refused.stdout, refused.stderr),
                             (1, "", "ostravel: %s\n" % line))
            self.assertEqual(notices(), [head + [line]])

            # A start that works: the game, the launcher's child, is in the
            # player's mode, and nothing is shown on the desktop.
            game = subprocess.Popen([self.launcher, "--hud"], cwd=self.elsewhere, env=env,
                                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL, text=True)
            try:
                children = "/proc/%d/task/%d/children" % (game.pid, game.pid)
                program = os.path.realpath(self.game_program)

                def started():
                    with open(children) as f:
                        child = f.read().split()
                    try:
                        return child and os.path.realpath("/proc/%s/exe" % child[0]) == program
                    except OSError:
                        return False

                for _ in range(250):
                    if started():
                        break
                    time.sleep(0.02)
                self.assertTrue(started(), "the launcher starts the game as its child")
                with open(children) as f:
                    child = f.read().split()[0]
                with open("/proc/%s/environ" % child, "rb") as environ:
                    self.assertIn(b"OSTRAVEL_HUD=1", environ.read().split(b"\0"))
                # Each line passes as it comes: the start-up, while it runs.
                out = ""
                while not out.endswith(startup_lines()) and len(out) < 10000:
                    out += game.stdout.readline() or "(ended)"
                self.assertEqual(out, startup_lines())
            finally:
                game.send_signal(signal.SIGTERM)  # passed on; SDL makes it a quit
                rest, _ = game.communicate(timeout=harness.WAIT)
            self.assertEqual(game.returncode, 0)
            out += rest
            self.assertTrue(out.endswith(EXITED), out)
            self.assertEqual(notices(), [])

    def play_into_audio_file(self, heard, *arguments):
        """Starts the launcher with its sound written to the file `heard` by
        SDL's disk audio driver, lets it play a second, ends it with SIGTERM
        as a desktop would, and returns its sound, stdout and stderr."""
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="disk",
                   SDL_DISKAUDIOFILE=heard, SDL_DISKAUDIODELAY="23")
        env.pop("OSTRAVEL_MUTE", None)
        game = subprocess.Popen([self.launcher] + list(arguments), cwd=self.elsewhere, env=env,
                                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)
        try:
            game.wait(timeout=1.5)
        except subprocess.TimeoutExpired:
            game.send_signal(signal.SIGTERM)
        out, err = game.communicate(timeout=harness.WAIT)
        self.assertEqual(game.returncode, 0, err)
        with open(heard, "rb") as recording:
            return recording.read(), out, err

    def test_mute_starts_the_game_silent_and_plays_exactly_as_with_sound(self):
        with tempfile.TemporaryDirectory(prefix="ostravel-sound-") as place:
            heard = os.path.join(place, "heard.raw")
            sound, out, err = self.play_into_audio_file(heard)
            silence, muted_out, muted_err = self.play_into_audio_file(heard, "--mute")
        self.assertGreater(len(sound.strip(b"\0")), 0, "the theme plays")
        self.assertGreater(len(silence), 0)
        self.assertEqual(silence.strip(b"\0"), b"")
        # stderr holds only the disk driver's own warning, muted or not.
        self.assertEqual((muted_out, muted_err), (out, err))
        self.assertNotIn("Playing without", err)
        self.assertTrue(out.endswith(EXITED), out)

    def test_display_options_reach_the_game_in_its_environment(self):
        # The game program takes no arguments: the launcher hands the options
        # over in the environment it replaces itself with. Without options
        # the game gets none of the game's own variables.
        rows = [
            ([], {}),
            (["--fullscreen"], {"OSTRAVEL_FULLSCREEN": "1"}),
            (["--scale", "1"], {"OSTRAVEL_SCALE": "1"}),
            (["--scale", "4", "--fullscreen"], {"OSTRAVEL_FULLSCREEN": "1", "OSTRAVEL_SCALE": "4"}),
            (["--world", self.data, "--scale", "3"], {"OSTRAVEL_SCALE": "3"}),
        ]
        for arguments, expected in rows:
            with self.subTest(arguments=arguments):
                env = {name: value for name, value in os.environ.items()
                       if not name.startswith("OSTRAVEL_")}
                env["SDL_VIDEODRIVER"] = "dummy"
                session = self.start(*arguments, env=env)
                session.game.expect_next(startup_lines())
                with open("/proc/%d/environ" % session.game.proc.pid, "rb") as environ:
                    pairs = [entry.decode().split("=", 1)
                             for entry in environ.read().split(b"\0") if entry]
                seen = {name: value for name, value in pairs if name.startswith("OSTRAVEL_")}
                self.assertEqual(seen, expected)
                self.assertIn(["SDL12COMPAT_USE_GAME_CONTROLLERS", "1"], pairs)
                session.game.proc.terminate()  # SDL makes it a quit
                self.assertEqual(session.game.wait_exit(), 0)
                session.game.expect_next(EXITED)

    def test_scale_runs_on_sdl12_compat_and_comes_down_to_what_fits_the_screen(self):
        # SDL 1.2.15 cannot scale a window: the launcher runs the game on
        # sdl12-compat from its own folder, or leaves it on the system's SDL
        # where that is sdl12-compat already (as libsdl1.2-compat-shim makes
        # it; here through LD_LIBRARY_PATH). A window larger than the screen
        # comes down to the largest scale that fits, said in one line.
        compat = "/usr/lib/x86_64-linux-gnu/sdl12-compat"
        big = harness.XServer("2100x1600")
        too_big = "Ostravel: scale %s (%s) does not fit the %s screen; playing at scale %s\n"
        rows = [
            (harness.SERVER, None, "2", (1024, 768),
             too_big % ("2", "2048x1536", "1280x1024", "1 (1024x768)")),
            (big, None, "3", (2048, 1536),
             too_big % ("3", "3072x2304", "2100x1600", "2 (2048x1536)")),
            (big, compat, "3", (2048, 1536),
             too_big % ("3", "3072x2304", "2100x1600", "2 (2048x1536)")),
        ]
        try:
            for server, library_path, scale, size, said in rows:
                with self.subTest(screen=server.name, library_path=library_path, scale=scale):
                    env = {name: value for name, value in server.env().items()
                           if not name.startswith(("OSTRAVEL_", "SDL12COMPAT_", "LD_"))}
                    if library_path is not None:
                        env["LD_LIBRARY_PATH"] = library_path
                    game = harness.Game(self.elsewhere, env,
                                        [self.launcher, "--scale", scale, "--mute"])
                    try:
                        window = harness.Window(server, game)
                        self.assertEqual(window.size(), size)
                        with open("/proc/%d/maps" % game.proc.pid) as maps:
                            loaded = {line.split()[-1] for line in maps
                                      if "/libSDL-1.2.so" in line}
                        self.assertTrue(loaded, "no libSDL-1.2 loaded")
                        for path in loaded:
                            self.assertEqual(os.path.dirname(path), compat)
                        with open("/proc/%d/environ" % game.proc.pid, "rb") as environ:
                            self.assertIn(b"LD_LIBRARY_PATH=" + compat.encode() + b"\0",
                                          environ.read())
                        game.proc.terminate()  # SDL makes it a quit
                        self.assertEqual(game.wait_exit(), 0)
                        game.stderr.seek(0)
                        err = game.stderr.read().decode()
                        self.assertEqual(err[:len(said)], said)
                        self.assertNotIn("does not fit", err[len(said):])
                    finally:
                        game.stop()
        finally:
            big.close()

    def test_help_and_version_print_to_stdout_and_exit_0(self):
        version = run([self.launcher, "--version"], self.elsewhere)
        self.assertEqual((version.returncode, version.stdout, version.stderr),
                         (0, "Ostravel %s\n" % VERSION, ""))
        help = run([self.launcher, "--help"], self.elsewhere)
        self.assertEqual((help.returncode, help.stderr), (0, ""))
        self.assertTrue(help.stdout.startswith(USAGE + "\n"), help.stdout)
        for control in ("Arrow keys (held)", "Space", "F11", "Escape", "--fullscreen",
                        "--scale N", "--hud"):
            self.assertIn("\n  " + control, help.stdout)
        self.assertTrue(help.stdout.endswith("\nGame data: %s\n" % os.path.realpath(self.data)),
                        help.stdout)
        # Through a link from elsewhere (a bin directory), the same data.
        link = os.path.join(self.root.name, "bin", "ostravel")
        os.makedirs(os.path.dirname(link), exist_ok=True)
        os.symlink(self.launcher, link)
        linked = run([link, "--help"], self.elsewhere)
        self.assertEqual((linked.returncode, linked.stdout), (0, help.stdout))

    def test_bad_arguments_print_the_usage_and_exit_2(self):
        world = os.path.join(self.root.name, "world")
        os.makedirs(world, exist_ok=True)
        rows = [
            ["--bogus"],
            ["stray"],
            ["--world"],
            ["--world", ""],
            ["--world", world, "stray"],
            ["--world", world, "--world", world],
            ["--world=" + world],
            ["-h"],
            ["--version", "--bogus"],
            ["--mute", "stray"],
            ["--mute=1"],
            ["--fullscreen", "--fullscreen"],
            ["--fullscreen=1"],
            ["--scale"],
            ["--scale", "0"],
            ["--scale", "5"],
            ["--scale", "-1"],
            ["--scale", "2.0"],
            ["--scale", " 2"],
            ["--scale", "02"],
            ["--scale", "x"],
            ["--scale", ""],
            ["--scale=2"],
            ["--scale", "2", "--scale", "2"],
            ["--scale", "--fullscreen"],
            ["--mute", "--mute"],
            ["--hud", "--hud"],
            ["--hud=1"],
            ["mine.ostravel", "other.ostravel"],
            ["mine.ostravel", "--world", world],
            ["--world", world, "mine.zip"],
            ["--mine.ostravel"],
        ]
        for arguments in rows:
            with self.subTest(arguments=arguments):
                result = run([self.launcher] + arguments, self.elsewhere)
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (2, "", USAGE))

    def test_a_missing_world_or_installation_names_what_is_missing_and_exits_1(self):
        broken = os.path.join(self.root.name, "broken")
        file = os.path.join(self.root.name, "a-file")
        with open(file, "w") as f:
            f.write("not a world\n")
        missing = os.path.join(self.root.name, "no-such-world")
        rows = [
            ("world does not exist", ["--world", missing], None,
             "ostravel: no world directory %s: give --world a copy of the game's data folder\n"
             % missing),
            ("pack does not exist", [missing + ".ostravel"], None,
             "ostravel: no pack %s.ostravel\n" % missing),
            ("pack given to --world does not exist", ["--world", missing + ".ZIP"], None,
             "ostravel: no pack %s.ZIP\n" % missing),
            ("world is a file", ["--world", file], None,
             "ostravel: %s is not a directory: give --world the folder that holds the "
             "world's level files and bitmaps, or a pack (NAME.ostravel or NAME.zip)\n" % file),
            ("installed data gone", [], "share/games/ostravel",
             "ostravel: the game's data is missing: no directory %s/share/games/ostravel; "
             "reinstall Ostravel, or play a world with --world DIR\n" % broken),
            ("game program gone", [], "lib/games/ostravel/ostravel",
             "ostravel: the game program is missing: no program %s/lib/games/ostravel/ostravel; "
             "reinstall Ostravel\n" % broken),
        ]
        for name, arguments, remove, message in rows:
            with self.subTest(name):
                launcher = self.launcher
                if remove is not None:
                    shutil.copytree(self.prefix, broken, symlinks=True)
                    target = os.path.join(broken, remove)
                    (shutil.rmtree if os.path.isdir(target) else os.remove)(target)
                    launcher = os.path.join(broken, "games", "ostravel")
                try:
                    result = run([launcher] + arguments, self.elsewhere)
                finally:
                    shutil.rmtree(broken, ignore_errors=True)
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (1, "", message))

    def test_installed_validator_finds_the_installed_world_sound(self):
        result = run([os.path.join(self.prefix, "games", "ostravel-validate"), self.data],
                     self.elsewhere)
        self.assertEqual((result.returncode, result.stderr), (0, ""), result.stdout)
        self.assertTrue(result.stdout.startswith("validator: %s: no problems; " % self.data),
                        result.stdout)

    def test_installed_editor_takes_the_bitmaps_a_world_lacks_from_the_installed_data(self):
        # A moved copy of the installation whose data holds the fixture
        # bitmaps: what the editor draws and saves shows where it took them
        # from (not from the source tree it was built in).
        copy = os.path.join(self.root.name, "moved-again")
        shutil.copytree(self.prefix, copy, symlinks=True)
        try:
            installed_data = os.path.join(copy, "share", "games", "ostravel")
            fixtures.write_bitmaps(installed_data)
            # The palette (tile k at 25 k, 655) is cut from the fixture sheet.
            cells = {k: (25 * k + 12, 655 + 12) for k in (fixtures.WALL, 36)}
            edit_a_world_lacking_bitmaps(
                self, os.path.join(copy, "games", "ostravel-editor"), installed_data,
                self.elsewhere, lambda shot: all(
                    shot.pixel(*cells[k]) == fixtures.tile_colour(k) for k in cells))
        finally:
            shutil.rmtree(copy)


def edit_a_world_lacking_bitmaps(test, editor, installed_data, cwd, screen_shows=None):
    """Opens a world with level files and no bitmaps in the installed editor:
    the world checks out (the sprites' sizes are there), the screen shows
    what screen_shows(shot) wants, and Ctrl+S copies in the installed
    bitmaps."""
    with harness.temp_world() as world:
        passage_world(world)
        bitmaps = sorted(name for name in os.listdir(world) if name.endswith(".bmp"))
        for name in bitmaps:
            os.remove(os.path.join(world, name))
        game = harness.Game(cwd, harness.SERVER.env(), [editor, world])
        try:
            window = harness.Window(harness.SERVER, game, title=EDITOR_TITLE,
                                    title_pattern="^" + EDITOR_TITLE + "$")
            window.focus()
            game.expect_next(PLAYABLE)
            if screen_shows is not None:
                drawn, _ = window.wait_for_screen(screen_shows)
                test.assertTrue(drawn, "the editor did not draw with the installed bitmaps")
            window.key("ctrl+s")
            saved = harness.poll(lambda: all(
                os.path.exists(os.path.join(world, name)) for name in bitmaps))
            test.assertTrue(saved, "the bitmaps were not copied in: %s" % os.listdir(world))
            for name in bitmaps:
                with open(os.path.join(world, name), "rb") as written, \
                        open(os.path.join(installed_data, name), "rb") as installed:
                    test.assertTrue(written.read() == installed.read(), name)
            window.key("Escape")
            test.assertEqual(game.wait_exit(), 0)
            game.expect_nothing_more()
        finally:
            game.stop()


class DebianPackageTest(unittest.TestCase):
    def test_unpacked_package_starts_from_anywhere_and_its_editor_finds_its_bitmaps(self):
        if DEB is None:
            self.skipTest("no package given")
        with tempfile.TemporaryDirectory(prefix="ostravel-deb-") as root:
            unpacked = os.path.join(root, "root")
            elsewhere = os.path.join(root, "elsewhere")
            os.mkdir(elsewhere)
            result = subprocess.run(["dpkg-deb", "-x", DEB, unpacked], capture_output=True,
                                    text=True)
            self.assertEqual(result.returncode, 0, result.stderr)
            session = harness.Session(elsewhere, None,
                                      [os.path.join(unpacked, "usr", "games", "ostravel")])
            try:
                window = session.open_window()
                session.game.expect_next(startup_lines())
                window.key("Escape")
                self.assertEqual(session.game.wait_exit(), 0)
                session.game.expect_next(EXITED)
                session.game.expect_nothing_more()
            finally:
                session.close()
            usr = os.path.join(unpacked, "usr")
            edit_a_world_lacking_bitmaps(self, os.path.join(usr, "games", "ostravel-editor"),
                                         os.path.join(usr, "share", "games", "ostravel"),
                                         elsewhere)
            self.assertEqual(tree(elsewhere), {})


def main(argv):
    global CMAKE, BUILD_DIR, DEB
    if len(argv) not in (4, 5):
        print(__doc__)
        return 2
    CMAKE = argv[1]
    BUILD_DIR = os.path.abspath(argv[2])
    harness.DATA_DIR = os.path.abspath(argv[3])
    DEB = os.path.abspath(argv[4]) if len(argv) == 5 else None
    return run_with_server([InstallTest] if DEB is None else [DebianPackageTest])


def run_with_server(tests):
    """Runs the test classes with a private X server; prints "N passed, N
    failed" and gives the exit status."""
    def interrupted(signum, frame):
        raise KeyboardInterrupt  # stopped from outside (a CTest timeout): still close the server

    signal.signal(signal.SIGTERM, interrupted)
    harness.SERVER = harness.XServer()
    try:
        suite = unittest.TestSuite(
            unittest.TestLoader().loadTestsFromTestCase(test) for test in tests)
        result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite)
    finally:
        harness.SERVER.close()
    failed = len(result.failures) + len(result.errors)
    print("%d passed, %d failed" % (result.testsRun - failed - len(result.skipped), failed))
    return 0 if result.wasSuccessful() and not result.skipped else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
