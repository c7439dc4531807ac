// A lost GL context and its return, behind the page's GL layer: while lost
// nothing is drawn, and once back the renderer makes its objects again and
// sets the state the program set, before the frame's first call; objects
// that cannot be made stop the program, unless the context is gone.
#include "case_name.h"
#include "fixed_pipeline.h"
#include "restoring_renderer.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Stands in for WebGL: the context can be taken away and given back, also in
// the middle of a build, a build can fail, and every call is written down as
// it reaches the context.
class ContextDouble : public RestoringRenderer
{
public:
    explicit ContextDouble(bool lostAtStart = false, std::string failureAtStart = "")
        : isLost(lostAtStart), buildFailure(std::move(failureAtStart))
    {
        makeObjects();
    }

    void clear(GLbitfield) override { calls.push_back("clear"); }
    void draw(GLenum, const Vertex *, std::size_t count, const Matrix &) override
    {
        calls.push_back("draw " + std::to_string(count));
    }

    bool isLost;
    bool lostInBuild = false;
    std::string buildFailure;
    std::vector<std::string> calls;

private:
    bool contextLost() override { return isLost; }
    std::string build() override
    {
        calls.push_back("build");
        if (lostInBuild) {
            isLost = true;
            lostInBuild = false;
            return "the graphics' vertex shader did not compile";
        }
        return buildFailure;
    }
    void applyEnable(GLenum capability) override
    {
        calls.push_back("enable " + std::to_string(capability));
    }
    void applyBlendFunc(GLenum source, GLenum destination) override
    {
        calls.push_back("blendFunc " + std::to_string(source) + " " + std::to_string(destination));
    }
    void restored() override { calls.push_back("restored"); }
    void fail(const std::string &why) override { calls.push_back("fail: " + why); }
};

const std::string enableDepth = "enable " + std::to_string(GL_DEPTH_TEST);
const std::string enableBlend = "enable " + std::to_string(GL_BLEND);
const std::string blendAlpha =
    "blendFunc " + std::to_string(GL_SRC_ALPHA) + " " + std::to_string(GL_ONE_MINUS_SRC_ALPHA);
const std::vector<std::string> rebuiltFrame{"build",    enableDepth, enableBlend, blendAlpha,
                                            "restored", "clear",     "draw 4"};

// The program's start-up state; blending set twice, the last one kept.
void startUp(FixedPipeline &pipeline)
{
    pipeline.enable(GL_DEPTH_TEST);
    pipeline.blendFunc(GL_ONE, GL_ONE);
    pipeline.enable(GL_BLEND);
    pipeline.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    pipeline.enable(GL_BLEND);
}

// One frame as the program draws it: a clear, a quad, a flush.
void frame(FixedPipeline &pipeline)
{
    pipeline.clear(GL_COLOR_BUFFER_BIT);
    pipeline.begin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        pipeline.vertex(i, 0, 0);
    }
    pipeline.end();
    pipeline.flush();
}

class Restore : public testing::Test
{
protected:
    void SetUp() override
    {
        startUp(pipeline);
        context.calls.clear();
    }

    void frame() { ::frame(pipeline); }

    ContextDouble context;
    FixedPipeline pipeline{context};
};

TEST_F(Restore, AFrameWhileLostDrawsNothing)
{
    context.isLost = true;
    frame();
    frame();
    EXPECT_EQ(context.calls, std::vector<std::string>{});
}

TEST_F(Restore, TheFirstFrameBackRebuildsAndReplaysTheStateBeforeDrawing)
{
    frame();
    context.isLost = true;
    frame();
    context.isLost = false;
    context.calls.clear();
    frame();
    frame();
    std::vector<std::string> expected = rebuiltFrame;
    expected.insert(expected.end(), {"clear", "draw 4"});
    EXPECT_EQ(context.calls, expected);
}

// Blending set while the context was gone reaches it when it comes back.
TEST_F(Restore, StateSetWhileLostIsReplayed)
{
    context.isLost = true;
    frame();
    pipeline.blendFunc(GL_ONE, GL_ZERO);
    context.isLost = false;
    context.calls.clear();
    frame();
    ASSERT_GE(context.calls.size(), 4U);
    EXPECT_EQ(context.calls[3],
              "blendFunc " + std::to_string(GL_ONE) + " " + std::to_string(GL_ZERO));
}

TEST_F(Restore, AFrameNeverLostRebuildsNothing)
{
    frame();
    EXPECT_EQ(context.calls, (std::vector<std::string>{"clear", "draw 4"}));
}

// Taken away again in the middle of the rebuild, and given back before the
// next frame: that frame rebuilds once more, and only the finished rebuild
// tells the page.
TEST_F(Restore, AContextLostDuringTheRebuildIsRebuiltWhenItIsBack)
{
    context.isLost = true;
    frame();
    context.isLost = false;
    context.lostInBuild = true;
    frame();
    EXPECT_EQ(context.calls, std::vector<std::string>{"build"}) << "drawn into the lost context";
    context.isLost = false;
    context.calls.clear();
    frame();
    EXPECT_EQ(context.calls, rebuiltFrame);
}

// The context at the program's first GL call: its objects made in it, or the
// program stopped for want of them.
struct StartCase {
    std::string name;
    bool lost;
    std::string failure;
    std::vector<std::string> calls;
    std::vector<std::string> firstFrame;
};

void PrintTo(const StartCase &c, std::ostream *os)
{
    *os << c.name;
}

class Start : public testing::TestWithParam<StartCase>
{
};

TEST_P(Start, MakesTheObjectsOrStops)
{
    const StartCase &c = GetParam();
    ContextDouble context(c.lost, c.failure);
    EXPECT_EQ(context.calls, c.calls);
    FixedPipeline pipeline(context);
    startUp(pipeline);
    context.isLost = false;
    context.buildFailure.clear();
    context.calls.clear();
    frame(pipeline);
    EXPECT_EQ(context.calls, c.firstFrame);
}

const std::string failure = "the graphics' shader program did not link: no main";

INSTANTIATE_TEST_SUITE_P(
    Restore, Start,
    testing::Values(
        StartCase{"made", false, "", {"build"}, {"clear", "draw 4"}},
        StartCase{
            "cannotBeMade", false, failure, {"build", "fail: " + failure}, {"clear", "draw 4"}},
        // Lost already: the build fails for that alone, and the
        // context's return makes the objects.
        StartCase{"lost", true, failure, {"build"}, rebuiltFrame}),
    CaseName());

} // namespace
