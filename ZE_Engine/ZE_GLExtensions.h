/** @file ZE_GLExtensions.h The extension entry points of the GL state layer, group by group. */
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

// X(kind, return type, operation, entry point, parameters, arguments). Kind F: the operation forwards to the
// entry point while its group is available; kind H: the operation is written by hand.

#define ZE_GL_VBO_ENTRIES(X) \
    X(H, void, BindBuffer, glBindBufferARB, (GLenum target, GLuint buffer), (target, buffer)) \
    X(H, void, DeleteBuffers, glDeleteBuffersARB, (GLsizei n, const GLuint* names), (n, names)) \
    X(F, void, GenBuffers, glGenBuffersARB, (GLsizei n, GLuint* names), (n, names)) \
    X(H, GLboolean, IsBuffer, glIsBufferARB, (GLuint name), (name)) \
    X(F, void, BufferData, glBufferDataARB, (GLenum target, GLsizeiptrARB size, const void* data, GLenum usage), \
      (target, size, data, usage)) \
    X(F, void, BufferSubData, glBufferSubDataARB, \
      (GLenum target, GLintptrARB offset, GLsizeiptrARB size, const void* data), (target, offset, size, data)) \
    X(F, void, GetBufferSubData, glGetBufferSubDataARB, \
      (GLenum target, GLintptrARB offset, GLsizeiptrARB size, void* data), (target, offset, size, data)) \
    X(F, void*, MapBuffer, glMapBufferARB, (GLenum target, GLenum access), (target, access)) \
    X(F, GLboolean, UnmapBuffer, glUnmapBufferARB, (GLenum target), (target)) \
    X(F, void, GetBufferParameteriv, glGetBufferParameterivARB, (GLenum target, GLenum pname, GLint* params), \
      (target, pname, params)) \
    X(F, void, GetBufferPointerv, glGetBufferPointervARB, (GLenum target, GLenum pname, void** params), \
      (target, pname, params))

// Parameters and arguments each sit in their own parentheses so that their commas do not split
// them into further macro arguments, and so that a definition of X can paste them straight after a
// name. Both lists must keep the same order: width and height share a type, so a swapped pair
// would still compile. The bind and delete rows are H, the rest F. glBlitFramebufferEXT stays out,
// because ZE_GLInterfaceProcs declares it beside this list and a second member of that name would
// not compile. RenderbufferStorageMultisample comes from a separate GL extension, so frame buffer
// support alone does not promise it.
#define ZE_GL_FBO_ENTRIES(X) \
    X(F, GLboolean, IsRenderbuffer, glIsRenderbufferEXT, (GLuint name), (name)) \
    X(H, void, BindRenderbuffer, glBindRenderbufferEXT, (GLenum target, GLuint name), (target, name)) \
    X(H, void, DeleteRenderbuffers, glDeleteRenderbuffersEXT, (GLsizei n, const GLuint* names), (n, names)) \
    X(F, void, GenRenderbuffers, glGenRenderbuffersEXT, (GLsizei n, GLuint* names), (n, names)) \
    X(F, void, RenderbufferStorage, glRenderbufferStorageEXT, \
      (GLenum target, GLenum format, GLsizei width, GLsizei height), (target, format, width, height)) \
    X(F, void, GetRenderbufferParameteriv, glGetRenderbufferParameterivEXT, \
      (GLenum target, GLenum pname, GLint* params), (target, pname, params)) \
    X(F, GLboolean, IsFramebuffer, glIsFramebufferEXT, (GLuint name), (name)) \
    X(H, void, BindFramebuffer, glBindFramebufferEXT, (GLenum target, GLuint name), (target, name)) \
    X(H, void, DeleteFramebuffers, glDeleteFramebuffersEXT, (GLsizei n, const GLuint* names), (n, names)) \
    X(F, void, GenFramebuffers, glGenFramebuffersEXT, (GLsizei n, GLuint* names), (n, names)) \
    X(F, GLenum, CheckFramebufferStatus, glCheckFramebufferStatusEXT, (GLenum target), (target)) \
    X(F, void, FramebufferTexture1D, glFramebufferTexture1DEXT, \
      (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level), \
      (target, attachment, textarget, texture, level)) \
    X(F, void, FramebufferTexture2D, glFramebufferTexture2DEXT, \
      (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level), \
      (target, attachment, textarget, texture, level)) \
    X(F, void, FramebufferTexture3D, glFramebufferTexture3DEXT, \
      (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level, GLint zoffset), \
      (target, attachment, textarget, texture, level, zoffset)) \
    X(F, void, FramebufferRenderbuffer, glFramebufferRenderbufferEXT, \
      (GLenum target, GLenum attachment, GLenum rbtarget, GLuint renderbuffer), \
      (target, attachment, rbtarget, renderbuffer)) \
    X(F, void, GetFramebufferAttachmentParameteriv, glGetFramebufferAttachmentParameterivEXT, \
      (GLenum target, GLenum attachment, GLenum pname, GLint* params), (target, attachment, pname, params)) \
    X(F, void, GenerateMipmap, glGenerateMipmapEXT, (GLenum target), (target)) \
    X(F, void, RenderbufferStorageMultisample, glRenderbufferStorageMultisampleEXT, \
      (GLenum target, GLsizei samples, GLenum format, GLsizei width, GLsizei height), \
      (target, samples, format, width, height))

