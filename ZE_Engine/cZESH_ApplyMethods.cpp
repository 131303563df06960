/** @file cZESH_ApplyMethods.cpp Uploads of parameter values to program uniforms, one function per kind of value. */
#include "cBPC_Error.h"
#include "cZESH_Param.h"
#include "cZE_GL.h"
#include "cZE_Texture.h"

namespace {
cZESH_Backend& Runtime() { return ZESH_Backend(); }

// A parameter without a uniform is a warning that the callers clear.
bool Missing(const cZESH_Param& p, int32_t line) {
    // Both the uniform and the value must be present; on true the caller has to skip its upload,
    // which would dereference the value.
    if (p.GetUniform() != 0 && p.GetValue() != nullptr) return false;
    BPC_Error().SetError(BPC_ERR_SHADER_NO_PARAM, "cZESH_ApplyMethods", line);
    return true;
}

// Kinds other than volume and cube are bound as 2D textures.
GLenum TextureTarget(const cZE_Texture& texture) {
    switch (texture.GetTextureKind()) {
        case cZE_Texture::KIND_VOLUME: return GL_TEXTURE_3D;
        case cZE_Texture::KIND_CUBE: return GL_TEXTURE_CUBE_MAP;
        default: return GL_TEXTURE_2D;
    }
}

// Binds the texture on the unit (or switches the unit off), then hands its GL name to the sampler.
void TextureOnUnit(cZESH_Param& p, int32_t unit) {
    // The unit functions call this without Missing, so the value may be null here; that counts as
    // no texture.
    cZE_Texture* texture = p.GetValue() ? p.GetValue()->GetTexture() : nullptr;
    ZEGL& layer = ZE_GL();
    if (texture != nullptr) {
        const GLenum target = TextureTarget(*texture);
        // The unit has to be selected first, since GL binds and enables on whichever unit is
        // active.
        layer.SetActiveTexture(unit);
        layer.BindTexture(target, texture->GetGLName());
        layer.Enable(target);
    } else {
        layer.DisableTexturesOnUnit(unit);
        if (p.GetUniform()) Runtime().DisableTextureParameter(p.GetUniform());
    }
    // The unit's own state has already been changed at this point, with or without a uniform.
    if (p.GetUniform() == 0) return;
    Runtime().SetTextureParameter(p.GetUniform(), texture ? texture->GetGLName() : 0);
    Runtime().EnableTextureParameter(p.GetUniform());
}

// Reads the value and uniform unchecked, so callers must have passed Missing first. Unlike
// TextureOnUnit it selects no unit and binds nothing through the GL layer.
void TextureParameterOnly(cZESH_Param& p) {
    cZE_Texture* texture = p.GetValue()->GetTexture();
    if (texture == nullptr) {
        Runtime().DisableTextureParameter(p.GetUniform());
        return;
    }
    Runtime().SetTextureParameter(p.GetUniform(), texture->GetGLName());
    Runtime().EnableTextureParameter(p.GetUniform());
}

// The line argument lets the callers share this body while each reports its own position in the
// error.
int32_t Matrix(cZESH_Param& p, int32_t line) {
    if (!Missing(p, line)) Runtime().SetMatrixParameterfc(p.GetUniform(), p.GetValue()->GetMatrixData());
    return BPC_Error().GetCurrent();
}
}  // namespace

namespace ZESH_ApplyMethods {
// A parameter without a uniform raises no warning here, unlike on unit 4.
int32_t ApplyTextureUnit0(cZESH_Param& p) {
    TextureOnUnit(p, 0);
    return BPC_Error().GetCurrent();
}

int32_t ApplyTextureUnit4(cZESH_Param& p) {
    TextureOnUnit(p, 4);
    // Raised after the binding, so the texture is on unit 4 even when the warning is returned.
    // Only the uniform is tested: a missing value just switches the unit off.
    if (p.GetUniform() == 0) BPC_Error().SetError(BPC_ERR_SHADER_NO_PARAM, "cZESH_ApplyMethods", 311);
    return BPC_Error().GetCurrent();
}

int32_t ApplyTextureHemReflect(cZESH_Param& p) {
    if (!Missing(p, 353)) TextureParameterOnly(p);
    return BPC_Error().GetCurrent();
}

int32_t ApplyTextureHemDiffuse(cZESH_Param& p) {
    if (!Missing(p, 328)) TextureParameterOnly(p);
    return BPC_Error().GetCurrent();
}

int32_t ApplyStateMatrix(cZESH_Param& p) {
    // Only the uniform is passed on, yet Missing still demands a value, so a parameter without one
    // is skipped with the warning.
    if (!Missing(p, 235)) Runtime().SetStateMatrixParameter(p.GetUniform());
    return BPC_Error().GetCurrent();
}

// The four matrix functions differ only in the position they report; which matrix goes up depends
// on what the parameter's value holds.
int32_t ApplyMatrixModel(cZESH_Param& p) { return Matrix(p, 220); }
int32_t ApplyMatrixInvModel(cZESH_Param& p) { return Matrix(p, 206); }
int32_t ApplyMatrixWorldViewProj(cZESH_Param& p) { return Matrix(p, 192); }
int32_t ApplyMatrix2D(cZESH_Param& p) { return Matrix(p, 178); }

int32_t ApplyFloat4(cZESH_Param& p) {
    // Returns before the value is read, with the warning as the result.
    if (Missing(p, 145)) return BPC_Error().GetCurrent();
    float v[4];
    p.GetValue()->GetFloat4(v);
    Runtime().SetParameter4fv(p.GetUniform(), v);
    return BPC_Error().GetCurrent();
}

int32_t ApplyFloat3(cZESH_Param& p) {
    if (Missing(p, 130)) return BPC_Error().GetCurrent();
    float v[3];
    p.GetValue()->GetFloat3(v);
    Runtime().SetParameter3fv(p.GetUniform(), v);
    return BPC_Error().GetCurrent();
}

int32_t ApplyFloat2(cZESH_Param& p) {
    if (Missing(p, 116)) return BPC_Error().GetCurrent();
    float v[2];
    p.GetValue()->GetFloat2(v);
    Runtime().SetParameter2fv(p.GetUniform(), v);
    return BPC_Error().GetCurrent();
}

int32_t ApplyInt(cZESH_Param& p) {
    // The stored unsigned bits go up as a signed integer, so 0xFFFFFFFF arrives as -1.
    if (!Missing(p, 96)) Runtime().SetParameter1i(p.GetUniform(), static_cast<int32_t>(p.GetValue()->GetU32()));
    return BPC_Error().GetCurrent();
}

int32_t ApplyFloat(cZESH_Param& p) {
    if (!Missing(p, 65)) Runtime().SetParameter1f(p.GetUniform(), p.GetValue()->GetFloat());
    return BPC_Error().GetCurrent();
}

int32_t ApplyColour(cZESH_Param& p) {
    if (Missing(p, 50)) return BPC_Error().GetCurrent();
    float v[4];
    // The colour is expanded to four floats, so the program receives it just as it would an
    // ApplyFloat4 value.
    p.GetValue()->GetColour(v);
    Runtime().SetParameter4fv(p.GetUniform(), v);
    return BPC_Error().GetCurrent();
}
}  // namespace ZESH_ApplyMethods
