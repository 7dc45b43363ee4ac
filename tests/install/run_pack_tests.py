#!/usr/bin/env python3
"""Packs on the desktop, through the installed programs: a table of hostile
packs, each refused by the launcher, the validator and the editor with one
line and no trace; a pack zipped by the system's zip plays; the launcher's
private directory, gone after the game ends however it ends, swept at a
later start after a kill -9 while a running game's survives; the world
tools' options; a round trip (the editor exports, the launcher plays, the
validator finds it sound) in a window of a private Xvfb; and the pack's
file type as a desktop sees it.

Usage: run_pack_tests.py CMAKE BUILD_DIR DATA_DIR

Ends with "N passed, N failed".
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # leave no caches in the source tree

from ostravel_testing import system_python  # noqa: E402

system_python.ensure_xlib()

import run_install_tests as installation  # noqa: E402
from ostravel_testing import harness, packs  # noqa: E402
from ostravel_testing.fixtures import EDITOR_TITLE, EXITED, PLAYABLE, startup_lines  # noqa: E402

VERSION = "0.085"


def snapshot(path):
    """A file's bytes and times: what 'left untouched' means."""
    status = os.stat(path)
    with open(path, "rb") as f:
        return f.read(), status.st_mtime_ns, status.st_mode


def children(pid):
    with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
        return [int(child) for child in f.read().split()]


class Installed(unittest.TestCase):
    """One install shared by a class's tests, and a cache of their own."""

    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.TemporaryDirectory(prefix="ostravel-packs-")
        cls.prefix = os.path.join(cls.root.name, "prefix")
        installation.install(cls.prefix)
        games = os.path.join(cls.prefix, "games")
        cls.launcher = os.path.join(games, "ostravel")
        cls.validator = os.path.join(games, "ostravel-validate")
        cls.editor = os.path.join(games, "ostravel-editor")
        cls.cache = os.path.join(cls.root.name, "cache")

    @classmethod
    def tearDownClass(cls):
        cls.root.cleanup()

    def setUp(self):
        shutil.rmtree(self.cache, ignore_errors=True)
        self.place = tempfile.mkdtemp(prefix="place-", dir=self.root.name)
        self.sessions = []

    def tearDown(self):
        for session in self.sessions:
            session.stop()
        shutil.rmtree(self.place, ignore_errors=True)

    def env(self, display=False):
        env = {name: value for name, value in os.environ.items()
               if not name.startswith("OSTRAVEL_")}
        if display:
            env = harness.SERVER.env()
        else:
            env["SDL_VIDEODRIVER"] = "dummy"
        env["SDL_AUDIODRIVER"] = "dummy"
        env["XDG_CACHE_HOME"] = self.cache
        return env

    def run_program(self, *command, cwd=None):
        return subprocess.run(list(command), cwd=cwd or self.place, env=self.env(),
                              stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=harness.WAIT)

    def private_dirs(self):
        root = os.path.join(self.cache, "ostravel")
        return sorted(os.listdir(root)) if os.path.isdir(root) else []

    def start(self, *command, display=False):
        game = harness.Game(self.place, self.env(display), list(command))
        self.sessions.append(game)
        return game

    def game_of(self, launcher):
        """The game the launcher runs, and the directory it runs in."""
        found = harness.poll(lambda: children(launcher.proc.pid))
        self.assertTrue(found, "the launcher started no game")
        pid = found[0]
        return pid, os.readlink("/proc/%d/cwd" % pid)

    def good_pack(self, name="mine.ostravel", folder=""):
        path = os.path.join(self.place, name)
        packs.write(path, packs.world_entries(harness.DATA_DIR, folder))
        return path


