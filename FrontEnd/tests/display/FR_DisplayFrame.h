/** @file FR_DisplayFrame.h One frame of the front end in the game's order, for the display tests of the menu stack;
 * the game's primers behind the UI and messages posted to the running game's inbox. Include it after
 * MenuPictures.h, which brings the GL names. */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FR_Screen_Hub.h"
#include "NDS_Primers.h"
#include "cAPP_View.h"
#include "cUI_Base.h"
#include "cBPC_Error.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_Overlay.h"
#include "cFR_System.h"
#include "cKT_IMBase.h"
#include "cKT_ISMessageTemplate.h"
#include "cKT_InformerSystem.h"
#include "cNDS_System.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cZE_System.h"
#include "kt_core.h"

// Engine time, the current scene's messages, the front end's step, the UI clock and its step, the drawing, the matrix stacks
// checked. Drawn is the current scene alone (the UI busy meanwhile), or with `whole_stack` the stack's menus and
// its raised exceptions as the menu stack draws them.
inline void FR_DisplayFrame(cUI_System& ui, cFR_Flow& flow, bool whole_stack = false) {
    ZE_AdvanceEngineTime();
    ZE_GL().SetViewport(0, 0, menu_harness::kWidth, menu_harness::kHeight);
    ZE_GL().SetClearColour(0.0f, 0.0f, 0.0f, 1.0f);
    ZE_GL().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (cUI_Scene* before = ui.GetCurrentScene()) before->GetMessages().Update();
    flow.Get_System().Update();
    cUI_Scene* scene = ui.GetCurrentScene();
    if (scene != nullptr) {
        int32_t advanced = 0;
        const float before = ui.GetClock().GetTime();
        ui.GetClock().Update(scene, &advanced);
        // The frame's step in clock units, as the game's frame gives it: the screens that wait a while count it.
        const float after = ui.GetClock().GetTime();
        ui.SetTimeStep(after > before ? after - before : 0.0f);
    }
    if (whole_stack || scene != nullptr) cZE_System::Get()->GetShaderManager().Begin2D(false);
    if (whole_stack) {
        flow.Get_System().Draw();
    } else if (scene != nullptr) {
        ui.BeginSceneDraw();
        scene->Draw();
        ui.EndSceneDraw();
    }
    cZE_System::Get()->GetInterface().CheckMatrixStacks();
    glFinish();
}

// Whether no menu of the stack, nor one of its raised exceptions, is fading or turning.
inline bool FR_DisplayStackStill(cFR_Flow& flow) {
    const auto moving = [](const cFR_Base* node) {
        const auto* menu = dynamic_cast<const cFR_Menu*>(node);
        if (menu == nullptr) return false;
        const cFR_Overlay& o = menu->Get_Overlay();
        return o.flip_state != cFR_Overlay::FLIP_NONE || (o.Is_On() && o.level != o.target);
    };
    cFR_System& stack = flow.Get_System();
    for (int32_t i = 0; i < stack.Count(); ++i)
        if (moving(stack.Get(i))) return false;
    for (int32_t i = 0; i < stack.Exception_Count(); ++i)
        if (const FR_RT_Exception* e = stack.Get_Exception(i); e != nullptr && moving(e->menu)) return false;
    return true;
}

// Frames (each drawn by `frame`) until the screens have settled: no menu fades or turns, the last two frames drew
// the picture of the one before them, and `done` holds; at most `most`. Whether they settled. A fixed count drew
// spare frames after most waits (a primer answers in a frame or two), and each frame is a whole picture drawn by
// the software renderer.
inline bool FR_DisplayUntilSettled(cFR_Flow& flow, const std::function<void()>& frame, int32_t most,
                                   const std::function<bool()>& done = nullptr) {
    constexpr size_t kBytes = static_cast<size_t>(menu_harness::kWidth) * menu_harness::kHeight * 4;
    std::vector<uint8_t> last, now(kBytes);
    int32_t alike = 0;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int32_t i = 0; i < most; ++i) {
        frame();
        glReadPixels(0, 0, menu_harness::kWidth, menu_harness::kHeight, GL_BGRA, GL_UNSIGNED_BYTE, now.data());
        alike = !last.empty() && now == last ? alike + 1 : 0;
        last.swap(now);
        if (now.empty()) now.resize(kBytes);
        if (alike >= 2 && FR_DisplayStackStill(flow) && (!done || done())) return true;
    }
    return false;
}

// The world's data stores with the game's primers, as the game's start-up registers them, in place of the UI's
// own for the object's life (put back however the test ends); `ready` once the world's contexts loaded.
class FR_DisplayGamePrimers {
public:
    explicit FR_DisplayGamePrimers(cUI_System& ui) : ui(ui), before(ui.GetDataStores()) {
        NDS_InstallPrimers();
        cNDS_System* nds = ui.GetNDS();
        if (nds == nullptr || nds->Load_Contexts() != BPC_ERR_OK) return;
        nds->Register_Primers();
        ui.SetDataStores(nds);
        ready = true;
    }
    ~FR_DisplayGamePrimers() {
        ui.SetDataStores(before);
        cNDS_System::Clear_Step_Registrars();
    }
    FR_DisplayGamePrimers(const FR_DisplayGamePrimers&) = delete;
    FR_DisplayGamePrimers& operator=(const FR_DisplayGamePrimers&) = delete;
    bool ready = false;

private:
    cUI_System& ui;
    cUI_DataStoreLink* before;
};

