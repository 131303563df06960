/** @file cRM_ZTexture.h A texture resource: 2D flag, premultiplied flag and an optional window into the default page. */
#pragma once

#include "cRM_Resource.h"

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

    // The first flag: 2D (UI) filtering for textures; 1 for every texture page.
    uint32_t Get2D() const { return flag_2d; }
    void Set2D(uint32_t value) { flag_2d = value; }
    bool HasSubRect() const { return sub_rect_flag != 0; }
    // x, y, width, height in texels of the page; (0, 0, 1, 1) when none was given.
    const float* GetSubRect() const { return sub_rect; }
    void SetSubRect(float x, float y, float width, float height) {
        sub_rect_flag = 1;
        sub_rect[0] = x, sub_rect[1] = y, sub_rect[2] = width, sub_rect[3] = height;
    }
    uint32_t GetPremultiplied() const { return premultiplied; }
    void SetPremultiplied(uint32_t value) { premultiplied = value; }

private:
    void ResetTexture() {
        flag_2d = 0;
        sub_rect_flag = 0;
        sub_rect[0] = sub_rect[1] = 0.0f;
        sub_rect[2] = sub_rect[3] = 1.0f;
        premultiplied = 0;
    }

    uint32_t flag_2d = 0;
    uint32_t sub_rect_flag = 0;
    float sub_rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    uint32_t premultiplied = 0;
};
