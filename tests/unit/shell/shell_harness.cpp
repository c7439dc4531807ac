// Runs the program's entry in a child process against a script.
#include "shell_harness.h"

#include "call_log.h"
#include "exit_status.h"
#include "recording_objects.h"

#include <cerrno>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A child still running after this long is ended by SIGALRM, which closes its end of the pipe, so
// the reading parent cannot wait forever.
constexpr unsigned childTimeoutSeconds = 10;
// Differs from 0 and 1, the statuses the tests expect of a real exit, so a plain return cannot
// pass for either.
constexpr int returnedStatus = 87;
// Has to match the recorded text exactly: startUpLength and passesOf split the log at this line.
const std::string clockReading = "SDL_GetTicks()";

// Reads up to end of file. On a pipe that comes only when every copy of the write end is closed,
// the caller's own included.
std::string readAll(int fd)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // A signal can interrupt the read before any data arrives; trying again loses nothing.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return text;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
}

// Takes over the file and closes it. The child wrote through the same open file, so the shared
// offset stands at the end of its output and has to be moved back first.
std::string contentsOf(std::FILE *file)
{
    std::rewind(file);
    const std::string text = readAll(fileno(file));
    std::fclose(file);
    return text;
}

// Text after the last newline is dropped: "a\nb\nc" gives a and b.
std::vector<std::string> splitLines(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// Runs in the child only. The redirections, the log and the scripts must all be in place before
// the entry starts, since its first call is already recorded.
[[noreturn]] void runChild(const ShellScript &script, int logFd, std::FILE *out, std::FILE *err)
{
    alarm(childTimeoutSeconds);
    dup2(fileno(out), STDOUT_FILENO);
    dup2(fileno(err), STDERR_FILENO);
    sendCallsTo(logFd);
    useSdlScript(script.sdl());
    scriptedLifeTime = script.lifeTime();

    std::vector<std::string> args = script.args();
    std::vector<char *> argv;
    for (std::string &arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    SDL_main(static_cast<int>(args.size()), argv.data());
    // Skips the exit handlers, so a returning entry adds no shutdown calls to the log.
    _exit(returnedStatus);
}

// Where the start-up calls end: just after the second clock reading.
size_t startUpLength(const std::vector<std::string> &calls)
{
    int readings = 0;
    for (size_t n = 0; n < calls.size(); ++n) {
        if (calls[n] == clockReading && ++readings == 2) {
            return n + 1;
        }
    }
    // A run that ended before its second clock reading is all start-up and has no passes.
    return calls.size();
}

bool endsPass(const std::string &call)
{
    return call.compare(0, 9, "SDL_Delay") == 0 || call == "SDL_GL_SwapBuffers()";
}

} // namespace

// Call it before any pass, since pass adds to the last reading.
ShellScript &ShellScript::startAt(Uint32 time)
{
    sdl_.readings.push_back(time);
    sdl_.readings.push_back(time);
    return *this;
}

// After startAt(0xFFFFFFF0), pass(20) stores 4. With no reading yet, it counts from 0.
ShellScript &ShellScript::pass(Uint32 ms)
{
    const Uint32 previous = sdl_.readings.empty() ? 0 : sdl_.readings.back();
    sdl_.readings.push_back(previous + ms);
    return *this;
}

// The event is tagged with the number of readings scripted so far, so its place in the chain
// decides which pass meets it: right after startAt the tag is 2.
ShellScript &ShellScript::queue(const SDL_Event &event)
{
    sdl_.events.push_back({sdl_.readings.size(), event});
    return *this;
}

ShellScript &ShellScript::pace(Uint32 lifeTime)
{
    lifeTime_ = lifeTime;
    return *this;
}

ShellScript &ShellScript::failInit(const std::string &error)
{
    sdl_.initResult = -1;
    sdl_.error = error;
    return *this;
}

ShellScript &ShellScript::failWindow(const std::string &error)
{
    sdl_.windowFails = true;
    sdl_.error = error;
    return *this;
}

ShellScript &ShellScript::videoDriver(const std::string &name)
{
    sdl_.videoDriver = name;
    return *this;
}

ShellScript &ShellScript::loseDisplay()
{
    sdl_.connectionLostAfterReadings = sdl_.readings.size();
    return *this;
}

ShellScript &ShellScript::arguments(const std::vector<std::string> &args)
{
    args_ = args;
    return *this;
}

ShellRun runShell(const ShellScript &script)
{
    int log[2];
    if (pipe(log) != 0) {
        return {"pipe failed", {}, {}, {}};
    }
    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    // Whatever the test process still buffers would otherwise be flushed a
    // second time by the child's exit.
    std::fflush(nullptr);
    // A missing temporary file takes the same path as a failed fork.
    const pid_t child = out != nullptr && err != nullptr ? fork() : -1;
    if (child == 0) {
        close(log[0]);
        runChild(script, log[1], out, err);
    }
    // While the parent held this end open, readAll would never see the end of the pipe.
    close(log[1]);
    if (child < 0) {
        close(log[0]);
        return {"no child process", {}, {}, {}};
    }
    ShellRun run;
    // The log is drained before waiting: a child blocked on a full pipe could not exit, and
    // waitpid would not return.
    run.calls = splitLines(readAll(log[0]));
    close(log[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.ending = describeExit(status);
    run.out = contentsOf(out);
    run.err = contentsOf(err);
    return run;
}

std::string scriptEnded()
{
    return "exit status " + std::to_string(scriptEndedStatus);
}

std::vector<std::string> startUpOf(const ShellRun &run)
{
    return {run.calls.begin(), run.calls.begin() + startUpLength(run.calls)};
}

std::vector<Pass> passesOf(const ShellRun &run)
{
    std::vector<Pass> passes;
    Pass current;
    bool clockRead = false;
    for (size_t n = startUpLength(run.calls); n < run.calls.size(); ++n) {
        const std::string &c = run.calls[n];
        // Once the clock is read, the pass stays in its timed part until a sleep or a swap closes
        // it.
        clockRead = clockRead || c == clockReading;
        (clockRead ? current.timed : current.dispatched).push_back(c);
        if (clockRead && endsPass(c)) {
            passes.push_back(current);
            current = Pass{};
            clockRead = false;
        }
    }
    // Keeps a pass that the ending cut short, such as one whose events led to an exit.
    if (!current.dispatched.empty() || !current.timed.empty()) {
        passes.push_back(current);
    }
    return passes;
}