// A message for the running game's inbox: its kind, source and texts (null leaves a text as the message has it).
struct FR_DisplayMessage {
    int32_t kind;
    cID source;
    const char* text;
    const char* extra_text = nullptr;
    const char* short_text = nullptr;
};

// The messages delivered to the running game's inbox in order, each on a template of its kind that `templates`
// keeps; false as soon as the inbox refuses one.
inline bool FR_DisplayPostMessages(std::vector<std::unique_ptr<cKT_ISMessageTemplate>>& templates,
                                   const std::vector<FR_DisplayMessage>& messages) {
    cKT_InformerSystem& inbox = KT_Game_Core->informer;
    for (const FR_DisplayMessage& p : messages) {
        templates.push_back(std::make_unique<cKT_ISMessageTemplate>());
        templates.back()->Set_Kind(p.kind);
        cKT_IMBase* m = KT_New_Message(p.kind);
        m->Source_ID = p.source;
        m->Template = templates.back().get();
        m->Text = p.text;
        if (p.extra_text != nullptr) m->Extra_Text = p.extra_text;
        if (p.short_text != nullptr) m->Short_Text = p.short_text;
        if (inbox.Insert_At(m, inbox.Alloc_Line()) <= 0) return false;
    }
    return true;
}

// Opens the flow's menu of that file on the stack; null when the flow has no such menu or it does not open.
inline cFR_Menu* FR_DisplayOpenMenu(cFR_Flow& flow, const char* file) {
    for (cFR_Base* n : flow.Get_Nodes())
        if (auto* m = dynamic_cast<cFR_Menu*>(n); m != nullptr && m->Get_File_Name() == file)
            return dynamic_cast<cFR_Menu*>(flow.Get_System().Open_Menu(n, nullptr, cID()));
    return nullptr;
}

// Frames of the whole stack with the data stores' budget given back each frame, as the game's frame does.
inline void FR_DisplayFrames(cUI_System& ui, cFR_Flow& flow, cNDS_System& nds, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        nds.SetRefreshBudget(64);
        FR_DisplayFrame(ui, flow, true);
    }
}

// The whole stack's frames, the data stores' budget given back each frame, until the screens have settled.
inline bool FR_DisplayFramesUntilSettled(cUI_System& ui, cFR_Flow& flow, cNDS_System& nds, int32_t most,
                                         const std::function<bool()>& done = nullptr) {
    return FR_DisplayUntilSettled(flow, [&] { FR_DisplayFrames(ui, flow, nds, 1); }, most, done);
}

// The menu file of the active menu; empty when there is none.
inline std::string FR_DisplayActiveFile(cFR_Flow& flow) {
    const auto* menu = dynamic_cast<cFR_Menu*>(flow.Get_Active_Menu());
    return menu != nullptr ? menu->Get_File_Name() : std::string();
}

// Frames until the active menu is that file's, at most `most`; whether it came.
inline bool FR_DisplayFramesUntilActive(cUI_System& ui, cFR_Flow& flow, cNDS_System& nds, const std::string& file,
                                        int32_t most = 30) {
    for (int32_t i = 0; i < most && FR_DisplayActiveFile(flow) != file; ++i) FR_DisplayFrames(ui, flow, nds, 1);
    return FR_DisplayActiveFile(flow) == file;
}

// A left click at the element's centre as the window passes it on, then frames for the screens to act on it.
inline void FR_DisplayClick(cAPP_View& view, cUI_System& ui, cFR_Flow& flow, cNDS_System& nds, const cUI_Base* element) {
    const float x = (element->GetLeft() + element->GetRight()) / 2;
    const float y = (element->GetTop() + element->GetBottom()) / 2;
    view.Left_Down(x, y);
    view.Left_Up(x, y);
    FR_DisplayFrames(ui, flow, nds, 6);
}

// A key pressed and released as the window passes it on, then frames for the screens to act on it.
inline void FR_DisplayKey(cAPP_View& view, cUI_System& ui, cFR_Flow& flow, cNDS_System& nds, int32_t key) {
    view.Key_Down(key, false);
    view.Key_Up(key);
    FR_DisplayFrames(ui, flow, nds, 6);
}

// The application's hub word, flipped as its hub key does (the hub screen told to refresh), and the hub raised on
// it as the application arms it: `FR_DisplayArmHub` gives the hub's record, null when it could not be armed.
inline int32_t FR_Display_Hub_Word = 0;
inline int32_t FR_Display_Hub_Last = 0;
inline int32_t FR_Display_Hub_Refresh = 0;
inline void FR_DisplayToggleHub() {
    FR_Display_Hub_Word = FR_Display_Hub_Word != 0 ? 0 : 1;
    FR_Display_Hub_Refresh = 1;
}
inline const FR_RT_Exception* FR_DisplayArmHub(cUI_System& ui, cFR_Flow& flow) {
    FR_Display_Hub_Word = 0;
    FR_Display_Hub_Last = 0;
    FR_Hub_Refresh_Mark = &FR_Display_Hub_Refresh;
    ui.SetHubCallback(FR_DisplayToggleHub);
    cFR_System& stack = flow.Get_System();
    stack.Set_Hub_Open_Word(&FR_Display_Hub_Word);
    if (stack.Arm_Exception("hubsystem", &FR_Display_Hub_Word, &FR_Display_Hub_Last, 1) != 1) return nullptr;
    return stack.Find_Exception("hubsystem");
}
