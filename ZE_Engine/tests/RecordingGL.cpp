/** @file RecordingGL.cpp The recording GL table: one stand-in function per core call and entry point. */
#include "RecordingGL.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <type_traits>

#include "ZE_GLExtensions.h"

namespace {
template <typename T>
double AsNumber(T value) {
    if constexpr (std::is_pointer_v<T>)
        return static_cast<double>(reinterpret_cast<uintptr_t>(value));
    else
        return static_cast<double>(value);
}

// R() yields zero or a null pointer, and is also valid when R is void, so one template serves
// every return type. Pointer arguments are recorded as addresses, which is why calls whose
// pointed-to values matter have their own functions below.
template <typename R>
struct Recorder {
    const char* name;
    template <typename... A>
    R operator()(A... args) const {
        if (RecordingGL::Current()) RecordingGL::Current()->Record(name, {AsNumber(args)...});
        return R();
    }
};

void RecordValues(const char* name, std::vector<double> head, const GLfloat* values, int count) {
    // With null `values` only the leading arguments are recorded, so the argument count tells a
    // test that no array was given.
    if (values != nullptr)
        for (int i = 0; i < count; ++i) head.push_back(values[i]);
    if (RecordingGL::Current()) RecordingGL::Current()->Record(name, std::move(head));
}

// `args` brings its own parentheses and so becomes the call on the temporary Recorder. Core names
// are listed without their "gl" prefix, which is added here; entry point names already carry it.
#define RECORD_CORE(ret, name, params, args) \
    ret APIENTRY Fake_##name params { return Recorder<ret>{"gl" #name} args; }
ZE_GL_CORE_FUNCTIONS(RECORD_CORE)
#undef RECORD_CORE

#define RECORD_ENTRY(kind, ret, op, name, params, args) \
    ret APIENTRY Fake_##name params { return Recorder<ret>{#name} args; }
ZE_GL_ALL_EXTENSION_ENTRIES(RECORD_ENTRY)
#undef RECORD_ENTRY

void APIENTRY Answer_GetIntegerv(GLenum pname, GLint* out) {
    // Queries are not recorded, so they do not disturb an expected call list. A name absent from
    // `integers` leaves `*out` as the caller had it.
    RecordingGL* gl = RecordingGL::Current();
    if (gl == nullptr || out == nullptr) return;
    auto found = gl->integers.find(pname);
    if (found != gl->integers.end()) *out = found->second;
}

const GLubyte* APIENTRY Answer_GetString(GLenum name) {
    RecordingGL* gl = RecordingGL::Current();
    if (gl == nullptr) return nullptr;
    auto found = gl->strings.find(name);
    // The pointer leads into the string held by the map, so it stays good only until that entry is
    // changed or removed.
    return found == gl->strings.end() ? nullptr : reinterpret_cast<const GLubyte*>(found->second.c_str());
}

// Reports no error and records nothing, so code that loops until the error is clear ends at once.
GLenum APIENTRY Answer_GetError() { return GL_NO_ERROR; }

void APIENTRY Answer_GetFloatv(GLenum pname, GLfloat* out) {
    RecordingGL* gl = RecordingGL::Current();
    if (gl == nullptr || out == nullptr) return;
    auto found = gl->floats.find(pname);
    // Writes one float only, even for a name that real GL answers with several.
    if (found != gl->floats.end()) *out = found->second;
}

// Keeps the bytes of an upload; the call shows only whether pixels were given.
double KeepUpload(const void* pixels, size_t bytes) {
    if (RecordingGL::Current() == nullptr) return 0;
    const auto* p = static_cast<const uint8_t*>(pixels);
    // Null pixels add an empty entry, which keeps one entry per upload call and so keeps `uploads`
    // in step with the recorded uploads.
    RecordingGL::Current()->uploads.push_back(p ? std::vector<uint8_t>(p, p + bytes) : std::vector<uint8_t>());
    return p ? 1 : 0;
}

// Counts one byte per channel and takes no account of the pixel type; a format not listed counts
// as a single channel.
size_t BytesPerPixel(GLenum format) {
    switch (format) {
        case GL_RGBA: case GL_BGRA: return 4;
        case GL_RGB: case GL_BGR: return 3;
        default: return 1;
    }
}

void APIENTRY Pixels_TexImage2D(GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border,
                                GLenum format, GLenum type, const void* pixels) {
    // Rows are taken as tightly packed: an 8 by 8 GL_RGB image keeps 8 * 8 * 3 = 192 bytes, all of
    // which the caller's memory must hold. The recorded call ends in 1 or 0 for pixels given or
    // not, instead of an address that changes between runs.
    const double given = KeepUpload(pixels, static_cast<size_t>(w) * static_cast<size_t>(h) * BytesPerPixel(format));
    if (RecordingGL::Current())
        RecordingGL::Current()->Record("glTexImage2D", {double(target), double(level), double(internal), double(w),
                                                        double(h), double(border), double(format), double(type), given});
}

void APIENTRY Pixels_CompressedTexImage2D(GLenum target, GLint level, GLenum format, GLsizei w, GLsizei h,
                                          GLint border, GLsizei size, const void* pixels) {
    // Compressed data has no fixed size per pixel, so the caller's `size` decides how many bytes
    // are kept.
    const double given = KeepUpload(pixels, static_cast<size_t>(size));
    if (RecordingGL::Current())
        RecordingGL::Current()->Record("glCompressedTexImage2DARB", {double(target), double(level), double(format),
                                                                     double(w), double(h), double(border),
                                                                     double(size), given});
}

void APIENTRY Pixels_CompressedTexImage3D(GLenum target, GLint level, GLenum format, GLsizei w, GLsizei h, GLsizei d,
                                          GLint border, GLsizei size, const void* pixels) {
    const double given = KeepUpload(pixels, static_cast<size_t>(size));
    if (RecordingGL::Current())
        RecordingGL::Current()->Record("glCompressedTexImage3DARB", {double(target), double(level), double(format),
                                                                     double(w), double(h), double(d), double(border),
                                                                     double(size), given});
}

void APIENTRY Answer_GenTextures(GLsizei n, GLuint* names) {
    RecordingGL* gl = RecordingGL::Current();
    if (gl == nullptr || names == nullptr) return;
    gl->Record("glGenTextures", {static_cast<double>(n)});
    // One counter serves textures, buffers, framebuffers and renderbuffers, so a name is not
    // shared between kinds. With the counter at 5, a request for three gives 5, 6 and 7.
    for (GLsizei i = 0; i < n; ++i) names[i] = gl->next_name++;
}

void GiveBufferNames(const char* call, GLsizei n, GLuint* names) {
    RecordingGL* gl = RecordingGL::Current();
    if (gl == nullptr || names == nullptr) return;
    gl->Record(call, {static_cast<double>(n)});
    // Refusing hands out 0 for each name and leaves the counter alone. It covers framebuffers and
    // renderbuffers as well, since their functions come through here.
    for (GLsizei i = 0; i < n; ++i) names[i] = gl->refuse_buffer_names ? 0 : gl->next_name++;
}
void APIENTRY Answer_GenBuffers(GLsizei n, GLuint* names) {
    RecordingGL* gl = RecordingGL::Current();
    GiveBufferNames("glGenBuffersARB", n, names);
    // Indexing the map creates an empty store for each new name; a refused name of 0 gets none.
    for (GLsizei i = 0; gl != nullptr && names != nullptr && i < n; ++i)
        if (names[i] != 0) gl->buffers[names[i]];
}
void APIENTRY Answer_BindBuffer(GLenum target, GLuint name) {
    RecordingGL* gl = RecordingGL::Current();
    if (gl == nullptr) return;
    // Any target other than the element array one changes the array binding. The later data and
    // map calls pick their buffer by target, so a bind has to come before them.
    gl->Record("glBindBufferARB", {double(target), double(name)});
    (target == GL_ELEMENT_ARRAY_BUFFER_ARB ? gl->bound_element_buffer : gl->bound_array_buffer) = name;
}
void APIENTRY Answer_BufferData(GLenum target, GLsizeiptrARB size, const void* data, GLenum usage) {
    RecordingGL* gl = RecordingGL::Current();
    if (gl == nullptr) return;
    gl->Record("glBufferDataARB", {double(target), double(size), data ? 1.0 : 0.0, double(usage)});
    if (std::vector<uint8_t>* bytes = gl->BoundBuffer(target)) {
        // Replaces the whole store with zeros first, so old bytes do not survive and a call with
        // null data leaves known contents.
        bytes->assign(static_cast<size_t>(size), 0);
        if (data) std::copy_n(static_cast<const uint8_t*>(data), size, bytes->begin());
    }
}
void APIENTRY Answer_BufferSubData(GLenum target, GLintptrARB offset, GLsizeiptrARB size, const void* data) {
    RecordingGL* gl = RecordingGL::Current();
    if (gl == nullptr) return;
    gl->Record("glBufferSubDataARB", {double(target), double(offset), double(size), data ? 1.0 : 0.0});
    std::vector<uint8_t>* bytes = gl->BoundBuffer(target);
    // A range that does not fit is recorded but changes nothing: offset 12 and size 8 end at 20,
    // past a 16-byte store.
    if (bytes && data && offset >= 0 && size >= 0 && static_cast<size_t>(offset + size) <= bytes->size())
        std::copy_n(static_cast<const uint8_t*>(data), size, bytes->begin() + offset);
}
void* APIENTRY Answer_MapBuffer(GLenum target, GLenum access) {
    RecordingGL* gl = RecordingGL::Current();
    if (gl == nullptr) return nullptr;
    gl->Record("glMapBufferARB", {double(target), double(access)});
    std::vector<uint8_t>* bytes = gl->BoundBuffer(target);
    // Hands out the store itself, so what the caller writes is in the buffer at once and unmapping
    // has nothing to copy. A later glBufferDataARB on the same buffer may move the store and make
    // this pointer stale.
    return gl->refuse_map || bytes == nullptr ? nullptr : bytes->data();
}
GLboolean APIENTRY Answer_UnmapBuffer(GLenum target) {
    if (RecordingGL::Current()) RecordingGL::Current()->Record("glUnmapBufferARB", {double(target)});
    return GL_TRUE;
}
void APIENTRY Answer_GenFramebuffers(GLsizei n, GLuint* names) { GiveBufferNames("glGenFramebuffersEXT", n, names); }
void APIENTRY Answer_GenRenderbuffers(GLsizei n, GLuint* names) { GiveBufferNames("glGenRenderbuffersEXT", n, names); }

GLenum APIENTRY Answer_CheckFramebufferStatus(GLenum target) {
    RecordingGL* gl = RecordingGL::Current();
    if (gl == nullptr) return 0;
    gl->Record("glCheckFramebufferStatusEXT", {static_cast<double>(target)});
    // Queued answers are used up first, one per call, and then framebuffer_status repeats. With
    // one queued failure the first check fails and the second gets the standing status.
    if (gl->queued_statuses.empty()) return gl->framebuffer_status;
    const GLenum status = gl->queued_statuses.front();
    gl->queued_statuses.erase(gl->queued_statuses.begin());
    return status;
}

void APIENTRY Values_Lightfv(GLenum light, GLenum pname, const GLfloat* v) {
    // The count must match what the caller's array holds for this parameter, as reading four
    // floats from a single value would run past it. A spot direction is recorded as 2 + 3 = 5
    // arguments, an attenuation as 2 + 1 = 3.
    const int count = pname == GL_SPOT_DIRECTION ? 3
                      : (pname == GL_AMBIENT || pname == GL_DIFFUSE || pname == GL_SPECULAR || pname == GL_POSITION) ? 4
                                                                                                                     : 1;
    RecordValues("glLightfv", {double(light), double(pname)}, v, count);
}
void APIENTRY Values_Materialfv(GLenum face, GLenum pname, const GLfloat* v) {
    RecordValues("glMaterialfv", {double(face), double(pname)}, v, pname == GL_SHININESS ? 1 : 4);
}
void APIENTRY Values_LightModelfv(GLenum pname, const GLfloat* v) {
    RecordValues("glLightModelfv", {double(pname)}, v, pname == GL_LIGHT_MODEL_AMBIENT ? 4 : 1);
}
void APIENTRY Values_Fogfv(GLenum pname, const GLfloat* v) {
    RecordValues("glFogfv", {double(pname)}, v, pname == GL_FOG_COLOR ? 4 : 1);
}
void APIENTRY Values_TexEnvfv(GLenum target, GLenum pname, const GLfloat* v) {
    // Reads four floats whatever `pname` is, so the caller's array must hold four.
    RecordValues("glTexEnvfv", {double(target), double(pname)}, v, 4);
}
void APIENTRY Values_LoadMatrixf(const GLfloat* m) { RecordValues("glLoadMatrixf", {}, m, 16); }
void APIENTRY Values_MultMatrixf(const GLfloat* m) { RecordValues("glMultMatrixf", {}, m, 16); }

// Deletions record how many names and the names themselves.
void RecordNames(const char* name, GLsizei n, const GLuint* names) {
    // Deleting names 5 and 6 records 2, 5, 6. A null array records the count alone.
    std::vector<double> args = {static_cast<double>(n)};
    for (GLsizei i = 0; names != nullptr && i < n; ++i) args.push_back(names[i]);
    if (RecordingGL::Current()) RecordingGL::Current()->Record(name, std::move(args));
}
void APIENTRY Names_DeleteTextures(GLsizei n, const GLuint* names) { RecordNames("glDeleteTextures", n, names); }
void APIENTRY Names_DeleteBuffers(GLsizei n, const GLuint* names) { RecordNames("glDeleteBuffersARB", n, names); }
void APIENTRY Names_DeleteFramebuffers(GLsizei n, const GLuint* names) {
    RecordNames("glDeleteFramebuffersEXT", n, names);
}
void APIENTRY Names_DeleteRenderbuffers(GLsizei n, const GLuint* names) {
    RecordNames("glDeleteRenderbuffersEXT", n, names);
}

const std::map<std::string, ZE_GLProc>& EntryPoints() {
    static const std::map<std::string, ZE_GLProc> table = {
#define ENTRY_ROW(kind, ret, op, name, params, args) {#name, reinterpret_cast<ZE_GLProc>(&Fake_##name)},
        ZE_GL_ALL_EXTENSION_ENTRIES(ENTRY_ROW)
#undef ENTRY_ROW
    };
    // Starts from the generated rows and replaces those that need more than recording; with the
    // generated glGenBuffersARB, for one, the caller's names would never be filled in. A key must
    // be spelled exactly like the listed entry, or it adds a row and leaves the generated one in
    // use.
    static const std::map<std::string, ZE_GLProc> with_names = [] {
        std::map<std::string, ZE_GLProc> t = table;
        t["glDeleteBuffersARB"] = reinterpret_cast<ZE_GLProc>(&Names_DeleteBuffers);
        t["glDeleteFramebuffersEXT"] = reinterpret_cast<ZE_GLProc>(&Names_DeleteFramebuffers);
        t["glDeleteRenderbuffersEXT"] = reinterpret_cast<ZE_GLProc>(&Names_DeleteRenderbuffers);
        t["glGenBuffersARB"] = reinterpret_cast<ZE_GLProc>(&Answer_GenBuffers);
        t["glBindBufferARB"] = reinterpret_cast<ZE_GLProc>(&Answer_BindBuffer);
        t["glBufferDataARB"] = reinterpret_cast<ZE_GLProc>(&Answer_BufferData);
        t["glBufferSubDataARB"] = reinterpret_cast<ZE_GLProc>(&Answer_BufferSubData);
        t["glMapBufferARB"] = reinterpret_cast<ZE_GLProc>(&Answer_MapBuffer);
        t["glUnmapBufferARB"] = reinterpret_cast<ZE_GLProc>(&Answer_UnmapBuffer);
        t["glGenFramebuffersEXT"] = reinterpret_cast<ZE_GLProc>(&Answer_GenFramebuffers);
        t["glGenRenderbuffersEXT"] = reinterpret_cast<ZE_GLProc>(&Answer_GenRenderbuffers);
        t["glCheckFramebufferStatusEXT"] = reinterpret_cast<ZE_GLProc>(&Answer_CheckFramebufferStatus);
        t["glCompressedTexImage2DARB"] = reinterpret_cast<ZE_GLProc>(&Pixels_CompressedTexImage2D);
        t["glCompressedTexImage3DARB"] = reinterpret_cast<ZE_GLProc>(&Pixels_CompressedTexImage3D);
        return t;
    }();
    return with_names;
}

// Entry points the layer never calls through the table (the interface's own) answer with a placeholder.
void APIENTRY Unlisted() {}

ZE_GLProc LookUp(const char* name) {
    RecordingGL* gl = RecordingGL::Current();
    // A name in missing_entry_points gives null, which lets a test play a driver lacking that
    // function. The set is consulted on each lookup, so it must be filled before the engine asks
    // for the name.
    if (name == nullptr || gl == nullptr || gl->missing_entry_points.count(name)) return nullptr;
    auto found = EntryPoints().find(name);
    // An unknown name still gets a non-null function, so a null result means only that the test
    // withheld it or that no recorder exists.
    return found == EntryPoints().end() ? &Unlisted : found->second;
}
}  // namespace