// Resolving a multisampled frame buffer into its texture.
#define ZE_GL_BLIT_ENTRIES(X) \
    X(F, void, BlitFramebuffer, glBlitFramebufferEXT, \
      (GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1, GLbitfield mask, \
       GLenum filter), \
      (sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter))

// Only the two unit selectors are H. The 32 coordinate rows are regular: one to four components,
// by four types (d, f, i, s), by plain values or a pointer (v). A v form reads as many values as
// the digit in its name, so MultiTexCoord3fv needs three floats behind v. In GL the components
// left out default to t = 0, r = 0 and q = 1. The unit is a GL enum, GL_TEXTURE0_ARB plus the
// index, not the bare index. A // comment inside the list would swallow the rows after it, since
// the backslashes join the lines before comments are removed.
#define ZE_GL_MULTITEXTURE_ENTRIES(X) \
    X(H, void, ActiveTexture, glActiveTextureARB, (GLenum unit), (unit)) \
    X(H, void, ClientActiveTexture, glClientActiveTextureARB, (GLenum unit), (unit)) \
    X(F, void, MultiTexCoord1d, glMultiTexCoord1dARB, (GLenum u, GLdouble s), (u, s)) \
    X(F, void, MultiTexCoord1dv, glMultiTexCoord1dvARB, (GLenum u, const GLdouble* v), (u, v)) \
    X(F, void, MultiTexCoord1f, glMultiTexCoord1fARB, (GLenum u, GLfloat s), (u, s)) \
    X(F, void, MultiTexCoord1fv, glMultiTexCoord1fvARB, (GLenum u, const GLfloat* v), (u, v)) \
    X(F, void, MultiTexCoord1i, glMultiTexCoord1iARB, (GLenum u, GLint s), (u, s)) \
    X(F, void, MultiTexCoord1iv, glMultiTexCoord1ivARB, (GLenum u, const GLint* v), (u, v)) \
    X(F, void, MultiTexCoord1s, glMultiTexCoord1sARB, (GLenum u, GLshort s), (u, s)) \
    X(F, void, MultiTexCoord1sv, glMultiTexCoord1svARB, (GLenum u, const GLshort* v), (u, v)) \
    X(F, void, MultiTexCoord2d, glMultiTexCoord2dARB, (GLenum u, GLdouble s, GLdouble t), (u, s, t)) \
    X(F, void, MultiTexCoord2dv, glMultiTexCoord2dvARB, (GLenum u, const GLdouble* v), (u, v)) \
    X(F, void, MultiTexCoord2f, glMultiTexCoord2fARB, (GLenum u, GLfloat s, GLfloat t), (u, s, t)) \
    X(F, void, MultiTexCoord2fv, glMultiTexCoord2fvARB, (GLenum u, const GLfloat* v), (u, v)) \
    X(F, void, MultiTexCoord2i, glMultiTexCoord2iARB, (GLenum u, GLint s, GLint t), (u, s, t)) \
    X(F, void, MultiTexCoord2iv, glMultiTexCoord2ivARB, (GLenum u, const GLint* v), (u, v)) \
    X(F, void, MultiTexCoord2s, glMultiTexCoord2sARB, (GLenum u, GLshort s, GLshort t), (u, s, t)) \
    X(F, void, MultiTexCoord2sv, glMultiTexCoord2svARB, (GLenum u, const GLshort* v), (u, v)) \
    X(F, void, MultiTexCoord3d, glMultiTexCoord3dARB, (GLenum u, GLdouble s, GLdouble t, GLdouble r), (u, s, t, r)) \
    X(F, void, MultiTexCoord3dv, glMultiTexCoord3dvARB, (GLenum u, const GLdouble* v), (u, v)) \
    X(F, void, MultiTexCoord3f, glMultiTexCoord3fARB, (GLenum u, GLfloat s, GLfloat t, GLfloat r), (u, s, t, r)) \
    X(F, void, MultiTexCoord3fv, glMultiTexCoord3fvARB, (GLenum u, const GLfloat* v), (u, v)) \
    X(F, void, MultiTexCoord3i, glMultiTexCoord3iARB, (GLenum u, GLint s, GLint t, GLint r), (u, s, t, r)) \
    X(F, void, MultiTexCoord3iv, glMultiTexCoord3ivARB, (GLenum u, const GLint* v), (u, v)) \
    X(F, void, MultiTexCoord3s, glMultiTexCoord3sARB, (GLenum u, GLshort s, GLshort t, GLshort r), (u, s, t, r)) \
    X(F, void, MultiTexCoord3sv, glMultiTexCoord3svARB, (GLenum u, const GLshort* v), (u, v)) \
    X(F, void, MultiTexCoord4d, glMultiTexCoord4dARB, (GLenum u, GLdouble s, GLdouble t, GLdouble r, GLdouble q), \
      (u, s, t, r, q)) \
    X(F, void, MultiTexCoord4dv, glMultiTexCoord4dvARB, (GLenum u, const GLdouble* v), (u, v)) \
    X(F, void, MultiTexCoord4f, glMultiTexCoord4fARB, (GLenum u, GLfloat s, GLfloat t, GLfloat r, GLfloat q), \
      (u, s, t, r, q)) \
    X(F, void, MultiTexCoord4fv, glMultiTexCoord4fvARB, (GLenum u, const GLfloat* v), (u, v)) \
    X(F, void, MultiTexCoord4i, glMultiTexCoord4iARB, (GLenum u, GLint s, GLint t, GLint r, GLint q), (u, s, t, r, q)) \
    X(F, void, MultiTexCoord4iv, glMultiTexCoord4ivARB, (GLenum u, const GLint* v), (u, v)) \
    X(F, void, MultiTexCoord4s, glMultiTexCoord4sARB, (GLenum u, GLshort s, GLshort t, GLshort r, GLshort q), \
      (u, s, t, r, q)) \
    X(F, void, MultiTexCoord4sv, glMultiTexCoord4svARB, (GLenum u, const GLshort* v), (u, v))

