/** @file cZE_FontTable.h The 256 glyphs of a font, read from a MET text file or a POLY binary file. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct cZE_Glyph {
    uint8_t code = 0;  // 0: the glyph is not defined
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    float width = 0.0f, height = 0.0f;
    float x_offset = 0.0f, y_offset = 0.0f;
    float advance = 0.0f;
    uint32_t first_vertex = 0;
    std::vector<float> vertices;  // x, y, 0 per vertex
    std::vector<uint8_t> pairs;   // 8 bytes per texture pair
    uint16_t vertex_count = 0;
    uint16_t pair_count = 0;
};

class cZE_FontTable {
public:
    static constexpr int32_t GLYPHS = 256;
    static constexpr int32_t POLY_HEADER = 80;
    static constexpr int32_t POLY_COUNT_AT = 68;
    static constexpr int32_t POLY_RECORD = 36;

    void Reset();
    // Reads the whole file and the reader of the kind (ZE_TYPEID_Font_Bitmap: MET, else POLY); the line height
    // becomes the largest glyph height. False on failure (error recorded, table reset).
    bool Load(int32_t kind_type, const char* path);
    // Each returns true on success; failures record their error and leave the table reset.
    bool ReadMET(const char* data, int32_t size);
    bool ReadPOLY(const uint8_t* data, int32_t size);
    // Texel rectangles to 0..1 of a texture, after moving them by the font's place in an atlas.
    bool Normalise(int32_t texture_width, int32_t texture_height, float offset_x, float offset_y);

    uint32_t GetVertexCount() const;
    uint32_t GetTexturePairCount() const;

    cZE_Glyph glyphs[GLYPHS];
    float header[2] = {0.0f, 0.0f};
    std::string texture_name;
    float line_height = 0.0f;
};
