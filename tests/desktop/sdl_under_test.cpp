// Which SDL 1.2 a desktop case is for, and which one the program loaded, from its memory map.
#include "sdl_under_test.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <utility>

namespace {

// Settles which SDL 1.2 and which program a run is for, and checks that choice against the
// libraries a process has mapped. The environment is read once, on first use. The check collects
// the libSDL-1.2 files from the process's map and compares them with the wanted library by device
// and inode. Finding none is no verdict while the process runs, since it may not have loaded them
// yet, but a fault once it has finished.
std::string environmentValue(const char *name)
{
    const char *value = std::getenv(name);
    // A string must not be built from null, so an unset variable reads as an empty one.
    return value == nullptr ? "" : value;
}

SdlUnderTest fromEnvironment()
{
    using std::chrono::seconds;
    const std::string implementation = environmentValue("CUBARIUM_SDL_IMPLEMENTATION");
    const std::string library = environmentValue("CUBARIUM_SDL_LIBRARY");
    if (implementation.empty() || library.empty()) {
        return {"compat", CUBARIUM_BUILD_SDL_LIBRARY, {CUBARIUM_EXECUTABLE}, true, "x11", {}, {}};
    }
    if (implementation == "wine") {
        return {implementation,
                library,
                {environmentValue("CUBARIUM_WINE_RUNNER"), environmentValue("CUBARIUM_PROGRAM")},
                false,
                "windib",
                seconds(20),
                seconds(5)};
    }
    // Pinned to two cores, the arm64 program draws 2.4 frames a second under
    // qemu and the armhf one 1.4 (bench/measure-frames.sh --arm): each wait
    // lasts long enough for about as many frames of either.
    if (implementation == "arm64" || implementation == "armhf") {
        return {implementation,
                library,
                {environmentValue("CUBARIUM_ARM_RUNNER"), environmentValue("CUBARIUM_PROGRAM")},
                true,
                "x11",
                seconds(20),
                seconds(10),
                implementation == "arm64" ? 6 : 12};
    }
    return {implementation, library, {CUBARIUM_EXECUTABLE}, true, "x11", {}, {}};
}

using FileId = std::pair<dev_t, ino_t>;

std::optional<FileId> fileId(const std::string &path)
{
    struct stat info;
    // stat follows symbolic links, so a link and the file it points to get the same id.
    if (stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FileId{info.st_dev, info.st_ino};
}

bool isSdl12(const std::string &path)
{
    const auto slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Searching backwards from position 0 can match only at the start: libSDL-1.2.so.0 passes,
    // libSDL2-2.0.so.0 does not.
    return name.rfind("libSDL-1.2.so", 0) == 0;
}

// The files of libSDL-1.2 that the process maps, or nothing if its map
// cannot be read (the process is gone).
std::optional<std::set<std::string>> mappedSdl12(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    if (!maps) {
        return std::nullopt;
    }
    std::set<std::string> found;
    std::string line;
    while (std::getline(maps, line)) {
        // address, permissions, offset, device, inode, then the path.
        std::istringstream fields(line);
        std::string skipped, path;
        for (int field = 0; field < 5; ++field) {
            fields >> skipped;
        }
        // Reads the rest of the line, so a path with spaces stays whole. An anonymous mapping has
        // no path and leaves it empty, which isSdl12 rejects.
        std::getline(fields >> std::ws, path);
        if (isSdl12(path)) {
            // A library is usually mapped in several pieces, and the set keeps its path once.
            found.insert(path);
        }
    }
    return found;
}

} // namespace

const SdlUnderTest &sdlUnderTest()
{
    // Initialisation of a local static is thread-safe, which matters because the tracer's thread
    // gets here too.
    static const SdlUnderTest meant = fromEnvironment();
    return meant;
}

SdlSeen sdlSeenIn(pid_t pid, bool finished)
{
    const SdlUnderTest &meant = sdlUnderTest();
    const auto mapped = mappedSdl12(pid);
    if (!mapped || mapped->empty()) {
        if (!finished) {
            return {SdlSeen::notYet, ""};
        }
        return {SdlSeen::wrong, mapped ? "the program loaded no libSDL-1.2 at all"
                                       : "the memory map of the program could not be read"};
    }
    const auto wanted = fileId(meant.library);
    for (const auto &path : *mapped) {
        // Every mapped file must be the wanted one. If the wanted library cannot be found, the
        // first test reports a fault; two missing ids would otherwise compare as equal.
        if (!wanted || fileId(path) != wanted) {
            return {SdlSeen::wrong, "the program loaded " + path + ", not the " +
                                        meant.implementation + " SDL 1.2 it must run on, " +
                                        meant.library};
        }
    }
    return {SdlSeen::meant, ""};
}
