/** @file cZESH_Backend_GLSL.cpp GLSL programs compiled one stage each, bound into one pipeline; uniforms by name. */
#include "cZESH_Backend_GLSL.h"

#include <cstring>

#include "cZE_GL.h"

namespace {
// Runs the vertex and fragment stages as separately linked GLSL programs joined in one GL program
// pipeline. CreateContext must come first: it fetches the GL entry points and makes the pipeline,
// without which no program is created and no stage is switched. CreateProgram and
// GetNamedParameter give out handles, 1-based positions in two vectors, which later calls turn
// back into GL names through FindProgram and FindParam. Binding a program records it for its
// stage, and UseStage puts it in the pipeline while that stage is enabled. Failures go through
// Raise, which keeps the last error until GetError reads it.
template <typename T>
bool Backend_GLSL_Load(T& pointer, const char* name) {
    const ZE_GLDispatch& gl = ZE_GLCalls();
    // A dispatch without GetProcAddress leaves the pointer null, which counts as a failed load
    // just as a null answer does.
    pointer = reinterpret_cast<T>(gl.GetProcAddress ? gl.GetProcAddress(name) : nullptr);
    return pointer != nullptr;
}

// Types other than cube and 3D fall back to the 2D target.
GLenum SamplerTarget(GLenum type) {
    if (type == GL_SAMPLER_CUBE) return GL_TEXTURE_CUBE_MAP;
    if (type == GL_SAMPLER_3D) return GL_TEXTURE_3D;
    return GL_TEXTURE_2D;
}

// Just these four types count as samplers. A uniform of another type keeps unit -1 in its Param,
// and SetTextureParameter refuses it.
bool IsSampler(GLenum type) {
    return type == GL_SAMPLER_1D || type == GL_SAMPLER_2D || type == GL_SAMPLER_3D || type == GL_SAMPLER_CUBE;
}
}  // namespace

// Names must match exactly, case included: "sampler2D" is found, "Sampler2D" gives
// ZESH_TYPE_UNKNOWN.
int32_t ZESH_GetTypeByName(const char* name) {
    static const struct {
        const char* name;
        int32_t type;
    } types[] = {{"int", ZESH_TYPE_INT},
                 {"unsigned int", ZESH_TYPE_UINT},
                 {"float", ZESH_TYPE_FLOAT},
                 {"float2", ZESH_TYPE_FLOAT2},
                 {"float3", ZESH_TYPE_FLOAT3},
                 {"float4", ZESH_TYPE_FLOAT4},
                 {"float4x4", ZESH_TYPE_FLOAT4x4},
                 {"sampler2D", ZESH_TYPE_SAMPLER2D},
                 {"samplerCUBE", ZESH_TYPE_SAMPLERCUBE}};
    if (name == nullptr) return ZESH_TYPE_UNKNOWN;
    for (const auto& t : types)
        if (std::strcmp(t.name, name) == 0) return t.type;
    return ZESH_TYPE_UNKNOWN;
}

// CreateProgram writes this unit into the GL sampler and GetNamedParameter keeps it for binding
// the texture, so both must get the same answer for a name.
int32_t ZESH_SamplerUnit(const char* name) {
    if (name == nullptr) return 3;
    if (std::strcmp(name, "ZESH_Texture_Diffuse") == 0) return 0;
    if (std::strcmp(name, "ZESH_Texture_Hem_Reflect") == 0) return 1;
    if (std::strcmp(name, "ZESH_Texture_Hem_Diffuse") == 0) return 2;
    if (std::strcmp(name, "ZESH_Texture_Bump") == 0) return 4;
    return 3;
}

// The error is stored before the callback runs, so the callback can read its text through
// GetLastErrorString. A later failure overwrites one that has not been read yet.
void cZESH_Backend_GLSL::Raise(int32_t error) {
    last_error = error;
    if (error_callback) error_callback();
}

int32_t cZESH_Backend_GLSL::GetError() {
    const int32_t error = last_error;
    last_error = ZESH_NO_ERROR;
    return error;
}