class HostilePackTest(Installed):
    def rows(self):
        return packs.hostile_rows(harness.DATA_DIR)

    def test_each_program_refuses_every_hostile_pack_in_one_line_and_leaves_no_trace(self):
        for number, (what, contents, refusal) in enumerate(self.rows()):
            with self.subTest(what):
                place = os.path.join(self.place, "row%d" % number)
                os.mkdir(place)
                pack = os.path.join(place, "w.ostravel")
                if isinstance(contents, bytes):
                    with open(pack, "wb") as f:
                        f.write(contents)
                else:
                    packs.write(pack, contents)
                before = snapshot(pack)
                around = installation.tree(self.root.name)
                results = [
                    (self.run_program(self.launcher, pack),
                     (1, "", "ostravel: %s: refused: %s\n" % (pack, refusal))),
                    (self.run_program(self.validator, pack),
                     (1, "validator: %s: refused: %s\n" % (pack, refusal), "")),
                    (self.run_program(self.editor, pack),
                     (1, "", "ostravel-editor: %s: refused: %s\n" % (pack, refusal))),
                ]
                for result, expected in results:
                    self.assertEqual((result.returncode, result.stdout, result.stderr),
                                     expected, result.args[0])
                # Nothing written anywhere, nothing left, the pack as it was.
                self.assertEqual(os.listdir(place), ["w.ostravel"])
                self.assertEqual(self.private_dirs(), [])
                self.assertEqual(installation.tree(self.root.name), around)
                self.assertTrue(snapshot(pack) == before)
                self.assertFalse(os.path.exists("/tmp/ostravel-escaped"))


