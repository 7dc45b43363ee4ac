"""Small worlds written by the tests: bitmaps, level files and the console
text the game prints for them."""

import ctypes
import os
import struct

# Every colour is exact in the game's 16-bit (5-6-5) screen, so a screen
# pixel reads back as the colour written into the bitmap.
PLAYER = (0, 0, 248)
PLAYER_HURT = (248, 128, 0)
PLAYER_DEAD = (64, 64, 64)
PROJECTILE = (248, 248, 0)
BAD_GUY = (248, 0, 0)
BAD_GUY_DEAD = (128, 0, 0)
NPC = (0, 252, 248)
WEAPON = (192, 192, 192)
HEALTH = (248, 248, 248)
KEY = (200, 160, 0)
TEST = (0, 0, 128)
MAGENTA = (255, 0, 255)

WALL = 21  # a solid tile type
TILE_TYPES = 37
TILE_SIZE = 50
MAP_COLUMNS = 20
MAP_ROWS = 13

AREAS = [(column, row) for column in range(3) for row in range(2)]


def tile_colour(tile_type):
    """Clip `tile_type` of the fixture tile sheet: one colour per type."""
    return (0, 4 * tile_type + 4, 64)


def write_bmp(path, width, height, colour_at):
    """A 24-bit BMP; colour_at(x, y) gives the colour of each pixel."""
    row_size = (width * 3 + 3) // 4 * 4
    pixels = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = colour_at(x, y)
            row += bytes((b, g, r))
        row += bytes(row_size - len(row))
        pixels += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + pixels)


def solid_bmp(path, width, height, colour):
    write_bmp(path, width, height, lambda x, y: colour)


