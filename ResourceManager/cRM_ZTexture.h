/** @file cRM_ZTexture.h A texture resource: 2D flag, premultiplied flag and an optional window into the default page. */
#pragma once

#include "cRM_Resource.h"
#include "cRM_SubRect.h"

class cRM_ZTexture : public cRM_Resource {
public:
    cRM_ZTexture() { ResetTexture(); }
    ~cRM_ZTexture() override { ResetTexture(); }

    void Reset() override {
        cRM_Resource::Reset();
        ResetTexture();
    }
    int32_t GetKind() const override { return RESOURCE_ZTEXTURE; }
    const char* GetKindName() const override { return "RESOURCE_ZTEXTURE"; }

    // The first flag: 2D (UI) filtering for textures; 1 for every texture page. The sub-rectangle is x, y,
    // width, height in texels of the default page.
    uint32_t Get2D() const { return flag_2d; }
    void Set2D(uint32_t value) { flag_2d = value; }
    bool HasSubRect() const { return sub_rect.flag != 0; }
    const float* GetSubRect() const { return sub_rect.rect; }
    void SetSubRect(float x, float y, float width, float height) { sub_rect.Set(x, y, width, height); }
    uint32_t GetPremultiplied() const { return premultiplied; }
    void SetPremultiplied(uint32_t value) { premultiplied = value; }

private:
    void ResetTexture() {
        flag_2d = 0;
        sub_rect.Reset();
        premultiplied = 0;
    }

    uint32_t flag_2d = 0;
    cRM_SubRect sub_rect;
    uint32_t premultiplied = 0;
};
