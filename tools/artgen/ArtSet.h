#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"

namespace artgen {

// Every bitmap the game reads, made from the sources in one art directory:
// palette.txt, one pixel map NAME.txt per sprite bitmap NAME.bmp, and the
// tile painters for tile.bmp; and the game's icon, icon.txt drawn at the
// sizes desktops look for.
class ArtSet {
  public:
    explicit ArtSet(std::string artDirectory);

    // Makes all pictures; adds a line per problem and returns false on any.
    bool build(std::vector<std::string>& problems);
    // Writes every picture as DIRECTORY/NAME.bmp.
    bool write(const std::string& directory, std::vector<std::string>& problems) const;

    // Writes every icon as DIRECTORY/SIZExSIZE/apps/ostravel.png.
    bool writeIcons(const std::string& directory, std::vector<std::string>& problems) const;

    // The bitmap file names, in the order they are made.
    std::vector<std::string> fileNames() const;
    // The icon files, relative to an icon directory.
    std::vector<std::string> iconFileNames() const;

  private:
    // No pixel but the exact magenta may come close to it: the game would
    // draw it transparent. The tile sheet may not use magenta at all.
    void checkTransparency(const std::string& name, const Canvas& picture, bool mayBeTransparent,
                           std::vector<std::string>& problems) const;

    std::string artDirectory;
    std::vector<std::pair<std::string, Canvas>> pictures;
    std::vector<std::pair<std::string, Canvas>> icons;
};

}  // namespace artgen
