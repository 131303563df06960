/** @file ZE_GLDispatch.cpp The real GL table and the switch between it and an installed stand-in. */
#include "ZE_GLDispatch.h"

#include <GL/glx.h>

namespace {
// Supplies the table of GL functions the engine calls through: the real one is filled from the
// linked library and GLX, and an installed table takes its place until null is set.
ZE_GLProc RealGetProcAddress(const char* name) {
    if (name == nullptr) return nullptr;
    return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
}

ZE_GLDispatch MakeReal() {
    ZE_GLDispatch t;
#define ZE_GL_REAL_MEMBER(ret, name, params, args) t.name = &gl##name;
    ZE_GL_CORE_FUNCTIONS(ZE_GL_REAL_MEMBER)
#undef ZE_GL_REAL_MEMBER
    t.GetProcAddress = RealGetProcAddress;
    return t;
}

const ZE_GLDispatch* g_gldispatch_installed = nullptr;
}  // namespace

const ZE_GLDispatch& ZE_GLDispatch_Real() {
    // Built once, on the first call, so the reference stays valid for later callers.
    static const ZE_GLDispatch real = MakeReal();
    return real;
}

const ZE_GLDispatch& ZE_GLCalls() { return g_gldispatch_installed ? *g_gldispatch_installed : ZE_GLDispatch_Real(); }

void ZE_SetGLDispatch(const ZE_GLDispatch* table) { g_gldispatch_installed = table; }
