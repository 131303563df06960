/** @file cFR_Menu.cpp The menu node's life on the stack: opened, entered, running, left and cleared; its path and title. */
#include "cFR_Menu.h"

#include <strings.h>

#include <cctype>
#include <vector>

#include "BPC_Debug.h"
#include "UI_TypeIDs.h"
#include "cBPC_Paths.h"
#include "cBPC_System.h"
#include "cFR_Flow.h"
#include "cR2_Section.h"
#include "cRM_Manager.h"
#include "cRM_System.h"
#include "cUI_Base.h"
#include "cUI_EventSystem.h"
#include "cUI_Message.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cZESH_Manager.h"
#include "cZE_GL.h"
#include "kt_strings.h"

namespace {
constexpr int32_t kMenuEnterEvent = cUI_Message::MESSAGE_ON_CREATE;

struct FRMenu_Title {
    uint16_t number;
    int32_t string;
};
constexpr FRMenu_Title kFRMenu_Titles[] = {
    {3015, 336}, {4001, 416}, {4002, 417}, {4003, 418}, {4004, 419}, {4005, 420}, {4006, 421},
    {4007, 422}, {4008, 447}, {4009, 368}, {4010, 423}, {4011, 424}, {4012, 425}, {4013, 426},
    {4014, 427}, {4015, 428}, {4018, 431}, {4019, 432}, {4020, 433}, {4021, 434}, {4022, 435},
    {5007, 470}, {5037, 498}, {5038, 499}, {5039, 500}, {5040, 501},
};

const char* FRMenu_Word(int32_t value, const std::vector<const char*>& words, int32_t first, const char* other) {
    const int32_t i = value - first;
    return i >= 0 && i < static_cast<int32_t>(words.size()) ? words[static_cast<size_t>(i)] : other;
}

// Both separators to "/", doubled ones once.
void FRMenu_Normalise(std::string& path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    for (size_t at; (at = path.find("//")) != std::string::npos;) path.erase(at, 1);
}

// Swaps the current scene, waiting out a draw in progress as the UI system does.
void FRMenu_MakeCurrent(cUI_System& ui, cUI_Scene* scene) { ui.SetCurrentScene(scene); }
}  // namespace

cFR_Base* cFR_Menu::Clone() const { return Clone_Of(*this); }

void cFR_Menu::Copy_Kind_To(cFR_Base& dst) const {
    Copy_To(*this, dst);
    auto* other = dynamic_cast<cFR_Menu*>(&dst);
    if (other == nullptr || other == this) return;
    other->file = file;
    other->menu_flags = (menu_flags & (MF_RESTART | MF_BOOKMARK | MF_TITLE_MASK)) | MF_CAPTURE;
    other->overlay.flip_state = overlay.flip_state;
    other->overlay.flip_angle = overlay.flip_angle;
    other->overlay.mode = overlay.mode;
    other->scene = nullptr;
}

void cFR_Menu::Clear() {
    menu_flags |= MF_CAPTURE;
    cUI_System* ui = cUI_System::Get();
    if (scene != nullptr && ui != nullptr) {
        cUI_Base* focused = ui->GetFocusedElement();
        if (focused != nullptr && (focused->GetScene() == nullptr || focused->GetScene() == scene))
            ui->SetFocusedElement(nullptr);
    }
    cFR_Base::Clear();
    title.clear();
    file.clear();
    if (scene != nullptr) {
        // The scene is left: its named handlers start counting afresh and hear the leave.
        cUI_Scene::ReleaseHandlersRecursive(scene->GetElements());
        scene->MarkChanged();
        scene->ResetViewports();
        if (scene->GetFlowNode() == this) scene->SetFlowNode(nullptr);
        scene = nullptr;
    }
    menu_flags = (menu_flags & MF_CAPTURE) | MF_RESTART;
    overlay.Reset();
    overlay.mode = 0;
}

int32_t cFR_Menu::Read(cR2_Section& node) {
    // Without "object" a menu node reads nothing at all.
    const int32_t common = Read_Common(node);
    if (common != FR_READ_OK) return common;
    file = FR_ReadString(node, "menu_filename");
    menu_flags = (menu_flags & ~MF_BOOKMARK) | ((FR_ReadInt(node, "bookmark", 0) & 1) != 0 ? MF_BOOKMARK : 0u);
    const uint32_t number = static_cast<uint32_t>(FR_ReadInt(node, "pstring_id", 0)) & 0xFFFFu;
    menu_flags = (menu_flags & ~MF_TITLE_MASK) | (number << MF_TITLE_SHIFT);
    title = FR_ReadString(node, "title");
    const int32_t outputs = Read_Outputs(node);
    if (Get_Allow_Blur()) overlay.mode = cFR_Overlay::MODE_BLUR;
    menu_flags |= MF_CAPTURE;
    return outputs;
}

