#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"

namespace artgen {

// Every bitmap the game reads, made from the sources in one art directory:
// palette.txt, one pixel map NAME.txt per sprite bitmap NAME.bmp, and the
// tile painters for tile.bmp; and the game's icon, icon.txt drawn at the
// sizes desktops look for and at those a web page's manifest names.
class ArtSet {
  public:
    // The desktop's icons (hicolor theme: SIZExSIZE/apps/ostravel.png) or the
    // web page's (icon-SIZE.png).
    enum class Icons { desktop, web };

    explicit ArtSet(std::string artDirectory);

    // Makes all pictures; adds a line per problem and returns false on any.
    bool build(std::vector<std::string>& problems);
    // Writes every picture as DIRECTORY/NAME.bmp.
    bool write(const std::string& directory, std::vector<std::string>& problems) const;

    // Writes every icon of the set into DIRECTORY, under its file name.
    bool writeIcons(Icons set, const std::string& directory,
                    std::vector<std::string>& problems) const;

    // The bitmap file names, in the order they are made.
    std::vector<std::string> fileNames() const;
    // The icon files of the set, relative to its directory.
    std::vector<std::string> iconFileNames(Icons set) const;

  private:
    // No pixel but the exact magenta may come close to it: the game would
    // draw it transparent. The tile sheet may not use magenta at all.
    void checkTransparency(const std::string& name, const Canvas& picture, bool mayBeTransparent,
                           std::vector<std::string>& problems) const;

    std::string artDirectory;
    std::vector<std::pair<std::string, Canvas>> pictures;
    std::vector<std::pair<std::string, Canvas>> icons;
    std::vector<std::pair<std::string, Canvas>> webIcons;

    const std::vector<std::pair<std::string, Canvas>>& iconSet(Icons set) const;
};

}  // namespace artgen
