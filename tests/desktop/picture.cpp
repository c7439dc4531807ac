#include "picture.h"

#include <algorithm>

double Picture::shareOf(Rgb colour) const
{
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

int outlineMoves(const Picture &before, const Picture &after)
{
    if (before.pixels.size() != after.pixels.size()) {
        return 0;
    }
    int moves = 0;
    for (size_t i = 0; i < before.pixels.size(); ++i) {
        const Rgb a = before.pixels[i];
        const Rgb b = after.pixels[i];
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
    std::vector<size_t> pending{start};
    seen[start] = true;
    while (!pending.empty()) {
        const size_t at = pending.back();
        pending.pop_back();
        const int x = static_cast<int>(at % static_cast<size_t>(picture.width));
        const int y = static_cast<int>(at / static_cast<size_t>(picture.width));
        for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, picture.height - 1); ++ny) {
            for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, picture.width - 1); ++nx) {
                const auto next = static_cast<size_t>(ny * picture.width + nx);
                if (!seen[next] && isDrawn(picture.pixels[next])) {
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
        if (!seen[at] && isDrawn(picture.pixels[at])) {
            ++shapes;
            markShape(picture, at, seen);
        }
    }
    return shapes;
}
