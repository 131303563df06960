/** @file cUI_Ani.cpp The animation command's common part: copying, reading its header, the instant rule. */
#include "cUI_Ani.h"

#include "cBPC_Reader.h"
#include "cUI_Ani_Sys.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

// Holds the steps the command classes share: taking times, channel and code from the header,
// copying them, and reaching elements. GetElement goes through the sequence, so it answers null
// until a sequence is set; FindTarget and ResolveText build on it and also need that element to
// have a scene.
void cUI_Ani::Read(const cUI_AniHeader& header, cBPC_Reader&) {
    SetTimes(header.start, header.end);
    channel = header.Channel();
    code = header.Code();
}

void cUI_Ani::CopyBase(const cUI_Ani& other) {
    if (&other == this) return;
    channel = other.channel;
    code = other.code;
    SetTimes(other.start, other.end);
}

void cUI_Ani::ApplyInstant() {
    if (sequence != nullptr) sequence->SetClock(static_cast<float>(end));
}

cUI_Base* cUI_Ani::GetElement() const { return sequence != nullptr ? sequence->GetElement() : nullptr; }

ZVec3f cUI_Ani::ReadVec3(cBPC_Reader& payload) {
    ZVec3f p;
    p.x = payload.F32("x");
    p.y = payload.F32("y");
    p.z = payload.F32("z");
    return p;
}

// Scales in place, so a second call would shrink the point again. For a = 1 and b = 0, x 1280
// becomes 720 and y 720 becomes 576.
void cUI_Ani::ScaleForAspect(ZVec3f& p, int32_t a, int32_t b) {
    if (a != 1 || b != 0) return;
    p.x *= 0.5625f;
    p.y *= 0.8f;
}

cUI_Base* cUI_Ani::FindTarget(cID id) const {
    cUI_Base* own = GetElement();
    if (!IsValidTarget(id) || own == nullptr || own->GetScene() == nullptr) return nullptr;
    return own->GetScene()->FindElementByID(id);
}

bool cUI_Ani::MenusRun() {
    const cUI_System* ui = cUI_System::Get();
    return ui != nullptr && ui->GetState() == cUI_System::STATE_MENUS;
}

void cUI_Ani::ResolveText(uint32_t index, std::string& text, bool& has_text) const {
    const cUI_Base* own = GetElement();
    if (index == 0 || own == nullptr || own->GetScene() == nullptr) return;
    const char* found = own->GetScene()->GetString(index);
    // An index the table has no string for still counts as a text: the placeholder is stored and
    // has_text set.
    text = found != nullptr ? found : "Not Localised";
    has_text = true;
}
