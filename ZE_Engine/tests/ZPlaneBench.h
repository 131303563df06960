/** @file ZPlaneBench.h The 2D layer frame workloads, run by the GL stand-in and the real-GL benchmarks alike. */
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "cBPC_Reader.h"
#include "cZE_Primitive.h"
#include "cZE_ZPlane_System.h"

namespace zplane_bench {

// Measures the cost per frame of the 2D layer system under two loads: static quads of which a few
// change, and dynamic quads resubmitted each time. Block writes a layer block as bytes, a reader
// hands them to Load, and AssignBatch must then tie a tile to its batch before Draw, which submits
// through that batch. Static tiles submit only while their dirty flag is set, and dynamic ones on
// each call. Both workloads keep set-up outside the timed loop and finish by releasing the buffers
// and resetting their tiles while the system still exists.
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
        // The bound is the slot count after AllocQuads, and each quad goes to the batch its slot
        // names rather than to the tile's own.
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

// The capacities change order: the layer header has dynamic before static, each batch record
// static before dynamic. Block(20, 500, 0) gives 5 + 20 * 3 = 65 words, 260 bytes.
inline std::vector<uint8_t> Block(uint32_t batches, uint32_t static_capacity, uint32_t dynamic_capacity) {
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
// `end_frame` runs after each frame inside the timing (a real GL waits for the driver there).
template <typename EndFrame>
void StaticFrameWithFivePercentChanged(benchmark::State& state, EndFrame end_frame) {
    const std::vector<uint8_t> block = Block(20, 500, 0);
    cBPC_Reader cursor(block.data(), block.size());
    cZE_ZPlane_System system;
    system.Load(cursor);
    std::vector<std::unique_ptr<Tile>> tiles;
    for (uint32_t i = 0; i < 10000; ++i) {
        tiles.push_back(std::make_unique<Tile>(false, 1));
        // The remainder spreads 10,000 tiles evenly over 20 keys, 500 each, which exactly fills
        // the static capacity given to Block.
        tiles.back()->SetPlaneKey(11000 + i % 20);
        system.AssignBatch(tiles.back().get());
    }
    // The first fill of all tiles happens here, outside the timing.
    system.Draw();
    uint32_t next = 0;
    for (auto _ : state) {
        for (uint32_t k = 0; k < 500; ++k) {
            // The index carries on across frames, so 500 neighbours touch all 20 batches, 25 tiles
            // in each, and 20 frames change every tile once.
            Tile& t = *tiles[next++ % tiles.size()];
            t.InvalidateVertexBuffer();
            t.batch->RequestRebuild();
        }
        system.Draw();
        end_frame();
    }
    system.ReleaseBuffers();
    for (auto& t : tiles) t->Reset();
}

// 2,000 dynamic quads of one member gathered and flushed.
template <typename EndFrame>
void DynamicSubmitAndFlush(benchmark::State& state, EndFrame end_frame) {
    // With no batch records the block is only the header, with a dynamic capacity of 1 against the
    // 2,000 quads submitted below.
    const std::vector<uint8_t> block = Block(0, 0, 1);
    cBPC_Reader cursor(block.data(), block.size());
    cZE_ZPlane_System system;
    system.Load(cursor);
    Tile tile(true, 2000);
    system.AssignBatch(&tile);
    for (auto _ : state) {
        tile.Draw();
        end_frame();
    }
    system.ReleaseBuffers();
    tile.Reset();
}

}  // namespace zplane_bench
