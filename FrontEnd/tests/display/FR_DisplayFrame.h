/** @file FR_DisplayFrame.h One frame of the front end in the game's order, for the display tests of the menu stack.
 * Include it after MenuPictures.h, which brings the GL names. */
#pragma once

#include "cFR_Flow.h"
#include "cFR_System.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cZE_System.h"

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
