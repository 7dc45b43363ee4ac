"""Writes the packs the browser tests open, through the pack writer the
desktop's tests use (ostravel_testing.packs), and prints what they are as
JSON.

    PYTHONPATH=tests python3 make_packs.py DIR DATA_DIR WORLD_DIR

writes into DIR:
    hostile-N.ostravel  the table of hostile packs, made from the world in
                        DATA_DIR, each with the line it is refused with;
    WORLD.ostravel      the world in WORLD_DIR (named WORLD) packed as the
                        editor exports it: the world's files, deflated;
    WORLD-zipped.zip    the folder WORLD_DIR zipped by the system's zip -r,
                        with a readme beside the world's files."""

import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # leave no caches in the source tree

from ostravel_testing import packs  # noqa: E402


def main():
    out, data_dir, world_dir = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    rows = []
    for number, (what, contents, refusal) in enumerate(packs.hostile_rows(data_dir)):
        name = "hostile-%d.ostravel" % number
        with open(os.path.join(out, name), "wb") as f:
            f.write(contents if isinstance(contents, bytes) else packs.to_bytes(contents))
        rows.append({"what": what, "file": name, "refusal": refusal})

    world = os.path.basename(os.path.normpath(world_dir))
    packed = world + ".ostravel"
    packs.write(os.path.join(out, packed), packs.world_entries(world_dir))

    zipped = world + "-zipped.zip"
    with tempfile.TemporaryDirectory() as place:
        folder = os.path.join(place, world)
        shutil.copytree(world_dir, folder)
        with open(os.path.join(folder, "README.txt"), "w") as readme:
            readme.write("A world for the page's tests.\n")
        subprocess.run(["zip", "-q", "-r", os.path.join(os.path.abspath(out), zipped), world],
                       cwd=place, check=True)

    json.dump({"hostile": rows, "packed": packed, "zipped": zipped, "world": world},
              sys.stdout)


if __name__ == "__main__":
    main()