def write_tile_sheet(path):
    """1000 by 100: clip t at (50 * (t % 20), 50 * (t // 20)) in tile_colour(t);
    the unused rest of the second row is magenta."""

    def colour_at(x, y):
        t = (y // TILE_SIZE) * MAP_COLUMNS + x // TILE_SIZE
        return tile_colour(t) if t < TILE_TYPES else MAGENTA

    write_bmp(path, 1000, 100, colour_at)


def write_bitmaps(directory, player_size=(20, 20), projectile_size=(6, 6)):
    """The twelve bitmaps. The player's three pictures share one size."""
    j = lambda name: os.path.join(directory, name)
    write_tile_sheet(j("tile.bmp"))
    solid_bmp(j("test.bmp"), 4, 4, TEST)
    solid_bmp(j("player.bmp"), *player_size, PLAYER)
    solid_bmp(j("player_hurt.bmp"), *player_size, PLAYER_HURT)
    solid_bmp(j("player_dead.bmp"), *player_size, PLAYER_DEAD)
    solid_bmp(j("projectile.bmp"), *projectile_size, PROJECTILE)
    solid_bmp(j("badguy.bmp"), 20, 20, BAD_GUY)
    solid_bmp(j("badguy_dead.bmp"), 20, 20, BAD_GUY_DEAD)
    solid_bmp(j("npc.bmp"), 30, 30, NPC)
    solid_bmp(j("weapon.bmp"), 16, 16, WEAPON)
    solid_bmp(j("health_item.bmp"), 16, 16, HEALTH)
    solid_bmp(j("key.bmp"), 16, 16, KEY)


def map_text(cells):
    """260 tile types as 13 lines of 20."""
    assert len(cells) == MAP_COLUMNS * MAP_ROWS
    lines = []
    for row in range(MAP_ROWS):
        lines.append(" ".join(str(t) for t in cells[row * MAP_COLUMNS:(row + 1) * MAP_COLUMNS]))
    return "\n".join(lines) + "\n"


def uniform_map(tile_type):
    return [tile_type] * (MAP_COLUMNS * MAP_ROWS)


def area_floor(column, row):
    """A passable floor type of its own for every area."""
    return 2 + column * 2 + row


def write_level(directory, column, row, cells, counts=(0, 0, 0), npc=None):
    base = os.path.join(directory, "level%d%d" % (column, row))
    with open(base + ".map", "w") as out:
        out.write(map_text(cells))
    with open(base + ".dat", "w") as out:
        out.write("%d %d %d\n" % counts)
    if npc is not None:
        with open(base + ".npc", "w") as out:
            out.write(npc)


def write_open_world(directory, **bitmap_sizes):
    """Six empty areas, each floored with its own passable type."""
    write_bitmaps(directory, **bitmap_sizes)
    for column, row in AREAS:
        write_level(directory, column, row, uniform_map(area_floor(column, row)))


# What the game prints.


def area_lines():
    text = ""
    for column, row in AREAS:
        text += "setting up areadata %d,%d\n" % (column, row)
        text += "Creating area data:\nFileName: level%d%d.map\n" % (column, row)
    return text


def tile_lines(map_name):
    return ("Setting up tiles...\nMap filename: %sSetting tiles from file: %s\n"
            "Map filename: %sDone!\n" % (map_name, map_name, map_name))


def startup_lines(sprite_messages=""):
    return area_lines() + sprite_messages + "done!\nclipping tiles...done!\n" + tile_lines("level00.map")


def on_sdl12_compat():
    """Whether the game loads sdl12-compat (the SDL 1.2 API over SDL2,
    versions 1.2.50 and up) rather than SDL 1.2.15: asks the library the game
    will load (the same search, LD_LIBRARY_PATH included)."""
    library = ctypes.CDLL("libSDL-1.2.so.0")
    library.SDL_Linked_Version.restype = ctypes.POINTER(ctypes.c_uint8 * 3)
    return library.SDL_Linked_Version().contents[2] >= 50


def no_display_text():
    """SDL's own words for a machine without a display: the one console text
    that differs between the libraries the game is tested on."""
    return "x11 not available" if on_sdl12_compat() else "No available video device"


REFUSAL = "Game Engine has encountered an unrecoverable error.\nApplication terminated.\n"
EXITED = "Exited cleanly\n"


def sprite_lines(bitmap):
    return "Setting sprite: %s\nSpriteError = 0...1\n" % bitmap


def item_lines(items):
    return "".join("itemname: %s\nitemtype %d\nitemdamage: %d\n" % item for item in items)


def inventory_listing(screen, area_items, player_items):
    """The console text of the I key."""
    return ("\n\nAREA INVENTORY\n-------------------\n"
            "\nNumSlotsFound (%d, %d): %d" % (screen[0], screen[1], len(area_items))
            + item_lines(area_items)
            + "\n\n\nINVENTORY:\n--------------------\n"
            + item_lines(player_items))


EMPTY = ("Empty", 3, 0)
PISTOL = ("PISTOL", 0, 5)
GRAVEYARD_KEY = ("GRAVEYARD KEY", 2, 0)
MEDKIT = ("MEDKIT", 1, 0)
# The items that lie in area (0, 0) at start-up, by slot.
STARTING_ITEMS = [PISTOL, GRAVEYARD_KEY] + [MEDKIT] * 6


# The editor's window caption, and its verdict on a world it can play.
EDITOR_TITLE = "Ostravel world editor"
PLAYABLE = "verdict: playable: all six areas, every item and person reachable\n"


def passage_world(directory):
    """Six areas walled round, one passage between every two neighbours. The
    passage from (0,0) east to (1,0) is the whole height of the area; a wall
    in (1,1) cuts off its west end, so that passage is the only way east."""
    last, bottom, floor = MAP_COLUMNS - 1, MAP_ROWS - 1, 0
    write_bitmaps(directory)
    maps = {}
    for area in AREAS:
        cells = []
        for row in range(MAP_ROWS):
            for column in range(MAP_COLUMNS):
                ring = column in (0, last) or row in (0, bottom)
                cells.append(WALL if ring else floor)
        maps[area] = cells

    def open_cell(area, column, row):
        maps[area][row * MAP_COLUMNS + column] = floor

    for row_of_areas in (0, 1):
        for west in (0, 1):
            for row in range(1, bottom):
                open_cell((west, row_of_areas), last, row)
                open_cell((west + 1, row_of_areas), 0, row)
    for column_of_areas in (0, 1, 2):
        for column in (9, 10):
            open_cell((column_of_areas, 0), column, bottom)
            open_cell((column_of_areas, 1), column, 0)
    for row in range(1, bottom):
        maps[(1, 1)][row * MAP_COLUMNS + 4] = WALL
    for area, cells in maps.items():
        write_level(directory, area[0], area[1], cells,
                    counts=(0, 0, 8) if area == (0, 0) else (0, 0, 0))
