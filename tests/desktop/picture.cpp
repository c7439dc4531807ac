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
