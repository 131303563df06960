/** @file cUI_Menu.cpp The menu element: its record, script, condition, clip rectangle and re-entry. */
#include "cUI_Menu.h"

#include <cmath>
#include <cstring>

#include "BPC_Bytes.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cLuaVM.h"
#include "cNDS_Store.h"
#include "cUI_EVB.h"
#include "cUI_ElementKinds.h"
#include "cUI_EventSystem.h"
#include "cUI_FlowLink.h"
#include "cUI_Message.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cZE_Display.h"
#include "cZE_FrameBuffer_GL.h"
#include "cZE_GL.h"
#include "cZE_ZPlane_System.h"

namespace {
// Decides when a menu is shown and, for a menu with its own frame buffer, draws its subtree into a
// texture that the scene then shows as one quad. Load fills the settings from the file record.
// Refresh turns the condition or the bound value into a SetActive call, and the two call each
// other. PrepareFrameBuffer has to run before the scene draws: it builds the private layer system,
// makes the buffer, joins the quad to a batch and renders the subtree. ReleaseFrameBuffer undoes
// all this, unhooking users before it frees what they use.
constexpr int32_t kMenuReentry = cUI_Message::MESSAGE_ON_REENTRY;

// Both halves must be set: a type with item index 0 counts as absent, just like an empty id.
bool Present(cID id) { return id.GetTypeIndex() != 0 && id.GetItemIndex() != 0; }

cUI_FlowLink* Flow() {
    const cUI_System* ui = cUI_System::Get();
    return ui != nullptr ? ui->GetFlow() : nullptr;
}
}  // namespace

cUI_Menu::cUI_Menu() { ResetMenu(); }

// Nothing of the subtree may stay in a layer system the menu is about to delete.
cUI_Menu::~cUI_Menu() { ReleaseFrameBuffer(); }

void cUI_Menu::ResetMenu() {
    ReleaseFrameBuffer();
    SetEffectCode(13);
    width = 640;
    height = 512;
    focus_memory = cID();
    menu_flags = (menu_flags & ~(MF_BIT0 | MF_SCENE_MENU | MF_NEEDS_VALUE | (1u << 4) | MF_CLIP | MF_OWN_FRAME_BUFFER)) |
                 MF_SHOW_WHEN_TRUE;
    for (float& inset : insets) inset = 0;
    script_name.clear();
}

cUI_Base* cUI_Menu::Clone() const {
    auto* copy = new cUI_Menu();
    copy->CopyFrom(*this);
    // The buffer stays with this menu: the copy must not show, or outlive, its texture.
    if (frame_buffer != nullptr && copy->texture == frame_buffer->GetTexture()) copy->texture = nullptr;
    return copy;
}

void cUI_Menu::ReleaseMembers() {
    cUI_Base::ReleaseMembers();
    ResetMenu();
}

std::string cUI_Menu::ScriptNameFromRecord(const uint8_t* field) {
    const auto* text = reinterpret_cast<const char*>(field);
    // The field may fill all 128 bytes without a zero, so the length is bounded here instead of
    // relying on a terminator.
    std::string name(text, strnlen(text, SCRIPT_NAME_SIZE));
    // Only a name in the Lua folder: a shared menu file cannot reach a script anywhere else.
    const size_t cut = name.find_last_of("/\\");
    // For example "menus\intro/start.lua" becomes "start.lua"; a name that ends in a separator
    // becomes empty, which means no script.
    if (cut != std::string::npos) name.erase(0, cut + 1);
    if (name == "." || name == "..") name.clear();
    return name;
}

