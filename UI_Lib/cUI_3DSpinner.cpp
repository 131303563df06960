/** @file cUI_3DSpinner.cpp The 3D spinner: node look-up, the entry's colour and stars, the housing and the spin. */
#include "cUI_3DSpinner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "BPC_Debug.h"
#include "UI_TypeIDs.h"
#include "UI_WidgetHelpers.h"
#include "cBPC_TypeID_System.h"
#include "cNDS_Prime.h"
#include "cUI_CVEntryLink.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"

namespace {
// Turns a spinner node at a speed set by the level of the linked entry, and shows the entry's
// state by colour and number of stars. Each Render reads the entry afresh through ReadEntry, then
// runs ShowEntry, eases the housing and calls Spin. This pointer is shared by all spinners and set
// through UI_SetCVEntryLink; while it is null no entry can be read and the scene is drawn as it
// is. The node pointers come from FindNodes and must be forgotten before their scene goes.
cUI_CVEntryLink* entry_link = nullptr;

// Shares of the next level's points, one for each star. They must stay in rising order, because
// StarCount takes the last one reached as the number of stars.
constexpr float kStarThresholds[cUI_3DSpinner::STARS] = {0.05f, 0.15f, 0.25f, 0.38f, 0.55f, 0.65f, 0.8f, 1.0f};
constexpr uint32_t kGreenBit = 1u << 8;
constexpr float kSpinnerPi = 3.14159265358979f;
}  // namespace

// Stores only the pointer, so the link must outlive its use here or be replaced by null first.
void UI_SetCVEntryLink(cUI_CVEntryLink* link) { entry_link = link; }
cUI_CVEntryLink* UI_GetCVEntryLink() { return entry_link; }

cUI_3DSpinner::cUI_3DSpinner() { ResetSpinner(); }

void cUI_3DSpinner::ResetSpinner() {
    spinner_flags &= ~SPIN_RESET;
    ForgetNodes();
    value = 1;
    width = 128;
    height = 128;
    SetFieldOfView(39.0f);
}

void cUI_3DSpinner::ForgetNodes() {
    housing_node = icon_node = spinner_node = nullptr;
    std::fill(std::begin(star_nodes), std::end(star_nodes), nullptr);
    looked_up = false;
    RestartClock();
    // Goes back together with the clock, so no time from the old scene is carried over.
    previous_clock = 0.0;
    target = base = 0.0f;
}

void cUI_3DSpinner::ReleaseMembers() {
    cUI_ViewPort::ReleaseMembers();
    ResetSpinner();
}

cUI_Base* cUI_3DSpinner::Clone() const {
    auto* copy = new cUI_3DSpinner();
    copy->CopyFrom(*this);
    return copy;
}

void cUI_3DSpinner::CopyFrom(const cUI_Base& source) {
    if (&source == this) return;
    // The viewport's copy replaces the scene the nodes belong to.
    ForgetNodes();
    cUI_ViewPort::CopyFrom(source);
    // The movement flags stay this spinner's own. A source of another kind leaves the value alone.
    if (const auto* other = dynamic_cast<const cUI_3DSpinner*>(&source)) value = other->value;
}

int32_t cUI_3DSpinner::OnSetBitmap(const cUI_Picture& picture) {
    const cID scene_id = cID::FromValue(static_cast<uint32_t>(picture.words[PICTURE_SCENE]));
    if (DropsScene(picture)) ForgetNodes();
    cUI_ViewPort::OnSetBitmap(picture);
    if (Get3DScene() == nullptr || !UI_IsComplete(scene_id)) {
        ForgetNodes();
        if (GetQuadSlotCount() > 0) ReleaseVertexBuffer();
    }
    return 1;
}

int32_t cUI_3DSpinner::OnFocusGained() {
    const int32_t r = cUI_ViewPort::OnFocusGained();
    // This target is for the housing node, which Render eases; the spinner node itself only turns.
    target = FOCUS_TARGET;
    return r;
}

int32_t cUI_3DSpinner::OnFocusLost() {
    const int32_t r = cUI_ViewPort::OnFocusLost();
    target = 0.0f;
    return r;
}

int32_t cUI_3DSpinner::RefreshNDS() {
    cUI_Base* linked = binding.GetLinkedElement(scene);
    // The flag must be set before the base refresh below runs. A linked cUI_3DIcon, for example,
    // becomes primed at the end of its OnAccept.
    if (linked != nullptr && (linked->GetElementFlags() & EF_PRIMED) != 0) element_flags |= EF_NEEDS_REFRESH;
    return cUI_Base::RefreshNDS();
}

