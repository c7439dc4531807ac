// A lost GL context and its return, behind the page's GL layer: while lost
// nothing is drawn, and once back the renderer makes its objects again and
// sets the state the program set, before the frame's first call; objects
// that cannot be made stop the program, unless the context is gone. And a
// frame that would repeat the picture on the screen draws nothing, where
// any change to it draws the frame whole.
#include "case_name.h"
#include "fixed_pipeline.h"
#include "restoring_renderer.h"

#include <GL/gl.h>
#include <functional>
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

    bool isLost;
    Size size{640, 480};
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
    Size fitBuffer() override { return size; }
    void applyClear(GLbitfield) override { calls.push_back("clear"); }
    void applyDraw(const DrawnBatches::Batch &batch, std::size_t, bool upload) override
    {
        calls.push_back("draw " + std::to_string(batch.vertices.size()) +
                        (upload ? "" : " (uploaded before)"));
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

// One frame as the program draws it: a clear, a quad, a flush, the swap.
void frame(FixedPipeline &pipeline)
{
    pipeline.clear(GL_COLOR_BUFFER_BIT);
    pipeline.begin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        pipeline.vertex(i, 0, 0);
    }
    pipeline.end();
    pipeline.flush();
    pipeline.endFrame();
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
    EXPECT_EQ(context.calls, rebuiltFrame) << "the frame after, the same, drew again";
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

// What a frame of the program shows: the outline turned by the spin and the
// view, and a cube where the cells put it.
struct Scene {
    double angle = 10;
    double cubeAt = 0;
    bool cube = true;
    GLbitfield clearMask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
};

// The start of a frame: the clear, the view and the outline.
void sceneOutline(FixedPipeline &pipeline, const Scene &scene)
{
    pipeline.clear(scene.clearMask);
    pipeline.matrixMode(GL_MODELVIEW);
    pipeline.loadIdentity();
    pipeline.multiply(rotation(scene.angle, 0, 0, 1));
    pipeline.begin(GL_LINE_LOOP);
    for (int i = 0; i < 4; ++i) {
        pipeline.vertex(i, i % 2, 0);
    }
    pipeline.end();
}

void sceneCube(FixedPipeline &pipeline, const Scene &scene)
{
    pipeline.begin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        pipeline.vertex(scene.cubeAt + i, 1, 1);
    }
    pipeline.end();
}

void sceneFrame(FixedPipeline &pipeline, const Scene &scene)
{
    sceneOutline(pipeline, scene);
    if (scene.cube) {
        sceneCube(pipeline, scene);
    }
    pipeline.flush();
    pipeline.endFrame();
}

struct RepeatCase {
    std::string name;
    // Between a first frame and the next: what changes, in the scene or
    // around it.
    std::function<void(Scene &, ContextDouble &, FixedPipeline &)> change;
    std::vector<std::string> nextFrame;
};

void PrintTo(const RepeatCase &c, std::ostream *os)
{
    *os << c.name;
}

class Repeat : public testing::TestWithParam<RepeatCase>
{
};

const std::vector<std::string> wholeFrame{"clear", "draw 8 (uploaded before)",
                                          "draw 4 (uploaded before)"};

// The frame after the change draws as the case says; the one after that,
// the same again, draws nothing.
TEST_P(Repeat, AFrameDrawsOnlyWhatChangesThePicture)
{
    const RepeatCase &c = GetParam();
    ContextDouble context;
    FixedPipeline pipeline(context);
    startUp(pipeline);
    Scene scene;
    sceneFrame(pipeline, scene);
    context.calls.clear();
    c.change(scene, context, pipeline);
    context.calls.clear();
    sceneFrame(pipeline, scene);
    EXPECT_EQ(context.calls, c.nextFrame);
    context.calls.clear();
    sceneFrame(pipeline, scene);
    EXPECT_EQ(context.calls, std::vector<std::string>{}) << "the same frame once more";
}

INSTANTIATE_TEST_SUITE_P(
    Restore, Repeat,
    testing::Values(
        RepeatCase{"nothing", [](Scene &, ContextDouble &, FixedPipeline &) {}, {}},
        // The spin, a drag, the wheel and Home all change the matrix only.
        RepeatCase{"theView",
                   [](Scene &scene, ContextDouble &, FixedPipeline &) { scene.angle += 1e-9; },
                   wholeFrame},
        // The first draw repeats the last frame's: held back until the
        // second differs, and issued before it.
        RepeatCase{"aGeneration",
                   [](Scene &scene, ContextDouble &, FixedPipeline &) { scene.cubeAt = 1; },
                   {"clear", "draw 8 (uploaded before)", "draw 4"}},
        RepeatCase{"theLastCellsDie",
                   [](Scene &scene, ContextDouble &, FixedPipeline &) { scene.cube = false; },
                   {"clear", "draw 8 (uploaded before)"}},
        RepeatCase{
            "aResize",
            [](Scene &, ContextDouble &context, FixedPipeline &) { context.size.width = 644; },
            wholeFrame},
        RepeatCase{"anotherClear",
                   [](Scene &scene, ContextDouble &, FixedPipeline &) {
                       scene.clearMask = GL_COLOR_BUFFER_BIT;
                   },
                   wholeFrame},
        RepeatCase{"aStateChange",
                   [](Scene &, ContextDouble &, FixedPipeline &pipeline) {
                       pipeline.blendFunc(GL_ONE, GL_ZERO);
                   },
                   wholeFrame},
        // Everything made again: the draws upload anew.
        RepeatCase{"aLostAndRestoredContext",
                   [](Scene &scene, ContextDouble &context, FixedPipeline &pipeline) {
                       context.isLost = true;
                       sceneFrame(pipeline, scene);
                       context.isLost = false;
                   },
                   {"build", enableDepth, enableBlend, blendAlpha, "restored", "clear", "draw 8",
                    "draw 4"}}),
    CaseName());

// A frame whose first draw drew in one state and the rest in another
// cannot be repeated by a frame drawn all in the second.
TEST(RepeatAfterAChange, AFrameChangedHalfWayDrawsTheNextOneAgain)
{
    ContextDouble context;
    FixedPipeline pipeline(context);
    startUp(pipeline);
    sceneFrame(pipeline, Scene{});
    context.calls.clear();
    sceneOutline(pipeline, Scene{});
    pipeline.blendFunc(GL_ONE, GL_ZERO);
    sceneCube(pipeline, Scene{});
    pipeline.endFrame();
    const std::string blendOne =
        "blendFunc " + std::to_string(GL_ONE) + " " + std::to_string(GL_ZERO);
    EXPECT_EQ(context.calls, (std::vector<std::string>{"clear", "draw 8 (uploaded before)",
                                                       blendOne, "draw 4 (uploaded before)"}))
        << "the draws held back go before the change";
    context.calls.clear();
    sceneFrame(pipeline, Scene{});
    EXPECT_EQ(context.calls, wholeFrame);
}

} // namespace
