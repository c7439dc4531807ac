// Traces a child running the program to read its memory map at exit.
#include "program_trace.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Follows one child from its release to its end on a separate thread and judges which SDL it
// mapped. The tracer attaches, lets the child go and resumes it after its stops until the end is
// reported. The mutex guards the status, the judgement and the fault text, which callers read from
// other threads. The first firm judgement stands, so the end should be awaited before the fault is
// asked for.
bool isStopSignal(int signal)
{
    return signal == SIGSTOP || signal == SIGTSTP || signal == SIGTTIN || signal == SIGTTOU;
}

} // namespace

// The thread is the last member declared, so the mutex and the rest exist before follow() uses
// them. Moving it up would break that.
ProgramTrace::ProgramTrace(pid_t pid, int releaseFd)
    : pid_(pid), tracer_([this, releaseFd] { follow(releaseFd); })
{}

ProgramTrace::~ProgramTrace()
{
    tracer_.join();
}

// Runs on the tracer's own thread: ptrace takes requests only from the
// thread that attached.
void ProgramTrace::follow(int releaseFd)
{
    // Seizing does not stop the child. The options ask for a stop at exit and have the child
    // killed if its tracer goes away.
    if (ptrace(PTRACE_SEIZE, pid_, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL) != 0) {
        const std::lock_guard<std::mutex> lock(mutex_);
        traceFault_ = std::string("the program could not be traced (") + std::strerror(errno) +
                      "), so the SDL it ran on was not seen before it ended";
    }
    // Comes after the seize, so the program cannot start untraced while it is being set up. It
    // also runs when the seize failed, as the child would otherwise wait for end of file forever.
    close(releaseFd);
    for (;;) {
        int status = 0;
        if (waitpid(pid_, &status, __WALL) < 0) {
            if (errno == EINTR) {
                continue;
            }
            const std::lock_guard<std::mutex> lock(mutex_);
            traceFault_ = std::string("waiting for the program failed: ") + std::strerror(errno);
            return;
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            const std::lock_guard<std::mutex> lock(mutex_);
            status_ = status;
            ended_.notify_all();
            return;
        }
        // The event sits above the 16 bits of the ordinary status and is 0 when a plain signal
        // stopped the child.
        const int event = status >> 16;
        if (event == PTRACE_EVENT_EXIT) {
            // The map must be read before the child is resumed, because it is gone once the exit
            // completes.
            judge(true);
            ptrace(PTRACE_CONT, pid_, nullptr, 0);
        } else if (event == PTRACE_EVENT_STOP && isStopSignal(WSTOPSIG(status))) {
            // Stopped by a signal: it stays stopped as it would untraced,
            // until SIGCONT.
            ptrace(PTRACE_LISTEN, pid_, nullptr, 0);
        } else if (event != 0) {
            // These stops carry no signal meant for the program, so none is delivered.
            ptrace(PTRACE_CONT, pid_, nullptr, 0);
        } else {
            ptrace(PTRACE_CONT, pid_, nullptr, WSTOPSIG(status));
        }
    }
}

void ProgramTrace::judge(bool finished)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    // Once the child is reaped its pid may belong to another process, so a set status rules out a
    // look at the map.
    if (seen_.kind == SdlSeen::notYet && !status_) {
        seen_ = sdlSeenIn(pid_, finished);
    }
}

std::optional<int> ProgramTrace::waitFor(std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition covers a child that ended before the call as well as spurious wakeups.
    ended_.wait_for(lock, limit, [this] { return status_.has_value(); });
    return status_;
}

void ProgramTrace::lookWhileAlive()
{
    judge(false);
}

std::optional<std::string> ProgramTrace::sdlFault()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    switch (seen_.kind) {
    case SdlSeen::meant:
        return std::nullopt;
    case SdlSeen::wrong:
        return seen_.fault;
    case SdlSeen::notYet:
        break;
    }
    return traceFault_.empty()
               ? "the program ended before its memory map showed which SDL it ran on"
               : traceFault_;
}