int32_t cUI_Menu::Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) {
    auto* m = static_cast<cUI_Menu*>(element);
    m->LoadBase(node, scene);
    m->change_flags |= CH_COLOUR;
    // The editor's marker colour stands for opaque white.
    for (auto& c : m->colours.corner) {
        if (c[0] == 25 && c[1] == 0 && c[2] == 255 && c[3] == 0) std::memset(c, 255, 4);
    }
    const uint8_t* record = node + NODE_HEADER_SIZE;
    const auto condition = static_cast<int32_t>(BPC_GetU32(record));
    // Accepts 1 to 98; zero, negative or larger numbers become 0, which makes Refresh go by the
    // bound value instead.
    m->condition = condition > 0 && condition < CONDITIONS ? condition : 0;
    const uint32_t flags = BPC_GetU32(record + 4);
    // The low four file bits match the menu flags one to one, but the file's clip bit is bit 4 and
    // MF_CLIP is bit 5. File flags 0x12 thus give 0x22: MF_SHOW_WHEN_TRUE and MF_CLIP.
    m->menu_flags = (m->menu_flags & ~(MF_BIT0 | MF_SHOW_WHEN_TRUE | MF_SCENE_MENU | MF_NEEDS_VALUE | MF_CLIP)) |
                    (flags & 0xFu) | ((flags & 0x10u) != 0 ? MF_CLIP : 0u);
    // The record stores left, right, top, bottom while the array holds left, top, right, bottom,
    // hence the index order 0, 2, 1, 3.
    m->insets[0] = UI_NodeF32(file, "menu left inset", record + 8);
    m->insets[2] = UI_NodeF32(file, "menu right inset", record + 12);
    m->insets[1] = UI_NodeF32(file, "menu top inset", record + 16);
    m->insets[3] = UI_NodeF32(file, "menu bottom inset", record + 20);
    m->script_name = ScriptNameFromRecord(record + 24);
    // The scene finds its menu element by the scene-menu flag.
    return UI_ReadEventBlocks(m, node, file);
}

