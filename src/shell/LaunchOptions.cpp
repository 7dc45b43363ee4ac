#include "shell/LaunchOptions.h"

#include <cstdlib>
#include <cstring>

namespace {

bool isOn(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace

LaunchOptions LaunchOptions::fromEnvironment() {
    LaunchOptions options;
    options.fullscreen = isOn(launchoptions::fullscreenVariable);
    options.mute = isOn(launchoptions::muteVariable);
    const char* scale = std::getenv(launchoptions::scaleVariable);
    if (scale != nullptr && std::strlen(scale) == 1 && scale[0] >= '1' &&
        scale[0] <= '0' + launchoptions::maxScale) {
        options.scale = scale[0] - '0';
    }
    return options;
}
