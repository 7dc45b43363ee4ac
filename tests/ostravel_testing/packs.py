"""Packs for the tests, written byte by byte so that a test can make every
field say what it likes: names that climb out, links, lying sizes and CRCs,
local headers that disagree with the central directory, zip bombs. Only
what the tests need of the zip format (no zip64, no data descriptors). The
table of hostile packs, with the line each is refused with, is shared by
the desktop's programs and the page."""

import bz2
import io
import os
import struct
import zlib

UNIX_FILE = 0o100644 << 16
UNIX_FOLDER = 0o040755 << 16
UNIX_LINK = 0o120777 << 16
UNIX_DEVICE = 0o020644 << 16

STORED = 0
DEFLATED = 8
BZIP2 = 12

# 1 January 2000, 12:00, in MS-DOS form.
DOS_TIME = 12 << 11
DOS_DATE = (2000 - 1980) << 9 | 1 << 5 | 1


def deflate(data):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    return packer.compress(data) + packer.flush()


class Entry:
    """One entry; every field can be set apart from the data it describes."""

    def __init__(self, name, data=b"", method=DEFLATED, attributes=UNIX_FILE, flags=0):
        self.name = name.encode("latin-1") if isinstance(name, str) else name
        self.data = data
        self.method = method
        self.attributes = attributes
        self.flags = flags
        self.size = len(data)
        self.crc = zlib.crc32(data)
        self.local_name = None  # the local header's name, when it differs
        if method == DEFLATED:
            self.packed = deflate(data)
        elif method == BZIP2:
            self.packed = bz2.compress(data)
        else:
            self.packed = data


def write(path, entries):
    """Writes the entries as a zip archive at path."""
    with open(path, "wb") as out:
        out.write(to_bytes(entries))


def to_bytes(entries):
    """The entries as a zip archive."""
    with io.BytesIO() as out:
        central = b""
        for entry in entries:
            offset = out.tell()
            local_name = entry.local_name if entry.local_name is not None else entry.name
            out.write(struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, entry.flags, entry.method,
                                  DOS_TIME, DOS_DATE, entry.crc, len(entry.packed), entry.size,
                                  len(local_name), 0))
            out.write(local_name)
            out.write(entry.packed)
            central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 3 << 8 | 20, 20, entry.flags,
                                   entry.method, DOS_TIME, DOS_DATE, entry.crc,
                                   len(entry.packed), entry.size, len(entry.name), 0, 0, 0, 0,
                                   entry.attributes, offset)
            central += entry.name
        start = out.tell()
        out.write(central)
        out.write(struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries),
                              len(central), start, 0))
        return out.getvalue()


def world_entries(data_dir, folder=""):
    """Every file of the world in data_dir, under folder."""
    entries = []
    for name in sorted(os.listdir(data_dir)):
        if name.endswith((".bmp", ".wav")) or name.startswith("level"):
            with open(os.path.join(data_dir, name), "rb") as source:
                entries.append(Entry(folder + name, source.read()))
    return entries


