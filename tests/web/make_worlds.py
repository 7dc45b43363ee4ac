"""Writes the small worlds the browser tests play, and what the game prints
and draws for them, through the shared fixtures (ostravel_testing): one module knows
the formats and the console texts for both.

    PYTHONPATH=tests python3 make_worlds.py DIR   writes DIR/open, DIR/pile, DIR/no-player,
                                 DIR/no-levels, DIR/sounding, DIR/chase, DIR/crowd
                                 and prints the expected texts and colours
                                 as JSON."""

import json
import os
import shutil
import sys

from ostravel_testing import fixtures
from ostravel_testing.fixtures import EMPTY, GRAVEYARD_KEY, MEDKIT, PISTOL

HERE = os.path.dirname(os.path.abspath(__file__))

# The player is 20 by 140: walking left from his start (655, 55) his box
# sweeps y 55..195 and picks up the medkits at (625, 180) and (475, 180), then
# the pistol (275, 75) and the graveyard key (275, 180).
PLAYER_SIZE = (20, 140)
PROJECTILE_SIZE = (10, 130)
AREA_AFTER_WALK = [EMPTY, EMPTY, MEDKIT, EMPTY, MEDKIT, MEDKIT, MEDKIT, EMPTY]
CARRIED_AFTER_WALK = [MEDKIT, MEDKIT, PISTOL, GRAVEYARD_KEY, EMPTY]
STARTING_ITEMS = fixtures.STARTING_ITEMS

# Someone straight below the player's start: holding Down walks into him.
NPC_AT = (650, 400)
NPC_WORD = "Welcome_to_the_web"


def write_player_framed_in_magenta(path):
    """The player's picture with a two-pixel magenta frame: only the colour
    key keeps the frame off the screen."""
    width, height = PLAYER_SIZE

    def colour_at(x, y):
        inside = 2 <= x < width - 2 and 2 <= y < height - 2
        return fixtures.PLAYER if inside else fixtures.MAGENTA

    fixtures.write_bmp(path, width, height, colour_at)


def write_open(directory):
    """Six empty areas, each floored in its own colour; the first holds the
    starting items and one person."""
    fixtures.write_open_world(directory, player_size=PLAYER_SIZE, projectile_size=PROJECTILE_SIZE)
    write_player_framed_in_magenta(os.path.join(directory, "player.bmp"))
    fixtures.write_level(directory, 0, 0, fixtures.uniform_map(fixtures.area_floor(0, 0)),
                         counts=(0, 1, len(STARTING_ITEMS)),
                         npc="%d %d %s\n" % (NPC_AT[0], NPC_AT[1], NPC_WORD))


# A pile of people on the pistol: each person's picture is a ring around a
# magenta hole through which the pistol, checkered with magenta, shows on the
# floor. Only the last person of the pile shows; the drawing may leave out
# the others, but never the pistol.
PILE_NPCS = 40
PILE_NPC_AT = (270, 70)
PILE_NPC_SIZE = 30
PILE_HOLE = (10, 20)  # the hole's first and last-but-one row and column
PISTOL_AT = (275, 75)


