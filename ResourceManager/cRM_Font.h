/** @file cRM_Font.h A font resource: the list's third value and an optional sub-rectangle. */
#pragma once

#include "cRM_Resource.h"
#include "cRM_SubRect.h"

/* Adds a number and an optional sub-rectangle to the common resource data. Construction,
   destruction and Reset share ResetFont, so a reused font starts with value 0 and its rectangle
   reset. */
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
    bool HasSubRect() const { return sub_rect.flag != 0; }
    const float* GetSubRect() const { return sub_rect.rect; }
    void SetSubRect(float x, float y, float width, float height) { sub_rect.Set(x, y, width, height); }

private:
    /* Clears only the font's own fields; Reset clears the base part first. */
    void ResetFont() {
        value = 0;
        sub_rect.Reset();
    }

    uint32_t value = 0;
    cRM_SubRect sub_rect;
};
