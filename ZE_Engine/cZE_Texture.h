/** @file cZE_Texture.h The engine's texture resource: found by name, loaded through an image, bound for drawing. */
#pragma once

#include <cstdint>
#include <vector>

#include "ZE_GLDispatch.h"
#include "cZE_Resource.h"

class cZE_Texture : public cZE_Resource {
public:
    enum : int32_t { KIND_FLAT = 1, KIND_VOLUME = 2, KIND_CUBE = 3 };
    enum : int32_t { WRAP_REPEAT = 0, WRAP_MIRRORED_REPEAT = 1, WRAP_CLAMP = 2 };
    // The bytes of one texture record in a scene file: a 32-bit key, then the name.
    static constexpr int32_t RECORD_SIZE = 536;

    cZE_Texture();
    ~cZE_Texture() override;

    int32_t GetTypeID() const override;
    const char* GetTypeName() const override { return "ZETEXTURE"; }

    // GL name 0, size 0, wrap clamp/clamp, rectangle 0,0,1,1, kind flat; then the resource's own reset
    // (which unloads a loaded texture first).
    void Reset() override;
    virtual GLuint GetGLName() const { return gl_name; }
    // When loaded: deletes the GL texture (never a shared page's), clears the loaded bit.
    void Unload() override;
    // One 536-byte record: key, then the NUL-terminated name, kept upper-cased with its hash.
    int32_t Read(cBPC_Reader& cursor) override;
    // Loads `name` (from the textures folder unless it names a folder) into a new GL texture; returns the
    // current error index.
    virtual int32_t LoadFromFile(const char* name, int32_t filter_kind);
    // As LoadFromFile from `size` bytes; the name picks the file kind; the texture stays bound.
    virtual int32_t LoadFromMemory(const void* data, int32_t size, const char* name, int32_t filter_kind);
    // Deletes the GL texture unless it is 0 or shared.
    virtual void ReleaseGL();
    // Makes the GL texture from the name when there is none; returns the current error index.
    virtual int32_t Prepare(int32_t filter_kind);
    // `unit` is GL_TEXTURE0 + i. An unloaded texture is prepared first; returns the current error index.
    virtual int32_t Bind(GLenum unit);

    // A window (x, y, width, height in texels) into `page`, sharing its GL name; the page keeps ownership.
    void ShareRectangle(const cZE_Texture& page, float x, float y, float width, float height);
    // Wraps a GL texture made elsewhere (a frame buffer's colour texture) as loaded, owned by this texture.
    void AdoptGLName(GLuint name, int32_t width, int32_t height);

    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    int32_t GetTextureKind() const { return kind; }
    GLenum GetTarget() const;
    bool IsPremultiplied() const { return premultiplied != 0; }
    void SetPremultiplied(bool on) { premultiplied = on ? 1 : 0; }
    int32_t GetWrapS() const { return wrap_s; }
    int32_t GetWrapT() const { return wrap_t; }
    void SetWrap(int32_t s, int32_t t) {
        wrap_s = s;
        wrap_t = t;
    }
    int32_t GetFilterCode() const { return filter_code; }
    void SetFilterCode(int32_t code) { filter_code = code; }
    bool IsLinear() const { return linear != 0; }
    void SetLinear(bool on) { linear = on ? 1 : 0; }
    bool IsMipmapped() const { return mipmapped != 0; }
    bool IsShared() const { return shared != 0; }
    // s0, t0 the origin and s1, t1 the extent in the page's coordinates (0, 0, 1, 1 for a whole texture).
    const float* GetRectangle() const { return rectangle; }

private:
    // Steps shared by the two loads once the image is read: size, kind, GL name, filters and upload.
    int32_t MakeFromImage(class cZE_Image& image, int32_t filter_kind, bool from_memory);

    GLuint gl_name = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint8_t> block;
    int32_t kind = KIND_FLAT;
    int32_t premultiplied = 0;
    int32_t wrap_s = WRAP_CLAMP;
    int32_t wrap_t = WRAP_CLAMP;
    int32_t filter_code = 0;
    int32_t linear = 0;
    int32_t spare = 0;
    int32_t mipmapped = 0;
    int32_t shared = 0;
    float rectangle[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};
