/** @file cZE_TextureSlot.h One of a material's five texture slots: texture, transform values, wrap modes, intensity. */
#pragma once

#include <cstdint>

class cBPC_Reader;
class cZE_Texture;

// Finds the loaded texture of a texture resource ID; null when there is none.
using ZE_TextureLookup = cZE_Texture* (*)(uint32_t resource_id);

class cZE_TextureSlot {
public:
    static constexpr int32_t RECORD_SIZE = 56;

    cZE_TextureSlot() { Reset(); }
    void Reset();
    // One 56-byte slot record; with a texture, binds it on the current unit with the slot's wrap modes.
    void Read(cBPC_Reader& slot, ZE_TextureLookup find_texture);
    // Computed once; a cached non-zero value is returned unchanged.
    uint32_t GetHash();

    uint32_t GetSlotWord() const { return slot_word; }
    void SetSlotWord(uint32_t value) {
        if (value != slot_word) hash = 0;
        slot_word = value;
    }
    uint32_t GetTextureID() const { return texture_id; }
    cZE_Texture* GetTexture() const { return texture; }
    const float* GetTransform() const { return transform; }
    float GetIntensity() const { return intensity; }
    int32_t GetWrapS() const { return wrap_s; }
    int32_t GetWrapT() const { return wrap_t; }

private:
    uint32_t hash = 0;
    uint32_t slot_word = 0;
    uint32_t texture_id = 0;
    cZE_Texture* texture = nullptr;  // not owned
    uint32_t word = 0;
    float transform[9] = {};
    uint32_t words[3] = {};
    float intensity = 1.0f;
    int32_t wrap_s = 2;
    int32_t wrap_t = 2;
};

// x truncated toward zero into 32 bits; not-a-number gives 0 and values beyond the range the nearest end.
int32_t ZE_TruncateToInt(double x);