void cUI_3DSpinner::FindNodes(cZE_Scene& shown) {
    char star_names[STARS][16];
    UI_WidgetNodeName names[3 + STARS] = {
        {"Housing-node", &housing_node, false}, {"Icon-node", &icon_node, false}, {"Spinner-node", &spinner_node, false}};
    for (int32_t i = 0; i < STARS; ++i) {
        std::snprintf(star_names[i], sizeof star_names[i], "Star_%d-node", i + 1);
        names[3 + i] = {star_names[i], &star_nodes[i], false};
    }
    UI_FindWidgetNodes(shown, names, sizeof names / sizeof names[0], "3DSpinner");
    // Stars start hidden and show only once ShowEntry has an entry to count them from.
    for (cZE_Node* star : star_nodes)
        if (star != nullptr) star->SetFlag(cZE_Node::FLAG_VISIBLE, false);
    if (spinner_node == nullptr) {
        BPC_WarningPrintf("3DSpinner --> Using a Scene without an Spinner Node");
        ForgetNodes();
        // ForgetNodes has just cleared this. Setting it again marks the search as done, so a scene
        // without the node is not searched, and warned about, over and over.
        looked_up = true;
        return;
    }
    base = spinner_node->GetBindMatrix()[14];
    target = base;
    clock = 0.0;
}

int32_t cUI_3DSpinner::StarCount(float points, float next_level_points) {
    float rating = 0.0f;
    // A level that needs no points is reached by any.
    if (points > 0.0f) rating = next_level_points > 0.0f ? std::min(points / next_level_points, 1.0f) : 1.0f;
    int32_t n = 1;
    for (int32_t i = 0; i < STARS; ++i)
        if (kStarThresholds[i] <= rating) n = i + 1;
    return n;
}

float cUI_3DSpinner::SpinSpeed(float level) {
    // Level 5 gives a quarter of TOP_SPEED, and level 20 or more the whole of it. A level of zero
    // or below would stop the spinner, so it takes SLOWEST_SHARE instead. Spin treats the result
    // as degrees.
    const float share = level > 0.0f ? std::min(level, 20.0f) / 20.0f : SLOWEST_SHARE;
    return TOP_SPEED * share;
}

bool cUI_3DSpinner::ReadEntry(UI_CVEntryFacts& out) const {
    const cID entry_id = GetLinkedField();
    // Only an ID of the entry type with an item index other than 0 is looked up. Callers may use
    // the facts only when the result is true.
    if (entry_id.GetTypeIndex() != UI_KTCORE_TYPEID_CVEntry || entry_id.GetItemIndex() == 0) return false;
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    const void* entry = types != nullptr ? types->GetObject(UI_KTCORE_TYPEID_CVEntry, &entry_id) : nullptr;
    return entry != nullptr && entry_link != nullptr && entry_link->ReadCVEntry(entry, out);
}

// Needs a spinner node, which Render checks; single stars may be missing.
void cUI_3DSpinner::ShowEntry(const UI_CVEntryFacts& facts) {
    if ((facts.skill_word & kGreenBit) != 0) {
        spinner_node->SetColour(0, 1, 0, 1);
    } else {
        spinner_node->SetColour(1, 0, 0, 1);
    }
    const int32_t lit = StarCount(facts.points, facts.next_level_points);
    // Writes both states, so stars go out again when the linked entry changes to one with fewer.
    for (int32_t i = 0; i < STARS; ++i)
        if (star_nodes[i] != nullptr) star_nodes[i]->SetFlag(cZE_Node::FLAG_VISIBLE, i < lit);
    spinner_node->MarkDirty();
}

void cUI_3DSpinner::Spin(cZE_Scene& shown, float level) {
    // The angle comes from the time passed, so the speed does not depend on the frame rate.
    const double elapsed = AdvanceClock(shown, LOOP_LENGTH);
    const float radians = static_cast<float>(elapsed) * SpinSpeed(level) * kSpinnerPi / 180.0f;
    if (radians != 0.0f) {
        Zmat4f turn;
        const float c = std::cos(radians), s = std::sin(radians);
        // These four cells make a turn about the z axis.
        turn[0] = c;
        turn[1] = s;
        turn[4] = -s;
        turn[5] = c;
        Zmat4f& local = spinner_node->GetLocalMatrix();
        Zmat4f turned;
        Zmat4f::Multiply(turned, turn, local);
        // The product is built in a matrix of its own because local is also an input to it.
        // Storing it back adds this turn to all the earlier ones.
        local = turned;
        spinner_node->MarkDirty();
    }
    previous_clock = clock;
}

void cUI_3DSpinner::Render() {
    cZE_Scene* shown = BeginFrame(spinner_node != nullptr);
    if (shown == nullptr) return;
    UI_CVEntryFacts facts;
    // Without a spinner node or an entry the scene is shown as it is.
    if (spinner_node != nullptr && ReadEntry(facts)) {
        ShowEntry(facts);
        // Without a housing node this is false, so the moving flag is cleared and the spinner
        // still turns.
        const bool moving = housing_node != nullptr && UI_ApproachOffsetZ(*housing_node, target, 0.25f) > SETTLED;
        spinner_flags = moving ? (spinner_flags | SF_HOUSING_MOVING) : (spinner_flags & ~SF_HOUSING_MOVING);
        Spin(*shown, facts.level);
    }
    cUI_ViewPort::Render();
}
