// Measures the program's picture: the share and bounds of a colour, its shapes and its cubes.
#include "picture.h"

#include <algorithm>

double Picture::shareOf(Rgb colour) const
{
    // An empty picture has a share of zero, where the division below would have no meaning.
    if (pixels.empty()) {
        return 0.0;
    }
    const auto count = std::count(pixels.begin(), pixels.end(), colour);
    return static_cast<double>(count) / static_cast<double>(pixels.size());
}

std::optional<Box> Picture::boundsOf(Rgb colour) const
{
    std::optional<Box> box;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!(pixels[static_cast<size_t>(y * width + x)] == colour)) {
                continue;
            }
            // The first match makes a box of one pixel, and later ones only widen it. A colour
            // that never occurs leaves the result empty.
            if (!box) {
                box = Box{x, y, x, y};
            }
            box->left = std::min(box->left, x);
            box->right = std::max(box->right, x);
            box->top = std::min(box->top, y);
            box->bottom = std::max(box->bottom, y);
        }
    }
    return box;
}

bool showsAFrame(const Picture &picture)
{
    return picture.shareOf(outlineGrey) > facts::firstFrameOutlineShare;
}

int outlineMoves(const Picture &before, const Picture &after)
{
    // Pixels are compared by index, so pictures with different pixel counts cannot be matched up
    // and count as no move.
    if (before.pixels.size() != after.pixels.size()) {
        return 0;
    }
    int moves = 0;
    for (size_t i = 0; i < before.pixels.size(); ++i) {
        const Rgb a = before.pixels[i];
        const Rgb b = after.pixels[i];
        // A pixel that turns from grey to a cube's colour meets neither case, so a cube passing
        // over the outline adds nothing.
        if ((a == outlineGrey && b == black) || (a == black && b == outlineGrey)) {
            ++moves;
        }
    }
    return moves;
}

namespace {

bool isDrawn(Rgb pixel)
{
    return !(pixel == black) && !(pixel == outlineGrey);
}

// Marks every drawn pixel joined to the one at `start`, directly or through
// others.
void markShape(const Picture &picture, size_t start, std::vector<bool> &seen)
{
    // An explicit stack instead of recursion, so that a shape covering much of the window cannot
    // exhaust the call stack.
    std::vector<size_t> pending{start};
    seen[start] = true;
    while (!pending.empty()) {
        const size_t at = pending.back();
        pending.pop_back();
        // In a picture 5 wide, index 7 is column 2 of row 1.
        const int x = static_cast<int>(at % static_cast<size_t>(picture.width));
        const int y = static_cast<int>(at / static_cast<size_t>(picture.width));
        // The ranges are clipped at the picture's edges, so a shape there does not wrap round to
        // the next row.
        for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, picture.height - 1); ++ny) {
            for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, picture.width - 1); ++nx) {
                const auto next = static_cast<size_t>(ny * picture.width + nx);
                if (!seen[next] && isDrawn(picture.pixels[next])) {
                    // Marked when pushed, not when popped, so that a pixel with several drawn
                    // neighbours enters the stack only once.
                    seen[next] = true;
                    pending.push_back(next);
                }
            }
        }
    }
}

} // namespace

int drawnShapes(const Picture &picture)
{
    std::vector<bool> seen(picture.pixels.size(), false);
    int shapes = 0;
    for (size_t at = 0; at < picture.pixels.size(); ++at) {
        // The first unseen pixel of a shape counts it. markShape then marks the rest, so the scan
        // passes over them.
        if (!seen[at] && isDrawn(picture.pixels[at])) {
            ++shapes;
            markShape(picture, at, seen);
        }
    }
    return shapes;
}

