/** @file KTPC_FrameCapture.h What the game's display tests and probes watch: the frame's picture read back just
 * before a present, and the alerts, read and dismissed so that a failing start cannot hold them. */
#pragma once

#include <GL/gl.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PixelRegions.h"
#include "cAPP_Window.h"
#include "cDLG_Alert.h"

namespace ktpc_display {

// The toolkit runs until `done` holds or `passes` passes of about 10 ms have gone.
inline bool RunUntil(const std::function<bool()>& done, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        wxYield();
        if (done()) return true;
        wxMilliSleep(10);
    }
    return done();
}

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// A frame's pixels as it is about to be presented, rows from the top.
class Screenshot {
public:
    static constexpr int32_t kWidth = 1280, kHeight = 720;
    Screenshot() : rgba(static_cast<size_t>(kWidth) * kHeight * 4) {}
    void Read() {
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    Rgb At(int x, int y) const {
        const size_t at = (static_cast<size_t>(kHeight - 1 - y) * kWidth + static_cast<size_t>(x)) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2]};
    }
    // The picture for probing by region.
    pixel_regions::Pixels Pixels() const { return pixel_regions::Pixels(kWidth, kHeight, rgba); }

private:
    std::vector<uint8_t> rgba;
};

// The engine's share of the frame, with the picture read back just before a present when asked: `wanted` counts
// the presents to go, so that 2 takes the frame after the one being drawn.
class CapturingDisplay : public cAPP_Display {
public:
    bool Resources_Ready() override { return APP_EngineDisplay().Resources_Ready(); }
    void Apply_Clear_Colour(cUI_Scene* scene) override { APP_EngineDisplay().Apply_Clear_Colour(scene); }
    void Begin2D_Flipped() override { APP_EngineDisplay().Begin2D_Flipped(); }
    void Check_Matrix_Stacks() override { APP_EngineDisplay().Check_Matrix_Stacks(); }
    void Present() override {
        if (wanted > 0 && --wanted == 0) {
            shot.Read();
            taken = true;
        }
        APP_EngineDisplay().Present();
    }
    Screenshot shot;
    int wanted = 0;
    bool taken = false;
};

// Every alert the game shows is read and dismissed.
class AlertWatch {
public:
    AlertWatch() {
        timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            for (wxWindow* top : wxTopLevelWindows) {
                auto* alert = dynamic_cast<cDLG_Alert*>(top);
                if (alert == nullptr || !alert->IsModal()) continue;
                texts.push_back(alert->GetTextControl()->GetLabel().utf8_string());
                alert->EndModal(wxID_CANCEL);
            }
        });
        timer.Start(50);
    }
    std::vector<std::string> texts;

private:
    wxTimer timer;
};

}  // namespace ktpc_display
