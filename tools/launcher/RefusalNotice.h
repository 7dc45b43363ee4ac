#pragma once

#include <string>
#include <vector>

// A start refused, shown to a player who may have no terminal (the desktop
// entry starts `ostravel --hud` without one): a desktop notification where
// the desktop has a notification service, else a small window. Each helper
// program is run with an argument vector, never through a shell, and the
// launcher waits for it: notify-send (libnotify-bin), else zenity, kdialog
// or xmessage, the first that is installed and succeeds. When none can show
// it, the lines on standard error are all there is.
namespace refusalnotice {

// The headline and the lines that say why, each shown in caret form.
void show(const std::string& headline, const std::vector<std::string>& why);

// The argument vectors tried, in order (for the tests).
std::vector<std::vector<std::string>> helpers(const std::string& headline, const std::string& body);

}  // namespace refusalnotice
