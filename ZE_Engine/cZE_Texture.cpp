/** @file cZE_Texture.cpp Texture resources: reset, records, loading through an image, filters, binding. */
#include "cZE_Texture.h"

#include <algorithm>
#include <string>

#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_Reader.h"
#include "cZE_GL.h"
#include "cZE_Image.h"

namespace {
// Loads images into GL textures and keeps track of who owns each GL name. Prepare loads by
// resource name through LoadFromFile; that and LoadFromMemory both end in MakeFromImage, which
// creates the GL name and uploads. Bind calls Prepare when the texture is not loaded yet. A
// texture can instead borrow a page's name through ShareRectangle or take one over through
// AdoptGLName, and the shared flag tells ReleaseGL whether to delete the name or just forget it.
GLint Texture_WrapMode(int32_t mode) {
    if (mode == cZE_Texture::WRAP_REPEAT) return GL_REPEAT;
    if (mode == cZE_Texture::WRAP_MIRRORED_REPEAT) return GL_MIRRORED_REPEAT;
    return GL_CLAMP;
}

// The name as given when it has a folder part, else inside the textures folder.
std::string TexturePath(const char* name) {
    std::string trimmed = name ? name : "";
    const size_t first = trimmed.find_first_not_of(" \t");
    const size_t last = trimmed.find_last_not_of(" \t");
    trimmed = first == std::string::npos ? std::string() : trimmed.substr(first, last - first + 1);
    const size_t slash = trimmed.find_last_of("\\/");
    // The trimmed copy serves this test alone; the name is returned as given. A slash in first
    // place does not count as a folder: "ui/a.tga" is kept, while "/a.tga" gets the textures
    // folder in front.
    if (slash != std::string::npos && slash > 0) return name;
    const char* folder = BPC_Paths().GetPath("<TEXTURE>", "[TEXTURES]");
    return std::string(folder ? folder : "") + (name ? name : "");
}

// Images larger than the driver takes are refused before they are decoded.
void LimitToDriver(cZE_Image& image) {
    if (!ZE_GL().IsInitialised()) return;
    GLint most = 0;
    ZE_GLCalls().GetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    // The driver can lower the default limit but not raise it, and an answer of 0 leaves the
    // image's own limit in place.
    if (most > 0) image.SetSizeLimit(std::min<int32_t>(most, cZE_Image::DEFAULT_SIZE_LIMIT));
}

uint16_t TexelCount(float value) {
    // Written as a negated test so that not-a-number also gives 0. Otherwise 12.7 gives 12 and
    // 70000 gives 65535.
    if (!(value > 0.0f)) return 0;
    return static_cast<uint16_t>(std::min(value, 65535.0f));
}
}  // namespace

cZE_Texture::cZE_Texture() { cZE_Texture::Reset(); }

cZE_Texture::~cZE_Texture() { cZE_Texture::Reset(); }

int32_t cZE_Texture::GetTypeID() const { return ZE_TYPEID_Texture; }

void cZE_Texture::Reset() {
    // The GL texture goes before its name is forgotten, so a reset texture never leaks one.
    if (IsLoaded()) cZE_Texture::Unload();
    // Unload does nothing without the loaded bit, so this catches a GL name made by calling
    // LoadFromFile directly, which does not set that bit.
    ReleaseGL();
    gl_name = 0;
    width = height = 0;
    block.clear();
    block.shrink_to_fit();
    premultiplied = 0;
    filter_code = 0;
    linear = 0;
    spare = 0;
    // Cleared only after the release above; clearing it earlier would make ReleaseGL delete the
    // page's texture.
    shared = 0;
    wrap_s = wrap_t = WRAP_CLAMP;
    rectangle[0] = rectangle[1] = 0.0f;
    rectangle[2] = rectangle[3] = 1.0f;
    mipmapped = 0;
    kind = KIND_FLAT;
    ClearResource();
}

GLenum cZE_Texture::GetTarget() const { return cZE_Image::TargetOfKind(kind); }

void cZE_Texture::Unload() {
    if (!IsLoaded()) return;
    ReleaseGL();
    SetLoaded(false);
}

