/*
 * Runs the game as a child process, hands termination signals on to it and can relay its output
 * while remembering the last complaints. run() blocks those signals and forks; the child restores
 * default handling before it executes the program, while the parent records the child's number in
 * game, which passOn reads, and then unblocks. When complaints are asked for, watch() reads both
 * pipes, passThrough() forwards the bytes and keep() files finished lines, all before the child is
 * waited for. The status run() gets from waitpid is the form endAs() takes apart.
 */
#include "GameChild.h"

#include <poll.h>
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

// Zero while no child is known; run() sets it and the signal handler reads it, hence volatile
// sig_atomic_t.
volatile sig_atomic_t game = 0;

extern "C" void passOn(int signal) {
    const int saved = errno;
    // kill() with 0 would signal the launcher's whole process group, so nothing is sent until a
    // child is known. errno is put back because the handler can interrupt code about to read it.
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

// Writes all of the bytes, or as many as the reader takes.
void passThrough(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t wrote = write(fd, bytes, size);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return;
        }
        bytes += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
}

// One of the game's two outputs on its way through the launcher.
struct Stream {
    int from;
    int to;
    bool errors;
    std::string line;
};

constexpr std::size_t mostComplaints = 6;
// Limits only the copy kept for complaints: watch() has already passed the bytes on in full.
constexpr std::size_t longestLine = 512;

// Takes the finished line and empties it for the next. A repeat moves to the end: A, B, C followed
// by A becomes B, C, A; a seventh distinct line pushes out the oldest.
void keep(Stream& stream, std::vector<std::string>& complaints) {
    std::string said = stream.line;
    stream.line.clear();
    if (!stream.errors) {
        // The failures that refuse a start, from the Engine's constructor,
        // may follow a progress message on the same line.
        const std::size_t from = said.find("Engine Constructor: ");
        if (from == std::string::npos) {
            return;
        }
        said.erase(0, from);
    }
    if (said.empty()) {
        return;
    }
    // The last few, each once: what ends a start comes last.
    for (auto kept = complaints.begin(); kept != complaints.end(); ++kept) {
        if (*kept == said) {
            complaints.erase(kept);
            break;
        }
    }
    if (complaints.size() == mostComplaints) {
        complaints.erase(complaints.begin());
    }
    complaints.push_back(said);
}

// Passes both outputs on until the game has closed them, keeping the
// complaints.
void watch(Stream (&streams)[2], std::vector<std::string>& complaints) {
    pollfd fds[2] = {{streams[0].from, POLLIN, 0}, {streams[1].from, POLLIN, 0}};
    int open = 2;
    char buffer[4096];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        for (int i = 0; i < 2; ++i) {
            // A closed pipe may show only POLLHUP, so any event leads to a read, whose 0 then
            // marks the end.
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                // A last line without a newline still counts.
                if (!streams[i].line.empty()) {
                    keep(streams[i], complaints);
                }
                close(fds[i].fd);
                // poll() skips negative descriptors, so the other stream can go on alone.
                fds[i].fd = -1;
                --open;
                continue;
            }
            passThrough(streams[i].to, buffer, static_cast<std::size_t>(got));
            for (ssize_t k = 0; k < got; ++k) {
                if (buffer[k] == '\n') {
                    keep(streams[i], complaints);
                } else if (streams[i].line.size() < longestLine) {
                    streams[i].line += buffer[k];
                }
            }
        }
    }
}

}  // namespace

namespace gamechild {

// Returns the raw waitpid status, or -1 with why set when a pipe, fork or wait fails. A child that
// cannot enter the directory or start the program gives exit code 1 instead, and its message goes
// to stderr, so it lands among the complaints if those are collected.
int run(const std::string& program, const std::string& directory, std::string& why,
        std::vector<std::string>* complaints) {
    int outPipe[2] = {-1, -1};
    int errorPipe[2] = {-1, -1};
    if (complaints != nullptr && (pipe(outPipe) != 0 || pipe(errorPipe) != 0)) {
        why = std::strerror(errno);
        for (const int fd : {outPipe[0], outPipe[1], errorPipe[0], errorPipe[1]}) {
            if (fd >= 0) {
                close(fd);
            }
        }
        return -1;
    }
    // A reader that went away (a closed terminal) must not end the launcher.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction pipeBefore {};
    if (complaints != nullptr) {
        sigaction(SIGPIPE, &ignore, &pipeBefore);
    }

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
        if (complaints != nullptr) {
            for (const int fd : {outPipe[0], outPipe[1], errorPipe[0], errorPipe[1]}) {
                close(fd);
            }
            sigaction(SIGPIPE, &pipeBefore, nullptr);
        }
        return -1;
    }
    if (child == 0) {
        // An ignored SIGPIPE would survive execv, and passOn with game still 0 would swallow a
        // signal, so the defaults return before the mask is lifted.
        struct sigaction plain {};
        plain.sa_handler = SIG_DFL;
        sigemptyset(&plain.sa_mask);
        for (const int signal : passedOn) {
            sigaction(signal, &plain, nullptr);
        }
        if (complaints != nullptr) {
            sigaction(SIGPIPE, &plain, nullptr);
            dup2(outPipe[1], 1);
            dup2(errorPipe[1], 2);
            for (const int fd : {outPipe[0], outPipe[1], errorPipe[0], errorPipe[1]}) {
                close(fd);
            }
        }
        sigprocmask(SIG_SETMASK, &before, nullptr);
        // A launcher killed outright cannot clean up; its game ends with it
        // and the directory is swept at a later start.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the launcher died before prctl took effect, no signal would follow; a changed parent
        // reveals that.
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
    if (complaints != nullptr) {
        // While the launcher held these write ends, read() would never report the end and watch()
        // would not return.
        close(outPipe[1]);
        close(errorPipe[1]);
        Stream streams[2] = {{outPipe[0], 1, false, {}}, {errorPipe[0], 2, true, {}}};
        watch(streams, *complaints);
        sigaction(SIGPIPE, &pipeBefore, nullptr);
    }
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

// Exit code 3 ends the launcher with 3; a game killed by SIGTERM makes it die of SIGTERM too, so
// its caller sees the same outcome.
void endAs(int status) {
    if (WIFEXITED(status)) {
        std::exit(WEXITSTATUS(status));
    }
    const int signal = WIFSIGNALED(status) ? WTERMSIG(status) : SIGKILL;
    // Death by a signal skips the usual flush at exit.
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
    // Reached only if raise() returns; SIGTERM, 15, would then give 143.
    std::_Exit(128 + signal);
}

}  // namespace gamechild
