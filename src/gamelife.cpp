// The life domain: seeding, the generation step, the pace and the drawing of the cells.
#include "gamelife.h"

#include <GL/gl.h>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

struct Rgb {
    GLubyte r, g, b;
};

struct Point {
    double x, y, z;
};

constexpr Uint32 fastestPace = 100;
constexpr Uint32 slowestPace = 1000;
constexpr Uint32 paceStep = 100;

constexpr Rgb outlineGrey{45, 45, 45};
constexpr Rgb white{255, 255, 255};

// One closed loop per face of the box; each edge is therefore drawn twice.
constexpr Point outlineLoops[6][4] = {
    {{1, 1, 1}, {1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}},     // y = +1
    {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}},     // x = +1
    {{-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}}, // y = -1
    {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}, // x = -1
    {{1, 1, -1}, {1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}}, // z = -1
    {{1, -1, 1}, {1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}},     // z = +1
};

// A cube corner is a bit set: 1 takes the high x, 2 the high y, 4 the high z.
constexpr int highX = 1;
constexpr int highY = 2;
constexpr int highZ = 4;
constexpr int lowCorner = 0;
constexpr int highCorner = highX | highY | highZ;

struct CubeFace {
    Rgb colour;
    int corners[4];
};

// Drawing order matters: nothing is depth-sorted, so translucent faces blend
// in exactly this order.
constexpr CubeFace cubeFaces[6] = {
    {{255, 0, 0}, {0, 1, 5, 4}},   // -Y, red
    {{0, 255, 0}, {2, 3, 7, 6}},   // +Y, green
    {{0, 0, 255}, {1, 0, 2, 3}},   // -Z, blue
    {{255, 255, 0}, {2, 6, 4, 0}}, // -X, yellow
    {{255, 0, 255}, {1, 5, 7, 3}}, // +X, magenta
    {{0, 255, 255}, {5, 4, 6, 7}}, // +Z, cyan
};

// Each face shades to white towards the cube's low and high corners.
bool isWhiteCorner(int corner)
{
    return corner == lowCorner || corner == highCorner;
}

} // namespace

GameOfLife::GameOfLife()
    : rows(worldSize), lines(worldSize), rolines(worldSize), eS(0.05), pM(0.01), borningMin(4),
      borningMax(4), survivingMin(3), survivingMax(4), randFactor(70), lifeTime(200),
      domainPause(false)
{}

GameOfLife::~GameOfLife() = default;

void GameOfLife::drawDomain() const
{
    bool colourSet = false;
    for (const auto &loop : outlineLoops) {
        glBegin(GL_LINE_LOOP);
        // Set once, inside the first loop: it overrides whatever colour the
        // last cube of the previous frame left current.
        if (!colourSet) {
            glColor3ub(outlineGrey.r, outlineGrey.g, outlineGrey.b);
            colourSet = true;
        }
        for (const Point &v : loop) {
            glVertex3d(v.x, v.y, v.z);
        }
        glEnd();
    }
}

void GameOfLife::drawMeACube(double posX, double posY, double posZ) const
{
    const double d = static_cast<double>(rows / 2);
    const double base[3] = {posX / d - (1 - eS), posY / d - (1 - eS), posZ / d - (1 - eS)};
    double low[3];
    double high[3];
    for (int axis = 0; axis < 3; ++axis) {
        low[axis] = (base[axis] - eS) + pM;
        high[axis] = base[axis] - pM;
    }
    const int alphaVal = 100;
    const auto alpha = static_cast<GLubyte>(alphaVal);

    for (const CubeFace &face : cubeFaces) {
        glBegin(GL_QUADS);
        bool colourSet = false;
        bool lastWhite = false;
        for (const int corner : face.corners) {
            const bool isWhite = isWhiteCorner(corner);
            if (!colourSet || isWhite != lastWhite) {
                const Rgb &c = isWhite ? white : face.colour;
                glColor4ub(c.r, c.g, c.b, alpha);
                colourSet = true;
                lastWhite = isWhite;
            }
            glVertex3d((corner & highX) ? high[0] : low[0], (corner & highY) ? high[1] : low[1],
                       (corner & highZ) ? high[2] : low[2]);
        }
        glEnd();
    }
}

