/** @file WB_SceneWriter_test.cpp The shape builders' triangles face the way their normals do. */
#include "WB_SceneWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

struct Shape {
    const char* name;
    WB_SceneSubMesh part;
};

// The engine culls triangles that turn clockwise on screen: a triangle seen from the side its vertex normals
// point to must turn anticlockwise, or the shape is drawn inside out.
TEST(SceneWriterShapes, EveryTriangleTurnsAnticlockwiseSeenFromItsNormalsSide) {
    const Shape shapes[] = {
        {"box", WB_MeshBox(1.0f, 2.0f, 3.0f)},
        {"grid", WB_MeshGrid(2.0f, 1.0f, 3)},
        {"sphere", WB_MeshSphere(1.0f, 8, 4)},
        {"cylinder", WB_MeshCylinder(1.0f, 0.5f, 6)},
        {"flat cylinder", WB_MeshCylinder(0.2f, 0.0005f, 12)},
    };
    for (const Shape& shape : shapes) {
        const WB_SceneSubMesh& p = shape.part;
        ASSERT_EQ(p.normals.size(), p.positions.size()) << shape.name;
        ASSERT_EQ(p.groups.size(), 1u) << shape.name;
        const std::vector<uint16_t>& indices = p.groups[0].indices;
        ASSERT_EQ(indices.size() % 3, 0u) << shape.name;
        size_t checked = 0;
        for (size_t t = 0; t < indices.size(); t += 3) {
            const float* a = &p.positions[indices[t] * 3u];
            const float* b = &p.positions[indices[t + 1] * 3u];
            const float* c = &p.positions[indices[t + 2] * 3u];
            const float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            const float e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            const float face[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                   e1[0] * e2[1] - e1[1] * e2[0]};
            const float area = std::sqrt(face[0] * face[0] + face[1] * face[1] + face[2] * face[2]);
            // The sphere's poles close with triangles of no area (rounding leaves them a trace).
            if (area < 1e-5f) continue;
            float dot = 0.0f;
            for (size_t k = 0; k < 3; ++k)
                for (size_t v = 0; v < 3; ++v) dot += face[k] * p.normals[indices[t + v] * 3u + k];
            EXPECT_GT(dot, 0.0f) << shape.name << " triangle " << t / 3;
            ++checked;
        }
        EXPECT_GT(checked, indices.size() / 3 / 2) << shape.name;
    }
}

// A flat cylinder is a disc: seen from above it is filled, not a ring.
TEST(SceneWriterShapes, ACylinderIsClosedAtBothEnds) {
    const WB_SceneSubMesh part = WB_MeshCylinder(1.0f, 0.5f, 8);
    float up_area = 0.0f, down_area = 0.0f;
    const std::vector<uint16_t>& indices = part.groups[0].indices;
    for (size_t t = 0; t < indices.size(); t += 3) {
        const float* a = &part.positions[indices[t] * 3u];
        const float* b = &part.positions[indices[t + 1] * 3u];
        const float* c = &part.positions[indices[t + 2] * 3u];
        // Area projected on the x-z plane, by the side the normals face.
        const float y = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
        const float ny = part.normals[indices[t] * 3u + 1];
        if (ny > 0.5f) up_area += y / 2;
        if (ny < -0.5f) down_area -= y / 2;
    }
    // An octagon of radius 1: 2 x sqrt(2).
    EXPECT_NEAR(up_area, 2.0f * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(down_area, 2.0f * std::sqrt(2.0f), 1e-4f);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
