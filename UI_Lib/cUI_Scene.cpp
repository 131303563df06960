/** @file cUI_Scene.cpp Scene life cycle and time stepping. */
#include "cUI_Scene.h"

#include <cmath>

#include "cUI_FlowLink.h"
#include "cUI_System.h"

cUI_Scene::cUI_Scene() { Reset(); }

cUI_Scene::~cUI_Scene() {
    if (cUI_System* ui = cUI_System::Get()) ui->ForgetScene(this);
}

void cUI_Scene::Reset() { dispatch_stopped = 0; }

int32_t cUI_Scene::Prepare() {
    Reset();
    return 1;
}

void cUI_Scene::StepTime(float target, float current) {
    cUI_System* ui = cUI_System::Get();
    if (ui != nullptr) ui->SetCurrentScene(this);
    float e = target - current;
    if (e == 0.0f || !std::isfinite(e)) return;
    float step = e >= 1.0f ? 1.0f : (e <= -1.0f ? -1.0f : e);
    int32_t first = 1;
    while (std::fabs(e) != 0.0f) {
        if (ui != nullptr) ui->GetClock().SetTimes(ui->GetClock().GetTime(), current);
        DispatchTimeStep(current, step, first);
        first = 0;
        current += step;
        e -= step;
        if (std::fabs(e) < 1.0f) step = e;
    }
    if (ui != nullptr) ui->GetClock().SetTimes(ui->GetClock().GetTime(), current);
}

void cUI_Scene::DispatchTimeStep(float, float, int32_t) {
    cUI_System* ui = cUI_System::Get();
    if (ui != nullptr && ui->GetFlow() != nullptr && ui->GetFlow()->IsInTransition()) {
        cUI_Clock& clock = ui->GetClock();
        clock.SetTimes(clock.GetTime(), 0.0f);
        clock.Restart();
        return;
    }
}
