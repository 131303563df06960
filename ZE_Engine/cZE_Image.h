/** @file cZE_Image.h An image file in memory (DDS with mips, cube maps, volumes; PNG as RGBA8) and its upload. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "ZE_GLDispatch.h"
#include "cBPC_String.h"
#include "cZE_Base.h"

// One level of one face. Copies own a duplicate of the pixels.
class cZE_ImageSurface {
public:
    cZE_ImageSurface() = default;
    virtual ~cZE_ImageSurface() = default;
    cZE_ImageSurface(const cZE_ImageSurface&) = default;
    cZE_ImageSurface& operator=(const cZE_ImageSurface&) = default;

    virtual void Reset();
    // Resets, then copies `size` bytes of `pixels` (none when null).
    virtual void Create(int32_t width, int32_t height, int32_t depth, int32_t size, const uint8_t* pixels);
    // Frees the pixels only; the sizes stay.
    virtual void FreePixels();

    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    int32_t GetDepth() const { return depth; }
    int32_t GetSize() const { return size; }
    const uint8_t* GetPixels() const { return pixels.empty() ? nullptr : pixels.data(); }
    uint8_t* GetPixels() { return pixels.empty() ? nullptr : pixels.data(); }
    bool HasPixels() const { return !pixels.empty(); }

protected:
    int32_t width = 0;
    int32_t height = 0;
    int32_t depth = 0;
    int32_t size = 0;
    std::vector<uint8_t> pixels;
};

// The main level of one face and its mipmap levels 1, 2, ...
class cZE_ImageTex : public cZE_ImageSurface {
public:
    void Reset() override;
    // Also empties the mipmap list.
    void Create(int32_t width, int32_t height, int32_t depth, int32_t size, const uint8_t* pixels) override;
    void AddMipmap(const cZE_ImageSurface& level) { mipmaps.push_back(level); }
    int32_t GetMipmapCount() const { return static_cast<int32_t>(mipmaps.size()); }
    cZE_ImageSurface& GetMipmap(int32_t i) { return mipmaps[static_cast<size_t>(i)]; }
    const cZE_ImageSurface& GetMipmap(int32_t i) const { return mipmaps[static_cast<size_t>(i)]; }

private:
    std::deque<cZE_ImageSurface> mipmaps;
};

class cZE_Image : public cZE_Base {
public:
    enum : int32_t { KIND_FLAT = 1, KIND_VOLUME = 2, KIND_CUBE = 3 };
    // Largest width or height taken when nothing better is known (the GL limit is passed in by the texture).
    static constexpr int32_t DEFAULT_SIZE_LIMIT = 16384;

    cZE_Image();
    ~cZE_Image() override;

    int32_t GetTypeID() const override;
    const char* GetTypeName() const override { return "ZEIMAGE"; }

    // Drops everything loaded: flags, PNG size, name, pixels and faces.
    virtual void Clear();
    // Reads the whole file and loads it by its name (".png" before ".dds", case ignored); returns the current
    // error index. A name with neither is refused (BPC_ERR_BAD_PARAMS).
    virtual int32_t LoadFromFile(const char* path);
    // As LoadFromFile on `size` bytes at `data` (copied); size 0 is BPC_ERR_BAD_PARAMS.
    virtual int32_t LoadFromMemory(const char* name, const void* data, int32_t size);

    // Turns one level (0 the main level) of face 0 upside down in place.
    void FlipVertical(int32_t level);
    // Each sends the levels to the bound texture and frees their pixels; they return 1.
    int32_t Upload2D(int32_t face, GLenum target);
    int32_t UploadCubeMap();
    int32_t UploadVolume();

    // Widths and heights above the limit are refused before anything is decoded or allocated.
    void SetSizeLimit(int32_t limit) { size_limit = limit; }
    void SetPremultiply(bool on);

    bool IsLoaded() const { return (flags & FLAG_LOADED) != 0; }
    int32_t GetKind() const { return static_cast<int32_t>((flags >> 8) & 0xF); }
    int32_t GetComponents() const { return static_cast<int32_t>((flags >> 12) & 0xF); }
    int32_t GetPNGBitsPerPixel() const { return static_cast<int32_t>((flags >> 2) & 0x3F); }
    bool HasMipmaps() const { return (flags & FLAG_MIPMAPS) != 0; }
    bool GetPremultiply() const { return (flags & FLAG_PREMULTIPLY) != 0; }
    GLenum GetFormat() const { return format; }
    bool IsCompressed() const;
    // GL_TEXTURE_3D for a volume, GL_TEXTURE_CUBE_MAP for a cube map, else GL_TEXTURE_2D.
    GLenum GetTarget() const { return TargetOfKind(GetKind()); }
    static GLenum TargetOfKind(int32_t kind);
    int32_t GetFaceCount() const { return static_cast<int32_t>(faces.size()); }
    const cZE_ImageTex& GetFace(int32_t i) const { return faces[static_cast<size_t>(i)]; }
    cZE_ImageTex& GetFace(int32_t i) { return faces[static_cast<size_t>(i)]; }
    const cBPC_String& GetFileName() const { return file_name; }

private:
    static constexpr uint32_t FLAG_LOADED = 1u << 1;
    static constexpr uint32_t FLAG_MIPMAPS = 1u << 16;
    static constexpr uint32_t FLAG_PREMULTIPLY = 1u << 17;

    int32_t LoadByName(const char* name, const uint8_t* data, size_t size);
    int32_t LoadDDS(const uint8_t* data, size_t size);
    int32_t LoadPNG(const uint8_t* data, size_t size);
    void SetKind(int32_t kind);
    void SetComponents(int32_t components);

    uint32_t flags = 0;
    uint16_t png_width = 0;
    uint16_t png_height = 0;
    int32_t spare = 0;
    cBPC_String file_name;
    int32_t spare_words[2] = {0, 0};
    GLenum format = 0;
    std::deque<cZE_ImageTex> faces;
    int32_t size_limit = DEFAULT_SIZE_LIMIT;
};