std::string cFR_Menu::Menu_Path(const char* menu_root, int32_t platform, int32_t quality, int32_t language,
                                 const std::string& name) {
    static const std::vector<const char*> platforms = {"PC", "PS2", "PSP", "PS3", "XBX", "360", "WII"};
    static const std::vector<const char*> qualities = {"low", "medium", "high"};
    static const std::vector<const char*> languages = {"world",   "english", "french", "german",
                                                       "italian", "spanish", "russian", "dutch"};
    std::string bare = name;
    const size_t slash = bare.find_last_of("/\\");
    if (slash != std::string::npos) bare.erase(0, slash + 1);
    const size_t dot = bare.rfind('.');
    if (dot != std::string::npos) bare.erase(dot);
    std::string path = menu_root != nullptr ? menu_root : "";
    path += "\\";
    path += FRMenu_Word(platform, platforms, 1, "UNKNOWN");
    path += "\\";
    path += FRMenu_Word(quality, qualities, 0, "unknown");
    path += "\\";
    path += FRMenu_Word(language, languages, 0, "Unknown");
    path += "\\" + bare + ".mnb";
    FRMenu_Normalise(path);
    for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return path;
}

std::string cFR_Menu::Menu_Path() const {
    char root[1024] = {};
    if (!BPC_Paths().GetMenuPath(root, sizeof root)) root[0] = '\0';
    return Menu_Path(root, BPC_System().GetPlatform(), BPC_System().GetQuality(), BPC_System().GetLanguage(), file);
}

cUI_Scene* cFR_Menu::Find_Scene(const std::string& path) {
    cRM_System* resources = cRM_System::GetCurrent();
    if (resources == nullptr || path.empty()) return nullptr;
    cRM_Manager* menus = resources->GetManager(RESOURCE_UIMENU);
    if (menus == nullptr) return nullptr;
    std::string wanted = path;
    FRMenu_Normalise(wanted);
    const uint32_t highest = menus->GetPool().GetHighest();
    for (uint32_t i = 0; i <= highest; ++i) {
        cRM_Resource* r = menus->GetAt(static_cast<int32_t>(i));
        if (r == nullptr) continue;
        std::string name = r->GetFileName().c_str();
        FRMenu_Normalise(name);
        if (strcasecmp(name.c_str(), wanted.c_str()) == 0) return static_cast<cUI_Scene*>(r->GetLoaded());
    }
    return nullptr;
}

void cFR_Menu::Start_Input_Timer() const {
    cUI_System* ui = cUI_System::Get();
    if (ui == nullptr) return;
    const UI_TickSource ticks = ui->GetClock().GetTickSource();
    if (ticks == nullptr) return;
    const uint32_t now = ticks();
    cUI_TransitionTimer& timer = ui->GetTransitionTimer();
    timer.start = now;
    timer.end = now + INPUT_DELAY;
    timer.length = static_cast<float>(INPUT_DELAY);
    timer.factor = 1.0f;
}

int32_t cFR_Menu::Load_Menu() {
    if (scene != nullptr) return 1;
    cUI_Scene* found = Find_Scene(Menu_Path());
    if (found == nullptr) return 0;
    scene = found;
    // The scene outlives the menu that showed it last, whose exit stopped its dispatch as it left: opened anew,
    // its event blocks (its exits and its pop-ups' own closing among them) run again.
    scene->SetDispatchStopped(false);
    cUI_System* ui = cUI_System::Get();
    if (ui != nullptr) {
        ui->SetState(cUI_System::STATE_MENUS);
        ui->SetPendingInputCode(0);
    }
    Set_Entry_Pending(1);
    scene->SetFlowNode(this);
    menu_flags |= MF_CAPTURE;
    scene->RefreshBoundElements();
    cUI_Scene::RefreshMenusRecursive(scene->GetElements());
    return 1;
}

