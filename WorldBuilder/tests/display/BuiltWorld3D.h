/** @file BuiltWorld3D.h The built world folder's textures, materials, scenes and animations loaded as the game loads them. */
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "RM_AnimationLoader.h"
#include "RM_MaterialLibrary.h"
#include "RM_SceneLoaders.h"
#include "RM_TextureLoaders.h"
#include "Zmat4f.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cRM_System.h"
#include "cZESH_Manager.h"
#include "cZE_Animation.h"
#include "cZE_Camera.h"
#include "cZE_Display.h"
#include "cZE_DisplaySettings.h"
#include "cZE_GL.h"
#include "cZE_Instance.h"
#include "cZE_RenderListRenderer.h"
#include "cZE_Scene.h"
#include "cZE_SceneView.h"
#include "cZE_System.h"

namespace built3d {

// The match scene, the pie chart and the pie's animation as the resource list numbers them.
constexpr int32_t MATCH_SCENE = 9801;
constexpr int32_t PIE_SCENE = 9814;
constexpr int32_t PIE_ANIMATION = 9914;

class WindowDisplay : public cZE_Display {
public:
    WindowDisplay(int32_t w, int32_t h) { SetSize(w, h); }
    int32_t SetMode(const ZE_DisplayMode&, bool) override { return 0; }
};

// The resource set, material library, shaders and renderer of the game's start-up, on the current GL context.
// Every step stops at the first error; `failed` names it.
class World {
public:
    // `folder` ends with a separator; the window is `width` x `height`. With `swap` the engine root itself starts,
    // hosted on the current window and presenting through `swap`, as the game's start-up starts it.
    bool Start(const std::string& folder, int32_t width, int32_t height, ZE_SwapFunction swap = nullptr) {
        BPC_Error().ResetForTests();
        // The engine root's display and shader manager make themselves current when it is made: the window's
        // display comes after it.
        cZE_System::Get();
        if (swap == nullptr) display = std::make_unique<WindowDisplay>(width, height);
        if (ZE_GL().Initialise() != BPC_ERR_OK) return Fail("GL state layer");
        // The path system starts on a root of its own, then takes the folder's tokens relative to the folder.
        const std::filesystem::path root_file =
            std::filesystem::temp_directory_path() / ("kt_built3d_root_" + std::to_string(getpid()) + ".txt");
        std::ofstream(root_file) << "[ROOT] <ROOT> /\n";
        cBPC_Paths& paths = BPC_Paths();
        const int32_t started = paths.Initialise(root_file.string().c_str());
        std::filesystem::remove(root_file);
        if (started != BPC_ERR_OK) return Fail("root path");
        paths.SetRoot(folder.substr(0, folder.size() - 1).c_str());
        if (paths.Load((folder + "paths.txt").c_str()) != BPC_ERR_OK) return Fail("paths");
        if (swap != nullptr && !StartEngine(width, height, swap)) return false;
        rm = cRM_System::Get();
        rm->ResetForTests();
        if (rm->Initialise() != BPC_ERR_OK) return Fail("resource manager");
        rm->SetCallbacks(RESOURCE_TEXPAGE, RM_LoadTexturePageResource, RM_UnloadTextureResource, nullptr, 0);
        rm->SetCallbacks(RESOURCE_ZTEXTURE, RM_LoadTextureResource, RM_UnloadTextureResource, nullptr, 1);
        rm->SetCallbacks(RESOURCE_MATERIAL, nullptr, RM_UnloadMaterial, RM_GetMaterialObject, 0);
        rm->SetCallbacks(RESOURCE_ZSCENE, ZScene_Load, ZScene_Unload, ZScene_CreateInstance, 0);
        rm->SetCallbacks(RESOURCE_ZANIMATION, RM_LoadAnimation, RM_UnloadAnimation, nullptr, 0);
        if (rm->ParseResourceList("resource_list_medium.txt", 1) != BPC_ERR_OK) return Fail("resource list");
        if (rm->LoadResources(1, RESOURCE_TEXPAGE) != BPC_ERR_OK) return Fail("texture pages");
        if (rm->LoadResources(1, RESOURCE_ZTEXTURE) != BPC_ERR_OK) return Fail("textures");
        if (RM_StartMaterials() != BPC_ERR_OK) return Fail("material library");
        if (rm->LoadResources(1, RESOURCE_ZSCENE) != BPC_ERR_OK) return Fail("scenes");
        if (rm->LoadResources(1, RESOURCE_ZANIMATION) != BPC_ERR_OK) return Fail("animations");
        if (hosted) return !BPC_ISFATAL() || Fail("a fatal error");
        const char* shader_folder = paths.GetPath("<SHADER>", "[SHADER]");
        // The engine root's own manager: the programs find their folder through the current one.
        if (cZE_System::Get()->GetShaderManager().Initialise(shader_folder) != BPC_ERR_OK) return Fail("shaders");
        cZE_SceneView::SetRenderer(&renderer);
        return !BPC_ISFATAL() || Fail("a fatal error");
    }
    void Stop() {
        if (cZE_SceneView::GetRenderer() == &renderer) cZE_SceneView::SetRenderer(nullptr);
        if (rm != nullptr) rm->ResetForTests();
        cZE_Scene::SetMaterialLookup(nullptr);
        if (cZE_System* engine = cZE_System::GetCurrent()) {
            if (hosted) engine->Shutdown();
            engine->GetShaderManager().Reset();
        }
        hosted = false;
        // Later tests in this program draw in whatever state this leaves.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        ZE_GL().ResetCache();
        BPC_Paths().Clear();
        display.reset();
    }
    cRM_Resource* Resource(int32_t kind, int32_t number) const {
        return rm->FindResourceInSet(cID(static_cast<uint16_t>(kind), static_cast<uint16_t>(number)), 1);
    }
    cZE_Scene* Scene(int32_t number) const { return static_cast<cZE_Scene*>(Loaded(RESOURCE_ZSCENE, number)); }
    cZE_Animation* Animation(int32_t number) const {
        return static_cast<cZE_Animation*>(Loaded(RESOURCE_ZANIMATION, number));
    }

