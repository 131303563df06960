/** @file FR_DisplayFrame.h One frame of the front end in the game's order, for the display tests of the menu stack;
 * the game's primers behind the UI and messages posted to the running game's inbox. Include it after
 * MenuPictures.h, which brings the GL names. */
#pragma once

#include <memory>
#include <vector>

#include "NDS_Primers.h"
#include "cBPC_Error.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_System.h"
#include "cKT_IMBase.h"
#include "cKT_ISMessageTemplate.h"
#include "cKT_InformerSystem.h"
#include "cNDS_System.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cZE_System.h"
#include "kt_core.h"

// Engine time, the current scene's messages, the front end's step, the UI clock, the drawing, the matrix stacks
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
        ui.GetClock().Update(scene, &advanced);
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
