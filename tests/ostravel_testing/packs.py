"""Packs for the tests, written byte by byte so that a test can make every
field say what it likes: names that climb out, links, lying sizes and CRCs,
local headers that disagree with the central directory, zip bombs. Only
what the tests need of the zip format (no zip64, no data descriptors)."""

import bz2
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
