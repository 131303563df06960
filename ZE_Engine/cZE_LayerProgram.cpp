/** @file cZE_LayerProgram.cpp The layer programs: compiled once per context, one chosen per layer technique. */
#include "cZE_LayerProgram.h"

#include <cstring>
#include <utility>

#include "BPC_Debug.h"
#include "ZE_GLDispatch.h"

namespace {
// Builds three GLSL programs that share this vertex shader and differ in their fragment shader,
// and binds one of them by technique name. The vertex shader maps pixels from the top left to clip
// space: x = 320 on a 640 wide display gives 0. The constructor looks up the GL entry points and
// links the programs, and the destructor deletes them, so both need the context current. For each
// draw, SetEffectValues only stores its values, BeginTechnique binds the program and uploads them
// if it is the sepia one, and NextPass unbinds it.
const char* const kLayerProgramVertex =
    "#version 120\n"
    "void main() {\n"
    "  vec3 p = gl_Vertex.xyz;\n"
    "  float x = dot(p, gl_MultiTexCoord1.xyz) + gl_MultiTexCoord4.x;\n"
    "  float y = dot(p, gl_MultiTexCoord2.xyz) + gl_MultiTexCoord4.y;\n"
    "  gl_Position = vec4(x / gl_MultiTexCoord2.w * 2.0 - 1.0, 1.0 - y / gl_MultiTexCoord3.w * 2.0, 0.0, 1.0);\n"
    "  gl_FrontColor = gl_Color;\n"
    "  gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "  gl_TexCoord[1] = gl_MultiTexCoord6;\n"
    "  gl_TexCoord[2] = vec4(gl_Vertex.w);\n"
    "}\n";

template <typename F>
F LayerProgram_Proc(const char* name) {
    const ZE_GLDispatch& calls = ZE_GLCalls();
    return reinterpret_cast<F>(calls.GetProcAddress ? calls.GetProcAddress(name) : nullptr);
}
}  // namespace

const char* const cZE_LayerProgram::kStandardFragment =
    "#version 120\n"
    "uniform sampler2D page;\n"
    "void main() { gl_FragColor = gl_TexCoord[2].x > 0.5 ? texture2D(page, gl_TexCoord[0].xy) * gl_Color : "
    "gl_Color; }\n";

// The brightness weights add up to 1, so a pixel of 0.5 in all channels has grey 0.5 and a tone
// halfway between colour2 and colour1. With fx1 = 0.25 the result moves a quarter of the way to
// that tone; alpha is untouched.
const char* const cZE_LayerProgram::kSepiaFragment =
    "#version 120\n"
    "uniform sampler2D page;\n"
    "uniform float fx1;\n"
    "uniform vec4 colour1, colour2;\n"
    "void main() {\n"
    "  vec4 c = gl_TexCoord[2].x > 0.5 ? texture2D(page, gl_TexCoord[0].xy) * gl_Color : gl_Color;\n"
    "  float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));\n"
    "  vec3 tone = mix(colour2.rgb, colour1.rgb, grey);\n"
    "  gl_FragColor = vec4(mix(c.rgb, tone, clamp(fx1, 0.0, 1.0)), c.a);\n"
    "}\n";

// The two step calls multiply to 1 only between zone_inner.xy and zone_inner.zw, measured in
// window pixels from the bottom left as gl_FragCoord is. Outside, a zonefade of 0.5 halves the
// alpha. GL starts uniforms at 0 after linking, which leaves the alpha unchanged.
const char* const cZE_LayerProgram::kHubFragment =
    "#version 120\n"
    "uniform sampler2D page;\n"
    "uniform float zonefade;\n"
    "uniform vec4 zone_inner;\n"
    "void main() {\n"
    "  vec4 c = gl_TexCoord[2].x > 0.5 ? texture2D(page, gl_TexCoord[0].xy) * gl_Color : gl_Color;\n"
    "  vec2 p = gl_FragCoord.xy;\n"
    "  vec2 in_zone = step(zone_inner.xy, p) * step(p, zone_inner.zw);\n"
    "  gl_FragColor = vec4(c.rgb, c.a * mix(1.0, in_zone.x * in_zone.y, clamp(zonefade, 0.0, 1.0)));\n"
    "}\n";

