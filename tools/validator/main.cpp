// validator: checks that a directory of level files and bitmaps makes a
// sound world. Prints one line per problem and exits 1 if there is any.
//
//   validator data

#include <cstdio>
#include <string>

#include "WorldValidator.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: validator LEVEL_DIR\n");
        return 2;
    }
    WorldValidator validator(argv[1]);
    const auto problems = validator.run();
    for (const std::string& problem : problems) {
        std::printf("validator: %s\n", problem.c_str());
    }
    if (!problems.empty()) {
        std::printf("validator: %s: %zu problem(s); %s\n", argv[1], problems.size(),
                    validator.summary().c_str());
        return 1;
    }
    std::printf("validator: %s: no problems; %s\n", argv[1], validator.summary().c_str());
    return 0;
}
