/** @file UI_SceneFixtures.h Scene resources for the viewport tests, made from the scene writer's files. */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WB_SceneWriter.h"
#include "cRM_Resource.h"
#include "cRM_System.h"
#include "cZE_Scene.h"

// The file read into a scene as the scene kind's loader does, and given to a new scene resource of set 1, which owns
// it from now on. Its loader callbacks are the caller's.
inline void AddSceneResource(cRM_System& rm, uint16_t number, const WB_Scene& file) {
    cRM_Resource* r = rm.CreateResource(1, number, RESOURCE_ZSCENE, ("s" + std::to_string(number) + ".zxp").c_str());
    ASSERT_NE(r, nullptr);
    auto* loaded = new cZE_Scene();
    r->SetLoaded(loaded);
    loaded->CreateDefaultCamera();
    const std::vector<uint8_t> bytes = WB_BuildScene(file);
    loaded->LoadZEIOBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(loaded->IsFileRead());
}
