#!/usr/bin/env python3
"""Opening a pack against opening a folder: the time from the launcher's
start to the end of the game's first frame, for the shipped world as a
pack (unpacked by the launcher into its private directory) and as a folder
(--world DIR), in alternating runs, headless (SDL's dummy drivers).

Usage: pack_bench.py CMAKE BUILD_DIR DATA_DIR [RUNS]

Installs BUILD_DIR into a temporary prefix, packs DATA_DIR as the editor's
Ctrl+E does (every file deflated) and preloads FirstFrameMark, which notes
the first SDL_Flip. Prints the median, quartiles and the difference.
"""

import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time
import zipfile


def first_frame(command, env, mark):
    if os.path.exists(mark):
        os.remove(mark)
    start = time.monotonic_ns()
    game = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 30
    while not (os.path.exists(mark) and os.path.getsize(mark) > 0):
        if time.monotonic() > deadline or game.poll() is not None:
            game.kill()
            raise RuntimeError("no first frame from %s" % command)
        time.sleep(0.0005)
    with open(mark) as f:
        end = int(f.read())
    game.send_signal(signal.SIGTERM)
    game.wait(30)
    return (end - start) / 1e6


def main(argv):
    if len(argv) not in (4, 5):
        print(__doc__)
        return 2
    cmake, build, data = argv[1], os.path.abspath(argv[2]), os.path.abspath(argv[3])
    runs = int(argv[4]) if len(argv) == 5 else 21
    shim = os.path.join(build, "tools", "bench", "libostravel_first_frame.so")
    with tempfile.TemporaryDirectory(prefix="ostravel-pack-bench-") as root:
        prefix = os.path.join(root, "prefix")
        subprocess.run([cmake, "--install", build, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        pack = os.path.join(root, "shipped.ostravel")
        with zipfile.ZipFile(pack, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as out:
            for name in sorted(os.listdir(data)):
                if name.endswith((".bmp", ".wav")) or name.startswith("level"):
                    out.write(os.path.join(data, name), name)
        mark = os.path.join(root, "first-frame")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                   LD_PRELOAD=shim, OSTRAVEL_FIRST_FRAME_FILE=mark,
                   XDG_CACHE_HOME=os.path.join(root, "cache"))
        launcher = os.path.join(prefix, "games", "ostravel")
        times = {"folder": [], "pack": []}
        for _ in range(runs):
            times["folder"].append(first_frame([launcher, "--world", data], env, mark))
            times["pack"].append(first_frame([launcher, pack], env, mark))
        print("launcher start to the end of the first frame, %d runs each, ms:" % runs)
        for what, values in times.items():
            q = statistics.quantiles(values, n=4)
            print("  %-6s median %6.1f  quartiles %6.1f .. %6.1f" %
                  (what, statistics.median(values), q[0], q[2]))
        print("  pack - folder (medians): %+.1f ms; pack size %d bytes" %
              (statistics.median(times["pack"]) - statistics.median(times["folder"]),
               os.path.getsize(pack)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
