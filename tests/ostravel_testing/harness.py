"""Runs the real game binary in a window of its own X server and drives it
the way a player does: X key events, the window's close button, the
console and the pixels on screen."""

import ctypes
import os
import pty
import select
import shutil
import signal
import struct
import subprocess
import tempfile
import threading
import time
import tty

import Xlib.display
import Xlib.protocol.event
from Xlib import X

# Set by the runner. The editor is built next to the game.
BINARY = None
EDITOR = None
DATA_DIR = None
SERVER = None

TITLE = "Ostravel v0.085"
TITLE_PATTERN = r"^Ostravel v0\.085$"
WIDTH = 1024
HEIGHT = 768
WAIT = 15.0  # seconds: the bound of every wait for the game


def poll(condition, timeout=WAIT, interval=0.02):
    """condition() until it gives something true, or None after `timeout`."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() >= deadline:
            return None
        time.sleep(interval)


def _end_with_parent():
    """In the child before exec: end it should the test runner die first."""
    pr_set_pdeathsig = 1
    ctypes.CDLL(None, use_errno=True).prctl(pr_set_pdeathsig, signal.SIGTERM)


class XServer:
    """An Xvfb of our own: 16-bit colour, no TCP, kept alive between clients."""

    def __init__(self, size="1280x1024"):
        self.log = tempfile.TemporaryFile()
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size + "x16",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=self.log,
            stderr=subprocess.STDOUT, preexec_fn=_end_with_parent)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + WAIT
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([read_end], [], [], 0.1)
            if ready:
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
        os.close(read_end)
        if not number.strip():
            self.close()
            raise RuntimeError("Xvfb did not start: " + self.server_log())
        self.name = ":" + number.decode().strip()
        self.x = Xlib.display.Display(self.name)
        self.root = self.x.screen().root

    def server_log(self):
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    def env(self):
        """The game's environment: our display, SDL left to its default driver."""
        env = dict(os.environ)
        env["DISPLAY"] = self.name
        env.pop("SDL_VIDEODRIVER", None)
        env.pop("XAUTHORITY", None)
        return env

    def tool(self, *args):
        return subprocess.run(list(args), env=self.env(), stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=WAIT)

    def close(self):
        if getattr(self, "x", None) is not None:
            self.x.close()
            self.x = None
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(WAIT)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


class Game:
    """The game process with its console read through a pseudo-terminal, so
    that its standard output arrives line by line, as on a terminal."""

    def __init__(self, workdir, env, command=None):
        master, slave = pty.openpty()
        tty.setraw(slave)  # no "\r\n" translation: the bytes as printed
        self.stderr = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(command or [BINARY], cwd=workdir, env=env, stdin=subprocess.DEVNULL,
                                     stdout=slave, stderr=self.stderr, start_new_session=True)
        os.close(slave)
        self.master = master
        self.output = b""
        self.cursor = 0  # how much of the output earlier expectations took
        self.closed = False
        self.lock = threading.Condition()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                chunk = b""
            with self.lock:
                if not chunk:
                    self.closed = True
                    self.lock.notify_all()
                    return
                self.output += chunk
                self.lock.notify_all()

    def console(self):
        with self.lock:
            return self.output.decode("latin-1")

    def transcript(self):
        """The console so far, and standard error, for failure reports."""
        self.stderr.seek(0)
        err = self.stderr.read().decode(errors="replace")
        return "console:\n%s\nstderr:\n%s" % (self.console(), err)

    def _wait_for_length(self, length, timeout):
        deadline = time.monotonic() + timeout
        with self.lock:
            while len(self.output) < length and not self.closed:
                left = deadline - time.monotonic()
                if left <= 0:
                    break
                self.lock.wait(left)
            return self.output.decode("latin-1")

    def expect_next(self, text, timeout=WAIT):
        """The console's next output is exactly `text`; moves past it."""
        wanted = text.encode("latin-1")
        output = self._wait_for_length(self.cursor + len(wanted), timeout)
        got = output[self.cursor:self.cursor + len(wanted)]
        if got != text:
            raise AssertionError("console after %d bytes:\nexpected %r\n     got %r\n\n%s" %
                                 (self.cursor, text, got, self.transcript()))
        self.cursor += len(wanted)

    def expect_nothing_more(self):
        """Everything printed so far has been expected."""
        rest = self.console()[self.cursor:]
        if rest:
            raise AssertionError("unexpected console output %r\n\n%s" % (rest, self.transcript()))

    def saw(self, text):
        """Whether `text` is in the output not yet expected."""
        return text in self.console()[self.cursor:]

    def wait_exit(self, timeout=WAIT):
        try:
            status = self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("the game did not end\n\n" + self.transcript())
        self._wait_for_length(1 << 30, timeout)  # drain the console
        return status

    def running(self):
        return self.proc.poll() is None

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGKILL)
            self.proc.wait()
        self.reader.join(WAIT)
        os.close(self.master)
        self.stderr.close()


