/** @file cZE_ZPlane_bench.cpp Frame costs of the 2D layer system on a GL stand-in that does nothing. */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZE_GLExtensions.h"
#include "cZE_GL.h"
#include "cZE_Primitive.h"
#include "cZE_ZPlane_System.h"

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

class Tile : public cZE_Primitive {
public:
    explicit Tile(bool dynamic, int32_t quads) : dynamic(dynamic), quads(quads) {}
    int32_t IsDynamic() override { return dynamic ? 1 : 0; }
    int32_t GetQuadCount() override { return quads; }
    cZE_ZPlane_Texture* GetBatch() override { return batch; }
    void AttachSubPrimitives(cZE_ZPlane_Texture* b) override { batch = b; }
    int32_t Draw() override {
        if (dynamic) {
            batch->BeginDynamic();
            cZE_ZPlane_Quad q;
            for (int32_t i = 0; i < quads; ++i) {
                q.position[0] = static_cast<float>(i);
                cZE_ZPlane_System::SubmitDynamic(q, batch);
            }
            cZE_ZPlane_System::FlushDynamic(batch, transform, this);
            return 0;
        }
        if (!(flags & FLAG_VERTICES_DIRTY)) return 0;
        AllocQuads(static_cast<uint32_t>(quads));
        cZE_ZPlane_Quad q;
        for (uint32_t i = 0; i < slot_count; ++i) {
            q.first_vertex = slots[i].first_vertex;
            q.batch = slots[i].batch;
            cZE_ZPlane_System::SubmitStatic(q, q.batch, transform);
        }
        flags &= ~FLAG_VERTICES_DIRTY;
        return 0;
    }
    bool dynamic;
    int32_t quads;
    cZE_ZPlane_Texture* batch = nullptr;
};

std::vector<uint8_t> Block(uint32_t batches, uint32_t static_capacity, uint32_t dynamic_capacity) {
    std::vector<uint8_t> out;
    auto put = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    put(1);
    put(10);
    put(dynamic_capacity);
    put(static_capacity);
    put(batches);
    for (uint32_t b = 0; b < batches; ++b) {
        put(11000 + b);
        put(static_capacity);
        put(dynamic_capacity);
    }
    return out;
}

// 10,000 one-quad members in 20 batches; each frame 5 % of them change and every index list is rebuilt.
void BM_StaticFrameWithFivePercentChanged(benchmark::State& state) {
    InstallQuietGL();
    const std::vector<uint8_t> block = Block(20, 500, 0);
    cBPC_Reader cursor(block.data(), block.size());
    cZE_ZPlane_System system;
    system.Load(cursor);
    std::vector<std::unique_ptr<Tile>> tiles;
    for (uint32_t i = 0; i < 10000; ++i) {
        tiles.push_back(std::make_unique<Tile>(false, 1));
        tiles.back()->SetPlaneKey(11000 + i % 20);
        system.AssignBatch(tiles.back().get());
    }
    system.Draw();
    uint32_t next = 0;
    for (auto _ : state) {
        for (uint32_t k = 0; k < 500; ++k) {
            Tile& t = *tiles[next++ % tiles.size()];
            t.InvalidateVertexBuffer();
            t.batch->RequestRebuild();
        }
        system.Draw();
    }
    ZE_SetGLDispatch(nullptr);
}
BENCHMARK(BM_StaticFrameWithFivePercentChanged)->Unit(benchmark::kMillisecond);

// 2,000 dynamic quads of one member gathered and flushed.
void BM_DynamicSubmitAndFlush(benchmark::State& state) {
    InstallQuietGL();
    const std::vector<uint8_t> block = Block(0, 0, 1);
    cBPC_Reader cursor(block.data(), block.size());
    cZE_ZPlane_System system;
    system.Load(cursor);
    Tile tile(true, 2000);
    system.AssignBatch(&tile);
    for (auto _ : state) tile.Draw();
    tile.Reset();
    ZE_SetGLDispatch(nullptr);
}
BENCHMARK(BM_DynamicSubmitAndFlush)->Unit(benchmark::kMillisecond);
}  // namespace
