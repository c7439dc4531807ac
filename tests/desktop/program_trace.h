// Follows the program under ptrace to see which SDL it loaded.
#ifndef CUBARIUM_TESTS_PROGRAM_TRACE_H
#define CUBARIUM_TESTS_PROGRAM_TRACE_H

#include "sdl_under_test.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <thread>

// Follows a child that runs the program under ptrace until it ends, so that
// its memory map can be read in its exit-stop, when it has finished but still
// holds its libraries: a run without a display ends within milliseconds,
// too soon to be caught alive. Only the main thread is traced, and every
// signal is passed on at once, so the program sees SIGTERM and the others as
// it would untraced.
class ProgramTrace
{
public:
    // Traces `pid`, a child of this process that waits to read end of file
    // on `releaseFd` before it runs the program; closes `releaseFd` once the
    // trace is set up. From then on this object alone reaps the child.
    ProgramTrace(pid_t pid, int releaseFd);
    ProgramTrace(const ProgramTrace &) = delete;
    ProgramTrace &operator=(const ProgramTrace &) = delete;
    // Waits for the tracer to see the end of the child, which must be ending.
    ~ProgramTrace();

    // The raw wait status, or nothing if the child is still running when the
    // time runs out.
    std::optional<int> waitFor(std::chrono::milliseconds limit);
    // Reads the map of the running child, if it was not judged yet: a child
    // killed with SIGKILL may end without an exit-stop on some kernels.
    void lookWhileAlive();
    // Why the ended child did not run on the SDL it had to, if it did not.
    std::optional<std::string> sdlFault();

private:
    pid_t pid_;
    std::mutex mutex_;
    std::condition_variable ended_;
    std::optional<int> status_;
    SdlSeen seen_{SdlSeen::notYet, ""};
    std::string traceFault_;
    std::thread tracer_;

    void follow(int releaseFd);
    void judge(bool finished);
};

#endif
