/** @file cZESH_Backend_GLSL.h The shader runtime on GLSL separable programs and one program pipeline. */
#pragma once

#include <string>
#include <vector>

#include "ZE_GLDispatch.h"
#include "cZESH_Backend.h"

// Declares the runtime that keeps shader programs, uniform handles and one pipeline on top of GL.
// Handles index two vectors, so entries are emptied and not removed while a context lives. The
// enabled flags and bound program names together decide what each pipeline stage holds. The GL
// entry points are null until CreateContext has loaded them.
class cZESH_Backend_GLSL : public cZESH_Backend {
public:
    // Null is allowed and turns the callback off.
    void SetErrorCallback(ErrorCallback callback) override { error_callback = callback; }
    int32_t GetError() override;
    const char* GetErrorString(int32_t error) const override;
    // The pointer is good until the next CreateProgram, which clears the text.
    const char* GetLastListing() const override { return listing.c_str(); }
    // Reads the error without clearing it, so GetError can still return it afterwards.
    const char* GetLastErrorString() const override { return GetErrorString(last_error); }

    // Loads the separable-program entry points; 0 when the driver lacks any of them.
    ZESH_Context CreateContext() override;
    void DestroyContext(ZESH_Context context) override;
    int32_t GetLatestProfile(int32_t stage) override;
    void EnableProfile(int32_t profile) override;
    void DisableProfile(int32_t profile) override;

    // The error callback runs inside this call on failure.
    ZESH_ProgramHandle CreateProgram(ZESH_Context context, const char* source, int32_t profile,
                                     const char* entry) override;
    // Nothing to do, as CreateProgram has already linked the program.
    void LoadProgram(ZESH_ProgramHandle) override {}
    void BindProgram(ZESH_ProgramHandle program) override;
    // Ends the parameter handles of the program as well; an unknown handle is ignored.
    void DestroyProgram(ZESH_ProgramHandle program) override;

    ZESH_ParamHandle GetNamedParameter(ZESH_ProgramHandle program, const char* name) override;
    void SetParameter1f(ZESH_ParamHandle param, float x) override;
    void SetParameter2fv(ZESH_ParamHandle param, const float* v) override;
    void SetParameter3fv(ZESH_ParamHandle param, const float* v) override;
    void SetParameter4fv(ZESH_ParamHandle param, const float* v) override;
    void SetParameter1i(ZESH_ParamHandle param, int32_t value) override;
    void SetMatrixParameterfc(ZESH_ParamHandle param, const float* m) override;
    void SetStateMatrixParameter(ZESH_ParamHandle param) override;
    void SetTextureParameter(ZESH_ParamHandle param, uint32_t gl_name) override;
    // Does nothing for a parameter that is not a sampler.
    void EnableTextureParameter(ZESH_ParamHandle param) override;
    // The texture stays bound until another takes its unit.
    void DisableTextureParameter(ZESH_ParamHandle) override {}
    void DisconnectParameter(ZESH_ParamHandle param) override;

    // The text handed to the GL compiler: `#define <entry> main` after the #version line.
    static std::string PrepareSource(const char* source, const char* entry);

private:
    // A name of 0 marks a destroyed program.
    struct Program {
        GLuint name = 0;
        int32_t profile = 0;
    };
    // A location of -1 marks an entry whose handle is no longer valid.
    struct Param {
        GLuint program = 0;
        GLint location = -1;
        int32_t unit = -1;  // samplers only
        GLuint texture = 0;
        GLenum target = GL_TEXTURE_2D;
    };

    void Raise(int32_t error);
    const Program* FindProgram(ZESH_ProgramHandle handle) const;
    // Raises ZESH_INVALID_PARAMETER when it returns null.
    Param* FindParam(ZESH_ParamHandle handle);
    GLbitfield StageBit(int32_t profile) const;
    void UseStage(int32_t profile);

    ErrorCallback error_callback = nullptr;
    int32_t last_error = ZESH_NO_ERROR;
    std::string listing;
    // 0 while there is no context.
    GLuint pipeline = 0;
    bool vertex_enabled = false;
    bool fragment_enabled = false;
    // The last program bound for the stage, kept while the stage is disabled; 0 for none.
    GLuint bound_vertex = 0;
    GLuint bound_fragment = 0;
    std::vector<Program> programs;  // handle - 1
    std::vector<Param> params;      // handle - 1

    // Loaded per instance by CreateContext, which fails if one of them is missing.
    PFNGLCREATESHADERPROGRAMVPROC CreateShaderProgramv = nullptr;
    PFNGLDELETEPROGRAMPROC DeleteProgram = nullptr;
    PFNGLGETPROGRAMIVPROC GetProgramiv = nullptr;
    PFNGLGETPROGRAMINFOLOGPROC GetProgramInfoLog = nullptr;
    PFNGLGENPROGRAMPIPELINESPROC GenProgramPipelines = nullptr;
    PFNGLDELETEPROGRAMPIPELINESPROC DeleteProgramPipelines = nullptr;
    PFNGLBINDPROGRAMPIPELINEPROC BindProgramPipeline = nullptr;
    PFNGLUSEPROGRAMSTAGESPROC UseProgramStages = nullptr;
    PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation = nullptr;
    PFNGLGETACTIVEUNIFORMPROC GetActiveUniform = nullptr;
    PFNGLPROGRAMUNIFORM1FPROC ProgramUniform1f = nullptr;
    PFNGLPROGRAMUNIFORM2FVPROC ProgramUniform2fv = nullptr;
    PFNGLPROGRAMUNIFORM3FVPROC ProgramUniform3fv = nullptr;
    PFNGLPROGRAMUNIFORM4FVPROC ProgramUniform4fv = nullptr;
    PFNGLPROGRAMUNIFORM1IPROC ProgramUniform1i = nullptr;
    PFNGLPROGRAMUNIFORMMATRIX4FVPROC ProgramUniformMatrix4fv = nullptr;
};
