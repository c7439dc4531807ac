// What each place in a frame last uploaded, so that an unchanged batch is not
// sent again.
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

} // namespace

void DrawnBatches::startFrame()
{
    next = 0;
}

DrawnBatches::Place DrawnBatches::take(const Vertex *vertices, std::size_t count)
{
    if (next == held.size()) {
        held.emplace_back();
    }
    std::vector<Vertex> &place = held[next];
    const bool changed = !same(place, vertices, count);
    if (changed) {
        place.assign(vertices, vertices + count);
    }
    return {next++, changed};
}

void DrawnBatches::forget()
{
    held.clear();
    next = 0;
}
