// What each draw of a frame last drew: no upload of an unchanged batch, no repeated frame.
#include "drawn_batches.h"

#include <cstdint>
#include <cstring>

namespace {

static_assert(sizeof(Vertex) % sizeof(std::uint64_t) == 0, "vertices compare in whole words");

// Bit for bit, a word at a time: the runtime's memcmp goes a byte at a time.
bool same(const std::vector<Vertex> &held, const Vertex *vertices, std::size_t count)
{
    if (held.size() != count) {
        return false;
    }
    const auto *a = reinterpret_cast<const unsigned char *>(held.data());
    const auto *b = reinterpret_cast<const unsigned char *>(vertices);
    const std::size_t bytes = count * sizeof(Vertex);
    for (std::size_t at = 0; at < bytes; at += sizeof(std::uint64_t)) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, a + at, sizeof x);
        std::memcpy(&y, b + at, sizeof y);
        if (x != y) {
            return false;
        }
    }
    return true;
}

// Bit for bit too: a matrix that the program built the same way is the same.
bool same(const Matrix &a, const Matrix &b)
{
    return std::memcmp(a.m.data(), b.m.data(), sizeof a.m) == 0;
}

} // namespace

void DrawnBatches::startFrame()
{
    next = 0;
    allRepeated = true;
}

DrawnBatches::Place DrawnBatches::take(GLenum mode, const Vertex *vertices, std::size_t count,
                                       const Matrix &transform)
{
    if (next == held.size()) {
        held.push_back({mode, transform, {}});
    }
    Batch &place = held[next];
    const bool changed = !same(place.vertices, vertices, count);
    const bool repeated =
        next < lastFrameDraws && !changed && place.mode == mode && same(place.transform, transform);
    if (changed) {
        place.vertices.assign(vertices, vertices + count);
    }
    place.mode = mode;
    place.transform = transform;
    allRepeated = allRepeated && repeated;
    return {next++, changed, repeated};
}

bool DrawnBatches::repeatsLastFrame() const
{
    return allRepeated && next == lastFrameDraws;
}

void DrawnBatches::endFrame()
{
    lastFrameDraws = next;
}

void DrawnBatches::forget()
{
    held.clear();
    next = 0;
    lastFrameDraws = 0;
    allRepeated = true;
}