const char* cZESH_Backend_GLSL::GetErrorString(int32_t error) const {
    switch (error) {
        case ZESH_NO_ERROR: return "No error";
        case ZESH_COMPILER_ERROR: return "The compile returned an error.";
        case ZESH_INVALID_PARAMETER: return "The parameter handle is invalid.";
        case ZESH_INVALID_PROGRAM: return "The program handle is invalid.";
        case ZESH_UNSUPPORTED: return "The GL driver has no separable programs.";
        default: return "Unknown error";
    }
}

ZESH_Context cZESH_Backend_GLSL::CreateContext() {
    bool all = Backend_GLSL_Load(CreateShaderProgramv, "glCreateShaderProgramv");
    // The load stands left of && so that it still runs after an earlier one has failed; the other
    // way round, the first failure would skip the rest.
    all = Backend_GLSL_Load(DeleteProgram, "glDeleteProgram") && all;
    all = Backend_GLSL_Load(GetProgramiv, "glGetProgramiv") && all;
    all = Backend_GLSL_Load(GetProgramInfoLog, "glGetProgramInfoLog") && all;
    all = Backend_GLSL_Load(GenProgramPipelines, "glGenProgramPipelines") && all;
    all = Backend_GLSL_Load(DeleteProgramPipelines, "glDeleteProgramPipelines") && all;
    all = Backend_GLSL_Load(BindProgramPipeline, "glBindProgramPipeline") && all;
    all = Backend_GLSL_Load(UseProgramStages, "glUseProgramStages") && all;
    all = Backend_GLSL_Load(GetUniformLocation, "glGetUniformLocation") && all;
    all = Backend_GLSL_Load(GetActiveUniform, "glGetActiveUniform") && all;
    all = Backend_GLSL_Load(ProgramUniform1f, "glProgramUniform1f") && all;
    all = Backend_GLSL_Load(ProgramUniform2fv, "glProgramUniform2fv") && all;
    all = Backend_GLSL_Load(ProgramUniform3fv, "glProgramUniform3fv") && all;
    all = Backend_GLSL_Load(ProgramUniform4fv, "glProgramUniform4fv") && all;
    all = Backend_GLSL_Load(ProgramUniform1i, "glProgramUniform1i") && all;
    all = Backend_GLSL_Load(ProgramUniformMatrix4fv, "glProgramUniformMatrix4fv") && all;
    // Without the full set no pipeline is made, and pipeline stays 0, which the stage methods and
    // CreateProgram test before they call GL.
    if (!all) {
        Raise(ZESH_UNSUPPORTED);
        return 0;
    }
    GenProgramPipelines(1, &pipeline);
    vertex_enabled = fragment_enabled = false;
    bound_vertex = bound_fragment = 0;
    // There is one context, so its handle is always 1; the state itself lives in the members.
    return 1;
}

void cZESH_Backend_GLSL::DestroyContext(ZESH_Context context) {
    // A null DeleteProgram means the entry points were never loaded, so there is nothing to give
    // back.
    if (context == 0 || DeleteProgram == nullptr) return;
    // Destroyed programs leave entries with name 0, which are passed over. Clearing both vectors
    // ends the old handles; new ones start at 1 again.
    for (const Program& p : programs)
        if (p.name) DeleteProgram(p.name);
    programs.clear();
    params.clear();
    if (pipeline) {
        // The pipeline is unbound before it is deleted, and the entry points stay loaded for a
        // later CreateContext.
        BindProgramPipeline(0);
        DeleteProgramPipelines(1, &pipeline);
    }
    pipeline = 0;
    vertex_enabled = fragment_enabled = false;
    bound_vertex = bound_fragment = 0;
}

int32_t cZESH_Backend_GLSL::GetLatestProfile(int32_t stage) {
    if (stage == 1) return ZESH_PROFILE_GLSL_VERTEX;
    if (stage == 2) return ZESH_PROFILE_GLSL_FRAGMENT;
    return ZESH_PROFILE_UNKNOWN;
}

// Any profile other than the vertex one maps to the fragment stage.
GLbitfield cZESH_Backend_GLSL::StageBit(int32_t profile) const {
    return profile == ZESH_PROFILE_GLSL_VERTEX ? GL_VERTEX_SHADER_BIT : GL_FRAGMENT_SHADER_BIT;
}

