/** @file MenuHarness.h One built menu entered and run in a real window, frame by frame as the game runs it (test support). */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BuiltWorld3D.h"
#include "UI_Fakes.h"
#include "UI_MenuResource.h"
#include "UI_TypeIDs.h"
#include "ZE_Time.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cRM_Manager.h"
#include "cRM_System.h"
#include "cUIWGT_System.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cZE_FontManager.h"
#include "cZE_System.h"

// X11's headers come last: they define macros (KeyPress, None) that clash with names of the UI.
#include "GlxWindow.h"
#include "LayerShading.h"

namespace menu_harness {

inline constexpr int32_t kWidth = 1280;
inline constexpr int32_t kHeight = 720;

// One window at the layout's size for the whole program.
inline GlxWindow& Window() {
    static GlxWindow* const window = new GlxWindow(kWidth, kHeight);
    return *window;
}

// The engine's present on the hosted window.
inline void SwapWindow(void*) {
    if (::Display* d = glXGetCurrentDisplay()) glXSwapBuffers(d, glXGetCurrentDrawable());
}

// The data stores' budget comes back each frame, as the game's does.
class Stores : public FakeDataStores {
public:
    void SetRefreshBudget(int32_t limit) override {
        FakeDataStores::SetRefreshBudget(limit);
        units_left = limit;
    }
};

// The engine, the resources, fonts and menus of the built data folder and the UI system, started as the game's
// start-up does; a fake flow holds the one entered menu as its open menu.
class Harness {
public:
    ~Harness() { Stop(); }

    // Every step stops at the first error; `failed` names it. `present` swaps the window each frame.
    bool Start(const std::string& folder, bool present_frames) {
        if (!Window().IsReady()) return Fail("no GL window: run under a virtual X server");
        present = present_frames;
        // The platform's own registry: a registry built later (the platform's, on first use) clears the
        // registered type numbers, and the font kinds among them.
        if (Types().Initialise() != BPC_ERR_OK) return Fail("type registry");
        if (!world.Start(folder, kWidth, kHeight, SwapWindow)) return Fail("engine and resources: " + world.failed);
        started = true;
        shading = std::make_unique<LayerShading>(cZE_LayerProgram::kStandardFragment);
        if (!shading->IsReady()) return Fail("layer program");
        ZE_SetZPlaneShading(shading.get());
        cZE_System* engine = cZE_System::Get();
        cRM_System* rm = cRM_System::Get();
        // The textures' objects are the loaded textures themselves (the font atlas is found through them).
        rm->GetManager(RESOURCE_ZTEXTURE)->SetCallbacks(RM_LoadTextureResource, RM_UnloadTextureResource, LoadedObject, 1);
        rm->GetManager(RESOURCE_TEXPAGE)->SetCallbacks(RM_LoadTexturePageResource, RM_UnloadTextureResource, LoadedObject, 0);
        engine->GetFontManager().SetAtlasSource([] {
            const cRM_System* current = cRM_System::GetCurrent();
            return current ? static_cast<cZE_Texture*>(
                                 current->GetObjectByID(cID(RESOURCE_ZTEXTURE, cRM_System::DEFAULT_TEXTURE)))
                           : nullptr;
        });
        ui = std::make_unique<cUI_System>();
        ui->SetFlow(&flow);
        ui->SetDataStores(&stores);
        if (ui->Initialise(static_cast<float>(kWidth), static_cast<float>(kHeight)) != 1) return Fail("UI system");
        const char* bitmap = BPC_Paths().GetPath("<BITMAPFONT>", "[FONT]");
        const char* poly = BPC_Paths().GetPath("<POLYFONT>", "[FONT]");
        if (bitmap == nullptr || poly == nullptr || engine->GetFontManager().LoadFonts(bitmap, poly) != BPC_ERR_OK)
            return Fail("fonts");
        rm->SetCallbacks(RESOURCE_UIMENU, Create_Menu_Scene, UI_UnloadMenuScene, nullptr, 0);
        if (rm->LoadResources(rm->GetCurrentSet(), RESOURCE_UIMENU) != BPC_ERR_OK) return Fail("menus");
        ui->GetClock().SetTime(nullptr, 0.0f);
        ui->GetClock().SetSpeed(1.0f);
        return !BPC_ISFATAL() || Fail("a fatal error");
    }
    void Stop() {
        if (!started) return;
        started = false;
        flow.open.clear();
        flow.active = nullptr;
        scene = nullptr;
        if (ui) ui->SetCurrentScene(nullptr);
        // The menus' scenes go with the resources, before the UI system they belong to.
        if (cRM_System* rm = cRM_System::GetCurrent()) rm->ResetForTests();
        ui.reset();
        ZE_SetZPlaneShading(nullptr);
        shading.reset();
        world.Stop();
    }

