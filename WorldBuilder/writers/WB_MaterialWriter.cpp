/** @file WB_MaterialWriter.cpp "MATL" material library images: header and 340-byte records. */
#include "WB_MaterialWriter.h"

#include "BPC_Bytes.h"
#include "cBPC_File.h"

namespace {
// Lays out material libraries as a zeroed header followed by fixed-size records. Each record is
// filled at absolute offsets in a zeroed buffer, so bytes without a field stay zero and a shifted
// offset would overwrite a neighbour. WB_BuildMaterialLibrary joins the records in input order,
// and WB_WriteMaterialLibrary saves that image.
constexpr size_t RECORD = 340;
constexpr size_t MATERIALWRITER_HEADER = 32;

void PutColour(uint8_t* at, const uint8_t* argb) {
    for (int i = 0; i < 4; ++i) at[i] = argb[i];
}
}  // namespace

std::vector<uint8_t> WB_BuildMaterialRecord(const WB_Material& m) {
    std::vector<uint8_t> out(RECORD, 0);
    uint8_t* p = out.data();
    for (int i = 0; i < 6; ++i) p[i] = m.switches[i];
    BPC_PutU32(p + 8, m.word);
    BPC_PutU32(p + 12, m.id);
    for (int s = 0; s < 5; ++s) {
        // Slots are 56 bytes apart from byte 16: slot 4 starts at 240 and ends at 296, where the
        // shininess follows.
        uint8_t* slot = p + 16 + 56 * s;
        const WB_MaterialSlot& in = m.slots[s];
        BPC_PutU32(slot, in.word);
        BPC_PutU32(slot + 4, in.texture);
        for (int i = 0; i < 9; ++i) BPC_PutF32(slot + 8 + 4 * i, in.transform[i]);
        BPC_PutU32(slot + 44, in.wrap_s);
        BPC_PutU32(slot + 48, in.wrap_t);
        BPC_PutF32(slot + 52, in.intensity);
    }
    BPC_PutF32(p + 296, m.shininess);
    BPC_PutF32(p + 300, m.value_p);
    BPC_PutF32(p + 304, m.alpha_factor);
    BPC_PutF32(p + 308, m.specular_level);
    BPC_PutF32(p + 312, m.value_q);
    // The colours are stored in the order d, a, b, e, c, f, which is not that of their letters.
    // The last one ends at byte 340, the record's size.
    PutColour(p + 316, m.colour_d);
    PutColour(p + 320, m.colour_a);
    PutColour(p + 324, m.colour_b);
    PutColour(p + 328, m.colour_e);
    PutColour(p + 332, m.colour_c);
    PutColour(p + 336, m.colour_f);
    return out;
}

std::vector<uint8_t> WB_BuildMaterialLibrary(const std::vector<WB_Material>& materials) {
    std::vector<uint8_t> out(MATERIALWRITER_HEADER, 0);
    out[0] = 'M', out[1] = 'A', out[2] = 'T', out[3] = 'L';
    // Two materials give a count of 2 and a file of 32 + 2 x 340 = 712 bytes.
    BPC_PutU32(out.data() + 8, static_cast<uint32_t>(materials.size()));
    for (const WB_Material& m : materials) {
        const std::vector<uint8_t> record = WB_BuildMaterialRecord(m);
        out.insert(out.end(), record.begin(), record.end());
    }
    return out;
}

bool WB_WriteMaterialLibrary(const char* path, const std::vector<WB_Material>& materials) {
    const std::vector<uint8_t> image = WB_BuildMaterialLibrary(materials);
    cBPC_File file;
    if (file.Open(path, BPC_FILE_WRITE_BINARY) == nullptr) return false;
    file.Write(image.data(), 1, static_cast<int32_t>(image.size()));
    return file.Close();
}