// Brings one pipeline stage in line with the recorded state. A disabled stage gets program 0,
// which empties it, while bound_vertex and bound_fragment keep their values, so enabling the stage
// again restores its program without another BindProgram.
void cZESH_Backend_GLSL::UseStage(int32_t profile) {
    if (pipeline == 0) return;
    const bool vertex = profile == ZESH_PROFILE_GLSL_VERTEX;
    const bool enabled = vertex ? vertex_enabled : fragment_enabled;
    UseProgramStages(pipeline, StageBit(profile), enabled ? (vertex ? bound_vertex : bound_fragment) : 0);
}

void cZESH_Backend_GLSL::EnableProfile(int32_t profile) {
    if (pipeline == 0) return;
    if (profile == ZESH_PROFILE_GLSL_VERTEX) vertex_enabled = true;
    if (profile == ZESH_PROFILE_GLSL_FRAGMENT) fragment_enabled = true;
    UseStage(profile);
    // Binding again while the other stage is already on does no harm, so either stage may be
    // enabled first.
    BindProgramPipeline(pipeline);
}

void cZESH_Backend_GLSL::DisableProfile(int32_t profile) {
    if (pipeline == 0) return;
    if (profile == ZESH_PROFILE_GLSL_VERTEX) vertex_enabled = false;
    if (profile == ZESH_PROFILE_GLSL_FRAGMENT) fragment_enabled = false;
    UseStage(profile);
    // With neither stage the pipeline is unbound: the fixed function draws.
    if (!vertex_enabled && !fragment_enabled) BindProgramPipeline(0);
}

// Renames the entry function by macro, as GLSL requires it to be called main. With entry
// "NV40_VP_2D_Col" the text gains "#define NV40_VP_2D_Col main". A null, empty or "main" entry
// returns the text unchanged, and a null source counts as empty.
std::string cZESH_Backend_GLSL::PrepareSource(const char* source, const char* entry) {
    std::string text = source ? source : "";
    if (entry == nullptr || entry[0] == '\0' || std::strcmp(entry, "main") == 0) return text;
    const std::string define = "#define " + std::string(entry) + " main\n";
    const size_t start = text.find_first_not_of(" \t\r\n");
    // GLSL wants #version ahead of everything but blanks and comments, so the define goes first
    // only when the text does not open with it.
    if (start == std::string::npos || text.compare(start, 8, "#version") != 0) return define + "#line 1\n" + text;
    const size_t end = text.find('\n', start);
    // The #version line is the whole text here, so it needs a line break before the define can
    // follow.
    if (end == std::string::npos) return text + "\n" + define;
    // Line numbers of the compiler's listing stay those of the file.
    int32_t line = 2;
    for (size_t i = 0; i < end; ++i)
        if (text[i] == '\n') ++line;
    return text.substr(0, end + 1) + define + "#line " + std::to_string(line) + "\n" + text.substr(end + 1);
}

