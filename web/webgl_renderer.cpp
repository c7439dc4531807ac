// The batches of a frame drawn through WebGL: one shader, indexed quads, uploads only when changed.
#include "webgl_renderer.h"

#include "web_platform.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>
#include <webgl/webgl1.h>

// In page_hooks.js.
extern "C" {
// Puts WebGL 1 behind the GraphicsDevice interface and sets up the chain of device, renderer and
// pipeline for the page. build prepares the program, the attribute arrays and the index buffer for
// one context, and draw relies on them still being in place. For each draw, upload asks drawn for
// a place, which picks the vertex buffer and says whether it must be filled. A failed build ends
// in pageGraphicsFailed unless the context is lost, and then the objects have to be built again.
void pageWindowOpened();
int pageGraphicsLost();
int pageFrameStarts();
void pageGraphicsRestored();
[[noreturn]] void pageGraphicsFailed(const char *message);
}

namespace {

const char *const vertexShader = R"(
attribute vec3 position;
attribute vec4 colour;
uniform mat4 transform;
varying vec4 shade;
void main() {
    gl_Position = transform * vec4(position, 1.0);
    shade = colour;
}
)";

const char *const fragmentShader = R"(
precision mediump float;
varying vec4 shade;
void main() {
    gl_FragColor = shade;
}
)";

// build ties these numbers to the shader's attribute names and pointAt describes the data for the
// same numbers, so the two must agree.
constexpr GLuint positionAttribute = 0;
constexpr GLuint colourAttribute = 1;

// Quads are drawn from their four corners through one index buffer made
// once: two triangles a quad sharing its first corner, as many quads a draw
// call as 16-bit indices reach.
constexpr std::size_t quadsPerCall = 65536 / 4;

void makeQuadIndices()
{
    std::vector<GLushort> indices;
    indices.reserve(quadsPerCall * 6);
    for (std::size_t quad = 0; quad < quadsPerCall; ++quad) {
        // Quad 2, for example, gives 8, 9, 10, 8, 10, 11.
        for (const std::size_t corner : {0, 1, 2, 0, 2, 3}) {
            indices.push_back(static_cast<GLushort>(quad * 4 + corner));
        }
    }
    GLuint buffer = 0;
    emscripten_glGenBuffers(1, &buffer);
    emscripten_glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    emscripten_glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                            static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                            indices.data(), GL_STATIC_DRAW);
}

// The vertices from the one at `first` in the bound vertex buffer on.
void pointAt(std::size_t first)
{
    const std::size_t at = first * sizeof(Vertex);
    emscripten_glVertexAttribPointer(positionAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                     reinterpret_cast<const void *>(at + offsetof(Vertex, x)));
    // The bytes are normalised, so 255 reaches the shader as 1.0 and 0 as 0.0.
    emscripten_glVertexAttribPointer(colourAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                     reinterpret_cast<const void *>(at + offsetof(Vertex, r)));
}

// A shader that does not build leaves nothing to draw with: the program
// stops, saying why, unless the context was lost meanwhile, which fails
// every build and is made good when it comes back.
void check(bool built, const std::string &what, const std::string &log)
{
    // Asks pageGraphicsLost and not lost(), which would run the frame's starting hook as well.
    // pageGraphicsFailed does not return, so the caller goes on only with a good build or a lost
    // context.
    if (!built && !pageGraphicsLost()) {
        pageGraphicsFailed(("the graphics' " + what + (log.empty() ? "" : ": " + log)).c_str());
    }
}

std::string shaderLog(GLuint shader)
{
    // Starts empty, so that with nothing written check leaves out the colon. A longer log is cut
    // to 1023 characters and the closing null.
    char log[1024] = "";
    emscripten_glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    return log;
}

GLuint compiled(GLenum kind, const char *source)
{
    const GLuint shader = emscripten_glCreateShader(kind);
    emscripten_glShaderSource(shader, 1, &source, nullptr);
    emscripten_glCompileShader(shader);
    GLint status = GL_FALSE;
    emscripten_glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    check(status == GL_TRUE,
          std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader did not compile",
          shaderLog(shader));
    return shader;
}

void linked(GLuint program)
{
    emscripten_glLinkProgram(program);
    GLint status = GL_FALSE;
    emscripten_glGetProgramiv(program, GL_LINK_STATUS, &status);
    char log[1024] = "";
    emscripten_glGetProgramInfoLog(program, sizeof log, nullptr, log);
    check(status == GL_TRUE, "shader program did not link", log);
}

} // namespace

