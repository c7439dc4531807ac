#include "webgl_renderer.h"

#include "web_platform.h"

#include <cstddef>
#include <webgl/webgl1.h>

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

constexpr GLuint positionAttribute = 0;
constexpr GLuint colourAttribute = 1;

GLuint compiled(GLenum kind, const char *source)
{
    const GLuint shader = emscripten_glCreateShader(kind);
    emscripten_glShaderSource(shader, 1, &source, nullptr);
    emscripten_glCompileShader(shader);
    return shader;
}

} // namespace

WebGlRenderer::WebGlRenderer()
{
    const GLuint program = emscripten_glCreateProgram();
    emscripten_glAttachShader(program, compiled(GL_VERTEX_SHADER, vertexShader));
    emscripten_glAttachShader(program, compiled(GL_FRAGMENT_SHADER, fragmentShader));
    emscripten_glBindAttribLocation(program, positionAttribute, "position");
    emscripten_glBindAttribLocation(program, colourAttribute, "colour");
    emscripten_glLinkProgram(program);
    emscripten_glUseProgram(program);
    transformLocation = emscripten_glGetUniformLocation(program, "transform");

    GLuint buffer = 0;
    emscripten_glGenBuffers(1, &buffer);
    emscripten_glBindBuffer(GL_ARRAY_BUFFER, buffer);
    emscripten_glEnableVertexAttribArray(positionAttribute);
    emscripten_glVertexAttribPointer(positionAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                     reinterpret_cast<const void *>(offsetof(Vertex, x)));
    emscripten_glEnableVertexAttribArray(colourAttribute);
    emscripten_glVertexAttribPointer(colourAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                     reinterpret_cast<const void *>(offsetof(Vertex, r)));
}

void WebGlRenderer::clear(GLbitfield mask)
{
    emscripten_glClear(mask);
}

void WebGlRenderer::enable(GLenum capability)
{
    emscripten_glEnable(capability);
}

void WebGlRenderer::blendFunc(GLenum source, GLenum destination)
{
    emscripten_glBlendFunc(source, destination);
}

void WebGlRenderer::draw(GLenum mode, const Vertex *vertices, std::size_t count,
                         const Matrix &projectionTimesModelView)
{
    GLfloat transform[16];
    for (int i = 0; i < 16; ++i) {
        transform[i] = static_cast<GLfloat>(projectionTimesModelView.m[i]);
    }
    emscripten_glUniformMatrix4fv(transformLocation, 1, GL_FALSE, transform);
    emscripten_glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex)),
                            vertices, GL_STREAM_DRAW);
    emscripten_glDrawArrays(mode, 0, static_cast<GLsizei>(count));
}

FixedPipeline &pagePipeline()
{
    static WebGlRenderer renderer;
    static FixedPipeline pipeline(renderer);
    return pipeline;
}