ZESH_ProgramHandle cZESH_Backend_GLSL::CreateProgram(ZESH_Context context, const char* source, int32_t profile,
                                                     const char* entry) {
    // Cleared before the checks, so a refused call does not leave the listing of an earlier
    // program behind.
    listing.clear();
    if (context == 0 || pipeline == 0 || source == nullptr ||
        (profile != ZESH_PROFILE_GLSL_VERTEX && profile != ZESH_PROFILE_GLSL_FRAGMENT)) {
        Raise(ZESH_INVALID_PROGRAM);
        return 0;
    }
    const std::string text = PrepareSource(source, entry);
    const char* texts[1] = {text.c_str()};
    // Compiles, links and marks the program separable in one call, which is what lets it serve a
    // single pipeline stage. 0 means no program object was made.
    const GLuint name =
        CreateShaderProgramv(profile == ZESH_PROFILE_GLSL_VERTEX ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER, 1, texts);
    GLint linked = 0, length = 0;
    if (name) {
        GetProgramiv(name, GL_LINK_STATUS, &linked);
        GetProgramiv(name, GL_INFO_LOG_LENGTH, &length);
    }
    // The length counts the closing zero, so 1 is an empty log. A log is kept after success too,
    // since it may hold warnings.
    if (length > 1) {
        std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
        GetProgramInfoLog(name, length, nullptr, log.data());
        listing = log.data();
    }
    // Also taken when name is 0, because linked then keeps its starting value. The listing is
    // filled by now, so the error callback can already read it.
    if (!linked) {
        if (name) DeleteProgram(name);
        Raise(ZESH_COMPILER_ERROR);
        return 0;
    }
    // Every sampler reads its fixed unit.
    GLint count = 0;
    GetProgramiv(name, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char uniform[256] = {};
        GLint size = 0;
        GLenum type = 0;
        GetActiveUniform(name, static_cast<GLuint>(i), sizeof uniform, nullptr, &size, &type, uniform);
        if (!IsSampler(type)) continue;
        const GLint location = GetUniformLocation(name, uniform);
        // ProgramUniform1i writes to the named program directly, so it need not be bound. The unit
        // stays with the program, which is why drawing later only has to bind textures.
        if (location >= 0) ProgramUniform1i(name, location, ZESH_SamplerUnit(uniform));
    }
    programs.push_back({name, profile});
    // The size after the push is the 1-based handle: the first program gets 1 and lies at index 0.
    return static_cast<ZESH_ProgramHandle>(programs.size());
}

// Gives null for 0, for a handle past the end and for a destroyed program, without raising; the
// callers decide whether that is an error.
const cZESH_Backend_GLSL::Program* cZESH_Backend_GLSL::FindProgram(ZESH_ProgramHandle handle) const {
    if (handle == 0 || handle > programs.size() || programs[handle - 1].name == 0) return nullptr;
    return &programs[handle - 1];
}

// Unlike FindProgram this raises the error itself, so the setters just skip the GL call on null.
// The pointer goes into params and does not outlast a GetNamedParameter call, which may move the
// vector.
cZESH_Backend_GLSL::Param* cZESH_Backend_GLSL::FindParam(ZESH_ParamHandle handle) {
    if (handle == 0 || handle > params.size() || params[handle - 1].location < 0) {
        Raise(ZESH_INVALID_PARAMETER);
        return nullptr;
    }
    return &params[handle - 1];
}

void cZESH_Backend_GLSL::BindProgram(ZESH_ProgramHandle handle) {
    const Program* program = FindProgram(handle);
    if (program == nullptr) {
        Raise(ZESH_INVALID_PROGRAM);
        return;
    }
    if (program->profile == ZESH_PROFILE_GLSL_VERTEX)
        bound_vertex = program->name;
    else
        bound_fragment = program->name;
    // When the stage is disabled the program is only recorded, and EnableProfile puts it into the
    // pipeline later.
    UseStage(program->profile);
}

void cZESH_Backend_GLSL::DestroyProgram(ZESH_ProgramHandle handle) {
    const Program* program = FindProgram(handle);
    if (program == nullptr) return;
    // Copied because the program pointer refers to the very entry that is cleared at the end.
    const GLuint name = program->name;
    // Parameters of the program go back to location -1, so their handles raise
    // ZESH_INVALID_PARAMETER instead of writing to a GL name that may be given out again.
    for (Param& p : params)
        if (p.program == name) p = Param{};
    if (bound_vertex == name) bound_vertex = 0;
    if (bound_fragment == name) bound_fragment = 0;
    DeleteProgram(name);
    // The entry is emptied and not erased, because erasing it would shift the handles of the
    // programs behind it.
    programs[handle - 1] = Program{};
}

