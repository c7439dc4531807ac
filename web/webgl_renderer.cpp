#include "webgl_renderer.h"

#include "web_platform.h"

#include <cstddef>
#include <string>
#include <webgl/webgl1.h>

// In page_hooks.js.
extern "C" {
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

constexpr GLuint positionAttribute = 0;
constexpr GLuint colourAttribute = 1;

// A shader that does not build leaves nothing to draw with: the program
// stops, saying why, unless the context was lost meanwhile, which fails
// every build and is made good when it comes back.
void check(bool built, const std::string &what, const std::string &log)
{
    if (!built && !pageGraphicsLost()) {
        pageGraphicsFailed(("the graphics' " + what + (log.empty() ? "" : ": " + log)).c_str());
    }
}

std::string shaderLog(GLuint shader)
{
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
    return pageFrameStarts() != 0;
}

void WebGlDevice::build()
{
    const GLuint program = emscripten_glCreateProgram();
    emscripten_glAttachShader(program, compiled(GL_VERTEX_SHADER, vertexShader));
    emscripten_glAttachShader(program, compiled(GL_FRAGMENT_SHADER, fragmentShader));
    emscripten_glBindAttribLocation(program, positionAttribute, "position");
    emscripten_glBindAttribLocation(program, colourAttribute, "colour");
    linked(program);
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

void WebGlDevice::restored()
{
    pageGraphicsRestored();
}

void WebGlDevice::clear(GLbitfield mask)
{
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
    emscripten_glUniformMatrix4fv(transformLocation, 1, GL_FALSE, transform);
    emscripten_glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Vertex)),
                            vertices, GL_STREAM_DRAW);
    emscripten_glDrawArrays(mode, 0, static_cast<GLsizei>(count));
}

FixedPipeline &pagePipeline()
{
    static WebGlDevice device;
    static RestoringRenderer renderer(device);
    static FixedPipeline pipeline(renderer);
    return pipeline;
}
