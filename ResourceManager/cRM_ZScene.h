/** @file cRM_ZScene.h A 3D scene resource: its loaded object is the scene read from its file. */
#pragma once

#include "cRM_Resource.h"

class cRM_ZScene : public cRM_Resource {
public:
    int32_t GetKind() const override { return RESOURCE_ZSCENE; }
    const char* GetKindName() const override { return "RESOURCE_ZSCENE"; }
};
