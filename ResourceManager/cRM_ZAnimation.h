/** @file cRM_ZAnimation.h A 3D animation resource: its loaded object is the animation read from its file. */
#pragma once

#include "cRM_Resource.h"

class cRM_ZAnimation : public cRM_Resource {
public:
    int32_t GetKind() const override { return RESOURCE_ZANIMATION; }
    const char* GetKindName() const override { return "RESOURCE_ZANIMATION"; }
};
