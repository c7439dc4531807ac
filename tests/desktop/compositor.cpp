// Runs Weston nested on the test's X server, with or without XWayland.
#include "compositor.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int outputWidth = 1152;
constexpr int outputHeight = 864;
// Weston names its window in _NET_WM_NAME alone; its class is plainer to
// find.
const std::string outputClass = "Weston Compositor";
// The desktop's colour in weston.ini, one that the program never draws.
constexpr Rgb desktopColour{0x30, 0x60, 0xa0};
constexpr seconds startLimit{10};
constexpr seconds endLimit{3};

std::string makeRuntimeDir()
{
    // mkdtemp makes it with mode 0700, as Weston wants.
    char name[] = "/tmp/cubarium-weston-XXXXXX";
    if (mkdtemp(name) == nullptr) {
        throw std::runtime_error("cannot create Weston's runtime folder");
    }
    return name;
}

std::vector<std::string> westonCommand(NestedWeston::Clients clients)
{
    std::vector<std::string> command{WESTON_EXECUTABLE,
                                     "--config=" WESTON_CONFIG,
                                     "--backend=x11-backend.so",
                                     "--use-pixman",
                                     "--width=" + std::to_string(outputWidth),
                                     "--height=" + std::to_string(outputHeight),
                                     "--socket=wayland-cubarium",
                                     "--idle-time=0"};
    if (clients == NestedWeston::Clients::x11) {
        command.push_back("--xwayland");
    }
    return command;
}

std::optional<pid_t> parentOf(const std::string &pid)
{
    std::ifstream file("/proc/" + pid + "/stat");
    std::string line;
    std::getline(file, line);
    // The command name in parentheses may hold spaces; the state and the
    // parent follow its closing parenthesis.
    const auto end = line.rfind(')');
    if (end == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(line.substr(end + 1));
    char state = 0;
    pid_t parent = 0;
    if (!(fields >> state >> parent)) {
        return std::nullopt;
    }
    return parent;
}

std::vector<StartedProcess> childrenOf(pid_t parent)
{
    std::vector<StartedProcess> children;
    DIR *proc = opendir("/proc");
    if (proc == nullptr) {
        return children;
    }
    while (const dirent *entry = readdir(proc)) {
        const std::string name = entry->d_name;
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) {
            continue;
        }
        if (parentOf(name) == parent) {
            const pid_t pid = std::stoi(name);
            children.push_back({pid, commandName(pid)});
        }
    }
    closedir(proc);
    return children;
}

bool hasClass(Display *display, Window window, const std::string &resClass)
{
    XClassHint hint{nullptr, nullptr};
    if (XGetClassHint(display, window, &hint) == 0) {
        return false;
    }
    const bool same = hint.res_class != nullptr && resClass == hint.res_class;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return same;
}

std::optional<Window> mappedTopLevelOfClass(Display *display, const std::string &resClass)
{
    return firstMappedTopLevel(
        display, [&](Window candidate) { return hasClass(display, candidate, resClass); });
}

// Looks on the test's X server over a connection of its own.
std::optional<Window> topLevelOfClass(const std::string &resClass, milliseconds limit)
{
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto found = mappedTopLevelOfClass(display, resClass);
    while (!found && std::chrono::steady_clock::now() < deadline) {
        sleepFor(milliseconds(50));
        found = mappedTopLevelOfClass(display, resClass);
    }
    XCloseDisplay(display);
    return found;
}

} // namespace

NestedWeston::NestedWeston(Clients clients)
    : runtimeDir_(makeRuntimeDir()),
      process_(westonCommand(clients), {{"XDG_RUNTIME_DIR", runtimeDir_},
                                        {"WAYLAND_DISPLAY", std::nullopt},
                                        {"WAYLAND_SOCKET", std::nullopt}})
{
    output_ = topLevelOfClass(outputClass, startLimit);
    if (!output_) {
        return;
    }
    // Until its shell client has drawn the desktop, Weston's output is black
    // like the program's window.
    const bool desktopDrawn =
        firstPictureFrom([this] { return grabOutput(); }, startLimit,
                         [](const Picture &output) { return output.shareOf(desktopColour) > 0.5; })
            .has_value();
    if (!desktopDrawn) {
        output_.reset();
    }
}

NestedWeston::~NestedWeston()
{
    // A test may end with the button held; the next one on the same X server
    // must not start with it down.
    x_.button(1, false);
    x_.sync();
    end();
    std::error_code ignored;
    std::filesystem::remove_all(runtimeDir_, ignored);
}