def zeros_stream(gigabytes):
    """A raw deflate stream of that many GiB of zeros, built from one
    flushed mebibyte repeated (a flush ends on a byte, so the pieces join),
    about a thousandth of what it inflates to."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    first = packer.compress(bytes(1 << 20)) + packer.flush(zlib.Z_FULL_FLUSH)
    again = packer.compress(bytes(1 << 20)) + packer.flush(zlib.Z_FULL_FLUSH)
    assert first == again  # the state after a full flush starts afresh
    return first * (gigabytes << 10) + packer.flush(zlib.Z_FINISH)


MB64 = 64 << 20
PACK_BOUND = 256 << 20


def hostile_rows(data_dir):
    """The hostile packs, one for each refusal, made from the world in
    data_dir: (what, contents, the refusal after "refused: "), contents the
    entries to write, or the bytes of the whole file."""

    def world():
        return world_entries(data_dir)

    def entry(entries, name):
        return next(e for e in entries if e.name == name.encode())

    def changed(change):
        entries = world()
        change(entries)
        return entries

    def replaced(name, new):
        return changed(lambda entries: entries.__setitem__(
            entries.index(entry(entries, name)), new))

    zeros = bytes(MB64)
    packed_zeros = deflate(zeros)
    crc_zeros = zlib.crc32(zeros)

    def huge(name, size):
        e = Entry(name)
        e.packed, e.size, e.crc = packed_zeros, size, crc_zeros
        return e

    def over_bound(entries):
        for name in ("badguy_dies.wav", "inventory_full.wav", "key_used.wav", "medkit.wav"):
            entries[entries.index(entry(entries, name))] = huge(name, MB64)

    too_much = changed(over_bound)
    total = 0
    for e in too_much:
        total += e.size
        if total > PACK_BOUND:
            crossing = e.name.decode()
            break

    def bomb(entries):
        tiles = entry(entries, "tile.bmp")
        tiles.packed, tiles.size, tiles.crc = zeros_stream(10), 1000, 0

    def lies(delta):
        def change(entries):
            entry(entries, "level00.map").size += delta
        return change

    whole = to_bytes(world())
    fillers = [Entry("extra/%d" % k) for k in range(1001 - len(world()))]
    map_size = len(entry(world(), "level00.map").data)
    long_name = "a" * 256
    return [
        ("climbs out", world() + [Entry("../level00.map", b"x")],
         '"../level00.map": ".." in the name climbs out of the world\'s folder'),
        ("absolute", world() + [Entry("/tmp/ostravel-escaped", b"x")],
         '"/tmp/ostravel-escaped": an absolute name: it points outside the world\'s '
         'folder'),
        ("drive letter", world() + [Entry("C:/level00.map", b"x")],
         '"C:/level00.map": a drive letter: it points outside the world\'s folder'),
        ("backslash", world() + [Entry("..\\level00.map", b"x")],
         '"..\\level00.map": a backslash in the name (zip names are separated by /)'),
        ("symbolic link",
         replaced("level00.npc", Entry("level00.npc", b"/etc/passwd", attributes=UNIX_LINK)),
         '"level00.npc": a symbolic link, not a plain file or folder'),
        ("device", replaced("tile.bmp", Entry("tile.bmp", attributes=UNIX_DEVICE)),
         '"tile.bmp": a device, a pipe or a socket, not a plain file or folder'),
        ("name but for case",
         changed(lambda entries: setattr(entry(entries, "level00.map"), "name",
                                         b"Level00.MAP")),
         '"Level00.MAP": the world\'s file level00.map but for case (on a disk that '
         'ignores case it would be that file)'),
        ("same name twice", world() + [entry(world(), "level01.map")],
         '"level01.map": the same name twice'),
        ("encrypted",
         changed(lambda entries: setattr(entry(entries, "level00.map"), "flags", 1)),
         '"level00.map": encrypted'),
        ("bzip2",
         replaced("theme.wav", Entry("theme.wav", entry(world(), "theme.wav").data,
                                     method=BZIP2)),
         '"theme.wav": compressed with method 12; only stored (0) and deflate (8) are '
         'read'),
        ("CRC",
         changed(lambda entries: setattr(entry(entries, "level00.map"), "crc",
                                         entry(entries, "level00.map").crc ^ 1)),
         '"level00.map": its bytes do not match their CRC (damaged)'),
        ("local header disagrees",
         changed(lambda entries: setattr(entry(entries, "level00.map"), "local_name",
                                         b"level00.maq")),
         "its local headers disagree with its central directory"),
        ("truncated", whole[:len(whole) // 2], "not a zip archive, or cut short"),
        ("not a zip", b"PK\3\4 and then nothing a zip holds\n",
         "not a zip archive, or cut short"),
        ("1001 entries", world() + fillers, "holds 1001 entries; a pack holds at most 1000"),
        ("one file over 64 MB", replaced("theme.wav", huge("theme.wav", MB64 + 1)),
         '"theme.wav": declares 67108865 bytes uncompressed; one file holds at most 64 MB '
         '(67108864 bytes)'),
        ("all over 256 MB", too_much,
         '"%s": takes the entries\' declared sizes to %d bytes uncompressed; a pack holds '
         'at most 256 MB (268435456 bytes)' % (crossing, total)),
        ("control character", world() + [Entry("read\x1b[2Jme.txt", b"x")],
         '"read^[[2Jme.txt": a control character in the name'),
        ("name over 255 bytes", world() + [Entry(long_name, b"x")],
         '"%s": a name of 256 bytes; names hold at most 255' % long_name),
        ("missing file",
         changed(lambda entries: entries.remove(entry(entries, "tile.bmp"))),
         "the world's file tile.bmp is missing; the game needs it to start"),
        ("10 GB zip bomb declaring 1000 bytes", changed(bomb),
         '"tile.bmp": inflates to more than the 1000 bytes its header declares'),
        ("declares less than it holds", changed(lies(-10)),
         '"level00.map": inflates to more than the %d bytes its header declares'
         % (map_size - 10)),
        ("declares more than it holds", changed(lies(10)),
         '"level00.map": cut short: %d of the %d bytes its header declares'
         % (map_size, map_size + 10)),
        ("folder named like a file",
         world() + [Entry("level10.dat/", attributes=UNIX_FOLDER)],
         '"level10.dat/": a folder named like the world\'s file level10.dat'),
    ]
