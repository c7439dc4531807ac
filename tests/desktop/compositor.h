// A Wayland compositor (Weston) for the desktop tests, nested in their X server.
#ifndef CUBARIUM_TESTS_COMPOSITOR_H
#define CUBARIUM_TESTS_COMPOSITOR_H

#include "child_process.h"
#include "picture.h"
#include "program_on_screen.h"
#include "x_session.h"

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// A process that another one started, known by its id and its name, so
// that a later process given the same id is not taken for it.
struct StartedProcess {
    pid_t pid;
    std::string name;
};

// Weston, the compositor a desktop user runs, nested as a window of its own
// on the test's X server: input sent to that window through XTest reaches
// Weston's seat, and Weston's output is read back from it. Its runtime folder
// is a private one of its own.
class NestedWeston
{
public:
    enum class Clients {
        wayland,
        // Also X11 clients, through an XWayland server that Weston starts
        // when the first one connects.
        x11,
    };

    explicit NestedWeston(Clients clients);
    NestedWeston(const NestedWeston &) = delete;
    NestedWeston &operator=(const NestedWeston &) = delete;
    // Ends Weston and every process it started, and removes its folder.
    ~NestedWeston();

    // Whether Weston's output is on the screen with its desktop drawn.
    bool ready() const { return output_.has_value(); }
    XSession &x() { return x_; }
    Picture grabOutput() { return x_.grab(*output_); }
    // Gives Weston's window the X input focus, which no window manager on
    // the test's X server would, and brings the pointer into its middle
    // from outside.
    void focus();
    // Moves the pointer to a point of Weston's output.
    void pointTo(int x, int y) { x_.pointTo(*output_, x, y); }

    // What a native Wayland client of this compositor has in its environment.
    ChildProcess::EnvironmentChanges waylandClient() const;
    // The same for an X11 client, once XWayland's display is known.
    std::optional<ChildProcess::EnvironmentChanges> x11Client(std::chrono::milliseconds limit);
    // The XWayland server Weston runs, if one runs.
    std::optional<pid_t> xwayland() const;

    // Sends Weston a signal, noting first the processes it started, so
    // that they are ended all the same when the test is over.
    void signal(int number);

    std::string log() const { return process_.standardError(); }

private:
    XSession x_;
    std::string runtimeDir_;
    ChildProcess process_;
    std::optional<Window> output_;
    std::vector<StartedProcess> started_;

    // The display XWayland listens on, from Weston's log.
    std::optional<std::string> xDisplay(std::chrono::milliseconds limit);
    void noteChildren();
    void end();
};

// The program in a window on Weston's output, found on that output by its
// black background.
class ProgramInWeston
{
public:
    ProgramInWeston(NestedWeston &weston, const std::vector<std::string> &command,
                    const ChildProcess::EnvironmentChanges &environment,
                    const Patience &patience = {});

    // Whether a window showed up on the output and drew its first frame.
    bool ready() const { return place_.has_value(); }
    // Where the window is on Weston's output.
    const Box &place() const { return *place_; }

    ChildProcess &process() { return process_; }
    XSession &x() { return weston_.x(); }

    // The window's pixels as Weston shows them.
    Picture grab() { return cropped(weston_.grabOutput(), *place_); }
    PictureSource source()
    {
        return [this] { return grab(); };
    }
    std::optional<Picture> holdStillOnFreshWorld();
    std::optional<Picture> nextStillPicture(const Picture &from);

private:
    NestedWeston &weston_;
    Patience patience_;
    ChildProcess process_;
    std::optional<Box> place_;
};

// How the window manager of an X server holds a client's window.
struct ManagedWindow {
    // Whether the window manager put the window into a frame of its own.
    bool framed;
    WindowSize size;
};

// The mapped window with exactly this name on the X display, looked up over
// a connection of its own that is closed again at once, so that the display
// may go away later without taking the test with it.
std::optional<ManagedWindow> managedWindow(const std::string &display, const std::string &name);

#endif
