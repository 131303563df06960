/** @file cZESH_Technique.h A named list of passes, stepped through while drawing. */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cZESH_Pass.h"
#include "cZE_Base.h"

class cZESH_Technique : public cZE_Base {
public:
    explicit cZESH_Technique(const char* technique_name = nullptr) : name(technique_name ? technique_name : "") {}
    ~cZESH_Technique() override { Clear(); }

    virtual void Clear();
    cZESH_Pass* AddPass();
    // Pass index 0 and the first pass applied.
    int32_t Begin(cZESH_SceneView* object);
    // 1 while a pass remains (it is applied); after the last, both stages are disabled and 0 returned.
    int32_t NextPass(cZESH_SceneView* object);

    const std::string& GetName() const { return name; }
    int32_t GetPassCount() const { return static_cast<int32_t>(passes.size()); }
    cZESH_Pass* GetPass(int32_t i) const {
        return i >= 0 && i < GetPassCount() ? passes[static_cast<size_t>(i)].get() : nullptr;
    }
    int32_t GetPassIndex() const { return pass_index; }

private:
    std::string name;
    std::vector<std::unique_ptr<cZESH_Pass>> passes;
    int32_t pass_index = 0;
};
