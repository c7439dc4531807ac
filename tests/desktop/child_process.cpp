// Starts, watches and ends the child processes of the desktop tests.
#include "child_process.h"

#include "sdl_under_test.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Builds a child's arguments and environment, forks, and then polls for its end. Output goes to
// unlinked temporary files, or to a pseudo-terminal when one is asked for. A child whose command
// names the program under test is held at a pipe until its trace lets it go, and the trace then
// supplies its wait status. The first wait that sees such a child's end, or else the destructor,
// passes the trace's finding on SDL to the test.
extern char **environ;

namespace {

int anonymousFile()
{
    char name[] = "/tmp/cubarium-desktop-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) {
        throw std::runtime_error("cannot create a file for the child's output");
    }
    // With its name gone, the file lasts only while a descriptor to it is open, so nothing stays
    // in /tmp even after a crash.
    unlink(name);
    return fd;
}

std::string readAll(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    off_t offset = 0;
    // The child writes through a descriptor that shares this one's file offset. pread leaves that
    // offset alone, where a seek and read would move the place of the child's next write.
    while ((got = pread(fd, buffer, sizeof buffer, offset)) > 0) {
        text.append(buffer, static_cast<size_t>(got));
        offset += got;
    }
    return text;
}

// The Windows program under Wine is not traced: wineserver traces Wine's
// processes itself, to read and set their threads' registers, and a process
// has one tracer at most.
bool runsTheProgram(const std::vector<std::string> &command)
{
    const SdlUnderTest &sdl = sdlUnderTest();
    return sdl.traced &&
           std::find(command.begin(), command.end(), sdl.command.back()) != command.end();
}

// The child's whole environment, built before fork: the tests run threads,
// and a forked child may only make calls that are safe after fork.
std::vector<std::string> childEnvironment(const ChildProcess::EnvironmentChanges &changes)
{
    std::map<std::string, std::string> entries;
    for (char **entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        // Split at the first equals sign: "A=b=c" gives the name "A" and the value "b=c".
        const auto equals = text.find('=');
        if (equals != std::string::npos) {
            entries[text.substr(0, equals)] = text.substr(equals + 1);
        }
    }
    for (const auto &[name, value] : changes) {
        if (value) {
            entries[name] = *value;
        } else {
            entries.erase(name);
        }
    }
    std::vector<std::string> result;
    for (const auto &[name, value] : entries) {
        result.push_back(name + "=" + value);
    }
    return result;
}

