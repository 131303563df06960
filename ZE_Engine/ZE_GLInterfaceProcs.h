/** @file ZE_GLInterfaceProcs.h Entry points the interface loads for the engine to call directly. */
#pragma once

#include "ZE_GLExtensions.h"
#include "ZE_GLDispatch.h"

// The vertex-program extension's entry points, in the extension's order.
#define ZE_GL_VERTEX_PROGRAM_NAMES(X) \
    X(glVertexAttrib1dARB) X(glVertexAttrib1dvARB) X(glVertexAttrib1fARB) X(glVertexAttrib1fvARB) \
    X(glVertexAttrib1sARB) X(glVertexAttrib1svARB) X(glVertexAttrib2dARB) X(glVertexAttrib2dvARB) \
    X(glVertexAttrib2fARB) X(glVertexAttrib2fvARB) X(glVertexAttrib2sARB) X(glVertexAttrib2svARB) \
    X(glVertexAttrib3dARB) X(glVertexAttrib3dvARB) X(glVertexAttrib3fARB) X(glVertexAttrib3fvARB) \
    X(glVertexAttrib3sARB) X(glVertexAttrib3svARB) X(glVertexAttrib4NbvARB) X(glVertexAttrib4NivARB) \
    X(glVertexAttrib4NsvARB) X(glVertexAttrib4NubARB) X(glVertexAttrib4NubvARB) X(glVertexAttrib4NuivARB) \
    X(glVertexAttrib4NusvARB) X(glVertexAttrib4bvARB) X(glVertexAttrib4dARB) X(glVertexAttrib4dvARB) \
    X(glVertexAttrib4fARB) X(glVertexAttrib4fvARB) X(glVertexAttrib4ivARB) X(glVertexAttrib4sARB) \
    X(glVertexAttrib4svARB) X(glVertexAttrib4ubvARB) X(glVertexAttrib4uivARB) X(glVertexAttrib4usvARB) \
    X(glVertexAttribPointerARB) X(glEnableVertexAttribArrayARB) X(glDisableVertexAttribArrayARB) \
    X(glProgramStringARB) X(glBindProgramARB) X(glDeleteProgramsARB) X(glGenProgramsARB) \
    X(glProgramEnvParameter4dARB) X(glProgramEnvParameter4dvARB) X(glProgramEnvParameter4fARB) \
    X(glProgramEnvParameter4fvARB) X(glProgramLocalParameter4dARB) X(glProgramLocalParameter4dvARB) \
    X(glProgramLocalParameter4fARB) X(glProgramLocalParameter4fvARB) X(glGetProgramEnvParameterdvARB) \
    X(glGetProgramEnvParameterfvARB) X(glGetProgramLocalParameterdvARB) X(glGetProgramLocalParameterfvARB) \
    X(glGetProgramivARB) X(glGetProgramStringARB) X(glGetVertexAttribdvARB) X(glGetVertexAttribfvARB) \
    X(glGetVertexAttribivARB) X(glGetVertexAttribPointervARB) X(glIsProgramARB)

// Uses only the return type, entry point and parameters, so F and H rows come out alike. The
// GenerateMipmap row becomes void(APIENTRY* glGenerateMipmapEXT)(GLenum target) = nullptr.
#define ZE_GL_INTERFACE_ENTRY(kind, ret, op, name, params, args) ret(APIENTRY* name) params = nullptr;
// The names carry no signature, so these members share one generic pointer type and must be cast
// to the entry point's real type before a call.
#define ZE_GL_INTERFACE_PROC(name) ZE_GLProc name = nullptr;

// Each pointer starts null and stays so until it is loaded, so callers must check the one they
// need before calling through it.
struct ZE_GLInterfaceProcs {
    // Declared by hand because the frame buffer list does not contain it; its row is in
    // ZE_GL_BLIT_ENTRIES.
    PFNGLBLITFRAMEBUFFEREXTPROC glBlitFramebufferEXT = nullptr;
    // A row added to the list becomes a member here without further edits, but it still has to be
    // loaded.
    ZE_GL_FBO_ENTRIES(ZE_GL_INTERFACE_ENTRY)
    ZE_GL_VERTEX_PROGRAM_NAMES(ZE_GL_INTERFACE_PROC)
    PFNGLBLENDFUNCSEPARATEPROC glBlendFuncSeparate = nullptr;
};

#undef ZE_GL_INTERFACE_ENTRY
#undef ZE_GL_INTERFACE_PROC

// Filled by the interface as it opens the display; cleared with it.
extern ZE_GLInterfaceProcs ZE_InterfaceProcs;
