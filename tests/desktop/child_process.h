// A child process of a desktop test, its output caught in files.
#ifndef CUBARIUM_TESTS_CHILD_PROCESS_H
#define CUBARIUM_TESTS_CHILD_PROCESS_H

#include "program_trace.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A program started as a child of the test, its standard output and error
// caught in files of their own so that a chatty child can never block on a
// full pipe. A child that runs the program under test (the command names its
// executable, as valgrind's does) is traced, and the test fails unless the
// program ran on the SDL 1.2 implementation the test is for.
class ChildProcess
{
public:
    // Environment entries to set (a value) or remove (no value) for the child.
    using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

    explicit ChildProcess(const std::vector<std::string> &command,
                          const EnvironmentChanges &environment = {});
    // Runs the child on a terminal of its own, of this many rows and columns,
    // as from a text console: its standard input, output and error are the
    // terminal, which terminal() reads from.
    struct Terminal {
        unsigned short rows, columns;
    };
    ChildProcess(const std::vector<std::string> &command, const EnvironmentChanges &environment,
                 Terminal terminal);
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;
    // Kills the child if it is still running, so that a failed test leaves
    // nothing behind.
    ~ChildProcess();

    pid_t pid() const { return pid_; }
    // The controlling side of the child's terminal, or -1 when it has none.
    int terminal() const { return terminalFd_; }

    // Waits until the child ends or the time runs out. The result is the
    // raw wait status, or nothing if the child is still running.
    std::optional<int> waitFor(std::chrono::milliseconds limit);
    bool running();

    std::string standardOutput() const;
    std::string standardError() const;

private:
    pid_t pid_ = -1;
    int stdoutFd_ = -1;
    int stderrFd_ = -1;
    int terminalFd_ = -1;
    std::optional<int> status_;
    std::unique_ptr<ProgramTrace> trace_;
    bool sdlJudged_ = false;

    void start(const std::vector<std::string> &command, const EnvironmentChanges &environment,
               const Terminal *terminal);
    void reportSdl();
};

// The name the kernel gives a process's command, so that a pid can be checked
// before it is signalled: the process may have ended and its pid gone to
// another. Empty when there is no such process.
std::string commandName(pid_t pid);

#endif