// The pointers lead into the words themselves, so the vector must stay alive and unchanged while
// they are used. execve needs the closing null.
std::vector<char *> pointersTo(std::vector<std::string> &words)
{
    std::vector<char *> pointers;
    for (auto &word : words) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Where the forked child's standard input, output and error go.
struct ChildStreams {
    int out, err;
    // The terminal's own side, or -1: then input is /dev/null.
    int terminal;
};

// Runs in the forked child. Given a release pipe, waits until the parent
// closes its end, so that the program runs only once it is traced.
[[noreturn]] void execChild(char *const argv[], char *const envp[], const ChildStreams &streams,
                            const int release[2])
{
    if (streams.terminal >= 0) {
        // Only a session leader without a controlling terminal can take one, so this comes before
        // TIOCSCTTY.
        setsid();
        ioctl(streams.terminal, TIOCSCTTY, 0);
        dup2(streams.terminal, STDIN_FILENO);
        dup2(streams.terminal, STDOUT_FILENO);
        dup2(streams.terminal, STDERR_FILENO);
        close(streams.terminal);
    } else {
        dup2(streams.out, STDOUT_FILENO);
        dup2(streams.err, STDERR_FILENO);
        const int nullInput = open("/dev/null", O_RDONLY);
        dup2(nullInput, STDIN_FILENO);
    }
    if (release != nullptr) {
        // The child's own copy of the writing end would keep the read below from ever seeing end
        // of file.
        close(release[1]);
        char byte = 0;
        while (read(release[0], &byte, 1) < 0 && errno == EINTR) {
        }
    }
    execve(argv[0], argv, envp);
    // Reached only if execve fails. _exit skips the exit handlers and unflushed stdio buffers
    // copied from the test process.
    _exit(127);
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string> &command,
                           const EnvironmentChanges &environment)
    : stdoutFd_(anonymousFile()), stderrFd_(anonymousFile())
{
    start(command, environment, nullptr);
}

ChildProcess::ChildProcess(const std::vector<std::string> &command,
                           const EnvironmentChanges &environment, Terminal terminal)
    : stdoutFd_(anonymousFile()), stderrFd_(anonymousFile())
{
    start(command, environment, &terminal);
}

void ChildProcess::start(const std::vector<std::string> &command,
                         const EnvironmentChanges &environment, const Terminal *terminal)
{
    std::vector<std::string> words = command;
    std::vector<std::string> entries = childEnvironment(environment);
    const std::vector<char *> argv = pointersTo(words);
    const std::vector<char *> envp = pointersTo(entries);
    const bool traced = runsTheProgram(command);
    int release[2] = {-1, -1};
    // Close-on-exec keeps a child started meanwhile by another thread from holding the writing end
    // open after its exec, which would leave this one waiting.
    if (traced && pipe2(release, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot create a pipe");
    }
    ChildStreams streams{stdoutFd_, stderrFd_, -1};
    if (terminal != nullptr) {
        winsize size{terminal->rows, terminal->columns, 0, 0};
        if (openpty(&terminalFd_, &streams.terminal, nullptr, nullptr, &size) != 0) {
            throw std::runtime_error("cannot open a terminal");
        }
    }
    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error("cannot fork");
    }
    if (pid_ == 0) {
        // Without a terminal this is -1 and the call merely fails. With one, the child must not
        // hold the controlling side of its own terminal open.
        close(terminalFd_);
        execChild(argv.data(), envp.data(), streams, traced ? release : nullptr);
    }
    if (streams.terminal >= 0) {
        close(streams.terminal);
    }
    if (traced) {
        close(release[0]);
        trace_ = std::make_unique<ProgramTrace>(pid_, release[1]);
    }
}

ChildProcess::~ChildProcess()
{
    // This also collects a child that has already ended. One not yet collected keeps its pid, so
    // the signal cannot reach a stranger.
    if (running()) {
        kill(pid_, SIGKILL);
        waitFor(std::chrono::seconds(10));
    }
    // Still unjudged here means that no wait saw the end, not even the one after the kill.
    if (trace_ && !sdlJudged_) {
        reportSdl();
    }
    close(stdoutFd_);
    close(stderrFd_);
    if (terminalFd_ >= 0) {
        close(terminalFd_);
    }
}

std::optional<int> ChildProcess::waitFor(std::chrono::milliseconds limit)
{
    if (trace_) {
        trace_->lookWhileAlive();
        status_ = trace_->waitFor(limit);
        if (status_ && !sdlJudged_) {
            reportSdl();
        }
        return status_;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // A stored status ends the loop at once; waitpid would fail for a child already collected.
    while (!status_) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            status_ = status;
        } else if (done < 0 && errno != EINTR) {
            throw std::runtime_error("waitpid failed");
        } else if (std::chrono::steady_clock::now() >= deadline) {
            // The deadline is checked after waitpid, so a limit of zero still looks once. With 25
            // ms the looks come at about 0, 10, 20 and 30 ms, a little past the limit.
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return status_;
}

void ChildProcess::reportSdl()
{
    sdlJudged_ = true;
    if (const auto fault = trace_->sdlFault()) {
        ADD_FAILURE() << *fault;
    }
}

bool ChildProcess::running()
{
    return !waitFor(std::chrono::milliseconds(0));
}

// Can be called while the child runs, and gives what it has written so far. It stays empty for a
// child on a terminal.
std::string ChildProcess::standardOutput() const
{
    return readAll(stdoutFd_);
}

std::string ChildProcess::standardError() const
{
    return readAll(stderrFd_);
}

// The kernel cuts this name to 15 characters, so a longer one never matches in full.
std::string commandName(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(file, name);
    return name;
}
