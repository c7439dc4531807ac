// Reads the program's frame log and asks the one pacing judge, run under node, for its verdict.
#include "pace_judge.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

FrameLog::FrameLog()
{
    // mkdtemp writes the folder's real name over the six X's in the string's own buffer, so after
    // the call the pattern is the path to keep.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "cubarium-frames-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("no folder for the frame log in " + pattern);
    }
    folder_ = pattern;
}

FrameLog::~FrameLog()
{
    // Passing an error code keeps remove_all from reporting a failure by exception, which must not
    // leave a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string FrameLog::preload()
{
    return CUBARIUM_FRAME_LOG_LIBRARY;
}

std::vector<LoggedFrame> FrameLog::frames() const
{
    std::vector<LoggedFrame> frames;
    // A log that does not exist yet fails the first getline, so the result is simply empty.
    std::ifstream in(path());
    std::string line;
    // A line without its newline is still being written.
    while (std::getline(in, line) && !in.eof()) {
        std::istringstream fields(line);
        std::string clock;
        LoggedFrame frame{};
        fields >> clock >> frame.world;
        // The line "1200 305" gives clock 1200 and world 305, while "- 305" leaves the clock
        // empty.
        if (clock != "-") {
            frame.clock = static_cast<std::uint32_t>(std::stoul(clock));
        }
        frames.push_back(frame);
    }
    return frames;
}

namespace {

std::string quoted(const std::string &word)
{
    // Inside single quotes the shell takes everything literally but the quote itself, so that one
    // is closed, escaped and reopened: it's becomes 'it'\''s'.
    std::string result = "'";
    for (const char c : word) {
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return result + "'";
}

} // namespace

PaceVerdict judgePace(int pace, int wanted, const std::vector<std::vector<LoggedFrame>> &runs)
{
    // Used here only for its temporary folder, which is removed on every return, after the judge
    // has read its input.
    const FrameLog folder;
    const std::string input = folder.path();
    {
        // The stream lives in a block of its own so that it is flushed and closed before the judge
        // opens the file.
        std::ofstream out(input);
        for (std::size_t run = 0; run < runs.size(); ++run) {
            // An empty line before each run but the first.
            out << (run > 0 ? "\n" : "");
            for (const LoggedFrame &frame : runs[run]) {
                out << (frame.clock ? std::to_string(*frame.clock) : "-") << ' ' << frame.world
                    << '\n';
            }
        }
    }
    const std::string command = quoted(CUBARIUM_NODE) + ' ' + quoted(CUBARIUM_PACE_JUDGE) + ' ' +
                                std::to_string(pace) + ' ' + std::to_string(wanted) + " <" +
                                quoted(input) + " 2>&1";
    std::FILE *judge = popen(command.c_str(), "r");
    PaceVerdict verdict;
    if (judge == nullptr) {
        verdict.fault = "the pacing judge could not be started: " + command;
        return verdict;
    }
    std::string output;
    std::array<char, 4096> chunk;
    // The output is drained before pclose, as a judge still writing to a closed pipe would fail.
    for (std::size_t read; (read = std::fread(chunk.data(), 1, chunk.size(), judge)) > 0;) {
        output.append(chunk.data(), read);
    }
    const int status = pclose(judge);
    std::istringstream lines(output);
    int enough = 0;
    int over = 0;
    if (status != 0 ||
        !(lines >> verdict.intervals >> verdict.notSlower >> verdict.notFaster >> enough >> over)) {
        verdict.fault = "the pacing judge (" + command + ") failed:\n" + output;
        return verdict;
    }
    verdict.enough = enough != 0;
    verdict.over = over != 0;
    // Skips the line end after the fifth number. What follows on the next line is the fault, and
    // with nothing there it stays empty.
    lines >> std::ws;
    std::getline(lines, verdict.fault);
    return verdict;
}