// The position of format differs between the two families: the whole-image rows take it right
// after level, the sub-image rows after the extents. Both are integer types, so a row copied from
// one family to the other can compile with its arguments shifted. The size is the byte count of
// the compressed data and must agree with format and extents: a 16 x 16 image in a format of 8
// bytes per 4 x 4 block has 4 x 4 blocks, so 128 bytes. GetCompressedTexImage takes no size, so
// the caller must provide a buffer large enough for the whole level.
#define ZE_GL_COMPRESSION_ENTRIES(X) \
    X(F, void, CompressedTexImage3D, glCompressedTexImage3DARB, \
      (GLenum target, GLint level, GLenum format, GLsizei w, GLsizei h, GLsizei d, GLint border, GLsizei size, \
       const void* data), \
      (target, level, format, w, h, d, border, size, data)) \
    X(F, void, CompressedTexImage2D, glCompressedTexImage2DARB, \
      (GLenum target, GLint level, GLenum format, GLsizei w, GLsizei h, GLint border, GLsizei size, const void* data), \
      (target, level, format, w, h, border, size, data)) \
    X(F, void, CompressedTexImage1D, glCompressedTexImage1DARB, \
      (GLenum target, GLint level, GLenum format, GLsizei w, GLint border, GLsizei size, const void* data), \
      (target, level, format, w, border, size, data)) \
    X(F, void, CompressedTexSubImage3D, glCompressedTexSubImage3DARB, \
      (GLenum target, GLint level, GLint x, GLint y, GLint z, GLsizei w, GLsizei h, GLsizei d, GLenum format, \
       GLsizei size, const void* data), \
      (target, level, x, y, z, w, h, d, format, size, data)) \
    X(F, void, CompressedTexSubImage2D, glCompressedTexSubImage2DARB, \
      (GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLsizei size, \
       const void* data), \
      (target, level, x, y, w, h, format, size, data)) \
    X(F, void, CompressedTexSubImage1D, glCompressedTexSubImage1DARB, \
      (GLenum target, GLint level, GLint x, GLsizei w, GLenum format, GLsizei size, const void* data), \
      (target, level, x, w, format, size, data)) \
    X(F, void, GetCompressedTexImage, glGetCompressedTexImageARB, (GLenum target, GLint level, void* data), \
      (target, level, data))

