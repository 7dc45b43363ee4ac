/*
 * Splits a source file into lines of a key and its values, and keeps the path and line numbers so
 * that later problems can point to the right place. read() comes first; Score then walks lines(),
 * and calls numbers() and where() with a line from there.
 */
#include "SourceText.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace soundgen {

bool SourceText::read(const std::string& path, std::vector<std::string>& problems) {
    source = path;
    content.clear();
    std::ifstream file(path);
    if (!file) {
        problems.push_back(path + ": cannot be read");
        return false;
    }
    std::string text;
    int number = 0;
    while (std::getline(file, text)) {
        // Counted before blank lines are skipped, so the number matches what an editor shows.
        ++number;
        const std::size_t comment = text.find('#');
        if (comment != std::string::npos) {
            text.erase(comment);
        }
        std::istringstream words(text);
        Line line{number, "", {}};
        if (!(words >> line.key)) {
            continue;
        }
        std::string value;
        while (words >> value) {
            line.values.push_back(value);
        }
        content.push_back(line);
    }
    return true;
}

std::string SourceText::where(const Line& line, const std::string& text) const {
    return source + ":" + std::to_string(line.number) + ": " + text;
}

bool SourceText::numbers(const Line& line, std::vector<double>& out,
                         std::vector<std::string>& problems) const {
    out.clear();
    for (const std::string& value : line.values) {
        char* end = nullptr;
        const double number = std::strtod(value.c_str(), &end);
        // The whole word must be used up: "1.5x" stops at the x and fails. strtod also takes "inf"
        // and "nan", so callers have to check ranges. On failure the numbers before the bad one
        // stay in the output.
        if (end == value.c_str() || *end != '\0') {
            problems.push_back(where(line, "'" + value + "' is not a number"));
            return false;
        }
        out.push_back(number);
    }
    return true;
}

}  // namespace soundgen