def write_pile(directory):
    fixtures.write_open_world(directory, player_size=PLAYER_SIZE, projectile_size=PROJECTILE_SIZE)

    def ring(x, y):
        inside = PILE_HOLE[0] <= x < PILE_HOLE[1] and PILE_HOLE[0] <= y < PILE_HOLE[1]
        return fixtures.MAGENTA if inside else fixtures.NPC

    def checkered(x, y):
        return fixtures.MAGENTA if (x // 2 + y // 2) % 2 else fixtures.WEAPON

    fixtures.write_bmp(os.path.join(directory, "npc.bmp"), PILE_NPC_SIZE, PILE_NPC_SIZE, ring)
    fixtures.write_bmp(os.path.join(directory, "weapon.bmp"), 16, 16, checkered)
    fixtures.write_level(directory, 0, 0, fixtures.uniform_map(fixtures.area_floor(0, 0)),
                         counts=(0, PILE_NPCS, len(STARTING_ITEMS)),
                         npc="%d %d Piled\n" % PILE_NPC_AT)


# Six bad guys chasing a player who stands still beside a person: where the
# bad guys start and when they jump is all the game's random sequence. The
# person's word would clear a terminal and ring its bell if written as it is.
CHASE_BAD_GUYS = 6
CHASE_NPC_AT = (675, 100)
CHASE_NPC_WORD = "Stay\x1b[2J_with_me\x07"
CHASE_NPC_SHOWN = "Stay^[[2J_with_me^G"


def write_chase(directory):
    fixtures.write_open_world(directory, player_size=PLAYER_SIZE, projectile_size=PROJECTILE_SIZE)
    fixtures.write_level(directory, 0, 0, fixtures.uniform_map(fixtures.area_floor(0, 0)),
                         counts=(CHASE_BAD_GUYS, 1, 0),
                         npc="%d %d %s\n" % (CHASE_NPC_AT[0], CHASE_NPC_AT[1], CHASE_NPC_WORD))


# As many people as an area may hold, all standing where the player starts:
# every one of them talks in every frame.
CROWD_PEOPLE = 10000
CROWD_WORD = "All_of_us"


def write_crowd(directory):
    fixtures.write_open_world(directory, player_size=PLAYER_SIZE, projectile_size=PROJECTILE_SIZE)
    fixtures.write_level(directory, 0, 0, fixtures.uniform_map(fixtures.area_floor(0, 0)),
                         counts=(0, CROWD_PEOPLE, 0),
                         npc="655 55 %s\n" % CROWD_WORD)


def write_sounding(directory):
    """The open world with the shipped sounds."""
    write_open(directory)
    shipped = os.path.join(HERE, "..", "..", "data")
    for name in sorted(os.listdir(shipped)):
        if name.endswith(".wav"):
            shutil.copyfile(os.path.join(shipped, name), os.path.join(directory, name))


def main():
    root = sys.argv[1]
    worlds = {name: os.path.join(root, name) for name in ("open", "pile", "no-player",
                                                              "no-levels", "sounding", "chase",
                                                              "crowd")}
    for directory in worlds.values():
        os.makedirs(directory, exist_ok=True)
    write_open(worlds["open"])
    write_open(worlds["no-player"])
    write_pile(worlds["pile"])
    write_sounding(worlds["sounding"])
    write_chase(worlds["chase"])
    write_crowd(worlds["crowd"])
    os.remove(os.path.join(worlds["no-player"], "player.bmp"))
    fixtures.write_bitmaps(worlds["no-levels"])

    missing_player = "Sprite Constructor: Unable to load bitmap: Couldn't open player.bmp\n"
    expected = {
        "worlds": worlds,
        "startup": fixtures.startup_lines(),
        "startupWithoutPlayer": fixtures.startup_lines(missing_player),
        "refusal": (fixtures.area_lines() + "done!\nclipping tiles...done!\n"
                    "Setting up tiles...\nMap filename: level00.mapSetting tiles from file: "
                    "level00.map\nMap filename: level00.map"
                    "Engine Constructor: Unable to set up tiles for map.\n" +
                    fixtures.REFUSAL),
        "exited": fixtures.EXITED,
        "movedRight": "moving player screen right\n" + fixtures.tile_lines("level10.map"),
        "restarted": "done!\n" + fixtures.tile_lines("level00.map"),
        "talk": "NPC NUM : 0\nNPC TEXT: %s\n" % NPC_WORD,
        "chaseTalk": "NPC TEXT: %s\n" % CHASE_NPC_SHOWN,
        "crowdPeople": CROWD_PEOPLE,
        "crowdTalk": "NPC TEXT: %s\n" % CROWD_WORD,
        "word": NPC_WORD,
        "listingAtStart": fixtures.inventory_listing((0, 0), STARTING_ITEMS, [EMPTY] * 5),
        "listingAfterWalk": fixtures.inventory_listing((0, 0), AREA_AFTER_WALK,
                                                       CARRIED_AFTER_WALK),
        "armed": "Setting sprite: projectile.bmp\n",
        "colours": {
            "player": fixtures.PLAYER,
            "projectile": fixtures.PROJECTILE,
            "magenta": fixtures.MAGENTA,
            "npc": fixtures.NPC,
            "weapon": fixtures.WEAPON,
            "floor00": fixtures.tile_colour(fixtures.area_floor(0, 0)),
            "floor10": fixtures.tile_colour(fixtures.area_floor(1, 0)),
        },
        "playerStart": [655, 55],
        "playerSize": PLAYER_SIZE,
        # What stands on the pile's spot, in drawing order: bitmap and place.
        "pile": [["weapon.bmp"] + list(PISTOL_AT)] +
                [["npc.bmp"] + list(PILE_NPC_AT)] * PILE_NPCS,
    }
    json.dump(expected, sys.stdout)


if __name__ == "__main__":
    main()
