/** @file cZESH_Param.h A named shader parameter: a typed value, the program uniform it feeds and its upload. */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cZESH_Backend.h"
#include "cZESH_Setting.h"

class cZESH_Param;
// Uploads the parameter's value to its uniform; returns the current error index.
using ZESH_ApplyMethod = int32_t (*)(cZESH_Param& param);

class cZESH_Param {
public:
    static constexpr int32_t FLAG_NOT_SET_UP = 1 << 0;
    static constexpr int32_t FLAG_PROGRAM_LEVEL = 1 << 1;

    cZESH_Param() { Reset(); }
    virtual ~cZESH_Param() = default;
    cZESH_Param(const cZESH_Param&) = delete;
    cZESH_Param& operator=(const cZESH_Param&) = delete;

    // No name, index, value, uniform or apply method; not set up.
    virtual void Reset();
    // A copy whose source is this parameter.
    virtual cZESH_Param* Clone() const;

    // A program-level parameter of that name, index, new value of the type and apply method; a missing name
    // or apply method is BPC_ERR_BAD_PARAMS and sets nothing up. Returns the current error index.
    int32_t Register(const char* name, ZESH_ParamHandle uniform, int32_t type_id, int32_t index,
                     ZESH_ApplyMethod method);
    // Takes the other's flags, name, index, uniform and apply method, and a clone of its value.
    void Assign(const cZESH_Param& other);
    // Runs the apply method when the value changed; a missing uniform's warning is cleared.
    void ApplyIfChanged();

    int32_t GetFlags() const { return flags; }
    bool IsProgramLevel() const { return (flags & FLAG_PROGRAM_LEVEL) != 0; }
    const std::string& GetName() const { return name; }
    int32_t GetIndex() const { return index; }
    cZESH_Setting* GetValue() const { return value.get(); }
    ZESH_ParamHandle GetUniform() const { return uniform; }
    void SetUniform(ZESH_ParamHandle handle) { uniform = handle; }
    ZESH_ApplyMethod GetApplyMethod() const { return apply; }
    const cZESH_Param* GetSource() const { return source; }

private:
    int32_t flags = 0;
    std::string name;
    int32_t index = 0;
    std::unique_ptr<cZESH_Setting> value;
    ZESH_ParamHandle uniform = 0;
    ZESH_ApplyMethod apply = nullptr;
    const cZESH_Param* source = nullptr;
};

// Owned parameters in the order they were added.
class cZESH_ParamList {
public:
    void Append(cZESH_Param* param) { items.emplace_back(param); }
    void Clear() { items.clear(); }
    int32_t GetCount() const { return static_cast<int32_t>(items.size()); }
    cZESH_Param* Get(int32_t i) const { return items[static_cast<size_t>(i)].get(); }

private:
    std::vector<std::unique_ptr<cZESH_Param>> items;
};

// The apply methods (errors name the source cZESH_ApplyMethods).
namespace ZESH_ApplyMethods {
int32_t ApplyTextureUnit0(cZESH_Param& p);
int32_t ApplyTextureUnit4(cZESH_Param& p);
int32_t ApplyTextureHemReflect(cZESH_Param& p);
int32_t ApplyTextureHemDiffuse(cZESH_Param& p);
int32_t ApplyStateMatrix(cZESH_Param& p);
int32_t ApplyMatrixModel(cZESH_Param& p);
int32_t ApplyMatrixInvModel(cZESH_Param& p);
int32_t ApplyMatrixWorldViewProj(cZESH_Param& p);
int32_t ApplyMatrix2D(cZESH_Param& p);
int32_t ApplyFloat4(cZESH_Param& p);
int32_t ApplyFloat3(cZESH_Param& p);
int32_t ApplyFloat2(cZESH_Param& p);
int32_t ApplyInt(cZESH_Param& p);
int32_t ApplyFloat(cZESH_Param& p);
int32_t ApplyColour(cZESH_Param& p);
}  // namespace ZESH_ApplyMethods
