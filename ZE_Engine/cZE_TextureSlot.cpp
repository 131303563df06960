/** @file cZE_TextureSlot.cpp Texture slot records of materials: the texture they name, its wrap modes, the hash. */
#include "cZE_TextureSlot.h"

#include <cmath>

#include "ZE_GLDispatch.h"
#include "cBPC_Reader.h"
#include "cZE_GL.h"
#include "cZE_Texture.h"

// Reads a material's texture slot and hashes its contents. Read finds the texture through the
// caller's lookup, then applies the wrap modes to both the texture object and its GL texture.
// GetHash sums the fields and caches the result until Reset, Read or a changed slot word clears
// it. ZE_TruncateToInt gives the hash a defined integer where a plain cast of a huge value would
// have none.
int32_t ZE_TruncateToInt(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return INT32_MAX;
    if (x <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(x);
}

namespace {
// 0.25 adds 25; -0.5 becomes -50 and wraps as unsigned, which the sum allows.
uint32_t TEXTURESLOT_H100(float x) { return static_cast<uint32_t>(ZE_TruncateToInt(static_cast<double>(x) * 100.0)); }

GLint TextureSlot_WrapMode(int32_t code) {
    if (code == 1) return GL_MIRRORED_REPEAT;
    if (code == 2) return GL_CLAMP;
    return GL_REPEAT;
}
}  // namespace

void cZE_TextureSlot::Reset() {
    hash = 0;
    slot_word = 0;
    texture_id = 0;
    texture = nullptr;
    word = 0;
    const float identity[9] = {0, 0, 0, 0, 1, 1, 0, 0, 0};
    for (int i = 0; i < 9; ++i) transform[i] = identity[i];
    words[0] = words[1] = words[2] = 0;
    intensity = 1.0f;
    wrap_s = wrap_t = 2;
}

void cZE_TextureSlot::Read(cBPC_Reader& slot, ZE_TextureLookup find_texture) {
    hash = 0;
    slot_word = slot.U32("texture slot word");
    texture_id = slot.U32("texture resource ID");
    texture = texture_id != 0 && find_texture != nullptr ? find_texture(texture_id) : nullptr;
    for (float& v : transform) v = slot.F32("texture transform");
    wrap_s = slot.I32("texture wrap S");
    wrap_t = slot.I32("texture wrap T");
    intensity = slot.F32("texture intensity");
    // Returns only after the whole record is read, so the cursor stands past its 56 bytes with or
    // without a texture.
    if (texture == nullptr) return;
    texture->SetWrap(wrap_s, wrap_t);
    GLenum target = GL_TEXTURE_2D;
    if (texture->GetTextureKind() == cZE_Texture::KIND_VOLUME) target = GL_TEXTURE_3D;
    if (texture->GetTextureKind() == cZE_Texture::KIND_CUBE) target = GL_TEXTURE_CUBE_MAP;
    ZE_GL().BindTexture(target, texture->GetGLName());
    ZE_GLCalls().TexParameteri(target, GL_TEXTURE_WRAP_S, TextureSlot_WrapMode(wrap_s));
    ZE_GLCalls().TexParameteri(target, GL_TEXTURE_WRAP_T, TextureSlot_WrapMode(wrap_t));
}

uint32_t cZE_TextureSlot::GetHash() {
    // Zero means not computed yet, so a sum that comes to 0 is worked out again on the next call.
    if (hash != 0) return hash;
    const uint32_t h = slot_word + (texture != nullptr ? texture->GetID().GetValue() : 0u);
    uint32_t sum = static_cast<uint32_t>(ZE_TruncateToInt(static_cast<double>(intensity) * 172897.0));
    for (float v : transform) sum += TEXTURESLOT_H100(v);
    // The modes are added, so S 0 with T 2 hashes like S 2 with T 0; equal hashes do not prove
    // equal slots.
    sum += static_cast<uint32_t>(wrap_t) + static_cast<uint32_t>(wrap_s);
    for (uint32_t w : words) sum += w;
    hash = sum + word + h;
    return hash;
}