cZE_LayerProgram::cZE_LayerProgram(const char* fragment) {
    use = LayerProgram_Proc<UseProgram>("glUseProgram");
    delete_program = LayerProgram_Proc<DeleteProgram>("glDeleteProgram");
    uniform_location = LayerProgram_Proc<UniformLocation>("glGetUniformLocation");
    uniform1f = LayerProgram_Proc<Uniform1f>("glUniform1f");
    uniform4fv = LayerProgram_Proc<Uniform4fv>("glUniform4fv");
    // With any entry missing the three programs stay 0, so IsReady is false and BeginTechnique
    // returns before it could call a null pointer.
    if (!use || !delete_program || !uniform_location || !uniform1f || !uniform4fv) return;
    plain = Build(fragment);
    sepia = Build(kSepiaFragment);
    hub = Build(kHubFragment);
}

GLuint cZE_LayerProgram::Build(const char* fragment) const {
    auto create_shader = LayerProgram_Proc<PFNGLCREATESHADERPROC>("glCreateShader");
    auto source = LayerProgram_Proc<PFNGLSHADERSOURCEPROC>("glShaderSource");
    auto compile = LayerProgram_Proc<PFNGLCOMPILESHADERPROC>("glCompileShader");
    auto delete_shader = LayerProgram_Proc<PFNGLDELETESHADERPROC>("glDeleteShader");
    auto create_program = LayerProgram_Proc<PFNGLCREATEPROGRAMPROC>("glCreateProgram");
    auto attach = LayerProgram_Proc<PFNGLATTACHSHADERPROC>("glAttachShader");
    auto link = LayerProgram_Proc<PFNGLLINKPROGRAMPROC>("glLinkProgram");
    auto get_program = LayerProgram_Proc<PFNGLGETPROGRAMIVPROC>("glGetProgramiv");
    // Everything is checked before the first GL object is created, so this early return has
    // nothing to free.
    if (!create_shader || !source || !compile || !delete_shader || !create_program || !attach || !link ||
        !get_program || fragment == nullptr)
        return 0;
    GLuint program = create_program();
    for (auto [kind, text] : {std::pair{GL_VERTEX_SHADER, kLayerProgramVertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
        const GLuint shader = create_shader(kind);
        // Null lengths tell GL that the text is null-terminated, so the fragment source passed in
        // must be.
        source(shader, 1, &text, nullptr);
        compile(shader);
        attach(program, shader);
        // Flagged for deletion: it goes with the program.
        delete_shader(shader);
    }
    // Compile results are not queried one by one: a shader that failed to compile makes the link
    // fail, which is tested next.
    link(program);
    GLint linked = 0;
    get_program(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        BPC_ErrorPrintf("The 2D layer program did not link");
        delete_program(program);
        program = 0;
    }
    return program;
}

cZE_LayerProgram::~cZE_LayerProgram() {
    if (delete_program == nullptr) return;
    for (GLuint program : {plain, sepia, hub})
        if (program != 0) delete_program(program);
}

void cZE_LayerProgram::SetEffectValues(float fx1, float, const float* colour1, const float* colour2) {
    amount = fx1;
    for (int i = 0; i < 4; ++i) {
        // The colours are copied, so the caller's arrays may go away after the call. A null colour
        // becomes opaque white.
        colours[0][i] = colour1 != nullptr ? colour1[i] : 1.0f;
        colours[1][i] = colour2 != nullptr ? colour2[i] : 1.0f;
    }
}

GLuint cZE_LayerProgram::ProgramFor(const char* technique) const {
    if (technique != nullptr && std::strcmp(technique, "ZPLANE_MFX_SEPIA") == 0) return sepia;
    if (technique != nullptr && std::strcmp(technique, "ZPLANEHUB") == 0) return hub;
    // A null or unknown technique name is drawn with the plain program; the comparisons above are
    // exact and case-sensitive.
    return plain;
}

bool cZE_LayerProgram::BeginTechnique(const char* technique) {
    const GLuint program = ProgramFor(technique);
    if (program == 0) return false;
    // Must come before the uniform calls, because glUniform writes to the program in use.
    use(program);
    if (program == sepia) {
        // The values of the primitive being drawn, set just before its technique begins.
        uniform1f(uniform_location(sepia, "fx1"), amount);
        uniform4fv(uniform_location(sepia, "colour1"), 1, colours[0]);
        uniform4fv(uniform_location(sepia, "colour2"), 1, colours[1]);
    }
    return true;
}

void cZE_LayerProgram::NextPass(const char*) {
    if (use != nullptr) use(0);
}
