/*
 * Runs desktop helpers one after another until one of them ends with status 0. show() joins the
 * reasons into one body, helpers() lays out an argument vector for each program, and ran() forks,
 * executes and waits. When no helper succeeds, show() returns without reporting it.
 */
#include "RefusalNotice.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "common/VisibleText.h"

namespace refusalnotice {

namespace {

// Runs the helper with its output out of the way; true when it ran and
// ended with status 0.
bool ran(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        const int nothing = open("/dev/null", O_RDWR);
        if (nothing >= 0) {
            dup2(nothing, 0);
            dup2(nothing, 1);
            dup2(nothing, 2);
        }
        execvp(argv[0], argv.data());
        // A helper that is not installed ends here, so ran() gives false and the next one is
        // tried. _exit leaves alone the stdio buffers copied from the launcher, which exit would
        // write a second time.
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::vector<std::vector<std::string>> helpers(const std::string& headline,
                                              const std::string& body) {
    // For the programs that take a single text; notify-send takes headline and body apart, after a
    // "--" that keeps a leading dash from being read as an option.
    const std::string both = headline + "\n\n" + body;
    return {
        {"notify-send", "--app-name=Ostravel", "--icon=ostravel", "--urgency=critical", "--",
         headline, body},
        {"zenity", "--error", "--title=Ostravel", "--no-markup", "--text=" + both},
        {"kdialog", "--title", "Ostravel", "--error", both},
        {"xmessage", "-center", "-title", "Ostravel", both},
    };
}

void show(const std::string& headline, const std::vector<std::string>& why) {
    std::string body;
    for (const std::string& line : why) {
        body += (body.empty() ? "" : "\n") + visibleText(line);
    }
    for (const std::vector<std::string>& helper : helpers(visibleText(headline), body)) {
        if (ran(helper)) {
            return;
        }
    }
}

}  // namespace refusalnotice
