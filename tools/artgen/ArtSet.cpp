/*
 * Turns the text sources of one art directory into the game's bitmaps and icons. build() loads the
 * palette, paints the tile sheet, then the sprites, then scales the icon, and keeps the results in
 * memory as pairs of file name and canvas. The write and name methods work from those lists, so
 * they have nothing to offer until build() has run. Problems are added to the caller's list, and
 * success means that the call itself added none.
 */
#include "ArtSet.h"

#include <filesystem>

#include "Palette.h"
#include "PixelMap.h"
#include "PngFile.h"
#include "TileSheet.h"
#include "common/Constants.h"
#include "world/WorldFiles.h"

namespace artgen {

namespace {

// The icon sizes of the hicolor theme that desktops and software centres
// look for; each must be a whole multiple of icon.txt's size.
const int iconSizes[] = {32, 48, 64, 128, 256};
// The sizes a web app's manifest offers for home screens and splash screens.
const int webIconSizes[] = {192, 512};

// Cuts at the last dot, so "player_hurt.bmp" gives "player_hurt". Without a dot, rfind returns
// npos and the whole name is kept.
std::string withoutExtension(const std::string& file) {
    return file.substr(0, file.rfind('.'));
}

}  // namespace

ArtSet::ArtSet(std::string artDirectory) : artDirectory(std::move(artDirectory)) {}

// Clearing the lists lets build() run again without doubling pictures. The count taken at the
// start keeps problems already in the list from failing this run.
bool ArtSet::build(std::vector<std::string>& problems) {
    pictures.clear();
    icons.clear();
    webIcons.clear();
    const std::size_t before = problems.size();
    Palette palette;
    // Nothing can be painted without the palette, so this is the one failure that ends the build
    // at once. Later ones are noted and the work goes on, so a single run reports as many as it
    // can.
    if (!palette.load(artDirectory + "/palette.txt", problems)) {
        return false;
    }

    Canvas sheet(1, 1, {});
    TileSheet tiles(palette);
    if (tiles.paint(sheet, problems)) {
        // The picture is kept even if this check finds something; the added problem line is what
        // makes build() return false.
        checkTransparency(game::tileBitmap, sheet, false, problems);
        pictures.emplace_back(game::tileBitmap, sheet);
    }

    // Every other bitmap is a sprite, drawn from the pixel map of the same name.
    for (const std::string& bitmap : worldfiles::bitmaps()) {
        if (bitmap == game::tileBitmap) {
            continue;
        }
        PixelMap map;
        Canvas picture(1, 1, {});
        if (map.read(artDirectory, withoutExtension(bitmap), problems) &&
            map.paint(palette, picture, problems)) {
            checkTransparency(bitmap, picture, true, problems);
            pictures.emplace_back(bitmap, picture);
        }
    }

    PixelMap iconMap;
    Canvas icon(1, 1, {});
    if (iconMap.read(artDirectory, "icon", problems) && iconMap.paint(palette, icon, problems)) {
        // Adds one enlarged icon to a set. Scaling is by whole factors: a 16-pixel icon reaches 48
        // with factor 3, while a 24-pixel one cannot make 32. On false the caller leaves its loop,
        // so each set reports a bad source size at most once.
        const auto draw = [&](int size, std::vector<std::pair<std::string, Canvas>>& set,
                              const std::string& name) {
            if (icon.width() != icon.height() || size % icon.width() != 0) {
                problems.push_back("icon.txt: a square whose side divides " + std::to_string(size) +
                                   " is needed, not " + std::to_string(icon.width()) + " x " +
                                   std::to_string(icon.height()));
                return false;
            }
            set.emplace_back(name, enlarged(icon, size / icon.width()));
            return true;
        };
        for (const int size : iconSizes) {
            const std::string side = std::to_string(size);
            if (!draw(size, icons, side + "x" + side + "/apps/ostravel.png")) {
                break;
            }
        }
        for (const int size : webIconSizes) {
            if (!draw(size, webIcons, "icon-" + std::to_string(size) + ".png")) {
                break;
            }
        }
    }

    // Asked after the tile sheet has been painted, since the complaint is about colours the
    // painters used.
    for (const std::string& name : palette.unknownNames()) {
        problems.push_back("the tile painters use the colour " + name +
                           ", which palette.txt does not name");
    }
    return problems.size() == before;
}

void ArtSet::checkTransparency(const std::string& name, const Canvas& picture,
                               bool mayBeTransparent, std::vector<std::string>& problems) const {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const Rgb colour = picture.get(x, y);
            const bool exact = colour == Palette::transparent;
            // Sprites may contain exact magenta, which is their see-through part, but a near miss
            // is refused in any picture.
            if ((exact && !mayBeTransparent) ||
                (!exact && Palette::tooCloseToTransparent(colour))) {
                problems.push_back(name + ": the pixel at (" + std::to_string(x) + ", " +
                                   std::to_string(y) + ") would be drawn transparent");
                // One bad pixel is enough; going on could add a line for each pixel of a wrongly
                // coloured area.
                return;
            }
        }
    }
}

bool ArtSet::write(const std::string& directory, std::vector<std::string>& problems) const {
    const std::size_t before = problems.size();
    for (const auto& [name, picture] : pictures) {
        std::string error;
        // A picture that cannot be saved is noted and the rest are still written.
        if (!picture.saveBmp(directory + "/" + name, error)) {
            problems.push_back(error);
        }
    }
    return problems.size() == before;
}

const std::vector<std::pair<std::string, Canvas>>& ArtSet::iconSet(Icons set) const {
    return set == Icons::web ? webIcons : icons;
}

bool ArtSet::writeIcons(Icons set, const std::string& directory,
                        std::vector<std::string>& problems) const {
    const std::size_t before = problems.size();
    for (const auto& [name, picture] : iconSet(set)) {
        const std::filesystem::path path = std::filesystem::path(directory) / name;
        std::error_code failed;
        // Desktop names contain folders, such as 48x48/apps, which have to exist before the file
        // is saved. Folders that are already there are not an error.
        std::filesystem::create_directories(path.parent_path(), failed);
        std::string error;
        if (failed || !savePng(picture, path.string(), error)) {
            // If the folder could not be made, savePng was not called and `error` is empty, so the
            // message is built here.
            problems.push_back(failed ? "cannot make " + path.parent_path().string() : error);
        }
    }
    return problems.size() == before;
}

// Lists what the last build() made, the tile sheet first if it could be painted; pictures that
// failed are absent.
std::vector<std::string> ArtSet::fileNames() const {
    std::vector<std::string> names;
    for (const auto& entry : pictures) {
        names.push_back(entry.first);
    }
    return names;
}

std::vector<std::string> ArtSet::iconFileNames(Icons set) const {
    std::vector<std::string> names;
    for (const auto& entry : iconSet(set)) {
        names.push_back(entry.first);
    }
    return names;
}

}  // namespace artgen