Picture cropped(const Picture &picture, const Box &box)
{
    // The box has to lie inside the picture: the rows are copied without a check of the bounds.
    Picture part;
    part.width = box.width();
    part.height = box.height();
    part.pixels.reserve(static_cast<size_t>(part.width) * static_cast<size_t>(part.height));
    for (int y = box.top; y <= box.bottom; ++y) {
        const auto row = picture.pixels.begin() + y * picture.width;
        // The box's right edge is inclusive and an iterator range's end is not, hence the one
        // more: left 2 and right 4 copy three pixels.
        part.pixels.insert(part.pixels.end(), row + box.left, row + box.right + 1);
    }
    return part;
}

namespace {

class BlackFinder
{
public:
    explicit BlackFinder(const Picture &picture) : picture_(picture) {}

    // Outside the picture counts as not black: a window may touch its edge.
    bool black(int x, int y) const
    {
        // The bounds are tested first, so the pixel is never read outside the picture. The colour
        // needs its leading colons because this method's name hides it.
        return x >= 0 && y >= 0 && x < picture_.width && y < picture_.height &&
               picture_.pixels[static_cast<size_t>(y * picture_.width + x)] == ::black;
    }

    // Checks the bottom and right edges and the pixels just outside all four sides. The top and
    // left edges are not checked here, since a box made by from() is black along them already. The
    // pixels diagonally outside the corners are not looked at.
    bool framed(const Box &box) const
    {
        for (int x = box.left; x <= box.right; ++x) {
            if (!black(x, box.bottom) || black(x, box.top - 1) || black(x, box.bottom + 1)) {
                return false;
            }
        }
        for (int y = box.top; y <= box.bottom; ++y) {
            if (!black(box.right, y) || black(box.left - 1, y) || black(box.right + 1, y)) {
                return false;
            }
        }
        return true;
    }

    // The box whose top and left edges run as far as the black reaches from
    // this top-left corner.
    Box from(int left, int top) const
    {
        // Starts as the corner pixel alone, which the caller has found to be black. Growth ends at
        // the picture's edge at the latest, because black() is false beyond it.
        Box box{left, top, left, top};
        while (black(box.right + 1, top)) {
            ++box.right;
        }
        while (black(left, box.bottom + 1)) {
            ++box.bottom;
        }
        return box;
    }

private:
    const Picture &picture_;
};

long area(const Box &box)
{
    return static_cast<long>(box.width()) * box.height();
}

} // namespace

std::optional<Box> largestBlackFramedBox(const Picture &picture)
{
    const BlackFinder finder(picture);
    std::optional<Box> largest;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // Only a black pixel with no black to its left or above can be the top-left corner of
            // a framed box, so the others are skipped.
            if (!finder.black(x, y) || finder.black(x - 1, y) || finder.black(x, y - 1)) {
                continue;
            }
            const Box box = finder.from(x, y);
            // The area is compared first because walking the edges costs more. Of equally large
            // boxes the first in reading order stays.
            if ((!largest || area(box) > area(*largest)) && finder.framed(box)) {
                largest = box;
            }
        }
    }
    return largest;
}

CubeColours cubeColours(const Picture &picture)
{
    CubeColours colours;
    for (const Rgb pixel : picture.pixels) {
        const int high = std::max({pixel.r, pixel.g, pixel.b});
        const int low = std::min({pixel.r, pixel.g, pixel.b});
        // The spread between the strongest and weakest channel tells a tint from a grey: (90, 90,
        // 90) has a spread of 0, (90, 20, 20) one of 70.
        if (high - low < facts::tintedSpread) {
            continue;
        }
        ++colours.tinted;
        if (high <= facts::oneLayerHighest) {
            ++colours.oneLayer;
            // Channels that tie for strongest are all marked, so a one-layer pixel of (80, 80, 10)
            // sets both red and green.
            colours.dominant[0] |= pixel.r == high;
            colours.dominant[1] |= pixel.g == high;
            colours.dominant[2] |= pixel.b == high;
        }
        // A pixel whose strongest channel lies between the two limits counts as tinted only.
        colours.fullStrength += high >= facts::fullStrengthLowest;
    }
    return colours;
}
