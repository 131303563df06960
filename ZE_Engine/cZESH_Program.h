/** @file cZESH_Program.h One vertex or fragment program: its source file patched and compiled, its parameter copies. */
#pragma once

#include <cstdint>
#include <string>

#include "cZESH_Param.h"
#include "cZE_Base.h"

class cZESH_Program : public cZE_Base {
public:
    static constexpr int32_t KIND_VERTEX = 1;
    static constexpr int32_t KIND_FRAGMENT = 2;
    static constexpr int32_t PARAM_COUNT = 71;

    cZESH_Program() { Reset(); }
    ~cZESH_Program() override { Reset(); }

    // Frees the strings, drops the parameter copies and destroys the compiled program.
    virtual void Reset();
    // Reads `file` from the shader folder, patches and compiles it with `entry`; returns the current error index.
    int32_t Load(int32_t kind, const char* file, const char* name, const char* entry);
    // Output = source with `$FILE "name"` lines replaced by the include and `$Z_MAX_LIGHTS` by the light count.
    static int32_t Patch(const cZESH_Program* program, const char* source, std::string& output);
    // A copy of every manager parameter that the compiled program has a uniform of.
    int32_t BindParams();
    // Enables the program's stage, binds it and uploads the changed copies.
    int32_t Bind();
    int32_t CheckProgramError();
    void PrintListing();

    bool IsLoaded() const { return (flags & FLAG_LOADED) != 0; }
    int32_t GetKind() const { return kind; }
    ZESH_ProgramHandle GetHandle() const { return handle; }
    const std::string& GetName() const { return name; }
    const std::string& GetEntry() const { return entry; }
    const std::string& GetPath() const { return path; }
    cZESH_Param* GetParam(int32_t index) const {
        return index > 0 && index < PARAM_COUNT ? params[index] : nullptr;
    }
    const cZESH_ParamList& GetParamList() const { return list; }

private:
    static constexpr int32_t FLAG_LOADED = 1 << 1;

    int32_t flags = 0;
    int32_t kind = 0;
    ZESH_ProgramHandle handle = 0;
    std::string name;
    std::string entry;
    std::string path;
    cZESH_Param* params[PARAM_COUNT] = {};
    cZESH_ParamList list;
};