void cZE_Texture::ReleaseGL() {
    if (gl_name != 0 && shared == 0) ZE_GL().DeleteTextures(1, &gl_name);
    gl_name = 0;
}

int32_t cZE_Texture::Read(cBPC_Reader& cursor) {
    cBPC_Reader record = cursor.Sub("texture record", RECORD_SIZE);
    const int32_t record_key = record.I32("key");
    // The key takes 4 of the record's 536 bytes, which leaves 532 for the name.
    std::string text = record.Text("name", RECORD_SIZE - 4);
    // Tested before the key and name are stored, so a failed record leaves the texture's own
    // values alone.
    if (record.Failed()) return BPC_Error().SetError(BPC_ERR_RESOURCE_UNDEFINED, "cZE_Texture", __LINE__);
    // Only a to z change; other bytes pass through whatever the locale.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
    key = record_key;
    SetName(text.c_str());
    return BPC_Error().GetCurrent();
}

// Leaves the loaded bit to the caller: Prepare sets it once this has succeeded.
int32_t cZE_Texture::LoadFromFile(const char* file_name, int32_t filter_kind) {
    const std::string path = TexturePath(file_name);
    cZE_Image image;
    LimitToDriver(image);
    image.LoadFromFile(path.c_str());
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    image.SetPremultiply(premultiplied != 0);
    return MakeFromImage(image, filter_kind, false);
}

int32_t cZE_Texture::LoadFromMemory(const void* data, int32_t size, const char* file_name, int32_t filter_kind) {
    SetName(file_name);
    SetLoaded(true);
    cZE_Image image;
    LimitToDriver(image);
    image.LoadFromMemory(file_name, data, size);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    return MakeFromImage(image, filter_kind, true);
}

int32_t cZE_Texture::MakeFromImage(cZE_Image& image, int32_t filter_kind, bool from_memory) {
    // A refused image leaves the texture without a GL name rather than uploading nothing.
    if (!image.IsLoaded() || image.GetFaceCount() == 0) return BPC_Error().GetCurrent();
    ZEGL& layer = ZE_GL();
    const ZE_GLDispatch& gl = ZE_GLCalls();
    width = static_cast<uint16_t>(image.GetFace(0).GetWidth());
    height = static_cast<uint16_t>(image.GetFace(0).GetHeight());
    kind = image.GetKind();
    mipmapped = image.HasMipmaps() ? 1 : 0;
    const GLenum target = GetTarget();

    // The old name must go first, since GenTextures overwrites gl_name and the old texture could
    // no longer be deleted.
    ReleaseGL();
    layer.GenTextures(1, &gl_name);
    layer.SetActiveTexture(0);
    layer.BindTexture(target, gl_name);
    gl.TexParameteri(target, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.TexParameteri(target, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (from_memory) layer.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    GLint min_filter = 0, mag_filter = 0;
    // The same filter kind differs by source: kind 1 with mipmaps gives GL_LINEAR_MIPMAP_LINEAR
    // from memory but GL_LINEAR_MIPMAP_NEAREST from a file.
    if (from_memory && filter_kind == 1) {
        min_filter = mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST;
        mag_filter = GL_LINEAR;
    } else if (from_memory && filter_kind == 2) {
        min_filter = GL_LINEAR_MIPMAP_LINEAR;
        mag_filter = GL_LINEAR;
    } else if (filter_kind == 1) {
        min_filter = mipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
        mag_filter = GL_LINEAR;
    } else if (filter_kind == 2) {
        min_filter = mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
        mag_filter = GL_LINEAR;
    } else {
        min_filter = mipmapped ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST;
        mag_filter = GL_NEAREST;
    }
    gl.TexParameteri(target, GL_TEXTURE_MIN_FILTER, min_filter);
    gl.TexParameteri(target, GL_TEXTURE_MAG_FILTER, mag_filter);
    if (mipmapped) {
        GLfloat most = 0.0f;
        gl.GetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
        // Set to the driver's maximum, but only from 4 up; the query variable starts at 0, so an
        // unanswered query leaves anisotropy alone.
        if (most >= 4.0f) gl.TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, most);
    }

    if (kind == KIND_CUBE)
        image.UploadCubeMap();
    else if (kind == KIND_VOLUME)
        image.UploadVolume();
    else
        image.Upload2D(0, GL_TEXTURE_2D);
    if (!from_memory) layer.BindTexture(target, 0);
    return BPC_Error().GetCurrent();
}

int32_t cZE_Texture::Prepare(int32_t filter_kind) {
    if (name.IsEmpty()) return BPC_Error().SetError(BPC_ERR_RESOURCE_UNDEFINED, "cZE_Texture", __LINE__);
    // An existing GL name keeps its filters, so calling again with another filter kind changes
    // nothing.
    if (gl_name != 0) return BPC_Error().GetCurrent();
    LoadFromFile(name.c_str(), filter_kind);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    SetLoaded(true);
    // A load can end without an error and still make no name, when the image has no faces. The
    // loaded bit is already set here, which Unload needs in order to clear it.
    if (gl_name == 0) {
        Unload();
        return BPC_Error().SetError(BPC_ERR_RESOURCE_BAD_HANDLE, "cZE_Texture", __LINE__);
    }
    ZEGL& layer = ZE_GL();
    const ZE_GLDispatch& gl = ZE_GLCalls();
    const GLenum target = GetTarget();
    const bool smooth = filter_kind == 1 || filter_kind == 2;
    layer.BindTexture(target, gl_name);
    const GLint mipmap_filter = smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    // Replaces the filter chosen during the load: kind 1 with mipmaps moves from
    // GL_LINEAR_MIPMAP_NEAREST to GL_LINEAR_MIPMAP_LINEAR.
    gl.TexParameteri(target, GL_TEXTURE_MIN_FILTER, mipmapped ? mipmap_filter : GL_NEAREST);
    gl.TexParameteri(target, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    // The code follows the minifying filter: 5 for smooth mipmaps, 4 for nearest ones, 0 without
    // mipmaps.
    filter_code = mipmapped ? (smooth ? 5 : 4) : 0;
    linear = smooth ? 1 : 0;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, Texture_WrapMode(wrap_s));
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, Texture_WrapMode(wrap_t));
    layer.BindTexture(target, 0);
    return BPC_Error().GetCurrent();
}

