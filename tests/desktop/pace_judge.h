// The frames the program logs under frame_log.cpp, and the pacing rule's verdict on them.
#ifndef CUBARIUM_TESTS_PACE_JUDGE_H
#define CUBARIUM_TESTS_PACE_JUDGE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A frame as the program drew it: its clock for the frame, if it had read
// one, and a hash of the cells it drew.
struct LoggedFrame {
    std::optional<std::uint32_t> clock;
    std::uint32_t world;
};

// The log that frame_log.cpp, preloaded into the program, appends a line to
// at every frame.
class FrameLog
{
public:
    // A fresh log in a folder of its own, taken away with it.
    FrameLog();
    FrameLog(const FrameLog &) = delete;
    FrameLog &operator=(const FrameLog &) = delete;
    ~FrameLog();

    // What the program's environment needs for it to log its frames here.
    std::string path() const { return folder_ + "/frames"; }
    static std::string preload();

    // Every whole frame logged so far.
    std::vector<LoggedFrame> frames() const;

private:
    std::string folder_;
};

// The verdict of the pacing rule, which the web suite judges the page by
// too (tests/web/harness/pace.js), on runs of frames, each on one world.
struct PaceVerdict {
    int intervals = 0;
    int notSlower = 0;
    int notFaster = 0;
    // Whether `wanted` intervals were judged, with frames that told the pace
    // from the next step slower and faster.
    bool enough = false;
    // Whether the world of the last run stood still long enough to be sure.
    bool over = false;
    // What was wrong with a frame, or with the judging itself.
    std::string fault;
};

PaceVerdict judgePace(int pace, int wanted, const std::vector<std::vector<LoggedFrame>> &runs);

#endif
