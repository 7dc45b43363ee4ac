#!/usr/bin/env python3
"""Publishing a world as the page's site, for tools/web.sh build.

    web_publish.py check WORLD_DIR SITE_DIR PAGE_DIR
        whether SITE_DIR may be replaced by a new build: it is missing, or a
        folder of nothing but a site's files (PAGE_DIR's and the build's),
        and it does not hold the world.
    web_publish.py pack WORLD_DIR NEW_SITE NAME...
        packs the world's files NAME... (the world's file list) into
        NEW_SITE/world.data and its loader NEW_SITE/world.js, all but its
        sounds (.wav), which go into NEW_SITE/sounds.data with their table
        NEW_SITE/sounds.json ({"files": [{"name", "start", "end"}]}): the
        page fetches them after the game's first frame.
    web_publish.py swap NEW_SITE SITE_DIR
        puts the finished NEW_SITE in SITE_DIR's place in one step and
        removes the build it replaces.

A world comes from anyone. Only the files the list names are read, each a
regular file inside the world's folder, or a link to one there; anything
else by a listed name is refused, and then nothing is published."""

import ctypes
import errno
import hashlib
import json
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile

PACKAGER = "/usr/share/emscripten/tools/file_packager.py"
# What a build writes beside the page's own files (PAGE_DIR).
BUILT_FILES = ("game.js", "game.wasm", "world.data", "world.js", "sounds.data", "sounds.json",
               "sw.js", "pack_check.js", "pack_check.wasm", "zip-core.min.js",
               "zip-core.LICENSE.txt", "world_editor.js", "world_editor.wasm",
               "DejaVuSansCondensed.ttf", "DejaVuSansCondensed.LICENSE.txt")
PLAIN_NAME = re.compile(r"[A-Za-z0-9_][A-Za-z0-9_.-]*\Z")


class Refused(Exception):
    pass


def inside(path, folder):
    return path == folder or path.startswith(folder.rstrip(os.sep) + os.sep)


def check(world, site, page):
    world, site = os.path.realpath(world), os.path.realpath(site)
    if inside(world, site):
        sys.exit("%s holds the world: publish into another folder." % site)
    if not os.path.lexists(site):
        return
    if not os.path.isdir(site):
        sys.exit("%s is not a folder: publish into a new or empty folder." % site)
    known = set(os.listdir(page)) | set(BUILT_FILES)
    for name in sorted(os.listdir(site)):
        if name not in known:
            sys.exit("%s holds %r, which no build of the site writes: publish into a new or "
                     "empty folder, or into one a build made." % (site, name))


def copy_world_file(world, name, staged):
    """Copies the world's file `name` to `staged`; False when the world
    has no such file."""
    path = os.path.join(world, name)
    try:
        status = os.lstat(path)
    except FileNotFoundError:
        return False
    if stat.S_ISLNK(status.st_mode):
        path = os.path.realpath(path)
        if not inside(path, world):
            raise Refused("it links outside the world folder")
    try:
        status = os.stat(path)
    except FileNotFoundError:
        return False  # a link to nothing: missing, as the game sees it
    except OSError as error:
        raise Refused("it cannot be read (%s)" % error.strerror)
    if not stat.S_ISREG(status.st_mode):
        raise Refused("it is not a regular file")
    # A FIFO or a device put in its place since is neither waited on nor read.
    try:
        descriptor = os.open(path, os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK | os.O_CLOEXEC)
    except OSError as error:
        raise Refused("it cannot be read (%s)" % error.strerror)
    with os.fdopen(descriptor, "rb") as source:
        opened = os.fstat(source.fileno())
        if (opened.st_dev, opened.st_ino) != (status.st_dev, status.st_ino):
            raise Refused("it changed while it was read")
        with open(staged, "wb") as copy:
            shutil.copyfileobj(source, copy)
    return True


# What is changed in the loader that Debian's emscripten 3.1.6 file packager
# writes: each text it must hold exactly once (the build stops, naming it,
# when another emscripten writes otherwise), and what takes its place.
LOADER_CHANGES = (
    # A failed fetch and a package of the wrong size (cut short or empty)
    # tell the page, which says so, instead of leaving it waiting.
    ('throw new Error("NetworkError for: " + packageName);',
     "Module['worldFailed'](packageName + ' could not be fetched');"),
    ('throw new Error(xhr.statusText + " : " + xhr.responseURL);',
     "Module['worldFailed'](packageName + ' could not be fetched (' + xhr.status + ' ' + "
     "xhr.statusText + ')');"),
    ("assert(arrayBuffer instanceof ArrayBuffer, 'bad input to processPackageData');",
     "assert(arrayBuffer instanceof ArrayBuffer, 'bad input to processPackageData');\n"
     "        if (arrayBuffer.byteLength !== REMOTE_PACKAGE_SIZE) {\n"
     "          Module['worldFailed'](PACKAGE_NAME + ' holds ' + arrayBuffer.byteLength +\n"
     "                                ' bytes, not ' + REMOTE_PACKAGE_SIZE);\n"
     "          return;\n"
     "        }"),
    # A file the browser cannot decode as a picture is handed to the game
    # all the same, which says so as it does of a damaged bitmap on the
    # desktop ("Could not decode NAME as a picture"), instead of the page
    # waiting for it for ever.
    ("err('Preloading file ' + that.name + ' failed');",
     "Module['FS_createDataFile'](that.name, null, byteArray, true, true, true);\n"
     "              Module['removeRunDependency']('fp ' + that.name);"),
)


