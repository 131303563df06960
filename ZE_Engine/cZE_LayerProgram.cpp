/** @file cZE_LayerProgram.cpp The layer program: compiled once per context, used by every layer technique. */
#include "cZE_LayerProgram.h"

#include <utility>

#include "BPC_Debug.h"
#include "ZE_GLDispatch.h"

namespace {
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

cZE_LayerProgram::cZE_LayerProgram(const char* fragment) {
    auto create_shader = LayerProgram_Proc<PFNGLCREATESHADERPROC>("glCreateShader");
    auto source = LayerProgram_Proc<PFNGLSHADERSOURCEPROC>("glShaderSource");
    auto compile = LayerProgram_Proc<PFNGLCOMPILESHADERPROC>("glCompileShader");
    auto delete_shader = LayerProgram_Proc<PFNGLDELETESHADERPROC>("glDeleteShader");
    auto create_program = LayerProgram_Proc<PFNGLCREATEPROGRAMPROC>("glCreateProgram");
    auto attach = LayerProgram_Proc<PFNGLATTACHSHADERPROC>("glAttachShader");
    auto link = LayerProgram_Proc<PFNGLLINKPROGRAMPROC>("glLinkProgram");
    auto get_program = LayerProgram_Proc<PFNGLGETPROGRAMIVPROC>("glGetProgramiv");
    use = LayerProgram_Proc<UseProgram>("glUseProgram");
    delete_program = LayerProgram_Proc<DeleteProgram>("glDeleteProgram");
    if (!create_shader || !source || !compile || !delete_shader || !create_program || !attach || !link ||
        !get_program || !use || !delete_program || fragment == nullptr)
        return;
    program = create_program();
    for (auto [kind, text] : {std::pair{GL_VERTEX_SHADER, kLayerProgramVertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
        const GLuint shader = create_shader(kind);
        source(shader, 1, &text, nullptr);
        compile(shader);
        attach(program, shader);
        // Flagged for deletion: it goes with the program.
        delete_shader(shader);
    }
    link(program);
    GLint linked = 0;
    get_program(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        BPC_ErrorPrintf("The 2D layer program did not link");
        delete_program(program);
        program = 0;
    }
}

cZE_LayerProgram::~cZE_LayerProgram() {
    if (program != 0 && delete_program != nullptr) delete_program(program);
}

bool cZE_LayerProgram::BeginTechnique(const char*) {
    if (program == 0) return false;
    use(program);
    return true;
}

void cZE_LayerProgram::NextPass(const char*) {
    if (use != nullptr) use(0);
}
