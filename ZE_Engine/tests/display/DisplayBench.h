/** @file DisplayBench.h Opening and closing the shared real GL context around one benchmark. */
#pragma once

#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include "GlxWindow.h"
#include "cBPC_Error.h"
#include "cZE_GL.h"

namespace display_bench {

// The driver queues the work: waiting for it makes each timed step include the uploads and the draws.
inline void WaitForDriver() { glFinish(); }

inline bool OpenContext(benchmark::State& state) {
    BPC_Error().ResetForTests();
    if (!GlxWindow::Shared().IsReady()) {
        state.SkipWithError("no GL window: run under a virtual X server");
        return false;
    }
    if (ZE_GL().Initialise() != BPC_ERR_OK) {
        state.SkipWithError("the GL context lacks what the engine needs");
        return false;
    }
    return true;
}

// A figure from work the driver refused is no figure.
inline void CloseContext(benchmark::State& state) {
    if (glGetError() != GL_NO_ERROR || BPC_Error().GetCurrent() != BPC_ERR_OK)
        state.SkipWithError("the work raised a GL or engine error");
    ZE_GL().ResetCache();
}

}  // namespace display_bench