void NestedWeston::signal(int number)
{
    noteChildren();
    kill(process_.pid(), number);
}

void NestedWeston::noteChildren()
{
    for (const StartedProcess &child : childrenOf(process_.pid())) {
        started_.push_back(child);
    }
}

void NestedWeston::end()
{
    if (process_.running()) {
        noteChildren();
        // Asked to end, Weston removes the X server's lock and socket that it
        // made for XWayland.
        kill(process_.pid(), SIGTERM);
        if (!process_.waitFor(endLimit)) {
            kill(process_.pid(), SIGKILL);
            process_.waitFor(endLimit);
        }
    }
    for (const StartedProcess &child : started_) {
        if (commandName(child.pid) == child.name) {
            kill(child.pid, SIGKILL);
        }
    }
}

void NestedWeston::focus()
{
    // Weston takes the pointer as its own only when it enters the window: one
    // that was there already when the window opened moves nothing on the
    // output.
    x_.pointTo(*output_, outputWidth + 1, outputHeight + 1);
    x_.sync();
    x_.enter(*output_);
}

ChildProcess::EnvironmentChanges NestedWeston::waylandClient() const
{
    return {{"SDL_VIDEODRIVER", "wayland"},
            {"WAYLAND_DISPLAY", "wayland-cubarium"},
            {"XDG_RUNTIME_DIR", runtimeDir_},
            {"DISPLAY", std::nullopt}};
}

std::optional<ChildProcess::EnvironmentChanges> NestedWeston::x11Client(milliseconds limit)
{
    const auto display = xDisplay(limit);
    if (!display) {
        return std::nullopt;
    }
    return ChildProcess::EnvironmentChanges{{"DISPLAY", *display},
                                            {"WAYLAND_DISPLAY", std::nullopt},
                                            {"SDL_VIDEODRIVER", std::nullopt}};
}

std::optional<std::string> NestedWeston::xDisplay(milliseconds limit)
{
    const std::string announcement = "xserver listening on display ";
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const std::string text = log();
        const auto at = text.find(announcement);
        if (at != std::string::npos) {
            std::istringstream rest(text.substr(at + announcement.size()));
            std::string display;
            rest >> display;
            return display;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        sleepFor(milliseconds(50));
    }
}

std::optional<pid_t> NestedWeston::xwayland() const
{
    for (const StartedProcess &child : childrenOf(process_.pid())) {
        if (child.name == "Xwayland") {
            return child.pid;
        }
    }
    return std::nullopt;
}

ProgramInWeston::ProgramInWeston(NestedWeston &weston, const std::vector<std::string> &command,
                                 const ChildProcess::EnvironmentChanges &environment,
                                 const Patience &patience)
    : weston_(weston), patience_(patience), process_(command, environment)
{
    // The outline is the sign of a drawn frame, as on a bare X server.
    const auto drawn = [this](const Picture &output) {
        const auto box = largestBlackFramedBox(output);
        if (box && showsAFrame(cropped(output, *box))) {
            place_ = box;
        }
        return place_ || !process_.running();
    };
    firstPictureFrom([this] { return weston_.grabOutput(); },
                     patience_.window + patience_.firstFrame, drawn);
}

std::optional<Picture> ProgramInWeston::holdStillOnFreshWorld()
{
    return holdStillOnFreshWorldFrom(x(), source(), patience_.settle);
}

std::optional<Picture> ProgramInWeston::nextStillPicture(const Picture &from)
{
    return stillPictureFrom(source(), patience_.settle, &from);
}

namespace {

// Looks through the window's descendants, a window manager's frames among
// them.
std::optional<ManagedWindow> findNamed(Display *display, Window window, const std::string &name)
{
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) {
        return std::nullopt;
    }
    std::optional<ManagedWindow> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 ||
            attributes.map_state != IsViewable) {
            continue;
        }
        if (hasName(display, children[i], name)) {
            found = ManagedWindow{window != root, {attributes.width, attributes.height}};
        } else {
            found = findNamed(display, children[i], name);
        }
    }
    XFree(children);
    return found;
}

} // namespace

std::optional<ManagedWindow> managedWindow(const std::string &display, const std::string &name)
{
    Display *connection = XOpenDisplay(display.c_str());
    if (connection == nullptr) {
        return std::nullopt;
    }
    auto found = findNamed(connection, DefaultRootWindow(connection), name);
    XCloseDisplay(connection);
    return found;
}