std::ostream& operator<<(std::ostream& out, const GLCall& call) {
    out << call.name << "(";
    for (size_t i = 0; i < call.args.size(); ++i) out << (i ? ", " : "") << call.args[i];
    return out << ")";
}

::testing::AssertionResult SameCalls(const std::vector<GLCall>& actual, const std::vector<GLCall>& expected) {
    // Running to the longer length makes a missing or extra call at the end count as a difference.
    const size_t n = std::max(actual.size(), expected.size());
    for (size_t i = 0; i < n; ++i) {
        const bool both = i < actual.size() && i < expected.size();
        bool same = both && actual[i].name == expected[i].name && actual[i].args.size() == expected[i].args.size();
        for (size_t k = 0; same && k < actual[i].args.size(); ++k) {
            const double a = actual[i].args[k], e = expected[i].args[k];
            // The tolerance is absolute up to 1 and relative above it: an expected 0 allows
            // 0.000001, an expected 1000 allows 0.001. It absorbs the rounding of floats widened
            // to double.
            same = std::fabs(a - e) <= 1e-6 * std::max(1.0, std::fabs(e));
        }
        if (same) continue;
        // Only the first difference is reported, because one extra call shifts all that follow;
        // the two totals at the end hint at such a shift.
        auto failure = ::testing::AssertionFailure() << "call " << i << ": got ";
        if (i < actual.size()) failure << actual[i]; else failure << "nothing";
        failure << ", expected ";
        if (i < expected.size()) failure << expected[i]; else failure << "nothing";
        return failure << " (" << actual.size() << " calls, " << expected.size() << " expected)";
    }
    return ::testing::AssertionSuccess();
}

