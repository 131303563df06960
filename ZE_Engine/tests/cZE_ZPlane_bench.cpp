/** @file cZE_ZPlane_bench.cpp Frame costs of the 2D layer system on a GL stand-in that does nothing. */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ZPlaneBench.h"
#include "ZE_GLExtensions.h"
#include "cZE_GL.h"

namespace {
std::vector<uint8_t>& Mapped() {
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
    ret APIENTRY Quiet_##name params { return Quiet<ret>{} args; }
ZE_GL_CORE_FUNCTIONS(QUIET_CORE)
#undef QUIET_CORE
#define QUIET_ENTRY(kind, ret, op, name, params, args) \
    ret APIENTRY QuietEntry_##name params { return Quiet<ret>{} args; }
ZE_GL_ALL_EXTENSION_ENTRIES(QUIET_ENTRY)
#undef QUIET_ENTRY

GLuint g_next_name = 1;
void APIENTRY Names(GLsizei n, GLuint* names) {
    for (GLsizei i = 0; i < n; ++i) names[i] = g_next_name++;
}
void* APIENTRY Map(GLenum, GLenum) { return Mapped().data(); }
const GLubyte* APIENTRY Strings(GLenum name) {
    return reinterpret_cast<const GLubyte*>(name == GL_EXTENSIONS ? "GL_ARB_vertex_buffer_object GL_ARB_multitexture"
                                                                 : "2.1 Quiet");
}
void APIENTRY Integers(GLenum, GLint* out) { *out = 8; }

ZE_GLProc LookUp(const char* name) {
    const std::string n = name;
    if (n == "glGenBuffersARB") return reinterpret_cast<ZE_GLProc>(&Names);
    if (n == "glMapBufferARB") return reinterpret_cast<ZE_GLProc>(&Map);
#define LOOK_ENTRY(kind, ret, op, entry, params, args) \
    if (n == #entry) return reinterpret_cast<ZE_GLProc>(&QuietEntry_##entry);
    ZE_GL_ALL_EXTENSION_ENTRIES(LOOK_ENTRY)
#undef LOOK_ENTRY
    return nullptr;
}

void InstallQuietGL() {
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

void NoWait() {}

void BM_StaticFrameWithFivePercentChanged(benchmark::State& state) {
    InstallQuietGL();
    zplane_bench::StaticFrameWithFivePercentChanged(state, NoWait);
    ZE_SetGLDispatch(nullptr);
}
BENCHMARK(BM_StaticFrameWithFivePercentChanged)->Unit(benchmark::kMillisecond);

void BM_DynamicSubmitAndFlush(benchmark::State& state) {
    InstallQuietGL();
    zplane_bench::DynamicSubmitAndFlush(state, NoWait);
    ZE_SetGLDispatch(nullptr);
}
BENCHMARK(BM_DynamicSubmitAndFlush)->Unit(benchmark::kMillisecond);
}  // namespace
