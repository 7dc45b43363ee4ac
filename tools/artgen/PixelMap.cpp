/*
 * Reads a picture drawn as rows of letters and turns it into a canvas through the palette. read()
 * starts afresh and lets readFile() gather the rows, which calls itself for each @from and adds to
 * the same list. paint() then looks up every letter, so read() has to come first. Both report
 * through the problem list and return false if they added to it.
 */
#include "PixelMap.h"

#include <fstream>
#include <sstream>

namespace artgen {

namespace {

// Deep enough for a picture made from a picture made from another.
constexpr int maxDepth = 4;

}  // namespace

bool PixelMap::read(const std::string& directory, const std::string& name,
                    std::vector<std::string>& problems) {
    rows.clear();
    source = directory + "/" + name + ".txt";
    const std::size_t before = problems.size();
    if (readFile(directory, name, 0, problems) && rows.empty()) {
        problems.push_back(source + ": holds no pixels");
    }
    // Compares every row with the first. Row numbers count the gathered rows, including those
    // brought in by @from, and not the lines of the file.
    for (std::size_t row = 1; row < rows.size(); ++row) {
        if (rows[row].size() != rows.front().size()) {
            problems.push_back(source + ": row " + std::to_string(row + 1) + " is " +
                               std::to_string(rows[row].size()) + " pixels wide, row 1 is " +
                               std::to_string(rows.front().size()));
        }
    }
    return problems.size() == before;
}

bool PixelMap::readFile(const std::string& directory, const std::string& name, int depth,
                        std::vector<std::string>& problems) {
    const std::string path = directory + "/" + name + ".txt";
    // The first file has depth 0, so up to four more can be nested below it. A picture that names
    // itself stops here on the sixth call, and the false result ends all the outer calls without
    // further messages.
    if (depth > maxDepth) {
        problems.push_back(path + ": @from goes deeper than " + std::to_string(maxDepth) +
                           " pictures (a loop?)");
        return false;
    }
    std::ifstream file(path);
    if (!file) {
        problems.push_back(path + ": cannot be opened");
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        // getline leaves the carriage return of Windows line ends in place, and it would count as
        // one more pixel.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // A '#' or '@' has this special meaning only at the start of a line, so a row of pixels
        // cannot begin with either.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line[0] != '@') {
            rows.push_back(line);
            continue;
        }
        std::istringstream fields(line.substr(1));
        std::string directive;
        fields >> directive;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (directive == "from") {
            std::string other;
            if (!(fields >> other)) {
                problems.push_back(where + "@from needs a picture name");
                return false;
            }
            // The other picture's rows land at this point, after those already gathered, and later
            // lines can add to them or recolour them.
            if (!readFile(directory, other, depth + 1, problems)) {
                return false;
            }
        } else if (directive == "swap") {
            std::string from;
            std::string to;
            if (!(fields >> from >> to) || from.size() != 1 || to.size() != 1) {
                problems.push_back(where + "@swap needs two letters");
                return false;
            }
            // Changes the rows gathered so far and none that follow, so a swap belongs after its
            // @from. Swaps run one after another: a to b and then b to a leaves only a. Exchanging
            // two letters takes a spare one: a to z, b to a, z to b.
            for (std::string& row : rows) {
                for (char& pixel : row) {
                    if (pixel == from[0]) {
                        pixel = to[0];
                    }
                }
            }
        } else {
            problems.push_back(where + "unknown directive @" + directive);
            return false;
        }
    }
    return true;
}

bool PixelMap::paint(const Palette& palette, Canvas& picture,
                     std::vector<std::string>& problems) const {
    // Whatever the caller's canvas held is replaced. Starting from transparent means that pixels
    // skipped below let the background through.
    picture = Canvas(width(), height(), Palette::transparent);
    const std::size_t before = problems.size();
    for (int y = 0; y < height(); ++y) {
        // The second test guards against rows shorter than the picture's width, which read()
        // reports but keeps.
        for (int x = 0; x < width() && x < static_cast<int>(rows[y].size()); ++x) {
            Rgb colour;
            if (!palette.letter(rows[y][x], colour)) {
                // Added for each pixel concerned, so one unknown letter can fill many lines;
                // painting goes on to find the rest.
                problems.push_back(source + ": row " + std::to_string(y + 1) +
                                   " uses the letter '" + rows[y][x] +
                                   "', which the palette does not have");
                continue;
            }
            picture.set(x, y, colour);
        }
    }
    return problems.size() == before;
}

}  // namespace artgen
