// GL's fixed-function state as the page keeps it: the two matrices, the colour and the batches.
#include "fixed_pipeline.h"

namespace {

constexpr GLenum outsidePrimitive = 0;
// A primitive of a frame that is not drawn: taken in and dropped.
constexpr GLenum droppedPrimitive = GL_POINTS;

GLenum batchModeFor(GLenum primitive)
{
    return primitive == GL_QUADS ? GL_QUADS : GL_LINES;
}

} // namespace

FixedPipeline::FixedPipeline(Renderer &renderer)
    : renderer(renderer), modelView(Matrix::identity()), projection(Matrix::identity()),
      matrixModeNow(GL_MODELVIEW), colourNow{255, 255, 255, 255}, primitive(outsidePrimitive),
      primitiveCount(0), drawing(true), held{}, batchMode(GL_QUADS)
{}

Matrix &FixedPipeline::current()
{
    return matrixModeNow == GL_PROJECTION ? projection : modelView;
}

const Matrix &FixedPipeline::matrix(GLenum mode) const
{
    return mode == GL_PROJECTION ? projection : modelView;
}

void FixedPipeline::matrixMode(GLenum mode)
{
    if (mode == GL_MODELVIEW || mode == GL_PROJECTION) {
        matrixModeNow = mode;
    }
}

void FixedPipeline::loadIdentity()
{
    drawBatch();
    current() = Matrix::identity();
}

void FixedPipeline::multiply(const Matrix &transform)
{
    drawBatch();
    current() = current() * transform;
}

// Only quads and line loops are drawn; a primitive of any other kind is
// taken in and dropped.
void FixedPipeline::begin(GLenum mode)
{
    if (primitive != outsidePrimitive) {
        return;
    }
    primitive = drawing ? mode : droppedPrimitive;
    primitiveCount = 0;
    if ((primitive == GL_QUADS || primitive == GL_LINE_LOOP) && batchModeFor(mode) != batchMode) {
        drawBatch();
        batchMode = batchModeFor(mode);
    }
}

void FixedPipeline::end()
{
    // The corners of an unfinished last quad draw nothing.
    if (primitive == GL_QUADS) {
        batch.resize(batch.size() - primitiveCount % 4);
    }
    if (primitive == GL_LINE_LOOP && primitiveCount >= 2) {
        batch.push_back(held[1]);
        batch.push_back(held[0]);
    }
    primitive = outsidePrimitive;
}

void FixedPipeline::clear(GLbitfield mask)
{
    drawBatch();
    drawing = renderer.startFrame();
    if (drawing) {
        renderer.clear(mask);
    }
}

void FixedPipeline::enable(GLenum capability)
{
    drawBatch();
    renderer.enable(capability);
}

void FixedPipeline::blendFunc(GLenum source, GLenum destination)
{
    drawBatch();
    renderer.blendFunc(source, destination);
}

void FixedPipeline::flush()
{
    drawBatch();
}

void FixedPipeline::endFrame()
{
    drawBatch();
    if (drawing) {
        renderer.endFrame();
    }
}

void FixedPipeline::drawBatch()
{
    if (batch.empty()) {
        return;
    }
    renderer.draw(batchMode, batch.data(), batch.size(), projection * modelView);
    batch.clear();
}
