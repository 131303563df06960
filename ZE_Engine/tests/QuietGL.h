/** @file QuietGL.h A GL stand-in that answers every call and does nothing, for benchmarks of engine-side costs. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ZE_GLExtensions.h"
#include "cZE_GL.h"

namespace quiet_gl {

// Every mapped buffer is this one block, big enough for any buffer the benchmarks make.
inline std::vector<uint8_t>& Mapped() {
    static std::vector<uint8_t> bytes(4u << 20);
    return bytes;
}

template <typename R>
struct Quiet {
    template <typename... A>
    R operator()(A...) const {
        return R();
    }
};
#define QUIET_CORE(ret, name, params, args) \
    inline ret APIENTRY Quiet_##name params { return Quiet<ret>{} args; }
ZE_GL_CORE_FUNCTIONS(QUIET_CORE)
#undef QUIET_CORE
#define QUIET_ENTRY(kind, ret, op, name, params, args) \
    inline ret APIENTRY QuietEntry_##name params { return Quiet<ret>{} args; }
ZE_GL_ALL_EXTENSION_ENTRIES(QUIET_ENTRY)
#undef QUIET_ENTRY

inline GLuint next_name = 1;
inline void APIENTRY Names(GLsizei n, GLuint* names) {
    for (GLsizei i = 0; i < n; ++i) names[i] = next_name++;
}
inline void* APIENTRY Map(GLenum, GLenum) { return Mapped().data(); }
inline GLboolean APIENTRY Unmap(GLenum) { return GL_TRUE; }
inline const GLubyte* APIENTRY Strings(GLenum name) {
    return reinterpret_cast<const GLubyte*>(name == GL_EXTENSIONS ? "GL_ARB_vertex_buffer_object GL_ARB_multitexture"
                                                                 : "2.1 Quiet");
}
inline void APIENTRY Integers(GLenum, GLint* out) { *out = 8; }

inline ZE_GLProc LookUp(const char* name) {
    const std::string n = name;
    if (n == "glGenBuffersARB") return reinterpret_cast<ZE_GLProc>(&Names);
    if (n == "glMapBufferARB") return reinterpret_cast<ZE_GLProc>(&Map);
    if (n == "glUnmapBufferARB") return reinterpret_cast<ZE_GLProc>(&Unmap);
#define LOOK_ENTRY(kind, ret, op, entry, params, args) \
    if (n == #entry) return reinterpret_cast<ZE_GLProc>(&QuietEntry_##entry);
    ZE_GL_ALL_EXTENSION_ENTRIES(LOOK_ENTRY)
#undef LOOK_ENTRY
    return nullptr;
}

// Installs the stand-in as the engine's GL and starts the state layer on it.
inline void Install() {
    static ZE_GLDispatch table = [] {
        ZE_GLDispatch t;
#define SET_CORE(ret, name, params, args) t.name = &Quiet_##name;
        ZE_GL_CORE_FUNCTIONS(SET_CORE)
#undef SET_CORE
        t.GetString = Strings;
        t.GetIntegerv = Integers;
        t.GetProcAddress = LookUp;
        return t;
    }();
    ZE_SetGLDispatch(&table);
    ZE_GL().Initialise();
}

}  // namespace quiet_gl
