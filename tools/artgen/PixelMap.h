#pragma once

#include <string>
#include <vector>

#include "Canvas.h"
#include "Palette.h"

namespace artgen {

// A picture written as text, one character per pixel, each character a
// palette letter ('.' is transparent). Lines starting with '#' are
// comments. Two directives build a picture from another one:
//   @from NAME    start from the rows of NAME.txt in the same directory
//   @swap A B     then replace every letter A by B
class PixelMap {
  public:
    // Reads DIRECTORY/NAME.txt; adds a line per problem, false on any.
    bool read(const std::string& directory, const std::string& name,
              std::vector<std::string>& problems);
    // The picture in the palette's colours; false on an unknown letter.
    bool paint(const Palette& palette, Canvas& picture, std::vector<std::string>& problems) const;

    int width() const { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }
    int height() const { return static_cast<int>(rows.size()); }

  private:
    bool readFile(const std::string& directory, const std::string& name, int depth,
                  std::vector<std::string>& problems);

    std::string source;
    std::vector<std::string> rows;
};

}  // namespace artgen
