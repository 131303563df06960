/** @file cZE_Instance.h What a node shows: a mesh with its materials, a light or a camera. */
#pragma once

#include <cstdint>
#include <vector>

#include "cZE_Base.h"

class cZE_Camera;
class cZE_Light;
class cZE_Material;
class cZE_Mesh;
class cZE_Node;
class cZE_Scene;

// The instance kinds share one small interface; each lives as long as its node.
class cZE_Instance : public cZE_Base {
public:
    static constexpr int32_t FLAG_CLONE = 1 << 1;

    virtual void Reset() {}
    virtual cZE_Instance* Clone() const = 0;
    virtual int32_t Render(int32_t pass, cZE_Scene* scene);
    virtual bool IsMesh() const { return false; }
    virtual bool IsLight() const { return false; }
    virtual bool IsCamera() const { return false; }

    cZE_Node* GetNode() const { return node; }
    virtual void SetNode(cZE_Node* value) { node = value; }
    int32_t GetFlags() const { return flags; }

protected:
    // A clone keeps bit 0 and the word, and is marked as a clone.
    void CopyInto(cZE_Instance& clone) const {
        clone.flags = (flags & 1) | FLAG_CLONE;
        clone.word = word;
    }

    int32_t flags = 0;
    int32_t word = 0;
    cZE_Node* node = nullptr;
};

// Shows a mesh of the scene that read the file; the scene owns the mesh.
class cZE_InstanceMesh : public cZE_Instance {
public:
    explicit cZE_InstanceMesh(cZE_Mesh* mesh) : mesh(mesh) {}
    void Reset() override { materials.clear(); }
    cZE_Instance* Clone() const override;
    int32_t Render(int32_t pass, cZE_Scene* scene) override;
    bool IsMesh() const override { return true; }
    void AddMaterial(cZE_Material* material) { materials.push_back(material); }
    cZE_Mesh* GetMesh() const { return mesh; }
    const std::vector<cZE_Material*>& GetMaterials() const { return materials; }

private:
    cZE_Mesh* mesh = nullptr;
    std::vector<cZE_Material*> materials;  // null where the material was not found
};

// Owns its light.
class cZE_InstanceLight : public cZE_Instance {
public:
    explicit cZE_InstanceLight(cZE_Light* light) : light(light) {}
    ~cZE_InstanceLight() override;
    void Reset() override;
    cZE_Instance* Clone() const override;
    bool IsLight() const override { return true; }
    cZE_Light* GetLight() const { return light; }

private:
    cZE_Light* light = nullptr;
};

// Owns its camera; the camera sits on the instance's node.
class cZE_InstanceCamera : public cZE_Instance {
public:
    explicit cZE_InstanceCamera(cZE_Camera* camera) : camera(camera) {}
    ~cZE_InstanceCamera() override;
    void Reset() override;
    cZE_Instance* Clone() const override;
    int32_t Render(int32_t, cZE_Scene*) override;
    bool IsCamera() const override { return true; }
    void SetNode(cZE_Node* value) override;
    cZE_Camera* GetCamera() const { return camera; }

private:
    cZE_Camera* camera = nullptr;
};