    std::string failed;

private:
    // The display on the caller's window and context, the GL defaults, the shader folder's programs.
    bool StartEngine(int32_t width, int32_t height, ZE_SwapFunction swap) {
        cZE_DisplaySettings settings;
        settings.flags = ZE_DISPLAY_HOSTED;
        settings.width = width;
        settings.height = height;
        settings.swap = swap;
        if (cZE_System::Get()->Initialise(settings) != BPC_ERR_OK) return Fail("engine root");
        hosted = true;
        return true;
    }
    bool Fail(const char* step) {
        failed = std::string(step) + " (error " + std::to_string(BPC_Error().GetCurrent()) + ")";
        return false;
    }
    void* Loaded(int32_t kind, int32_t number) const {
        const cRM_Resource* r = Resource(kind, number);
        return r != nullptr ? r->GetLoaded() : nullptr;
    }

    cRM_System* rm = nullptr;
    std::unique_ptr<WindowDisplay> display;
    bool hosted = false;
    cZE_RenderListRenderer renderer;
};

// The scene's active camera (the default one without a file camera).
inline cZE_Camera* ActiveCamera(cZE_Scene& scene) {
    cZE_InstanceCamera* instance = scene.GetActiveCamera();
    if (instance == nullptr) instance = scene.GetDefaultCamera();
    return instance != nullptr ? instance->GetCamera() : nullptr;
}

// A world point to the window pixel the camera's last set-up draws it at (x right, y up from the bottom row),
// from the matrices the shader pass uploads: projection x inverse placement. False behind the camera.
inline bool ProjectToPixel(const cZE_Camera& camera, const float* point, int32_t width, int32_t height, float* out) {
    Zmat4f view, view_projection;
    if (!Zmat4f::Invert(camera.GetPlacement(), view)) return false;
    Zmat4f::Multiply(view_projection, view, camera.GetProjection());
    float clip[4];
    for (int r = 0; r < 4; ++r)
        clip[r] = view_projection.m[r] * point[0] + view_projection.m[4 + r] * point[1] +
                  view_projection.m[8 + r] * point[2] + view_projection.m[12 + r];
    if (!(clip[3] > 0.0f)) return false;
    out[0] = (clip[0] / clip[3] + 1.0f) * 0.5f * static_cast<float>(width);
    out[1] = (clip[1] / clip[3] + 1.0f) * 0.5f * static_cast<float>(height);
    return true;
}

// The window's pixels, red, green, blue, alpha, bottom row first.
inline std::vector<uint8_t> ReadFrame(int32_t width, int32_t height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

}  // namespace built3d
