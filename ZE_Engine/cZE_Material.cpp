/** @file cZE_Material.cpp Material records: colours and their scaling, switches, texture slots, technique, hash. */
#include "cZE_Material.h"

#include <cstring>

#include "cBPC_Reader.h"
#include "cZESH_Manager.h"

namespace {
// Turns a fixed-size material record into colours, shininess, switches and texture slots, then
// derives a technique and a hash from them. ReadRecord does this in one run and ends in GetHash,
// which caches its result until Reset or ReadRecord clears it. GetShaderInputs copies out the part
// of that state the drawing passes upload.
uint32_t MATERIAL_H100(float x) { return static_cast<uint32_t>(ZE_TruncateToInt(static_cast<double>(x) * 100.0)); }
uint32_t Packed(const uint8_t* argb) {
    return (uint32_t{argb[0]} << 24) | (uint32_t{argb[1]} << 16) | (uint32_t{argb[2]} << 8) | argb[3];
}
// Keeps the low eight bits instead of clamping, so 300 becomes 44; a caller that needs saturation
// clamps first.
uint8_t Byte(double x) { return static_cast<uint8_t>(ZE_TruncateToInt(x) & 0xFF); }
}  // namespace

void cZE_Material::Reset() {
    hash = 0;
    spare = 0;
    name.Set("");
    resource_id = record_id = word = 0;
    technique = 0;
    resource_value = -1;
    for (cZE_TextureSlot& s : slots) s.Reset();
    std::memset(colours, 255, sizeof colours);
    shininess = value_p = specular_level = value_q = 0.0f;
    alpha_factor = 1.0f;
    flags = 0;
    current_node = nullptr;
}

uint32_t cZE_Material::ReadRecord(const uint8_t* record, size_t size, ZE_TextureLookup find_texture) {
    uint8_t whole[RECORD_SIZE] = {};
    if (record != nullptr) std::memcpy(whole, record, size < sizeof whole ? size : sizeof whole);
    cBPC_Reader r(whole, sizeof whole);
    uint8_t switches[6];
    r.CopyBytes("material switches", switches, sizeof switches);
    r.Skip("material spare", 2);
    word = r.U32("material word");
    record_id = r.U32("material cID");
    r.Seek("material shininess", 296);
    const float percent = r.F32("material shininess");
    // The record holds a percentage: 50 becomes 64 and 150 is cut to 128, while zero or less falls
    // back to 10.
    shininess = percent / 100.0f * 128.0f;
    if (shininess > 128.0f) shininess = 128.0f;
    if (shininess <= 0.0f) shininess = 10.0f;
    value_p = r.F32("material value P");
    alpha_factor = r.F32("material alpha factor");
    specular_level = r.F32("material specular level");
    value_q = r.F32("material value Q");
    uint8_t bytes[6][4];
    r.CopyBytes("material colours", bytes, sizeof bytes);  // D, A, B, E, C, F in file order
    std::memcpy(colours[D], bytes[0], 4);
    std::memcpy(colours[A], bytes[1], 4);
    // Alpha 200 with factor 0.5 becomes 100, and the FLAG_BLENDED test further down relies on this
    // scaled value.
    colours[A][0] = Byte(static_cast<double>(colours[A][0]) * static_cast<double>(alpha_factor));
    for (int i = 0; i < 4; ++i) {
        double scaled = static_cast<double>(bytes[2][i]) * static_cast<double>(specular_level);
        // Negated so that NaN also ends as 255; 200 at level 2 gives 400 and is cut to 255.
        if (!(scaled <= 255.0)) scaled = 255.0;
        colours[B][i] = Byte(scaled < 0.0 ? 0.0 : scaled);
    }
    std::memcpy(colours[C], bytes[4], 4);
    std::memcpy(colours[F], bytes[5], 4);

    flags = 0;
    // Only the lowest bit of each switch counts. The sixth goes to bit 7, leaving bit 6 for
    // FLAG_BLENDED, which comes from colour A's alpha.
    for (int i = 0; i < 5; ++i) flags |= (switches[i] & 1) << i;
    flags |= (switches[5] & 1) << 7;

    for (int32_t i = 0; i < SLOT_COUNT; ++i) {
        r.Seek("texture slot", 16 + static_cast<size_t>(i) * cZE_TextureSlot::RECORD_SIZE);
        cBPC_Reader slot = r.Sub("texture slot", cZE_TextureSlot::RECORD_SIZE);
        slots[i].Read(slot, find_texture);
        slots[i].SetSlotWord(static_cast<uint32_t>(i));
    }
    std::memcpy(colours[E], bytes[3], 4);
    // Has to follow the slot loop because it uses slot 2's intensity: alpha 255 at intensity 0.5
    // gives 127.
    colours[E][0] = Byte(colours[E][0] / 255.0 * static_cast<double>(slots[2].GetIntensity()) * 255.0);
    if (colours[A][0] != 255) flags |= FLAG_BLENDED;

    technique = cZESH_Manager::ChooseShaderKind(whole, sizeof whole);
    // Without this, GetHash would return the hash of a record read earlier. The technique is set
    // first because it enters the sum.
    hash = 0;
    return GetHash();
}

// The sum wraps as unsigned arithmetic. The setters leave a cached hash alone, so a technique,
// flag or resource value set afterwards does not show in it. A sum of 0 counts as not cached and
// is worked out again.
uint32_t cZE_Material::GetHash() {
    if (hash != 0) return hash;
    uint32_t a = static_cast<uint32_t>(technique) * 1374131u;
    for (int i : {A, B, C, D, E}) a += Packed(colours[i]);
    uint32_t c = Packed(colours[F]) + MATERIAL_H100(value_q) + MATERIAL_H100(specular_level) + MATERIAL_H100(alpha_factor) + MATERIAL_H100(value_p) +
                 MATERIAL_H100(shininess);
    for (int bit : {7, 6, 4, 3, 2}) c += (flags >> bit) & 1;
    uint32_t sum = c + ((flags >> 1) & 1) + (flags & 1) + static_cast<uint32_t>(resource_value) + word + a;
    for (cZE_TextureSlot& s : slots) sum += s.GetHash();
    hash = sum;
    return hash;
}

ZESH_MaterialInputs cZE_Material::GetShaderInputs() const {
    ZESH_MaterialInputs in;
    in.texture0 = slots[0].GetTexture();
    in.texture4 = slots[4].GetTexture();
    in.flags = flags;
    std::memcpy(in.colour_a, colours[A], 4);
    std::memcpy(in.colour_b, colours[B], 4);
    std::memcpy(in.colour_c, colours[C], 4);
    std::memcpy(in.colour_d, colours[D], 4);
    in.value_p = value_p;
    in.shininess = shininess;
    in.alpha_factor = alpha_factor;
    return in;
}
