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

// A widget scene: the first name is the root, the others hang below it, the last carries a small box. A node whose
// name holds `deep_text` sits `deep_z` along its bind z.
inline WB_Scene NamedWidgetScene(const std::vector<std::string>& names, const char* deep_text = "", float deep_z = 0) {
    WB_Scene file;
    uint16_t n = 1;
    for (const std::string& name : names) {
        WB_SceneNode node;
        node.name = name;
        node.key = WB_SceneNodeKey(n);
        if (n > 1) node.parent = WB_SceneNodeKey(1);
        if (*deep_text != 0 && name.find(deep_text) != std::string::npos) node.matrix[14] = deep_z;
        ++n;
        file.nodes.push_back(node);
    }
    WB_SceneMesh box;
    box.number = 1;
    box.key = 10;
    box.parts.push_back(WB_MeshBox(1, 1, 1));
    file.meshes = {box};
    file.nodes.back().meshes = {{10, {0}}};
    return file;
}
