/** @file cRM_Material.h A material resource: its loaded object comes from the material library, not from a file. */
#pragma once

#include "cRM_Resource.h"

class cRM_Material : public cRM_Resource {
public:
    cRM_Material() { prime = -1; }
    ~cRM_Material() override { prime = -1; }

    void Reset() override {
        cRM_Resource::Reset();
        prime = -1;
    }
    int32_t GetKind() const override { return RESOURCE_MATERIAL; }
    const char* GetKindName() const override { return "RESOURCE_MATERIAL"; }

    // The prime-material number of a prime_material line; -1 otherwise.
    int32_t GetPrime() const { return prime; }
    void SetPrime(int32_t value) { prime = value; }

private:
    int32_t prime = -1;
};