int32_t cFR_Menu::Transition(int32_t enter) {
    cUI_System* ui = cUI_System::Get();
    if (ui == nullptr || scene == nullptr) return 1;
    cUI_Scene* before = ui->GetCurrentScene();
    const bool swapped = before != scene;
    if (swapped) FRMenu_MakeCurrent(*ui, scene);
    if (enter != 0) {
        Start_Input_Timer();
        std::vector<cUI_Base*>& elements = scene->GetElements();
        cUI_Scene::ResetEventBlocksRecursive(elements, 0.0f);
        cUI_Scene::StopEventBlocksRecursive(elements);
        // A copy: an activation may change the top level.
        const std::vector<cUI_Base*> top = elements;
        for (cUI_Base* e : top) {
            e->Activate();
            if (e->GetEventSystem() != nullptr && e->FindEventBlock(kMenuEnterEvent) != nullptr)
                e->GetEventSystem()->RestartBlock(kMenuEnterEvent);
            e->SetElementFlags(e->GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH);
            e->SetChangeFlags(e->GetChangeFlags() | cUI_Base::CH_REDRAW);
            cUI_Scene::BroadcastEvent(e->GetChildren(), kMenuEnterEvent, true, true);
        }
        if (cFR_Flow* flow = cFR_Flow::Get()) flow->Get_System().Broadcast_Event(kMenuEnterEvent);
        scene->MarkChanged();
        scene->GetFocusSystem().FocusFirst();
        scene->SetInputLock(0);
        // The scene's last exit stopped its dispatch as its node left the stack; entered anew, its blocks run again
        // (else the menu shows and its own exit never runs).
        scene->SetDispatchStopped(false);
        scene->GetMessages().PostMessage(kMenuEnterEvent, cID(UILIB_TYPEID::User, 1), cID(UILIB_TYPEID::Global, 1), cID(),
                                         0, 0, 0, -1);
    }
    ui->SetState(cUI_System::STATE_MENUS);
    if (swapped) FRMenu_MakeCurrent(*ui, before);
    return 1;
}

int32_t cFR_Menu::Process(cFR_Base*&) {
    cUI_System* ui = cUI_System::Get();
    if ((menu_flags & MF_CAPTURE) != 0 && ui != nullptr) {
        ui->SetPreviousTimeStep(ui->GetTimeStep());
        ui->SetTimeStep(0.0f);
    }
    if (Is_Finished()) return overlay.flip_state == 0 ? FR_FINISHED : FR_RUNNING;
    if (!Is_Active()) {
        overlay.Reset();
        return FR_INACTIVE;
    }
    if (!Is_Entry_Pending()) {
        menu_flags &= ~MF_RESTART;
        if (ui != nullptr && ui->GetCurrentScene() == nullptr && scene != nullptr) {
            FRMenu_MakeCurrent(*ui, scene);
            scene->GetFocusSystem().Reset();
        }
        return FR_RUNNING;
    }
    cUI_Scene* found = Find_Scene(Menu_Path());
    if (found == nullptr) {
        // Nothing to show: the stack closes the node rather than keep a menu without a scene.
        BPC_ErrorPrintf("Cant initialise Menu [%s]", file.c_str());
        Set_Finished(1);
        Set_Return(0);
        scene = nullptr;
        return FR_FINISHED;
    }
    scene = found;
    scene->SetFlowNode(this);
    if (ui != nullptr) FRMenu_MakeCurrent(*ui, scene);
    Set_Entry_Pending(0);
    menu_flags &= ~MF_RESTART;
    Start_Input_Timer();
    Transition(1);
    return FR_RUNNING;
}

// The menu under a node opened from one of its elements (a dialog): frozen at once when it allows blur. False when the dialog
// waits for it (its still picture is not full yet).
static bool FRMenu_DialogOver(cUI_Base* source) {
    cUI_Scene* below_scene = source != nullptr ? source->GetScene() : nullptr;
    auto* below = below_scene != nullptr ? dynamic_cast<cFR_Menu*>(below_scene->GetFlowNode()) : nullptr;
    if (below == nullptr || !below->Get_Allow_Blur()) return true;
    cFR_Overlay& under = below->Get_Overlay();
    if (!under.Is_On()) {
        under.Show();
        return true;
    }
    return under.Is_Full();
}

