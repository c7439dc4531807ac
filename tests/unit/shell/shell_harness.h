// The shell's test harness: a script of what one run meets, and its record.
#ifndef CUBARIUM_TESTS_SHELL_HARNESS_H
#define CUBARIUM_TESTS_SHELL_HARNESS_H

#include "sdl_double.h"

#include <string>
#include <vector>

// The program's entry, under the name that SDL 1.2 gives it on platforms
// where it wraps main; the shell's tests build it that way.
int SDL_main(int argc, char *argv[]);

// What one run of the entry meets: the clock and the event queue, the
// results of SDL's start-up, the pace the domain reports, and the command line.
class ShellScript
{
public:
    // The two clock readings of start-up, both at `time`.
    ShellScript &startAt(Uint32 time);
    // One more pass of the loop, reading the clock `ms` after the previous
    // reading (in 32-bit arithmetic, so it may wrap around).
    ShellScript &pass(Uint32 ms);
    // An event that waits in the queue for the next pass.
    ShellScript &queue(const SDL_Event &event);
    ShellScript &pace(Uint32 lifeTime);
    ShellScript &failInit(const std::string &error);
    ShellScript &failWindow(const std::string &error);
    ShellScript &videoDriver(const std::string &name);
    // The connection to the X server breaks in the first event poll after
    // the clock has been read so far.
    ShellScript &loseDisplay();
    ShellScript &arguments(const std::vector<std::string> &args);

    const SdlScript &sdl() const { return sdl_; }
    Uint32 lifeTime() const { return lifeTime_; }
    const std::vector<std::string> &args() const { return args_; }

private:
    SdlScript sdl_;
    Uint32 lifeTime_ = 200;
    std::vector<std::string> args_{"cubarium"};
};

struct ShellRun {
    std::string ending; // "exit status N" or "killed by signal N"
    std::vector<std::string> calls;
    std::string out;
    std::string err;
};

// Runs the entry in a child process, which reports every call as it happens
// through a pipe, and waits for it to end. A run ends by exit, by using up
// its script (see scriptEnded), or at the latest by an alarm; should the
// entry ever return, the child ends with status 87.
ShellRun runShell(const ShellScript &script);

// The ending of a run whose loop read the clock once more than scripted.
std::string scriptEnded();

// One pass of the loop: the calls of its event dispatch, then those from its
// clock reading to its sleep or the swap of its frame.
struct Pass {
    std::vector<std::string> dispatched;
    std::vector<std::string> timed;
};

// The calls of start-up, up to and including its two clock readings.
std::vector<std::string> startUpOf(const ShellRun &run);
// The passes after start-up; the last one may be cut short by the ending.
std::vector<Pass> passesOf(const ShellRun &run);

#endif