// Loaded with their extension but never called through the layer (its 3D-texture operations do nothing).
#define ZE_GL_TEXTURE3D_ENTRIES(X) \
    X(H, void, TexImage3D, glTexImage3DEXT, \
      (GLenum target, GLint level, GLenum format, GLsizei w, GLsizei h, GLsizei d, GLint border, GLenum pixformat, \
       GLenum type, const void* pixels), \
      (target, level, format, w, h, d, border, pixformat, type, pixels)) \
    X(H, void, TexSubImage3D, glTexSubImage3DEXT, \
      (GLenum target, GLint level, GLint x, GLint y, GLint z, GLsizei w, GLsizei h, GLsizei d, GLenum format, \
       GLenum type, const void* pixels), \
      (target, level, x, y, z, w, h, d, format, type, pixels))

// These rows share no extension: glDrawRangeElements is a core GL entry point and the other two
// belong to GLX, so finding one says nothing about the others. All are H. In DrawRangeElements,
// start and end are the lowest and highest index used, both inclusive, while count is the number
// of indices: 4, 5, 6, 4, 6, 7 gives start 4, end 7, count 6. The last row has no parameters but
// keeps both empty pairs of parentheses, because X takes six arguments. Its operation is named
// differently from its entry point, so neither name can be derived from the other.
#define ZE_GL_OTHER_ENTRIES(X) \
    X(H, void, DrawRangeElements, glDrawRangeElements, \
      (GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* indices), \
      (mode, start, end, count, type, indices)) \
    X(H, int, SwapInterval, glXSwapIntervalMESA, (unsigned int interval), (interval)) \
    X(H, int, GetSwapIntervalEntry, glXGetSwapIntervalMESA, (), ())

// Every entry point of the layer, for tables that need them all (a recording stand-in).
#define ZE_GL_ALL_EXTENSION_ENTRIES(X) \
    ZE_GL_VBO_ENTRIES(X) \
    ZE_GL_FBO_ENTRIES(X) \
    ZE_GL_BLIT_ENTRIES(X) \
    ZE_GL_MULTITEXTURE_ENTRIES(X) \
    ZE_GL_COMPRESSION_ENTRIES(X) \
    ZE_GL_TEXTURE3D_ENTRIES(X) \
    ZE_GL_OTHER_ENTRIES(X)