void GameOfLife::initDomain()
{
    // Seeded at every call, so two reseeds within one second give one pattern.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < lines; ++j) {
            for (int k = 0; k < rolines; ++k) {
                const int a = std::rand() % randFactor;
                world[i][j][k] = (a == 2) ? 1 : 0;
            }
        }
    }
}

void GameOfLife::fillWithCubes() const
{
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < lines; ++j) {
            for (int k = 0; k < rolines; ++k) {
                if (world[i][j][k] != 0) {
                    drawMeACube(static_cast<double>(i), static_cast<double>(j),
                                static_cast<double>(k));
                }
            }
        }
    }
}

// The 3 x 3 x 3 count is a box sum, and a box sum separates into three
// running sums of three, one along each axis: 3 additions per cell instead of
// 27 bounds-checked reads. A ring of dead padding cells stands for the
// outside of the box, so no pass tests a bound, and each pass runs over the
// whole padded block as one flat array, with the neighbours along an axis at
// a fixed stride: long straight loops that vectorise. Counts never exceed 27,
// so bytes hold them, and the rule bounds are clamped into that range so the
// tests stay byte compares.
void GameOfLife::simuleNext()
{
    constexpr int n = worldSize;
    constexpr int padded = worldSize + 2;
    constexpr int alongJ = padded;
    constexpr int alongI = padded * padded;
    constexpr int cells = padded * padded * padded;
    constexpr int maxCount = 27;

    unsigned char live[cells] = {};
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            unsigned char *row = live + (i + 1) * alongI + (j + 1) * alongJ + 1;
            for (int k = 0; k < n; ++k) {
                row[k] = world[i][j][k] != 0;
            }
        }
    }

    // Each pass leaves its first and last cells unwritten, and the next pass
    // reads one stride less at either end, so only written cells are read.
    unsigned char sumK[cells];
    for (int x = 1; x < cells - 1; ++x) {
        sumK[x] = live[x - 1] + live[x] + live[x + 1];
    }
    unsigned char sumJK[cells];
    for (int x = alongJ + 1; x < cells - alongJ - 1; ++x) {
        sumJK[x] = sumK[x - alongJ] + sumK[x] + sumK[x + alongJ];
    }

    struct Range {
        unsigned char low, high;
    };
    // An empty range becomes low 1, high 0, which no count satisfies.
    const auto clamped = [](int low, int high) {
        if (low > high || high < 0 || low > maxCount) {
            return Range{1, 0};
        }
        return Range{static_cast<unsigned char>(low < 0 ? 0 : low),
                     static_cast<unsigned char>(high > maxCount ? maxCount : high)};
    };
    const Range born = clamped(borningMin, borningMax);
    const Range kept = clamped(survivingMin, survivingMax);
    constexpr int firstInner = alongI + alongJ + 1;
    constexpr int lastInner = n * alongI + n * alongJ + n;
    unsigned char next[cells];
    for (int x = firstInner; x <= lastInner; ++x) {
        const unsigned char nbc = sumJK[x - alongI] + sumJK[x] + sumJK[x + alongI];
        const bool isBorn = born.low <= nbc && nbc <= born.high;
        const bool isKept = kept.low <= nbc && nbc <= kept.high;
        next[x] = isBorn | (isKept & live[x]);
    }

    int worldbis[n][n][n];
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const unsigned char *row = next + (i + 1) * alongI + (j + 1) * alongJ + 1;
            for (int k = 0; k < n; ++k) {
                worldbis[i][j][k] = row[k];
            }
        }
    }
    std::memcpy(world, worldbis, sizeof world);
}

Uint32 GameOfLife::getLifeTime() const
{
    return lifeTime;
}

void GameOfLife::incLifeTime()
{
    domainPause = false;
    if (lifeTime == slowestPace) {
        domainPause = true;
    } else {
        lifeTime += paceStep;
    }
}

void GameOfLife::decLifeTime()
{
    domainPause = false;
    if (lifeTime != fastestPace) {
        lifeTime -= paceStep;
    }
}

bool GameOfLife::getStatus() const
{
    return domainPause;
}

void GameOfLife::switchStatus()
{
    domainPause = !domainPause;
}
