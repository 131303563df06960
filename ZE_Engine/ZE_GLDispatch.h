/** @file ZE_GLDispatch.h The one table every GL call of the engine goes through: real GL or a stand-in. */
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

// The core GL 1.1 calls the engine makes: X(return type, name without "gl", parameters, arguments).
#define ZE_GL_CORE_FUNCTIONS(X) \
    X(void, Enable, (GLenum cap), (cap)) \
    X(void, Disable, (GLenum cap), (cap)) \
    X(void, GetIntegerv, (GLenum pname, GLint* params), (pname, params)) \
    X(const GLubyte*, GetString, (GLenum name), (name)) \
    X(GLenum, GetError, (), ()) \
    X(void, Viewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height)) \
    X(void, Scissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height)) \
    X(void, ClearColor, (GLclampf r, GLclampf g, GLclampf b, GLclampf a), (r, g, b, a)) \
    X(void, Clear, (GLbitfield mask), (mask)) \
    X(void, BlendFunc, (GLenum src, GLenum dst), (src, dst)) \
    X(void, LineWidth, (GLfloat width), (width)) \
    X(void, DepthMask, (GLboolean flag), (flag)) \
    X(void, DepthFunc, (GLenum func), (func)) \
    X(void, ShadeModel, (GLenum mode), (mode)) \
    X(void, FrontFace, (GLenum mode), (mode)) \
    X(void, CullFace, (GLenum mode), (mode)) \
    X(void, Hint, (GLenum target, GLenum mode), (target, mode)) \
    X(void, LightModelfv, (GLenum pname, const GLfloat* params), (pname, params)) \
    X(void, Lightfv, (GLenum light, GLenum pname, const GLfloat* params), (light, pname, params)) \
    X(void, Lightf, (GLenum light, GLenum pname, GLfloat param), (light, pname, param)) \
    X(void, Materialfv, (GLenum face, GLenum pname, const GLfloat* params), (face, pname, params)) \
    X(void, Materialf, (GLenum face, GLenum pname, GLfloat param), (face, pname, param)) \
    X(void, ColorMaterial, (GLenum face, GLenum mode), (face, mode)) \
    X(void, Fogi, (GLenum pname, GLint param), (pname, param)) \
    X(void, Fogf, (GLenum pname, GLfloat param), (pname, param)) \
    X(void, Fogfv, (GLenum pname, const GLfloat* params), (pname, params)) \
    X(void, MatrixMode, (GLenum mode), (mode)) \
    X(void, LoadIdentity, (), ()) \
    X(void, LoadMatrixf, (const GLfloat* m), (m)) \
    X(void, MultMatrixf, (const GLfloat* m), (m)) \
    X(void, PushMatrix, (), ()) \
    X(void, PopMatrix, (), ()) \
    X(void, Frustum, (GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f), (l, r, b, t, n, f)) \
    X(void, Translatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z)) \
    X(void, GenTextures, (GLsizei n, GLuint* names), (n, names)) \
    X(void, DeleteTextures, (GLsizei n, const GLuint* names), (n, names)) \
    X(void, BindTexture, (GLenum target, GLuint name), (target, name)) \
    X(void, TexEnvi, (GLenum target, GLenum pname, GLint param), (target, pname, param)) \
    X(void, TexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param)) \
    X(void, TexParameterf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param)) \
    X(void, TexImage2D, (GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border, \
                         GLenum format, GLenum type, const void* pixels), \
      (target, level, internal, w, h, border, format, type, pixels)) \
    X(void, PixelStorei, (GLenum pname, GLint param), (pname, param)) \
    X(void, GetFloatv, (GLenum pname, GLfloat* params), (pname, params)) \
    X(void, TexEnvfv, (GLenum target, GLenum pname, const GLfloat* params), (target, pname, params)) \
    X(void, EnableClientState, (GLenum array), (array)) \
    X(void, DisableClientState, (GLenum array), (array)) \
    X(void, VertexPointer, (GLint size, GLenum type, GLsizei stride, const void* ptr), (size, type, stride, ptr)) \
    X(void, NormalPointer, (GLenum type, GLsizei stride, const void* ptr), (type, stride, ptr)) \
    X(void, ColorPointer, (GLint size, GLenum type, GLsizei stride, const void* ptr), (size, type, stride, ptr)) \
    X(void, TexCoordPointer, (GLint size, GLenum type, GLsizei stride, const void* ptr), (size, type, stride, ptr)) \
    X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count)) \
    X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices), (mode, count, type, indices)) \
    X(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* pixels), \
      (x, y, w, h, format, type, pixels)) \
    X(void, ReadBuffer, (GLenum mode), (mode)) \
    X(void, Finish, (), ())

using ZE_GLProc = void (*)();

struct ZE_GLDispatch {
#define ZE_GL_DISPATCH_MEMBER(ret, name, params, args) ret(APIENTRY* name) params = nullptr;
    ZE_GL_CORE_FUNCTIONS(ZE_GL_DISPATCH_MEMBER)
#undef ZE_GL_DISPATCH_MEMBER
    // Extension entry points by name; null when the driver has none of that name.
    ZE_GLProc (*GetProcAddress)(const char* name) = nullptr;
};

// The table over the real GL library; extension entry points come from the GLX proc-address call,
// which also serves EGL contexts on a dispatching GL library.
const ZE_GLDispatch& ZE_GLDispatch_Real();

// The table the engine calls through (the real one unless a stand-in was installed).
const ZE_GLDispatch& ZE_GLCalls();
// Installs a table (tools and tests); null puts the real one back. The table must outlive its use.
void ZE_SetGLDispatch(const ZE_GLDispatch* table);
