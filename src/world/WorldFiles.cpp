/*
 * Builds the list of a world's files and tells which of them must be there. all joins the level
 * files with bitmaps and sounds, and levelFiles filters its result. The lists are local statics,
 * built on the first call and kept from then on, so the references handed out stay valid between
 * calls.
 */
#include "world/WorldFiles.h"

#include "common/Constants.h"

namespace worldfiles {

const std::vector<std::string>& bitmaps() {
    static const std::vector<std::string> names = {
        game::tileBitmap,       game::testBitmap,       game::playerBitmap,
        game::playerHurtBitmap, game::playerDeadBitmap, game::projectileBitmap,
        game::badGuyBitmap,     game::badGuyDeadBitmap, game::npcBitmap,
        game::weaponBitmap,     game::healthItemBitmap, game::keyBitmap,
    };
    return names;
}

const std::vector<std::string>& sounds() {
    static const std::vector<std::string> names = {
        game::shotSound,        game::shotHitSound, game::badGuyDiesSound,    game::playerHurtSound,
        game::playerDiesSound,  game::pickUpSound,  game::inventoryFullSound, game::medkitSound,
        game::pistolArmedSound, game::keyUsedSound, game::talkSound,          game::newAreaSound,
        game::reviveSound,      game::restartSound, game::themeSound,
    };
    return names;
}

const std::vector<WorldFile>& all() {
    static const std::vector<WorldFile> files = [] {
        std::vector<WorldFile> list;
        // Rows run fastest: area (0, 0) is followed by (0, 1), with each area's three files side
        // by side.
        for (int column = 0; column < game::worldColumns; ++column) {
            for (int row = 0; row < game::worldRows; ++row) {
                for (LevelFile kind : {LevelFile::Map, LevelFile::Data, LevelFile::Npc}) {
                    list.push_back({levelfiles::fileName(column, row, kind), WorldFileKind::Level,
                                    true, column, row, kind});
                }
            }
        }
        for (const std::string& name : bitmaps()) {
            // Column, row and level keep their defaults here, so level reads as Map; check the
            // kind before relying on it.
            list.push_back({name, WorldFileKind::Bitmap, true});
        }
        for (const std::string& name : sounds()) {
            list.push_back({name, WorldFileKind::Sound, false});
        }
        return list;
    }();
    return files;
}

std::vector<WorldFile> levelFiles() {
    std::vector<WorldFile> levels;
    for (const WorldFile& file : all()) {
        if (file.kind == WorldFileKind::Level) {
            levels.push_back(file);
        }
    }
    return levels;
}

bool expected(const WorldFile& file, int npcCount) {
    if (file.kind != WorldFileKind::Level) {
        return file.required;
    }
    // An NPC file is listed as required, but the count of people decides here instead.
    return file.level != LevelFile::Npc || npcCount > 0;
}

}  // namespace worldfiles
