#pragma once

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

// What the asset tools (artgen, soundgen) share: reporting their problems,
// one line each, under the tool's name. (They read a file whole with
// wholeFile, common/ReadableFile.h.)
namespace tooltext {

// 0 when there is nothing to report, else 1.
inline int report(const char* tool, const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "%s: %s\n", tool, problem.c_str());
    }
    return problems.empty() ? 0 : 1;
}

// Adds a problem for every file in `data` with the extension that is not
// among the names the sources make.
inline void reportStrays(const std::filesystem::path& data, const std::vector<std::string>& names,
                         const std::string& extension, const std::string& sources,
                         std::vector<std::string>& problems) {
    const std::set<std::string> made(names.begin(), names.end());
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == extension && made.count(name) == 0) {
            problems.push_back((data / name).string() + " is not made from the " + sources);
        }
    }
}

}  // namespace tooltext
