"""The shipped world in data/: its start-up and the first area's tiles as the
player sees them."""

import ctypes
import os
import struct
import unittest

from ostravel_testing import fixtures, harness
from ostravel_testing.fixtures import EXITED, startup_lines

BITMAPS = ["tile.bmp", "test.bmp", "player.bmp", "player_hurt.bmp", "player_dead.bmp",
           "projectile.bmp", "badguy.bmp", "badguy_dead.bmp", "npc.bmp", "weapon.bmp",
           "health_item.bmp", "key.bmp"]
LEVEL_FILES = ["level%d%d.%s" % (c, r, ext) for c, r in fixtures.AREAS
               for ext in ("map", "dat", "npc")]
STARTING_ITEM_SPOTS = [("weapon.bmp", 275, 75), ("key.bmp", 275, 180),
                       ("health_item.bmp", 475, 280), ("health_item.bmp", 475, 180),
                       ("health_item.bmp", 475, 230), ("health_item.bmp", 425, 380),
                       ("health_item.bmp", 625, 280), ("health_item.bmp", 625, 180)]
PLAYER_START = (655, 55)
# How far a chasing bad guy may stray from the straight path to the player:
# its random jumps (5 or 6 pixels) before it steers back.
JUMP_MARGIN = 40


class Bitmap:
    """An uncompressed BMP (1, 4, 8, 24 or 32 bits) read into rows of (r, g, b)."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        if data[:2] != b"BM":
            raise ValueError(path + " is not a BMP")
        offset, = struct.unpack_from("<I", data, 10)
        header_size, width, height, _, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
        if compression not in (0, 3):
            raise ValueError("%s: compression %d is not read here" % (path, compression))
        bottom_up = height > 0
        height = abs(height)
        self.width, self.height = width, height
        palette = []
        if bits <= 8:
            colours, = struct.unpack_from("<I", data, 46)
            colours = colours or (1 << bits)
            start = 14 + header_size
            for i in range(colours):
                b, g, r, _ = data[start + 4 * i:start + 4 * i + 4]
                palette.append((r, g, b))
        masks = None
        if compression == 3:
            masks = struct.unpack_from("<III", data, 54)  # after a 40-byte header, or inside a longer one
        stride = (width * bits + 31) // 32 * 4
        self.rows = []
        for row in range(height):
            line = offset + (height - 1 - row if bottom_up else row) * stride
            self.rows.append([self._pixel(data, line, x, bits, palette, masks)
                              for x in range(width)])

    @staticmethod
    def _pixel(data, line, x, bits, palette, masks):
        if bits == 24:
            b, g, r = data[line + 3 * x:line + 3 * x + 3]
            return (r, g, b)
        if bits == 32:
            value, = struct.unpack_from("<I", data, line + 4 * x)
            if masks is None:
                return ((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF)
            return tuple(Bitmap._channel(value, mask) for mask in masks)
        if bits in (1, 4, 8):
            per_byte = 8 // bits
            byte = data[line + x // per_byte]
            shift = 8 - bits * (x % per_byte + 1)
            return palette[(byte >> shift) & ((1 << bits) - 1)]
        raise ValueError("%d bits per pixel are not read here" % bits)

    @staticmethod
    def _channel(value, mask):
        shift = (mask & -mask).bit_length() - 1
        top = mask >> shift
        return ((value & mask) >> shift) * 255 // top if top else 0


def read_numbers(path, count):
    numbers = []
    with open(path) as f:
        for word in f.read().split():
            if len(numbers) == count:
                break
            numbers.append(int(word))
    return numbers


def bad_guy_starts(data_dir):
    """Start positions of the bad guys of area (0, 0) and of every area built
    before it, drawn as the game draws them from the unseeded generator."""
    libc = ctypes.CDLL(None)
    libc.srand(1)  # what an unseeded generator starts from
    starts = {}
    for column, row in fixtures.AREAS:
        counts = read_numbers(os.path.join(data_dir, "level%d%d.dat" % (column, row)), 1)
        spots = []
        for _ in range(max(counts[0], 0) if counts else 0):
            y = libc.rand() % 609
            x = libc.rand() % 968
            spots.append((x, y))
        starts[(column, row)] = spots
    return starts


def overlaps(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


class ShippedWorldTest(unittest.TestCase):
    def setUp(self):
        missing = [name for name in BITMAPS + LEVEL_FILES
                   if not os.path.isfile(os.path.join(harness.DATA_DIR, name))]
        if missing:
            self.skipTest("data/ is incomplete, missing: " + " ".join(missing))
        self.world = harness.temp_world()
        self.dir = self.world.name
        harness.copy_data(self.dir)
        self.session = harness.Session(self.dir)
        self.game = self.session.game

    def tearDown(self):
        self.session.close()
        self.world.cleanup()

    def size_of(self, bitmap):
        picture = Bitmap(os.path.join(self.dir, bitmap))
        return picture.width, picture.height

    @staticmethod
    def screen_row(sheet, tile_type, dy):
        """Row dy of the clip of `tile_type` as the screen holds it: 5-6-5,
        with the transparent magenta showing the black beneath."""
        key = harness.to_565(fixtures.MAGENTA)
        y = 50 * (tile_type // 20) + dy
        x0 = 50 * (tile_type % 20)
        values = []
        for colour in sheet.rows[y][x0:x0 + 50]:
            value = harness.to_565(colour)
            values.append(0 if value == key else value)
        return tuple(values)

    def covered_by_sprites(self):
        """Rectangles of area (0, 0) where a sprite may lie over the tiles."""
        counts = read_numbers(os.path.join(self.dir, "level00.dat"), 3) + [0, 0, 0]
        _, npcs, slots = counts[:3]
        # The hurt and dead pictures take the place of the normal one.
        pictures = [self.size_of(name)
                    for name in ("player.bmp", "player_hurt.bmp", "player_dead.bmp")]
        player_w, player_h = max(w for w, _ in pictures), max(h for _, h in pictures)
        covered = [(PLAYER_START[0], PLAYER_START[1], player_w, player_h),
                   (1, 1) + self.size_of("test.bmp")]
        for bitmap, x, y in STARTING_ITEM_SPOTS[:max(slots, 0)]:
            covered.append((x, y) + self.size_of(bitmap))
        if npcs > 0:
            spot = read_numbers(os.path.join(self.dir, "level00.npc"), 2) + [0, 0]
            covered.append((spot[0], spot[1]) + self.size_of("npc.bmp"))
        w, h = self.size_of("badguy.bmp")
        for x, y in bad_guy_starts(self.dir)[(0, 0)]:
            # It chases the player: anywhere between its start and his.
            left, top = min(x, PLAYER_START[0]), min(y, PLAYER_START[1])
            right = max(x, PLAYER_START[0]) + max(w, player_w)
            bottom = max(y, PLAYER_START[1]) + max(h, player_h)
            covered.append((left - JUMP_MARGIN, top - JUMP_MARGIN,
                            right - left + 2 * JUMP_MARGIN, bottom - top + 2 * JUMP_MARGIN))
        return covered

    def test_starts_with_its_transcript_and_ends_on_the_close_button(self):
        window = self.session.open_window()
        self.assertEqual(window.title(), "Ostravel v0.085")
        self.assertEqual(window.size(), (1024, 768))
        self.game.expect_next(startup_lines())
        window.close_button()
        self.assertEqual(self.game.wait_exit(), 0)
        self.assertTrue(self.game.console().endswith(EXITED), self.game.transcript())

    def test_first_area_tiles_on_screen_match_their_clips_of_the_tile_sheet(self):
        window = self.session.open_window()
        self.game.expect_next(startup_lines())
        sheet = Bitmap(os.path.join(self.dir, "tile.bmp"))
        types = read_numbers(os.path.join(self.dir, "level00.map"), 260)
        covered = self.covered_by_sprites()
        cells = [k for k in range(260)
                 if not any(overlaps((50 * (k % 20), 50 * (k // 20), 50, 50), r) for r in covered)]
        self.assertGreaterEqual(len(cells), 5, "sprites cover nearly every tile of area (0, 0)")

        expected_rows = {t: [self.screen_row(sheet, t, dy) for dy in range(50)]
                         for t in set(types[k] for k in cells)}

        def differing_tiles(shot):
            wrong = []
            for k in cells:
                x0, y0 = 50 * (k % 20), 50 * (k // 20)
                for dy in range(50):
                    if shot.row(x0, y0 + dy, 50) != expected_rows[types[k]][dy]:
                        wrong.append((k, dy))
                        break
            return wrong

        found = {}

        def all_tiles_match(shot):
            found["wrong"] = differing_tiles(shot)
            return not found["wrong"]

        drawn, shot = window.wait_for_screen(all_tiles_match)
        details = ["tile %d (type %d), row %d" % (k, types[k], dy) for k, dy in found["wrong"][:5]]
        self.assertTrue(drawn, "%d of %d tiles differ from their clips: %s" %
                        (len(found["wrong"]), len(cells), "; ".join(details)))
        self.assertGreater(len({types[k] for k in cells}), 1,
                           "the compared tiles are all of one type")
        window.key("Escape")
        self.assertEqual(self.game.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
