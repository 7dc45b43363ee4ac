#pragma once

#include <string>
#include <vector>

namespace soundgen {

// A sound source file read line by line: each line is a key and its values,
// separated by white space; '#' starts a comment.
class SourceText {
  public:
    struct Line {
        int number;
        std::string key;
        std::vector<std::string> values;
    };

    // Reads PATH; false (with a problem) when it cannot be read.
    bool read(const std::string& path, std::vector<std::string>& problems);

    const std::vector<Line>& lines() const { return content; }
    const std::string& path() const { return source; }

    // "PATH:LINE: TEXT", for problems.
    std::string where(const Line& line, const std::string& text) const;
    // The values of a line as numbers; false (with a problem) when one is not.
    bool numbers(const Line& line, std::vector<double>& out,
                 std::vector<std::string>& problems) const;

  private:
    std::string source;
    std::vector<Line> content;
};

}  // namespace soundgen
