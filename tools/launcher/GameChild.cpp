#include "GameChild.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const int passedOn[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t game = 0;

extern "C" void passOn(int signal) {
    const int saved = errno;
    if (game > 0) {
        kill(static_cast<pid_t>(game), signal);
    }
    errno = saved;
}

sigset_t passedSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : passedOn) {
        sigaddset(&set, signal);
    }
    return set;
}

}  // namespace

namespace gamechild {

int run(const std::string& program, const std::string& directory, std::string& why) {
    // Held back until the game's number is known, then passed on.
    const sigset_t set = passedSet();
    sigset_t before;
    sigprocmask(SIG_BLOCK, &set, &before);
    struct sigaction action {};
    action.sa_handler = passOn;
    sigemptyset(&action.sa_mask);
    for (const int signal : passedOn) {
        sigaction(signal, &action, nullptr);
    }

    const pid_t launcher = getpid();
    const pid_t child = fork();
    if (child < 0) {
        why = std::strerror(errno);
        sigprocmask(SIG_SETMASK, &before, nullptr);
        return -1;
    }
    if (child == 0) {
        struct sigaction plain {};
        plain.sa_handler = SIG_DFL;
        sigemptyset(&plain.sa_mask);
        for (const int signal : passedOn) {
            sigaction(signal, &plain, nullptr);
        }
        sigprocmask(SIG_SETMASK, &before, nullptr);
        // A launcher killed outright cannot clean up; its game ends with it
        // and the directory is swept at a later start.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != launcher) {
            _exit(1);
        }
        if (chdir(directory.c_str()) != 0) {
            std::fprintf(stderr, "ostravel: cannot enter %s: %s\n", directory.c_str(),
                         std::strerror(errno));
            _exit(1);
        }
        char* const arguments[] = {const_cast<char*>(program.c_str()), nullptr};
        execv(program.c_str(), arguments);
        std::fprintf(stderr, "ostravel: cannot start %s: %s\n", program.c_str(),
                     std::strerror(errno));
        _exit(1);
    }
    game = child;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            why = std::strerror(errno);
            return -1;
        }
    }
    game = 0;
    return status;
}

void endAs(int status) {
    if (WIFEXITED(status)) {
        std::exit(WEXITSTATUS(status));
    }
    const int signal = WIFSIGNALED(status) ? WTERMSIG(status) : SIGKILL;
    std::fflush(nullptr);
    // The game's core, if any, is the game's own: the launcher leaves none.
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    std::_Exit(128 + signal);
}

}  // namespace gamechild