int32_t cZE_Texture::Bind(GLenum unit) {
    if (!IsLoaded()) {
        // Kind 0 means nearest filtering, so a texture that needs smooth filters must be prepared
        // before its first Bind.
        Prepare(0);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    }
    ZEGL& layer = ZE_GL();
    const GLenum target = GetTarget();
    // The layer counts units from 0, so GL_TEXTURE3 becomes 3.
    layer.SetActiveTexture(static_cast<int32_t>(unit) - static_cast<int32_t>(GL_TEXTURE0));
    layer.BindTexture(target, gl_name);
    layer.Enable(target);
    return BPC_Error().GetCurrent();
}

void cZE_Texture::ShareRectangle(const cZE_Texture& page, float x, float y, float w, float h) {
    const float page_width = static_cast<float>(page.GetWidth());
    const float page_height = static_cast<float>(page.GetHeight());
    // A page without a size would divide by zero; the texture is left unchanged.
    if (page_width <= 0.0f || page_height <= 0.0f) return;
    // A 256 by 128 window at 512, 256 in a 1024 by 512 page gives 0.5, 0.5, 0.25, 0.25. The last
    // two are extents, not the far corner.
    rectangle[0] = x / page_width;
    rectangle[1] = y / page_height;
    rectangle[2] = w / page_width;
    rectangle[3] = h / page_height;
    width = TexelCount(w);
    height = TexelCount(h);
    // Runs while shared still describes the old name, so an owned texture is deleted and a
    // borrowed one is not.
    ReleaseGL();
    // Only the number is copied: if the page makes a new GL texture, the window must be shared
    // again.
    gl_name = page.GetGLName();
    shared = 1;
    SetLoaded(true);
}

void cZE_Texture::AdoptGLName(GLuint texture, int32_t w, int32_t h) {
    ReleaseGL();
    gl_name = texture;
    // The adopted name is owned, so a later ReleaseGL deletes it.
    shared = 0;
    width = static_cast<uint16_t>(std::clamp(w, 0, 65535));
    height = static_cast<uint16_t>(std::clamp(h, 0, 65535));
    SetLoaded(true);
}
