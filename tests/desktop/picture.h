// The program's picture as the desktop tests read it back: colours and where they are.
#ifndef CUBARIUM_TESTS_PICTURE_H
#define CUBARIUM_TESTS_PICTURE_H

#include "shared_facts.h"

#include <cstdint>
#include <optional>
#include <vector>

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb &other) const { return r == other.r && g == other.g && b == other.b; }
};

// The colours the program draws with on its black background.
inline constexpr Rgb black{facts::background.r, facts::background.g, facts::background.b};
inline constexpr Rgb outlineGrey{facts::outlineGrey.r, facts::outlineGrey.g, facts::outlineGrey.b};

struct Box {
    int left, top, right, bottom; // inclusive
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// The pixels of a window, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    bool operator==(const Picture &other) const
    {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
    bool operator!=(const Picture &other) const { return !(*this == other); }

    double shareOf(Rgb colour) const;
    // The smallest box around every pixel of exactly this colour.
    std::optional<Box> boundsOf(Rgb colour) const;
};

// Whether a picture shows a drawn frame: enough of the outline's grey, which
// an empty window never holds.
bool showsAFrame(const Picture &picture);

// Pixels that turned from outline grey to background black or back. Live
// cells only ever cover or uncover the outline, so only a move of the
// outline itself (the spin, the camera) makes such a change.
int outlineMoves(const Picture &before, const Picture &after);

// Groups of touching pixels (side or corner) drawn in anything but the
// background and the outline's grey. On a sparse world that is about one
// group per live cell: cubes that overlap on the screen make one group, and
// the outline may split a cube that lies behind it.
int drawnShapes(const Picture &picture);

// The part of a picture inside the box.
Picture cropped(const Picture &picture, const Box &box);

// The largest box whose edge pixels are all black while none of the pixels
// just outside it is: the program's window on a compositor's output, where
// its black background meets a frame or a desktop of another colour.
std::optional<Box> largestBlackFramedBox(const Picture &picture);

// What the cubes of a picture look like, from its tinted pixels: those that
// are neither the black background nor a grey of the outline or of white.
struct CubeColours {
    int tinted = 0;
    // Seen through one face over the background, a face's colour reaches
    // 100 of 255 at most: the faces' alpha.
    int oneLayer = 0;
    // An opaque face would show its colour at full strength.
    int fullStrength = 0;
    // Which of red, green and blue is the strongest in some one-layer pixel.
    bool dominant[3] = {false, false, false};
};

CubeColours cubeColours(const Picture &picture);

#endif