def finish_loader(loader, data):
    """The packager's world.js made the same for the same world: its random
    package id becomes the package's hash, and its failures reach the page."""
    with open(loader) as f:
        text = f.read()
    with open(data, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()
    text, count = re.subn(r'"package_uuid": "[0-9a-f-]{36}"',
                          '"package_uuid": "sha256-%s"' % digest, text)
    changes = [(r'"package_uuid": "…"', count)]
    for old, new in LOADER_CHANGES:
        changes.append((old, text.count(old)))
        text = text.replace(old, new)
    for old, count in changes:
        if count != 1:
            sys.exit("The file packager's world.js holds %r %d times, not once: check "
                     "LOADER_CHANGES in %s against this emscripten." % (old, count, __file__))
    with open(loader, "w") as f:
        f.write(text)


def pack(world, site, names):
    world = os.path.realpath(world)
    for name in names:
        if not PLAIN_NAME.match(name):
            sys.exit("Not a world file's name: %r" % name)
    with tempfile.TemporaryDirectory(dir=site, prefix=".world.") as staging:
        # The accepted files under their list names in a folder of their
        # own: the packager reads only these, whatever the world's path is.
        os.mkdir(os.path.join(staging, "files"))
        taken, refused = [], []
        for name in names:
            try:
                if copy_world_file(world, name, os.path.join(staging, "files", name)):
                    taken.append(name)
            except Refused as why:
                refused.append("Refused %s: %s." % (name, why))
        if refused:
            sys.exit("\n".join(refused))
        sounds = [name for name in taken if name.endswith(".wav")]
        taken = [name for name in taken if not name.endswith(".wav")]
        pack_sounds(os.path.join(staging, "files"), sounds, site)
        if not taken:
            # Nothing to pack: the game starts and refuses, as it does on the desktop.
            print("No world files in %s: the page will show the game's refusal." % world,
                  file=sys.stderr)
            open(os.path.join(site, "world.data"), "wb").close()
            with open(os.path.join(site, "world.js"), "w") as f:
                f.write("// No world files were packed.\n")
            return
        # "@" splits a source from its place in the packager's arguments;
        # "@@" stands for an "@" of a name. The list's names hold none.
        preload = ["files/%s@/%s" % (name.replace("@", "@@"), name.replace("@", "@@"))
                   for name in taken]
        packager = subprocess.run(
            [sys.executable, PACKAGER, "world.data", "--preload", *preload,
             "--use-preload-plugins", "--js-output=world.js"],
            cwd=staging, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if packager.returncode != 0:
            sys.exit(packager.stderr.strip() or "The file packager failed.")
        finish_loader(os.path.join(staging, "world.js"), os.path.join(staging, "world.data"))
        for output in ("world.data", "world.js"):
            os.replace(os.path.join(staging, output), os.path.join(site, output))


def pack_sounds(files, names, site):
    table, data = [], bytearray()
    for name in names:
        with open(os.path.join(files, name), "rb") as f:
            content = f.read()
        table.append({"name": name, "start": len(data), "end": len(data) + len(content)})
        data += content
    with open(os.path.join(site, "sounds.data"), "wb") as f:
        f.write(data)
    with open(os.path.join(site, "sounds.json"), "w") as f:
        json.dump({"files": table}, f)


def exchange(first, second):
    """Swaps two folders in one step (renameat2 with RENAME_EXCHANGE);
    False where the system or the file system cannot."""
    libc = ctypes.CDLL(None, use_errno=True)
    if not hasattr(libc, "renameat2"):
        return False
    at_fdcwd, rename_exchange = -100, 2
    if libc.renameat2(at_fdcwd, os.fsencode(first), at_fdcwd, os.fsencode(second),
                      rename_exchange) == 0:
        return True
    error = ctypes.get_errno()
    if error in (errno.EINVAL, errno.ENOSYS, errno.EOPNOTSUPP):
        return False
    raise OSError(error, os.strerror(error), second)


def swap(new, site):
    if not os.path.lexists(site):
        os.rename(new, site)
        return
    if exchange(new, site):
        shutil.rmtree(new)  # the build it replaced
        return
    # Without an exchange: the old build goes aside and the new one takes
    # its name, two renames apart.
    old = tempfile.mkdtemp(dir=os.path.dirname(site), prefix="." + os.path.basename(site) + ".old.")
    os.rename(site, os.path.join(old, "site"))
    try:
        os.rename(new, site)
    except OSError:
        os.rename(os.path.join(old, "site"), site)
        raise
    shutil.rmtree(old)


def main():
    command, args = sys.argv[1] if len(sys.argv) > 1 else "", sys.argv[2:]
    if command == "check" and len(args) == 3:
        check(*args)
    elif command == "pack" and len(args) >= 2:
        pack(args[0], args[1], args[2:])
    elif command == "swap" and len(args) == 2:
        swap(*args)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
