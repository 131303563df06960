/** @file cRM_SubRect.h A window into the default texture page that textures, pages and fonts may carry. */
#pragma once

#include <cstdint>

struct cRM_SubRect {
    uint32_t flag = 0;
    // x, y, width, height in texels of the page; (0, 0, 1, 1) when none was given.
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};

    void Reset() { *this = cRM_SubRect(); }
    void Set(float x, float y, float width, float height) {
        flag = 1;
        rect[0] = x, rect[1] = y, rect[2] = width, rect[3] = height;
    }
};
