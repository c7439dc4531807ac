// The batches of a frame drawn through WebGL: one shader, indexed quads, uploads only when changed.
#include "webgl_renderer.h"

#include "page_hooks.h"

#include <algorithm>
#include <cstddef>
#include <emscripten/html5.h>
#include <string>
#include <vector>
#include <webgl/webgl1.h>

namespace {

// Carries out in WebGL what the RestoringRenderer base asks for through the private overrides.
// build compiles and links the program and leaves in place what the draws rely on: the program in
// use, two attribute arrays enabled and the index buffer bound. applyDraw then sends the matrix,
// has bindPlace bind the buffer of that place, points the attributes into it and draws. The
// buffers and the uniform's location belong to one context, so build must run again after a loss
// before anything is drawn. Build failures travel up as text, where an empty string means success.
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

constexpr GLuint positionAttribute = 0;
constexpr GLuint colourAttribute = 1;

// Quads are drawn from their four corners through one index buffer made
// once: two triangles a quad sharing its first corner, as many quads a draw
// call as 16-bit indices reach.
constexpr std::size_t quadsPerCall = 65536 / 4;

// Leaves the buffer bound as the element array. Nothing else here binds that target, so the
// indexed draws in applyDraw find it there and pass a null offset, meaning its start.
void makeQuadIndices()
{
    std::vector<GLushort> indices;
    indices.reserve(quadsPerCall * 6);
    for (std::size_t quad = 0; quad < quadsPerCall; ++quad) {
        // Corners 0, 1, 2 and 0, 2, 3 make the two triangles, so quad 1 gives 4, 5, 6, 4, 6, 7.
        // The last quad, 16383, ends at index 65535, the largest a GLushort holds.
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
    // An attribute keeps the buffer that is bound at this moment, so bindPlace must run first. The
    // pointer argument is a byte offset into that buffer, not an address.
    emscripten_glVertexAttribPointer(positionAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                     reinterpret_cast<const void *>(at + offsetof(Vertex, x)));
    emscripten_glVertexAttribPointer(colourAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                     reinterpret_cast<const void *>(at + offsetof(Vertex, r)));
}

std::string failure(const std::string &what, const char *log)
{
    return "the graphics' " + what + (log[0] == '\0' ? "" : std::string(": ") + log);
}

// Compiles a shader into the program, or says why it did not compile.
std::string attach(GLuint program, GLenum kind, const char *source)
{
    const GLuint shader = emscripten_glCreateShader(kind);
    emscripten_glShaderSource(shader, 1, &source, nullptr);
    emscripten_glCompileShader(shader);
    GLint status = GL_FALSE;
    emscripten_glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE) {
        char log[1024] = "";
        emscripten_glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        return failure(std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                           " shader did not compile",
                       log);
    }
    emscripten_glAttachShader(program, shader);
    return "";
}

// Why the program did not link, or nothing.
std::string link(GLuint program)
{
    emscripten_glLinkProgram(program);
    GLint status = GL_FALSE;
    emscripten_glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == GL_TRUE) {
        return "";
    }
    char log[1024] = "";
    emscripten_glGetProgramInfoLog(program, sizeof log, nullptr, log);
    return failure("shader program did not link", log);
}

} // namespace

WebGlRenderer::WebGlRenderer() : transformLocation(-1)
{
    // The page's hook runs before any object is made. makeObjects is called from this body, where
    // virtual calls reach the overrides of this class; from the base's constructor they would not.
    pageWindowOpened();
    makeObjects();
}

bool WebGlRenderer::contextLost()
{
    return pageContextLost() != 0;
}

std::string WebGlRenderer::build()
{
    const GLuint program = emscripten_glCreateProgram();
    std::string failed = attach(program, GL_VERTEX_SHADER, vertexShader);
    if (failed.empty()) {
        failed = attach(program, GL_FRAGMENT_SHADER, fragmentShader);
    }
    if (failed.empty()) {
        // Locations bound by name take effect only at the next link, so both calls must come
        // before it.
        emscripten_glBindAttribLocation(program, positionAttribute, "position");
        emscripten_glBindAttribLocation(program, colourAttribute, "colour");
        failed = link(program);
    }
    if (!failed.empty()) {
        return failed;
    }
    emscripten_glUseProgram(program);
    transformLocation = emscripten_glGetUniformLocation(program, "transform");

    emscripten_glEnableVertexAttribArray(positionAttribute);
    emscripten_glEnableVertexAttribArray(colourAttribute);
    makeQuadIndices();
    // Those of a lost context are gone with it.
    buffers.clear();
    return "";
}

void WebGlRenderer::restored()
{
    pageGraphicsRestored();
}

void WebGlRenderer::fail(const std::string &why)
{
    pageGraphicsFailed(why.c_str());
}

RestoringRenderer::Size WebGlRenderer::fitBuffer()
{
    pageFrameStarts();
    Size size{0, 0};
    emscripten_webgl_get_drawing_buffer_size(emscripten_webgl_get_current_context(), &size.width,
                                             &size.height);
    return size;
}

void WebGlRenderer::applyClear(GLbitfield mask)
{
    emscripten_glClear(mask);
}

void WebGlRenderer::applyEnable(GLenum capability)
{
    emscripten_glEnable(capability);
}

void WebGlRenderer::applyBlendFunc(GLenum source, GLenum destination)
{
    emscripten_glBlendFunc(source, destination);
}

void WebGlRenderer::applyDraw(const DrawnBatches::Batch &batch, std::size_t place, bool upload)
{
    GLfloat transform[16];
    for (int i = 0; i < 16; ++i) {
        transform[i] = static_cast<GLfloat>(batch.transform.m[i]);
    }
    emscripten_glUniformMatrix4fv(transformLocation, 1, GL_FALSE, transform);
    bindPlace(batch.vertices, place, upload);
    const std::size_t count = batch.vertices.size();
    // WebGL has no quads mode, so GL_QUADS goes through the index buffer as triangles, while other
    // modes are passed on as they are.
    if (batch.mode != GL_QUADS) {
        pointAt(0);
        emscripten_glDrawArrays(batch.mode, 0, static_cast<GLsizei>(count));
        return;
    }
    // The indices of each call start again from 0, so the attributes move on by 65536 vertices
    // instead. With 65544 vertices the first pass draws 16384 quads and the second, from vertex
    // 65536, draws 2 quads with 12 indices. One to three vertices left over make no quad and are
    // not drawn.
    for (std::size_t first = 0; first < count; first += quadsPerCall * 4) {
        pointAt(first);
        const std::size_t quads = std::min(quadsPerCall, (count - first) / 4);
        emscripten_glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT,
                                  nullptr);
    }
}

// Binds the place's own buffer, filled only when its vertices changed.
void WebGlRenderer::bindPlace(const std::vector<Vertex> &vertices, std::size_t place, bool upload)
{
    // Places must first appear in order, without gaps: one equal to the list's length adds a
    // buffer, and a greater one would index past the end. A buffer just made has no storage, so
    // its first use needs upload to be true.
    if (place == buffers.size()) {
        GLuint buffer = 0;
        emscripten_glGenBuffers(1, &buffer);
        buffers.push_back(buffer);
    }
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, buffers[place]);
    if (upload) {
        emscripten_glBufferData(GL_ARRAY_BUFFER,
                                static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                                vertices.data(), GL_DYNAMIC_DRAW);
    }
}