std::string cUI_Menu::GetScriptPath() const {
    if (script_name.empty()) return std::string();
    std::string path = BPC_Paths().GetPath("<LUA>", "[LUA]");
    if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
    path += script_name;
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

int32_t cUI_Menu::Activate() {
    cUI_Base::Activate();
    const std::string path = GetScriptPath();
    // A failing script is reported by the Lua layer; the menu goes on.
    if (!path.empty()) LUA_VM().RunFile(path.c_str());
    return 1;
}

void cUI_Menu::SetAspect(int32_t mode, int32_t variant) {
    cUI_Base::SetAspect(mode, variant);
    if (mode != 1 || variant != 0) return;
    // Scales the stored insets in place, so a second call scales them again. A left inset of 32
    // becomes 18 and a top inset of 20 becomes 16.
    insets[0] *= 0.5625f;
    insets[2] *= 0.5625f;
    insets[1] *= 0.8f;
    insets[3] *= 0.8f;
}

// Element y runs down from the top, the result's y runs up from the bottom. With a height of 512,
// a top of 100 and a top inset of 10, the outer top is 412 and the inner top 402. Both rectangles
// are filled in even when the answer is false.
bool cUI_Menu::GetClipRect(cUI_ClipRect& out) const {
    const cUI_System* ui = cUI_System::Get();
    const float h = ui != nullptr ? ui->GetHeight() : 0.0f;
    out.inner[0] = GetLeft() + insets[0];
    out.inner[1] = (h - GetTop()) - insets[1];
    out.inner[2] = GetRight() - insets[2];
    out.inner[3] = (h - GetBottom()) + insets[3];
    out.outer[0] = GetLeft();
    out.outer[1] = h - GetTop();
    out.outer[2] = GetRight();
    out.outer[3] = h - GetBottom();
    return (menu_flags & MF_CLIP) != 0;
}

void cUI_Menu::SetActive(int32_t on) {
    // Ends the mutual recursion with Refresh: a request for the state the menu already has does
    // nothing.
    if (IsActive() == (on != 0)) return;
    cUI_Base::SetActive(on);
    if (on != 0) {
        element_flags |= EF_NEEDS_REFRESH;
        // The base call has already switched the menu on, so a Refresh that agrees stops at its
        // IsActive check, without the re-entry sequence. One that disagrees switches the menu off
        // again from in here.
        Refresh();
        MarkForRefreshRecursive(true, true);
    } else {
        focus_memory = cID();
    }
    if (scene != nullptr) scene->SetTableRebuilt();
}

int32_t cUI_Menu::PreRender() { return BPC_Error().GetCurrent(); }

cZE_ZPlane_System* cUI_Menu::GetOwnLayerSystem() {
    return (menu_flags & MF_OWN_FRAME_BUFFER) != 0 ? planes.get() : nullptr;
}

// Can be called at any time, also with nothing allocated. The order matters: the quad leaves the
// outer batch first, then the texture pointer is dropped while the buffer can still be asked for
// it, and the children leave the private layers before those are deleted.
void cUI_Menu::ReleaseFrameBuffer() {
    if (attached != 0) {
        if (cZE_ZPlane_System* outer = GetDrawingLayerSystem()) outer->RemovePrimitive(this);
        attached = 0;
    }
    if (frame_buffer != nullptr && texture == frame_buffer->GetTexture()) texture = nullptr;
    frame_buffer.reset();
    // No descendant may keep a slot in the batches freed here.
    if (planes != nullptr)
        for (cUI_Base* child : children) child->LeaveOwnLayers(planes.get());
    planes.reset();
    // Makes the next PrepareFrameBuffer attach the subtree afresh to whatever layer system it
    // creates.
    planes_built = 0;
}

void cUI_Menu::PrepareFrameBuffer() {
    if ((menu_flags & MF_OWN_FRAME_BUFFER) == 0) {
        // Has to be read before the release, which deletes the layer system; it tells whether the
        // children were moved out of the scene's layers and need to go back.
        const bool had_planes = planes != nullptr;
        ReleaseFrameBuffer();
        // Drawn through the scene's layers again.
        if (had_planes)
            for (cUI_Base* child : children) child->JoinSceneLayers();
        return;
    }
    if (planes == nullptr) {
        planes = std::make_unique<cZE_ZPlane_System>();
        planes_built = 0;
    }
    // A changed plane epoch means the scene's planes are no longer those the subtree was attached
    // under, so it is attached again.
    if (planes_built == 0 || (scene != nullptr && scene->GetPlaneEpoch() != planes_epoch)) BuildPlanes();
    if (frame_buffer == nullptr) {
        frame_buffer.reset(UI_GetSceneLink().NewFrameBuffer(std::trunc(GetWidth()), std::trunc(GetHeight()), 1.0f));
        // Nothing else is undone when no buffer could be made; the layers stay built and the next
        // call tries again.
        if (frame_buffer == nullptr) return;
    }
    // The scene's first layer submission starts its batches empty: the menu joins after it. A menu inside another
    // drawn this way was attached by that menu's walk.
    if (attached == 0 && frame_buffer->IsCreated() && (state_flags & SF_KEEP_OUT_OF_PLANES) == 0 && scene != nullptr &&
        scene->AreLayersSubmitted()) {
        texture = frame_buffer->GetTexture();
        AllocQuads(1);
        if (cZE_ZPlane_Texture* batch = GetBatch()) {
            AttachToBatch(batch);
            attached = 1;
            change_flags |= CH_REDRAW;
        }
    }
    RenderToFrameBuffer();
}

void cUI_Menu::BuildPlanes() {
    if (planes == nullptr) return;
    // The menu file's own layout, so plane keys find the batches they name.
    if (scene == nullptr || !scene->LoadLayerLayout(*planes)) planes->Clear();
    // A breadth-first walk over a vector that grows as it is read. It goes by index because each
    // insert may reallocate and would invalidate iterators.
    std::vector<cUI_Base*> below(children.begin(), children.end());
    for (size_t i = 0; i < below.size(); ++i) {
        cUI_Base* e = below[i];
        below.insert(below.end(), e->GetChildren().begin(), e->GetChildren().end());
        // Out of the scene's layers first, while its batch is still found there.
        if ((e->GetStateFlags() & SF_KEEP_OUT_OF_PLANES) == 0 && scene != nullptr) scene->GetLayerSystem().RemovePrimitive(e);
        // Marks the element as outside the scene's layers, so a later rebuild skips the removal
        // above for it.
        e->SetKeepOutOfPlanes(1);
        e->AllocQuads(0);  // a member the new batches refuse keeps no slot in the cleared ones
        planes->AssignBatch(e);
        e->SetChangeFlags(e->GetChangeFlags() | CH_EVERYTHING);
    }
    // The direct children stop following the menu's position, rotation and scale, because they are
    // now placed in the buffer's own coordinates and the menu's transform acts on the finished
    // quad. Deeper elements keep inheriting from their parents.
    for (cUI_Base* child : children)
        child->SetElementFlags(child->GetElementFlags() & ~(EF_INHERIT_POSITION | EF_INHERIT_ROTATION | EF_INHERIT_SCALE));
    if (scene != nullptr) {
        scene->ClearStaticLayersMark();
        planes_epoch = scene->GetPlaneEpoch();
    }
    planes_built = 1;
}

void cUI_Menu::RenderToFrameBuffer() {
    if ((menu_flags & MF_OWN_FRAME_BUFFER) == 0 || frame_buffer == nullptr || !frame_buffer->IsCreated() || planes == nullptr)
        return;
    cUI_SceneLink& link = UI_GetSceneLink();
    ZEGL& gl = ZE_GL();
    gl.PushRenderTarget(frame_buffer.get());
    const auto w = static_cast<int32_t>(width);
    const auto h = static_cast<int32_t>(height);
    cZE_Display* display = cZE_Display::GetCurrent();
    const int32_t saved_w = display != nullptr ? display->GetWidth() : 0;
    const int32_t saved_h = display != nullptr ? display->GetHeight() : 0;
    // The display takes the menu's size before Begin2D so that the 2D setup is made for the
    // buffer, not the window; the old size is kept for the end.
    if (display != nullptr) display->SetSize(w, h);
    link.Begin2D(0);
    // Shifts drawing by half the size: a 640 by 512 menu gets an offset of -320, -256.
    UI_DrawOffset[0] = static_cast<float>(-w) / 2;
    UI_DrawOffset[1] = static_cast<float>(-h) / 2;
    // Clears to fully transparent, so areas the subtree leaves empty let the scene show through
    // when the quad is blended.
    gl.SetClearColour(0.0f, 0.0f, 0.0f, 0.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    planes->Draw();
    gl.PopRenderTarget();
    // Size first, then Begin2D, as in the setup above. The draw offset goes back to zero, not to a
    // saved value, so this function expects to be entered without an offset.
    if (display != nullptr) display->SetSize(saved_w, saved_h);
    link.Begin2D(0);
    UI_DrawOffset[0] = UI_DrawOffset[1] = 0;
}

int32_t cUI_Menu::Draw() {
    if ((menu_flags & MF_OWN_FRAME_BUFFER) == 0 || frame_buffer == nullptr || frame_buffer->GetTexture() == nullptr) return 1;
    // Returns 0 when neither colour, redraw, matrix nor vertices changed, leaving the quad as it
    // was.
    if ((change_flags & (CH_COLOUR | CH_REDRAW | CH_MATRIX)) == 0 && (flags & FLAG_VERTICES_DIRTY) == 0) return 0;
    if (planes != nullptr) planes->MarkAllDirty();
    AllocQuads(1);
    return DrawBufferQuad(frame_buffer->GetTexture(), static_cast<float>(frame_buffer->GetWidth()),
                          static_cast<float>(frame_buffer->GetHeight()),
                          (change_flags & CH_MATRIX) != 0 || (flags & FLAG_VERTICES_DIRTY) != 0);
}

// The result tells whether the value may decide visibility by itself. A list row fills in the
// value but still answers false, so it serves only as the argument of a condition; without a
// condition Refresh then changes nothing.
bool cUI_Menu::BoundValue(cID& value) {
    cUI_Base* linked = scene != nullptr ? binding.GetLinkedElement(scene) : nullptr;
    // A row of the linked element's list: its first shown row plus the binding's row index.
    if (binding.GetExtraOffset() != -1 && binding.GetContext() != 0) {
        cNDS_Store* store = linked != nullptr ? linked->GetStore() : nullptr;
        if (store != nullptr) {
            // With a first shown row of 10 and an offset of 2 this reads row 12. The sum is made
            // in 64 bits so it cannot overflow before the range check.
            const int64_t row = static_cast<int64_t>(linked->GetDataIndex()) + binding.GetExtraOffset();
            if (row >= 0 && row < store->GetCount()) value = cID::FromValue(store->GetAt(static_cast<int32_t>(row)));
        }
        return false;
    }
    if (linked == nullptr) return false;
    value = linked->GetLinkedField();
    if (cNDS_Store* store = linked->GetStore()) {
        value = cID::FromValue(store->GetSelectedAt(binding.GetSelectionSlot()));
        // A spreadsheet with nothing selected falls back to its linked field, unless its panel
        // flag 2 is set.
        if (value.GetValue() == 0 && linked->GetKind() == UILIB_TYPEID::PCSpreadSheet &&
            (linked->GetPanelFlags() & 2u) == 0)
            value = linked->GetLinkedField();
    } else if (!Present(value) && scene->GetFlowNode() != nullptr) {
        // The scene cannot be null here, since the linked element was found through it.
        value = scene->GetFlowNode()->Get_Context_ID();
    }
    return true;
}

void cUI_Menu::Refresh() {
    cID value;
    const bool bound = BoundValue(value);
    const bool present = Present(value);
    bool show = false;
    if (condition != 0) {
        // A condition that needs a value gives no verdict without one: the menu stays shown or
        // hidden as it is.
        if ((menu_flags & MF_NEEDS_VALUE) != 0 && !present) return;
        cUI_FlowLink* flow = Flow();
        // Without a flow link the answer counts as 0, which hides a menu with MF_SHOW_WHEN_TRUE
        // and shows one without it.
        const int32_t answer = flow != nullptr ? flow->CallCondition(condition, value, this) : 0;
        show = (menu_flags & MF_SHOW_WHEN_TRUE) != 0 ? answer != 0 : answer == 0;
    } else {
        if (!bound) return;
        show = present;
    }
    if (!show) {
        SetActive(0);
        return;
    }
    // The re-entry sequence below belongs to the change from hidden to shown; a menu already on
    // must not restart its animations on each refresh.
    if (IsActive()) return;
    change_flags |= CH_POSITION | CH_ROTATION | CH_SCALE;
    // Calls Refresh once more from inside; that inner call finds the menu active and returns, and
    // the sequence goes on here.
    SetActive(1);
    if (event_system != nullptr && FindEventBlock(kMenuReentry) != nullptr) event_system->RestartBlock(kMenuReentry);
    element_flags |= EF_NEEDS_REFRESH;
    change_flags |= CH_REDRAW;
    cUI_Scene::BroadcastEvent(children, kMenuReentry, true, true);
    const std::vector<cUI_Base*> self{this};
    cUI_Scene::RestartEventRecursive(self, kMenuReentry, -1);
    if (cUI_FlowLink* flow = Flow()) flow->Broadcast_Event(kMenuReentry);
    if (event_system != nullptr && FindEventBlock(kMenuReentry) != nullptr) event_system->SetBlockClock(kMenuReentry, 0);
    // Being addressed to the menu with a forward to all children, this is turned by Forward into a
    // queued message from the menu, so the descendants get it at a later Update and not during
    // this call.
    if (scene != nullptr)
        scene->GetMessages().SendMessage(kMenuReentry, cID(UILIB_TYPEID::User, 1), id, cID(UILIB_TYPEID::MessAllChildren, 1),
                                         cUI_Message::MF_RESTART, 0, 0, 0);
}