// Each successful call adds a new entry, even for a name asked for before, so look a parameter up
// once and keep its handle.
ZESH_ParamHandle cZESH_Backend_GLSL::GetNamedParameter(ZESH_ProgramHandle handle, const char* name) {
    const Program* program = FindProgram(handle);
    if (program == nullptr || name == nullptr) return 0;
    const GLint location = GetUniformLocation(program->name, name);
    if (location < 0) return 0;
    Param param;
    param.program = program->name;
    param.location = location;
    GLint count = 0;
    GetProgramiv(program->name, GL_ACTIVE_UNIFORMS, &count);
    // The location alone does not tell the type, so the active uniforms are searched for the name.
    // Only a sampler gets a unit and a target.
    for (GLint i = 0; i < count; ++i) {
        char uniform[256] = {};
        GLint size = 0;
        GLenum type = 0;
        GetActiveUniform(program->name, static_cast<GLuint>(i), sizeof uniform, nullptr, &size, &type, uniform);
        if (std::strcmp(uniform, name) != 0 || !IsSampler(type)) continue;
        param.unit = ZESH_SamplerUnit(name);
        param.target = SamplerTarget(type);
    }
    params.push_back(param);
    return static_cast<ZESH_ParamHandle>(params.size());
}

void cZESH_Backend_GLSL::SetParameter1f(ZESH_ParamHandle handle, float x) {
    if (Param* p = FindParam(handle)) ProgramUniform1f(p->program, p->location, x);
}
void cZESH_Backend_GLSL::SetParameter2fv(ZESH_ParamHandle handle, const float* v) {
    if (Param* p = FindParam(handle)) ProgramUniform2fv(p->program, p->location, 1, v);
}
void cZESH_Backend_GLSL::SetParameter3fv(ZESH_ParamHandle handle, const float* v) {
    if (Param* p = FindParam(handle)) ProgramUniform3fv(p->program, p->location, 1, v);
}
void cZESH_Backend_GLSL::SetParameter4fv(ZESH_ParamHandle handle, const float* v) {
    if (Param* p = FindParam(handle)) ProgramUniform4fv(p->program, p->location, 1, v);
}
void cZESH_Backend_GLSL::SetParameter1i(ZESH_ParamHandle handle, int32_t value) {
    if (Param* p = FindParam(handle)) ProgramUniform1i(p->program, p->location, value);
}
void cZESH_Backend_GLSL::SetMatrixParameterfc(ZESH_ParamHandle handle, const float* m) {
    if (Param* p = FindParam(handle)) ProgramUniformMatrix4fv(p->program, p->location, 1, GL_FALSE, m);
}

// The programs read gl_ModelViewProjectionMatrix, which GL keeps current; nothing is uploaded.
void cZESH_Backend_GLSL::SetStateMatrixParameter(ZESH_ParamHandle handle) { FindParam(handle); }

void cZESH_Backend_GLSL::SetTextureParameter(ZESH_ParamHandle handle, uint32_t gl_name) {
    Param* p = FindParam(handle);
    if (p == nullptr) return;
    // A unit below 0 marks a parameter that is not a sampler.
    if (p->unit < 0) {
        Raise(ZESH_INVALID_PARAMETER);
        return;
    }
    // Only remembered here; the texture reaches GL in EnableTextureParameter, which must therefore
    // come afterwards.
    p->texture = gl_name;
}

void cZESH_Backend_GLSL::EnableTextureParameter(ZESH_ParamHandle handle) {
    Param* p = FindParam(handle);
    if (p == nullptr || p->unit < 0) return;
    ZEGL& layer = ZE_GL();
    // The unit is made active first because BindTexture has no unit argument of its own.
    layer.SetActiveTexture(p->unit);
    layer.BindTexture(p->target, p->texture);
}

// Forgets the parameter but leaves the uniform's value in GL. Bad handles are ignored without an
// error, and the entry stays so that other handles keep their places.
void cZESH_Backend_GLSL::DisconnectParameter(ZESH_ParamHandle handle) {
    if (handle == 0 || handle > params.size()) return;
    params[handle - 1] = Param{};
}

namespace {
// Not owned: whoever installs a runtime keeps it alive and deletes it.
cZESH_Backend* g_backend_glsl_installed = nullptr;
}  // namespace

cZESH_Backend& ZESH_Backend() {
    // Built on the first call, even when another runtime is installed, and kept until the program
    // ends.
    static cZESH_Backend_GLSL glsl;
    return g_backend_glsl_installed ? *g_backend_glsl_installed : glsl;
}

void ZESH_SetBackend(cZESH_Backend* backend) { g_backend_glsl_installed = backend; }
