/** @file cRM_Font.h A font resource: the list's third value and an optional sub-rectangle. */
#pragma once

#include "cRM_Resource.h"

class cRM_Font : public cRM_Resource {
public:
    cRM_Font() { ResetFont(); }
    ~cRM_Font() override { ResetFont(); }

    void Reset() override {
        cRM_Resource::Reset();
        ResetFont();
    }
    int32_t GetKind() const override { return RESOURCE_FONT; }
    const char* GetKindName() const override { return "RESOURCE_FONT"; }

    uint32_t GetValue() const { return value; }
    void SetValue(uint32_t v) { value = v; }
    bool HasSubRect() const { return sub_rect_flag != 0; }
    const float* GetSubRect() const { return sub_rect; }
    void SetSubRect(float x, float y, float width, float height) {
        sub_rect_flag = 1;
        sub_rect[0] = x, sub_rect[1] = y, sub_rect[2] = width, sub_rect[3] = height;
    }

private:
    void ResetFont() {
        value = 0;
        sub_rect_flag = 0;
        sub_rect[0] = sub_rect[1] = 0.0f;
        sub_rect[2] = sub_rect[3] = 1.0f;
    }

    uint32_t value = 0;
    uint32_t sub_rect_flag = 0;
    float sub_rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};
