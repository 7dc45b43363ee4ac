#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// What the asset tools (artgen, soundgen) share: reading a file whole and
// reporting their problems, one line each, under the tool's name.
namespace tooltext {

inline std::string readAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// 0 when there is nothing to report, else 1.
inline int report(const char* tool, const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "%s: %s\n", tool, problem.c_str());
    }
    return problems.empty() ? 0 : 1;
}

}  // namespace tooltext