RecordingGL::RecordingGL() {
// The generated functions go in first and the assignments below replace some of them; in the other
// order the macro would overwrite the special ones.
#define FAKE_MEMBER(ret, name, params, args) table.name = &Fake_##name;
    ZE_GL_CORE_FUNCTIONS(FAKE_MEMBER)
#undef FAKE_MEMBER
    table.GetIntegerv = Answer_GetIntegerv;
    table.GetString = Answer_GetString;
    table.GetError = Answer_GetError;
    table.GetFloatv = Answer_GetFloatv;
    table.TexImage2D = Pixels_TexImage2D;
    table.GenTextures = Answer_GenTextures;
    table.Lightfv = Values_Lightfv;
    table.Materialfv = Values_Materialfv;
    table.LightModelfv = Values_LightModelfv;
    table.Fogfv = Values_Fogfv;
    table.TexEnvfv = Values_TexEnvfv;
    table.LoadMatrixf = Values_LoadMatrixf;
    table.MultMatrixf = Values_MultMatrixf;
    table.DeleteTextures = Names_DeleteTextures;
    table.GetProcAddress = LookUp;
    current = this;
    ZE_SetGLDispatch(&table);
}

RecordingGL::~RecordingGL() {
    // The engine lets go of the table before the recorder disappears. An earlier recorder is not
    // restored, so only one should live at a time.
    ZE_SetGLDispatch(nullptr);
    current = nullptr;
}

// Fills the maps that Answer_GetString and Answer_GetIntegerv read. Call it before the engine
// queries its driver; single entries can be changed afterwards to play a driver with other limits.
void RecordingGL::AnswerLikeMesa() {
    strings[GL_VENDOR] = "Test";
    strings[GL_RENDERER] = "Recording";
    strings[GL_VERSION] = "2.1 Recording";
    SetExtensions(
        "GL_ARB_multitexture GL_ARB_texture_compression GL_ARB_vertex_buffer_object GL_ARB_vertex_program "
        "GL_EXT_framebuffer_blit GL_EXT_framebuffer_object GL_EXT_framebuffer_multisample GL_EXT_texture3D");
    integers[GL_MAX_PROJECTION_STACK_DEPTH] = 32;
    integers[GL_MAX_MODELVIEW_STACK_DEPTH] = 32;
    integers[GL_MAX_TEXTURE_STACK_DEPTH] = 10;
    integers[GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS] = 8;
    integers[GL_MAX_TEXTURE_UNITS] = 8;
    integers[GL_MAX_LIGHTS] = 8;
}