class PlayPackTest(Installed):
    def test_a_folder_zipped_by_zip_plays_from_a_private_directory_gone_with_the_game(self):
        shutil.copytree(harness.DATA_DIR, os.path.join(self.place, "mine"))
        result = subprocess.run(["zip", "-q", "-r", "mine.zip", "mine"], cwd=self.place,
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        os.rename(os.path.join(self.place, "mine.zip"), os.path.join(self.place, "Mine.ZIP"))
        pack = os.path.join(self.place, "Mine.ZIP")
        before = snapshot(pack)
        for arguments in ([pack], ["--world", pack], ["--mute", pack]):
            with self.subTest(arguments=arguments):
                launcher = self.start(self.launcher, *arguments)
                launcher.expect_next(startup_lines())
                pid, directory = self.game_of(launcher)
                self.assertEqual(os.path.realpath("/proc/%d/exe" % pid),
                                 os.path.join(self.prefix, "lib/games/ostravel/ostravel"))
                self.assertEqual(os.path.dirname(directory), os.path.join(self.cache,
                                                                          "ostravel"))
                self.assertEqual(os.stat(directory).st_mode & 0o7777, 0o700)
                self.assertEqual(sorted(os.listdir(directory)),
                                 sorted(os.listdir(os.path.join(self.place, "mine"))))
                launcher.proc.send_signal(signal.SIGTERM)
                self.assertEqual(launcher.wait_exit(), 0)
                launcher.expect_next(EXITED)
                launcher.expect_nothing_more()
                self.assertEqual(self.private_dirs(), [])
        self.assertTrue(snapshot(pack) == before)

    def test_signals_reach_the_game_and_the_launcher_ends_as_it_did(self):
        pack = self.good_pack()
        # SDL makes SIGTERM and SIGINT a quit; SIGHUP ends the game.
        rows = [(signal.SIGTERM, 0, EXITED), (signal.SIGINT, 0, EXITED),
                (signal.SIGHUP, -signal.SIGHUP, "")]
        for sent, status, last in rows:
            with self.subTest(signal=sent):
                launcher = self.start(self.launcher, pack)
                launcher.expect_next(startup_lines())
                pid, directory = self.game_of(launcher)
                launcher.proc.send_signal(sent)
                self.assertEqual(launcher.wait_exit(), status)
                launcher.expect_next(last)
                launcher.expect_nothing_more()
                self.assertFalse(os.path.exists("/proc/%d" % pid))
                self.assertEqual(self.private_dirs(), [])

    def test_a_kill_9_leaves_the_directory_to_a_later_start_which_spares_a_running_game(self):
        pack = self.good_pack()
        first = self.start(self.launcher, pack)
        first.expect_next(startup_lines())
        first_game, first_dir = self.game_of(first)
        second = self.start(self.launcher, pack)
        second.expect_next(startup_lines())
        _, second_dir = self.game_of(second)
        # A power cut: launcher and game gone at once.
        first.proc.kill()
        os.kill(first_game, signal.SIGKILL)
        first.wait_exit()
        self.assertTrue(harness.poll(lambda: not os.path.exists("/proc/%d" % first_game)))
        self.assertTrue(os.path.isdir(first_dir))

        third = self.start(self.launcher, pack)
        third.expect_next(startup_lines())
        third_game, third_dir = self.game_of(third)
        self.assertFalse(os.path.exists(first_dir))
        self.assertEqual(self.private_dirs(),
                         sorted([os.path.basename(second_dir), os.path.basename(third_dir)]))

        # The launcher alone killed: its game ends with it, and the next
        # program to unpack a pack (the validator here) sweeps the directory.
        third.proc.kill()
        third.wait_exit()
        self.assertTrue(harness.poll(lambda: not os.path.exists("/proc/%d" % third_game)),
                        "the game outlived its launcher")
        self.assertTrue(os.path.isdir(third_dir))
        result = self.run_program(self.validator, pack)
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertEqual(self.private_dirs(), [os.path.basename(second_dir)])

        second.proc.send_signal(signal.SIGTERM)
        self.assertEqual(second.wait_exit(), 0)
        self.assertEqual(self.private_dirs(), [])

    def test_the_editor_unpacks_a_pack_into_a_new_folder_beside_it(self):
        pack = self.good_pack("mine.ostravel", folder="mine/")
        os.mkdir(os.path.join(self.place, "mine"))  # taken: never written into
        before = snapshot(pack)
        for folder in ("mine-2", "mine-3"):
            with self.subTest(folder=folder):
                editor = self.start(self.editor, pack)
                editor.expect_next("ostravel-editor: unpacked %s into %s\n"
                                   % (pack, os.path.join(self.place, folder)))
                editor.expect_next(PLAYABLE)
                editor.proc.send_signal(signal.SIGTERM)
                self.assertEqual(editor.wait_exit(), 143)
                unpacked = os.path.join(self.place, folder)
                self.assertEqual(sorted(os.listdir(unpacked)), sorted(os.listdir(
                    harness.DATA_DIR)))
                self.assertEqual(os.stat(unpacked).st_mode & 0o777, 0o777 & ~current_umask())
        self.assertEqual(os.listdir(os.path.join(self.place, "mine")), [])
        self.assertEqual(sorted(os.listdir(self.place)),
                         ["mine", "mine-2", "mine-3", "mine.ostravel"])
        self.assertTrue(snapshot(pack) == before)


def current_umask():
    mask = os.umask(0)
    os.umask(mask)
    return mask


class ToolOptionsTest(Installed):
    def test_the_world_tools_take_help_version_and_a_world_never_an_option(self):
        usage = {
            "validator": "Usage: ostravel-validate [--] DIR|PACK\n"
                         "       ostravel-validate --help | --version\n",
            "editor": "Usage: ostravel-editor [--] [DIR|PACK]\n"
                      "       ostravel-editor --help | --version\n",
        }
        name = {"validator": "ostravel-validate", "editor": "ostravel-editor"}
        for tool in ("validator", "editor"):
            program = getattr(self, tool)
            rows = [
                (["--help"], 0, None, ""),
                (["--version"], 0, "%s (Ostravel) %s\n" % (name[tool], VERSION), ""),
                (["--version", "--help"], 0, None, ""),
                (["--bogus"], 2, "", usage[tool]),
                (["-h"], 2, "", usage[tool]),
                (["-"], 2, "", usage[tool]),
                (["--help=1"], 2, "", usage[tool]),
                (["--world", "mine"], 2, "", usage[tool]),
                (["--help", "--bogus"], 2, "", usage[tool]),
                (["mine", "--version", "--bogus"], 2, "", usage[tool]),
                (["a", "b"], 2, "", usage[tool]),
            ]
            if tool == "validator":
                rows.append(([], 2, "", usage[tool]))
            for arguments, status, out, err in rows:
                with self.subTest(tool=tool, arguments=arguments):
                    result = self.run_program(program, *arguments)
                    self.assertEqual((result.returncode, result.stderr), (status, err))
                    if out is not None:
                        self.assertEqual(result.stdout, out)
                    elif status == 0:
                        self.assertTrue(result.stdout.startswith(usage[tool] + "\n"),
                                        result.stdout)
                        self.assertIn("PACK", result.stdout[len(usage[tool]):])
                        self.assertIn("NAME.ostravel", result.stdout)
                    self.assertEqual(os.listdir(self.place), [])

    def test_after_two_dashes_a_name_like_an_option_is_a_world(self):
        shutil.copytree(harness.DATA_DIR, os.path.join(self.place, "--help"))
        result = self.run_program(self.validator, "--", "--help")
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertTrue(result.stdout.startswith("validator: --help: no problems; "),
                        result.stdout)
        # The editor opens the world named --version, a new one, and
        # without a save writes nothing.
        editor = self.start(self.editor, "--", "--version")
        editor.expect_next("verdict: ")
        editor.proc.send_signal(signal.SIGTERM)
        self.assertEqual(editor.wait_exit(), 143)
        self.assertEqual(os.listdir(self.place), ["--help"])


class RoundTripTest(Installed):
    def test_the_editor_exports_the_launcher_plays_it_and_the_validator_finds_it_sound(self):
        world_dir = os.path.join(self.place, "mine")
        shutil.copytree(harness.DATA_DIR, world_dir)
        editor = self.start(self.editor, world_dir, display=True)
        window = harness.Window(harness.SERVER, editor, title=EDITOR_TITLE,
                                title_pattern="^" + EDITOR_TITLE + "$")
        window.focus()
        editor.expect_next(PLAYABLE)
        window.key("ctrl+e")
        pack = os.path.join(os.path.realpath(self.place), "mine.ostravel")
        editor.expect_next("exported: %s (verdict: %s)\n" % (pack, PLAYABLE[len("verdict: "):-1]))
        window.key("Escape")
        self.assertEqual(editor.wait_exit(), 0)
        editor.expect_nothing_more()
        before = snapshot(pack)

        launcher = self.start(self.launcher, pack, display=True)
        window = harness.Window(harness.SERVER, launcher)
        window.focus()
        launcher.expect_next(startup_lines())
        _, directory = self.game_of(launcher)
        self.assertEqual(os.path.dirname(directory), os.path.join(self.cache, "ostravel"))
        window.key("Escape")
        self.assertEqual(launcher.wait_exit(), 0)
        launcher.expect_next(EXITED)
        launcher.expect_nothing_more()
        self.assertEqual(self.private_dirs(), [])

        result = self.run_program(self.validator, pack)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertTrue(result.stdout.startswith("validator: %s: no problems; " % pack),
                        result.stdout)
        self.assertTrue(snapshot(pack) == before)


class DesktopTest(Installed):
    def test_a_desktop_knows_a_pack_by_its_type_and_opens_it_with_the_game(self):
        share = os.path.join(self.prefix, "share")
        env = {name: value for name, value in os.environ.items()
               if not name.startswith("XDG_") and name not in ("KDE_FULL_SESSION",
                                                                "GNOME_DESKTOP_SESSION_ID")}
        env["XDG_DATA_DIRS"] = os.path.join(self.place, "share") + ":/usr/share"
        env["XDG_DATA_HOME"] = os.path.join(self.place, "home")
        # The installed files, and the database a package's trigger builds.
        mime = os.path.join(self.place, "share", "mime")
        shutil.copytree(os.path.join(share, "mime"), mime)
        shutil.copytree(os.path.join(share, "applications"),
                        os.path.join(self.place, "share", "applications"))
        result = subprocess.run(["update-mime-database", mime], env=env, capture_output=True,
                                text=True)
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
        pack = self.good_pack()
        plain = os.path.join(self.place, "mine.zip")
        shutil.copy(pack, plain)

        def xdg_mime(*arguments):
            result = subprocess.run(["xdg-mime", "query"] + list(arguments), env=env,
                                    capture_output=True, text=True, timeout=harness.WAIT)
            return result.stdout

        self.assertEqual(xdg_mime("filetype", pack), "application/x-ostravel-world\n")
        self.assertEqual(xdg_mime("filetype", plain), "application/zip\n")
        self.assertEqual(xdg_mime("default", "application/x-ostravel-world"),
                         "org.example.ostravel.desktop\n")
        with open(os.path.join(share, "applications", "org.example.ostravel.desktop")) as f:
            lines = f.read().split("[Desktop Action")[0].splitlines()
        self.assertIn("MimeType=application/x-ostravel-world;", lines)
        self.assertIn("Exec=ostravel --hud %f", lines)
        self.assertIn("Terminal=false", lines)
        with open(os.path.join(mime, "icons")) as f:
            self.assertIn("application/x-ostravel-world:ostravel\n", f.read())


def main(argv):
    if len(argv) != 4:
        print(__doc__)
        return 2
    installation.CMAKE = argv[1]
    installation.BUILD_DIR = os.path.abspath(argv[2])
    harness.DATA_DIR = os.path.abspath(argv[3])
    return installation.run_with_server([HostilePackTest, PlayPackTest, ToolOptionsTest,
                                         RoundTripTest, DesktopTest])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