WebGlDevice::WebGlDevice() : transformLocation(-1)
{
    pageWindowOpened();
}

bool WebGlDevice::lost()
{
    // More than a query: each call also runs the page's hook for the start of a frame.
    return pageFrameStarts() != 0;
}

void WebGlDevice::build()
{
    const GLuint program = emscripten_glCreateProgram();
    emscripten_glAttachShader(program, compiled(GL_VERTEX_SHADER, vertexShader));
    emscripten_glAttachShader(program, compiled(GL_FRAGMENT_SHADER, fragmentShader));
    // The link reads these bindings, so they must be made before linked runs.
    emscripten_glBindAttribLocation(program, positionAttribute, "position");
    emscripten_glBindAttribLocation(program, colourAttribute, "colour");
    linked(program);
    emscripten_glUseProgram(program);
    transformLocation = emscripten_glGetUniformLocation(program, "transform");

    emscripten_glEnableVertexAttribArray(positionAttribute);
    emscripten_glEnableVertexAttribArray(colourAttribute);
    makeQuadIndices();
    // Those of a lost context are gone with it.
    buffers.clear();
    // Goes together with emptying buffers: a place still taken as unchanged would skip its fill
    // and draw from a new buffer that holds nothing.
    drawn.forget();
}

void WebGlDevice::restored()
{
    pageGraphicsRestored();
}

void WebGlDevice::clear(GLbitfield mask)
{
    // Each clear, whatever its mask, tells drawn that a frame starts, ahead of the draws that take
    // their places in it.
    drawn.startFrame();
    emscripten_glClear(mask);
}

void WebGlDevice::enable(GLenum capability)
{
    emscripten_glEnable(capability);
}

void WebGlDevice::blendFunc(GLenum source, GLenum destination)
{
    emscripten_glBlendFunc(source, destination);
}

void WebGlDevice::draw(GLenum mode, const Vertex *vertices, std::size_t count,
                       const Matrix &projectionTimesModelView)
{
    GLfloat transform[16];
    for (int i = 0; i < 16; ++i) {
        transform[i] = static_cast<GLfloat>(projectionTimesModelView.m[i]);
    }
    // WebGL 1 does not transpose matrices on upload, so m must already be in column order for the
    // shader's product of matrix and vertex.
    emscripten_glUniformMatrix4fv(transformLocation, 1, GL_FALSE, transform);
    // Must come before pointAt, which ties the attributes to the buffer bound here.
    upload(vertices, count);
    if (mode != GL_QUADS) {
        pointAt(0);
        emscripten_glDrawArrays(mode, 0, static_cast<GLsizei>(count));
        return;
    }
    // For 100000 vertices the first pass draws 16384 quads and the second, from vertex 65536, the
    // remaining 8616 with 51696 indices.
    for (std::size_t first = 0; first < count; first += quadsPerCall * 4) {
        pointAt(first);
        const std::size_t quads = std::min(quadsPerCall, (count - first) / 4);
        emscripten_glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT,
                                  nullptr);
    }
}

// Binds the draw's own buffer, filled only when its vertices changed.
void WebGlDevice::upload(const Vertex *vertices, std::size_t count)
{
    const DrawnBatches::Place place = drawn.take(vertices, count);
    // A place one past the last buffer gets a new one, so the list grows to the largest number of
    // places used and later draws take the same buffers again.
    if (place.index == buffers.size()) {
        GLuint buffer = 0;
        emscripten_glGenBuffers(1, &buffer);
        buffers.push_back(buffer);
    }
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, buffers[place.index]);
    if (place.changed) {
        emscripten_glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex)),
                                vertices, GL_DYNAMIC_DRAW);
    }
}

// Null until makePagePipeline has run; it points to a static there and owns nothing.
FixedPipeline *pagePipelineMade = nullptr;

FixedPipeline &makePagePipeline()
{
    // Made on the first call only, in this order, because the renderer holds a reference to the
    // device and the pipeline is given the renderer. They are destroyed in reverse, so the device
    // outlives the renderer that uses it.
    static WebGlDevice device;
    static RestoringRenderer renderer(device);
    static FixedPipeline pipeline(renderer);
    pagePipelineMade = &pipeline;
    return pipeline;
}