// The element of the menu a node was opened over, or null. The hub's entries name the hub's top element, but the hub
// has gone down by then: a screen opened from it lies over no menu, and the hub raised again over it stays live.
static cUI_Base* FRMenu_OpenedOver(cUI_Base* source) {
    cUI_Scene* scene = source != nullptr ? source->GetScene() : nullptr;
    const cUI_FlowNode* from = scene != nullptr ? scene->GetFlowNode() : nullptr;
    const auto* menu = dynamic_cast<const cFR_Menu*>(from);
    return menu != nullptr && menu->Get_ID().GetItemIndex() == cFR_Menu::HUB_KEEPS_LIVE ? nullptr : source;
}

int32_t cFR_Menu::Draw(int32_t& counter) {
    cUI_System* ui = cUI_System::Get();
    if (ui == nullptr || scene == nullptr || Is_Entry_Pending() || !Is_Active() || ui->IsSceneBusy()) return 0;
    FRMenu_MakeCurrent(*ui, scene);
    ui->BeginSceneDraw();
    cFR_Flow* flow = cFR_Flow::Get();
    if (Is_Exception_Menu() && flow != nullptr) flow->Get_System().Set_Exception_Input(1);
    const bool active = flow != nullptr && flow->Get_System().Get_Active_Menu() == this;
    cUI_Base* source = FRMenu_OpenedOver(Get_Source_Element());
    if (source != nullptr) {
        if (!FRMenu_DialogOver(source)) {
            ui->EndSceneDraw();
            return 1;
        }
    }
    const bool hub_open = flow != nullptr && flow->Get_System().Is_Hub_Open();
    if (source != nullptr || !hub_open) {
        if (active) overlay.Fade_Out();
    } else if (!overlay.Is_On() && Get_ID().GetItemIndex() != HUB_KEEPS_LIVE) {
        // Every menu but the one the hub leaves live stands still, blurred, while the hub is open.
        overlay.mode = cFR_Overlay::MODE_BLUR;
        overlay.Show();
    }
    // The live scene goes into the menu's picture; a still one (frozen under a dialog or the hub, or turning) is
    // reused as it stands. Where no picture can be made or shown the scene is drawn straight to the screen.
    const bool flipping = overlay.flip_state != cFR_Overlay::FLIP_NONE;
    const bool showable = ZE_GL().HasVertexBuffers();
    if ((!overlay.Is_On() && !flipping) || (menu_flags & MF_CAPTURE) != 0 || !showable || overlay.Picture() == nullptr) {
        const bool captured = showable && overlay.Begin_Capture();
        if (captured) {
            // The depth too: the 2D state leaves depth writes off, so a plain clear would keep the new buffer's
            // depth, and the planes, drawn after the scene's 3D part with the depth test on, would all fail it.
            ZEGL& gl = ZE_GL();
            gl.SetClearColour(0.0f, 0.0f, 0.0f, 0.0f);
            gl.ClearRenderTarget();
        }
        scene->Draw();
        menu_flags &= ~MF_CAPTURE;
        if (scene->HasCounterFlag()) ++counter;
        if (captured) overlay.End_Capture();
    }
    if (cZESH_Manager* shaders = cZESH_Manager::GetCurrent()) shaders->Begin2D(false);
    int32_t state = showable ? overlay.Draw() : overlay.flip_state;
    // Without a picture the flip still runs, so a turning menu arrives or closes all the same.
    if ((!showable || overlay.Picture() == nullptr) && overlay.flip_state != cFR_Overlay::FLIP_NONE)
        state = overlay.Update_Flip();
    if (overlay.Is_On() || overlay.flip_state != cFR_Overlay::FLIP_NONE) overlay.Update_Fade();
    if (state == cFR_Overlay::FACING) {
        overlay.flip_state = cFR_Overlay::FLIP_NONE;
        Set_Finished(0);
        Set_Active(1);
    } else if (state == cFR_Overlay::TURNED_AWAY) {
        overlay.flip_state = cFR_Overlay::FLIP_NONE;
        Set_Finished(1);
        Set_Active(0);
    }
    ui->EndSceneDraw();
    return 1;
}

void cFR_Menu::MarkLeaving() {
    overlay.Show();
}

const char* cFR_Menu::Title_Text(uint32_t title_number) {
    for (const FRMenu_Title& t : kFRMenu_Titles) {
        if (t.number != title_number) continue;
        if (KT_CoreStrings == nullptr || t.string >= KT_CoreStrings->Get_Count()) return KT_NOT_LOCALISED;
        return KT_Get_Core_String(t.string);
    }
    return " ";
}

const char* cFR_Menu::Get_Title_Text() const { return Title_Text(Get_Title_Number()); }