class Window:
    """The game's top-level window on our X server."""

    def __init__(self, server, game, timeout=WAIT, title=TITLE, title_pattern=TITLE_PATTERN):
        self.server = server
        self.game = game

        def find():
            if not game.running():
                raise AssertionError("the game ended before its window appeared\n\n" +
                                     game.transcript())
            found = server.tool("xdotool", "search", "--onlyvisible", "--name", title_pattern)
            ids = found.stdout.split()
            return ids if found.returncode == 0 and ids else None

        ids = poll(find, timeout)
        if not ids:
            raise AssertionError("no visible window titled %r\n\n%s" % (title, game.transcript()))
        if len(ids) != 1:
            raise AssertionError("%d windows titled %r" % (len(ids), title))
        self.id = ids[0]
        self.xwin = server.x.create_resource_object("window", int(self.id))

    def title(self):
        return self.xwin.get_wm_name()

    def icon_title(self):
        return self.xwin.get_wm_icon_name()

    def size(self):
        geometry = self.xwin.get_geometry()
        return geometry.width, geometry.height

    def focus(self):
        result = self.server.tool("xdotool", "windowfocus", "--sync", self.id)
        if result.returncode != 0:
            raise AssertionError("could not focus the window: " + result.stderr)

    def key(self, *names):
        self._xdotool("key", *names)

    def key_down(self, name):
        self._xdotool("keydown", name)

    def key_up(self, name):
        self._xdotool("keyup", name)

    def _xdotool(self, *args):
        result = self.server.tool("xdotool", *args)
        if result.returncode != 0:
            raise AssertionError("xdotool %s failed: %s" % (" ".join(args), result.stderr))

    def pointer_to(self, x, y):
        """Moves the pointer to (x, y) of the window."""
        origin = self.xwin.translate_coords(self.server.root, 0, 0)
        self._xdotool("mousemove", "--sync", str(x - origin.x), str(y - origin.y))

    def click(self, x, y, button=1):
        self.pointer_to(x, y)
        self._xdotool("click", str(button))

    def drag(self, start, end, button=1):
        """Presses the button at `start`, moves to `end` and lets go there."""
        self.pointer_to(*start)
        self._xdotool("mousedown", str(button))
        self.pointer_to(*end)
        self._xdotool("mouseup", str(button))

    def close_button(self):
        """What a window manager sends when the user closes the window."""
        x = self.server.x
        protocols = x.intern_atom("WM_PROTOCOLS")
        delete = x.intern_atom("WM_DELETE_WINDOW")
        event = Xlib.protocol.event.ClientMessage(window=self.xwin, client_type=protocols,
                                                  data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        self.xwin.send_event(event, event_mask=X.NoEventMask)
        x.flush()

    def screenshot(self):
        return Screenshot(self.server, self.xwin)

    def wait_for_screen(self, condition, timeout=WAIT):
        """Screenshots until condition(shot) holds; the last shot either way."""
        last = [None]

        def check():
            last[0] = self.screenshot()
            return condition(last[0])

        ok = poll(check, timeout, interval=0.05)
        return bool(ok), last[0]


class Screenshot:
    """The window's pixels as the X server shows them (16 bits, 5-6-5)."""

    def __init__(self, server, xwin):
        x = server.x
        origin = xwin.translate_coords(server.root, 0, 0)
        left, top = -origin.x, -origin.y
        image = server.root.get_image(left, top, WIDTH, HEIGHT, X.ZPixmap, 0xFFFFFFFF)
        formats = {f.depth: f for f in x.display.info.pixmap_formats}
        if image.depth != 16 or formats[16].bits_per_pixel != 16:
            raise AssertionError("expected a 16-bit screen, got depth %d" % image.depth)
        self.data = image.data
        self.little = x.display.info.image_byte_order == X.LSBFirst
        self.stride = len(self.data) // HEIGHT

    def raw(self, x, y):
        offset = y * self.stride + x * 2
        return int.from_bytes(self.data[offset:offset + 2], "little" if self.little else "big")

    def row(self, x, y, count):
        """The raw 5-6-5 values of `count` pixels from (x, y) to the right."""
        offset = y * self.stride + x * 2
        return struct.unpack_from(("<" if self.little else ">") + "%dH" % count, self.data, offset)

    def pixel(self, x, y):
        """(r, g, b) with the low bits zero, as 5-6-5 shows them."""
        value = self.raw(x, y)
        return ((value >> 11) << 3, ((value >> 5) & 0x3F) << 2, (value & 0x1F) << 3)


def to_565(colour):
    """A 24-bit colour as the game's 16-bit screen holds it: the low bits cut."""
    r, g, b = colour
    return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3


class Session:
    """One run of the game in a working directory of its own."""

    def __init__(self, workdir, env=None, command=None):
        """`command` (the game binary by default) is started in `workdir`."""
        self.game = Game(workdir, env if env is not None else SERVER.env(), command)
        self.window = None

    def open_window(self):
        self.window = Window(SERVER, self.game)
        self.window.focus()
        return self.window

    def close(self):
        self.game.stop()


def temp_world():
    return tempfile.TemporaryDirectory(prefix="ostravel-accept-")


def copy_data(target):
    for name in os.listdir(DATA_DIR):
        source = os.path.join(DATA_DIR, name)
        if os.path.isfile(source):
            shutil.copy(source, os.path.join(target, name))
