/** @file cRM_TexPage.h A texture page resource: a texture that other textures take windows into. */
#pragma once

#include "cRM_ZTexture.h"

class cRM_TexPage : public cRM_ZTexture {
public:
    int32_t GetKind() const override { return RESOURCE_TEXPAGE; }
    const char* GetKindName() const override { return "RESOURCE_TEXPAGE"; }
};
