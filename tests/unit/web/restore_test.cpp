// A lost GL context and its return, behind the page's GL layer: while lost
// nothing is drawn, and once back the renderer makes its objects again and
// sets the state the program set, before the frame's first call.
#include "fixed_pipeline.h"
#include "graphics_device.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Stands in for WebGL: the context can be taken away and given back, and
// every call is written down as it reaches the context.
class DeviceDouble : public GraphicsDevice
{
public:
    bool lost() override { return isLost; }
    void build() override { calls.push_back("build"); }
    void restored() override { calls.push_back("restored"); }
    void clear(GLbitfield) override { calls.push_back("clear"); }
    void enable(GLenum capability) override
    {
        calls.push_back("enable " + std::to_string(capability));
    }
    void blendFunc(GLenum source, GLenum destination) override
    {
        calls.push_back("blendFunc " + std::to_string(source) + " " + std::to_string(destination));
    }
    void draw(GLenum, const Vertex *, std::size_t count, const Matrix &) override
    {
        calls.push_back("draw " + std::to_string(count));
    }

    bool isLost = false;
    std::vector<std::string> calls;
};

const std::string enableDepth = "enable " + std::to_string(GL_DEPTH_TEST);
const std::string enableBlend = "enable " + std::to_string(GL_BLEND);
const std::string blendAlpha =
    "blendFunc " + std::to_string(GL_SRC_ALPHA) + " " + std::to_string(GL_ONE_MINUS_SRC_ALPHA);

class Restore : public testing::Test
{
protected:
    // The program's start-up state; blending set twice, the last one kept.
    void SetUp() override
    {
        pipeline.enable(GL_DEPTH_TEST);
        pipeline.blendFunc(GL_ONE, GL_ONE);
        pipeline.enable(GL_BLEND);
        pipeline.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        pipeline.enable(GL_BLEND);
        device.calls.clear();
    }

    // One frame as the program draws it: a clear, a quad, a flush.
    void frame()
    {
        pipeline.clear(GL_COLOR_BUFFER_BIT);
        pipeline.begin(GL_QUADS);
        for (int i = 0; i < 4; ++i) {
            pipeline.vertex(i, 0, 0);
        }
        pipeline.end();
        pipeline.flush();
    }

    DeviceDouble device;
    RestoringRenderer renderer{device};
    FixedPipeline pipeline{renderer};
};

TEST_F(Restore, AFrameWhileLostDrawsNothing)
{
    device.isLost = true;
    frame();
    frame();
    EXPECT_EQ(device.calls, std::vector<std::string>{});
}

TEST_F(Restore, TheFirstFrameBackRebuildsAndReplaysTheStateBeforeDrawing)
{
    frame();
    device.isLost = true;
    frame();
    device.isLost = false;
    device.calls.clear();
    frame();
    frame();
    const std::vector<std::string> expected{"build",    enableDepth, enableBlend,
                                            blendAlpha, "restored",  "clear",
                                            "draw 4",   "clear",     "draw 4"};
    EXPECT_EQ(device.calls, expected);
}

// Blending set while the context was gone reaches it when it comes back.
TEST_F(Restore, StateSetWhileLostIsReplayed)
{
    device.isLost = true;
    frame();
    pipeline.blendFunc(GL_ONE, GL_ZERO);
    device.isLost = false;
    device.calls.clear();
    frame();
    ASSERT_GE(device.calls.size(), 4U);
    EXPECT_EQ(device.calls[3],
              "blendFunc " + std::to_string(GL_ONE) + " " + std::to_string(GL_ZERO));
}

TEST_F(Restore, AFrameNeverLostRebuildsNothing)
{
    frame();
    EXPECT_EQ(device.calls, (std::vector<std::string>{"clear", "draw 4"}));
}

} // namespace
