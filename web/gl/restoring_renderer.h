// The renderer that outlives a lost GL context and draws no frame that repeats the last.
#ifndef CUBARIUM_WEB_RESTORING_RENDERER_H
#define CUBARIUM_WEB_RESTORING_RENDERER_H

#include "drawn_batches.h"
#include "renderer.h"

#include <GL/gl.h>
#include <string>
#include <vector>

// A renderer over a GL context that the browser may take away at any time
// and give back later, emptied of everything made in it. It keeps the state
// the program set, and when the context comes back makes its objects again
// and sets that state anew, so that the next frame looks as it would have.
// While the context is lost no frame is drawn.
//
// The program draws every frame whole, 33 times a second, also when nothing
// moves. A frame that would draw what is on the screen already (the same
// draws, matrices and vertices as the last frame, the same clear, into a
// buffer of the same size) draws nothing at all: the browser goes on
// showing the last picture. Its clear and draws are held back until one of
// them differs from the last frame's, and then issued, those held back
// first; a frame that differs in nothing up to its end is dropped.
//
// The context's side, what draws and what it draws with, is a subclass's:
// WebGL in the page (WebGlRenderer), a double in the tests.
class RestoringRenderer : public Renderer
{
public:
    bool startFrame() final;
    void clear(GLbitfield mask) final;
    void draw(GLenum mode, const Vertex *vertices, std::size_t count,
              const Matrix &projectionTimesModelView) final;
    void endFrame() final;
    void enable(GLenum capability) final;
    void blendFunc(GLenum source, GLenum destination) final;

protected:
    struct Size {
        int width;
        int height;
        bool operator==(const Size &other) const
        {
            return width == other.width && height == other.height;
        }
    };

    // Makes the context's objects: for the subclass to call once it is made;
    // made again each time the context comes back. Objects that cannot be
    // made leave nothing to draw with, and the program fails, unless the
    // context was lost meanwhile: that fails every build, which is made good
    // when the context comes back, however soon.
    void makeObjects();

    virtual bool contextLost() = 0;
    // Makes the objects the draws use, forgetting any of a lost context, and
    // says why they could not be made, or nothing.
    virtual std::string build() = 0;
    // At the start of each frame that can be drawn: fits the drawing buffer
    // to the screen, and gives its size.
    virtual Size fitBuffer() = 0;
    virtual void applyClear(GLbitfield mask) = 0;
    // Draws the batch held at a place of the frame, uploading its vertices
    // first if they are not the ones the place held before.
    virtual void applyDraw(const DrawnBatches::Batch &batch, std::size_t place, bool upload) = 0;
    virtual void applyEnable(GLenum capability) = 0;
    virtual void applyBlendFunc(GLenum source, GLenum destination) = 0;
    // Tells the page that the picture is back.
    virtual void restored() = 0;
    // Stops the program, saying why.
    virtual void fail(const std::string &why) = 0;

private:
    // Issues what the frame held back: its clear and its first draws.
    void issueHeldBack(std::size_t draws);
    void stateChanges();

    bool wasLost = false;
    std::vector<GLenum> enabled;
    bool blendSet = false;
    GLenum blendSource = GL_ONE;
    GLenum blendDestination = GL_ZERO;

    DrawnBatches drawn;
    // Whether the screen shows the last frame as it was drawn: not before
    // the first, nor after a state change or a lost context.
    bool pictureKept = false;
    Size shownSize{0, 0};
    GLbitfield shownClear = 0;
    // Whether this frame has issued nothing yet, repeating the last so far.
    bool holdingBack = false;
    Size frameSize{0, 0};
    GLbitfield frameClear = 0;
    bool frameOpen = false;
    bool stateChangedInFrame = false;
};

#endif
