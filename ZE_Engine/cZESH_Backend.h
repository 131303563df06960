/** @file cZESH_Backend.h The shader runtime the engine's shader system calls: contexts, profiles, programs, parameters. */
#pragma once

#include <cstdint>

// Handles are never 0 when valid.
using ZESH_Context = uint32_t;
using ZESH_ProgramHandle = uint32_t;
using ZESH_ParamHandle = uint32_t;

enum : int32_t {
    ZESH_PROFILE_UNKNOWN = 6145,
    // The GLSL runtime's stages; the fragment value of 7001 and above means two scene lights.
    ZESH_PROFILE_GLSL_VERTEX = 7100,
    ZESH_PROFILE_GLSL_FRAGMENT = 7101,
};

enum : int32_t {
    ZESH_NO_ERROR = 0,
    ZESH_COMPILER_ERROR = 1,
    ZESH_INVALID_PARAMETER = 2,
    ZESH_INVALID_PROGRAM = 3,
    ZESH_UNSUPPORTED = 4,
};

// Type enumerants answered by name ("float", "float4x4", "sampler2D", ...); 0 for an unknown name.
enum : int32_t {
    ZESH_TYPE_UNKNOWN = 0,
    ZESH_TYPE_INT = 1093,
    ZESH_TYPE_FLOAT = 1045,
    ZESH_TYPE_FLOAT2 = 1046,
    ZESH_TYPE_FLOAT3 = 1047,
    ZESH_TYPE_FLOAT4 = 1048,
    ZESH_TYPE_FLOAT4x4 = 1064,
    ZESH_TYPE_SAMPLER2D = 1066,
    ZESH_TYPE_SAMPLERCUBE = 1069,
    ZESH_TYPE_UINT = 1137,
};
int32_t ZESH_GetTypeByName(const char* name);

// The fixed texture unit of a sampler parameter, by its name: diffuse 0, hemisphere reflection 1, hemisphere
// diffuse 2, bump 4, any other sampler 3.
int32_t ZESH_SamplerUnit(const char* name);

class cZESH_Backend {
public:
    using ErrorCallback = void (*)();

    virtual ~cZESH_Backend() = default;

    virtual void SetErrorCallback(ErrorCallback callback) = 0;
    // The last error (ZESH_NO_ERROR when none); reading it clears it.
    virtual int32_t GetError() = 0;
    virtual const char* GetErrorString(int32_t error) const = 0;
    // The text of the last error, which stays set.
    virtual const char* GetLastErrorString() const = 0;
    // The compiler's output of the last program created ("" when none).
    virtual const char* GetLastListing() const = 0;

    virtual ZESH_Context CreateContext() = 0;
    virtual void DestroyContext(ZESH_Context context) = 0;
    virtual int32_t GetLatestProfile(int32_t stage) = 0;  // stage 1 vertex, 2 fragment
    virtual void EnableProfile(int32_t profile) = 0;
    // A disabled stage draws with the fixed function.
    virtual void DisableProfile(int32_t profile) = 0;

    // Compiles and links `source` with `entry` as its entry function; 0 with a compiler error set on failure.
    virtual ZESH_ProgramHandle CreateProgram(ZESH_Context context, const char* source, int32_t profile,
                                             const char* entry) = 0;
    virtual void LoadProgram(ZESH_ProgramHandle program) = 0;
    virtual void BindProgram(ZESH_ProgramHandle program) = 0;
    virtual void DestroyProgram(ZESH_ProgramHandle program) = 0;

    // A uniform of the program by its full name ("ZESH_LightList[1].kQ"); 0 when the program has none.
    virtual ZESH_ParamHandle GetNamedParameter(ZESH_ProgramHandle program, const char* name) = 0;
    virtual void SetParameter1f(ZESH_ParamHandle param, float x) = 0;
    virtual void SetParameter2fv(ZESH_ParamHandle param, const float* v) = 0;
    virtual void SetParameter3fv(ZESH_ParamHandle param, const float* v) = 0;
    virtual void SetParameter4fv(ZESH_ParamHandle param, const float* v) = 0;
    virtual void SetParameter1i(ZESH_ParamHandle param, int32_t value) = 0;
    // 16 floats, column-major.
    virtual void SetMatrixParameterfc(ZESH_ParamHandle param, const float* m) = 0;
    // The GL modelview-projection matrix as it stands.
    virtual void SetStateMatrixParameter(ZESH_ParamHandle param) = 0;
    // The sampler's GL texture; enabling binds it on the sampler's fixed unit.
    virtual void SetTextureParameter(ZESH_ParamHandle param, uint32_t gl_name) = 0;
    virtual void EnableTextureParameter(ZESH_ParamHandle param) = 0;
    virtual void DisableTextureParameter(ZESH_ParamHandle param) = 0;
    virtual void DisconnectParameter(ZESH_ParamHandle param) = 0;
};

// The runtime in use: the GLSL one unless another was installed.
cZESH_Backend& ZESH_Backend();
// Installs a runtime (tools and tests); null puts the GLSL one back. It must outlive its use.
void ZESH_SetBackend(cZESH_Backend* backend);