    // The scene of the menu built from menus/<name>.toml; null when there is none.
    static cUI_Scene* Menu(const std::string& name) {
        const cRM_Resource* r = MenuResource(name);
        return r != nullptr ? static_cast<cUI_Scene*>(r->GetLoaded()) : nullptr;
    }
    // The current set's menu resource whose file is <name>.mnb of the language folder; null when none.
    static cRM_Resource* MenuResource(const std::string& name) {
        cRM_System* rm = cRM_System::GetCurrent();
        cRM_Manager* menus = rm != nullptr ? rm->GetManager(RESOURCE_UIMENU) : nullptr;
        if (menus == nullptr) return nullptr;
        const std::string file = "/" + name + ".mnb";
        for (uint32_t i = 0; i <= menus->GetPool().GetHighest(); ++i) {
            cRM_Resource* r = menus->GetAt(static_cast<int32_t>(i));
            if (r == nullptr) continue;
            const std::string path = r->GetFileName().c_str();
            if (path.size() >= file.size() && path.compare(path.size() - file.size(), file.size(), file) == 0) return r;
        }
        return nullptr;
    }
    // The menu becomes current and the flow's one open menu, and starts as a widget's scene starts.
    bool Enter(const std::string& name) {
        scene = Menu(name);
        if (scene == nullptr) return Fail("no built menu \"" + name + "\"");
        node.scene = scene;
        flow.open = {&node};
        flow.active = &node;
        ui->SetCurrentScene(scene);
        UI_StartScene(*scene);
        return true;
    }
    // One frame in the game's order: engine time, the scene's messages, the UI clock stepping the scene, the open
    // menu's draw (scene busy meanwhile), one dirty widget, the matrix-stack check, the present.
    void Frame() {
        if (scene == nullptr) return;
        ZE_AdvanceEngineTime();
        ZE_GL().SetViewport(0, 0, kWidth, kHeight);
        ZE_GL().SetClearColour(0.0f, 0.0f, 0.0f, 1.0f);
        ZE_GL().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        scene->GetMessages().Update();
        int32_t advanced = 0;
        ui->GetClock().Update(scene, &advanced);
        cZE_System* engine = cZE_System::Get();
        engine->GetShaderManager().Begin2D(false);
        ui->BeginSceneDraw();
        scene->Draw();
        ui->EndSceneDraw();
        ui->GetWidgets().RenderDirtyWidgets();
        engine->GetInterface().CheckMatrixStacks();
        if (present) {
            if (cZE_Display* display = cZE_Display::GetCurrent()) display->Present();
        } else {
            glFinish();
        }
    }
    void Frames(int32_t count) {
        for (int32_t i = 0; i < count; ++i) Frame();
    }
    // Frames until the last two repeat the picture before them, at most `most`: whether it came to rest. Animations
    // that ease towards their targets end at different frames; each spare frame is a whole software-drawn picture.
    bool FramesUntilStill(int32_t most) {
        const size_t bytes = static_cast<size_t>(kWidth) * kHeight * 4;
        std::vector<uint8_t> last, now(bytes);
        int32_t alike = 0;
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        for (int32_t i = 0; i < most; ++i) {
            Frame();
            glReadPixels(0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE, now.data());
            alike = !last.empty() && now == last ? alike + 1 : 0;
            last.swap(now);
            if (now.empty()) now.resize(bytes);
            if (alike >= 2) return true;
        }
        return false;
    }

    cUI_System& UI() { return *ui; }
    cUI_Scene* Scene() const { return scene; }
    static cBPC_TypeID_System& Types() { return BPC_System().GetTypes(); }

    Stores stores;
    FakeFlow flow;
    std::string failed;

private:
    static void* LoadedObject(cRM_Resource* resource) { return resource->GetLoaded(); }
    bool Fail(const std::string& step) {
        failed = step + " (error " + std::to_string(BPC_Error().GetCurrent()) + ")";
        return false;
    }

    built3d::World world;
    std::unique_ptr<LayerShading> shading;
    std::unique_ptr<cUI_System> ui;
    FakeFlowNode node{cID(UILIB_TYPEID::Menu, 1)};
    cUI_Scene* scene = nullptr;
    bool present = false;
    bool started = false;
};

}  // namespace menu_harness
