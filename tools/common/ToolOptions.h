#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "common/Constants.h"

// The command line of the world tools (ostravel-validate, ostravel-editor):
// --help and --version, "--" to end the options, and the worlds named.
// Anything else that begins with "-" before "--" is a wrong option, never a
// world's name.
struct ToolOptions {
    bool help = false;
    bool version = false;
    // An option the tool does not take was given.
    bool wrong = false;
    std::vector<std::string> worlds;

    static ToolOptions parse(int argc, char** argv) {
        ToolOptions options;
        bool ended = false;
        for (int i = 1; i < argc; ++i) {
            const std::string argument = argv[i];
            if (ended || argument.empty() || argument[0] != '-') {
                options.worlds.push_back(argument);
            } else if (argument == "--") {
                ended = true;
            } else if (argument == "--help") {
                options.help = true;
            } else if (argument == "--version") {
                options.version = true;
            } else {
                options.wrong = true;
            }
        }
        return options;
    }

    // Answers a wrong command line (the usage on standard error, status 2),
    // --help (the usage and helpText) and --version for the tool named
    // `program`, which takes from `fewest` to `most` worlds. True, with the
    // exit status, when that was all there was to do.
    bool answered(const char* program, const char* usage, const char* helpText, std::size_t fewest,
                  std::size_t most, int& status) const {
        if (wrong || (!help && !version && (worlds.size() < fewest || worlds.size() > most))) {
            std::fputs(usage, stderr);
            status = 2;
        } else if (help) {
            std::printf("%s\n%s", usage, helpText);
            status = 0;
        } else if (version) {
            std::printf("%s (%s) %s\n", program, game::title, game::versionNumber);
            status = 0;
        } else {
            return false;
        }
        return true;
    }
};
