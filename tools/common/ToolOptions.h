#pragma once

#include <string>
#include <vector>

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
};
