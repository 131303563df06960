/** @file cFR_System.h The menu stack: the open flow nodes, the run-time exception menus that rise over them, the
 * stack's own backdrop overlay, and the bookmark list. */
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cFR_Menu.h"
#include "cID.h"

class cFR_Base;
class cFR_Flow;
class cUI_Base;
class cUI_Scene;

// Bookmarks: up to 12 pairs of a menu node's ID and the context it showed; pairs beyond the count are zero.
class cFR_Selection_List {
public:
    static constexpr int32_t CAPACITY = 12;
    struct Pair {
        cID id;
        cID context;
    };
    // As a saved record (and a scene's copy) keeps it: the pairs and then the count.
    struct Record {
        Pair pairs[CAPACITY];
        int32_t count = 0;
    };

    ~cFR_Selection_List() { Clear(); }

    // -1 for an ID with a zero half or when full; else the new pair's index.
    int32_t Add(cID id, cID context);
    int32_t Find(cID id, cID context) const;
    // The first pair equal in both goes; later pairs move down and the freed slot becomes zero.
    bool Remove(cID id, cID context);
    // Every pair showing that context, wherever it stands.
    void Remove_Element(cID context);
    void Clear();
    int32_t Get_Count() const { return list.count; }
    const Pair& Get(int32_t i) const { return list.pairs[i]; }
    void Store(Record& out) const { out = list; }
    // A record from a save: a count outside 0-12, or a pair within the count without both halves of its menu ID,
    // is refused whole (the list stays empty, with a message); pairs past the count are zeroed.
    bool Load(const Record& in);
    // A scene's copy of the list, both ways; nothing for a null scene or record.
    void Load_From_Scene(const Record* scene_copy);
    void Store_To_Scene(Record* scene_copy) const;

private:
    Record list;
};

// One run-time exception: a menu that rises while the watched value equals the trigger.
struct FR_RT_Exception {
    static constexpr size_t NAME_SIZE = 32;

    int32_t* value = nullptr;  // the watched value, in the arming object; null until armed
    int32_t* last = nullptr;   // the last value seen, also the arming object's
    int32_t enabled = 0;
    int32_t trigger = 0;
    int32_t armed = 0;
    cFR_Menu* menu = nullptr;  // owned
    char name[NAME_SIZE] = {};

    FR_RT_Exception() = default;
    ~FR_RT_Exception() { delete menu; }
    FR_RT_Exception(const FR_RT_Exception&) = delete;
    FR_RT_Exception& operator=(const FR_RT_Exception&) = delete;
    bool Raised() const { return armed != 0 && enabled != 0 && value != nullptr && *value == trigger; }
};

class cFR_System {
public:
    // The resource of the picture behind turning menus (a texture's ID).
    static constexpr uint32_t BACKDROP_RESOURCE = 206818;

    cFR_System();
    ~cFR_System();
    cFR_System(const cFR_System&) = delete;
    cFR_System& operator=(const cFR_System&) = delete;

    // The flow whose node list exception menus leave and whose forced context opening uses; null for none.
    void Set_Flow(cFR_Flow* owner) { flow = owner; }
    // The application's hub word (non-zero while the hub is open), read by the menus' draw; null: always closed.
    void Set_Hub_Open_Word(const int32_t* word) { hub_open = word; }
    bool Is_Hub_Open() const { return hub_open != nullptr && *hub_open != 0; }

    // Every open node and every exception with its menu deleted; run flag 1, widgets not rendered, the UI's data
    // refresh flag cleared.
    void Reset();
    // One frame's step of the stack; 1. Called again from inside itself (a screen that reaches the stack from a
    // node's step) it returns at once.
    int32_t Update();
    // The stack bottom to top, then the raised exceptions over it; 1.
    int32_t Draw();

    // Brings the open clone of the template forward, or opens a clone; null for no node or no clone.
    cFR_Base* Open_Menu(cFR_Base* node, cUI_Base* parent, cID context);
    // A raised, active exception menu, else the top-most active menu of the stack; null when none.
    cFR_Menu* Get_Active_Menu() const;
    // The menu node the stack returns to when its top closes.
    cFR_Base* Find_Menu_Of_Node_Type() const;
    // Every open node finished and not returning: the next steps close them. 1.
    int32_t Deactivate_All();
    // The same for every open node but `keep` (none: all), which stays as it is. 1.
    int32_t Deactivate_All_But(const cFR_Base* keep);
    cFR_Menu* Find_Show_Only_Me_Menu() const;
    cFR_Base* Get_Top_Active_Menu() const;
    cFR_Base* Get_Top_Menu() const;
    bool Is_Transition_Running() const;
    bool Is_Overlay_Fading_In() const;
    bool Has_Show_Only_Me() const;
    bool Has_Dialog() const;

    int32_t Count() const { return static_cast<int32_t>(open.size()); }
    cFR_Base* Get(int32_t i) const;
    bool Is_Busy() const { return busy.load() != 0; }
    int32_t Get_Run_Flag() const { return run; }
    bool Widgets_Rendered() const { return widgets_rendered != 0; }
    cFR_Overlay& Get_Overlay() { return overlay; }

    // --- run-time exceptions ---
    // Takes the menu node as the named exception's menu (out of the flow's node list) and loads its scene. 0 for a
    // null name or file, a name already registered (the node stays where it was), or a menu that cannot load.
    int32_t Register_Exception(const char* name, const char* file, cFR_Base* menu);
    int32_t Register_Exception(const std::string& name, const std::string& file, cFR_Base* menu) {
        return Register_Exception(name.c_str(), file.c_str(), menu);
    }
    // Value, last and trigger for the named exception, which is enabled; 0 for a null pointer or an unknown name.
    int32_t Arm_Exception(const char* name, int32_t* value, int32_t* last, int32_t trigger);
    void Set_Exception_Value(const char* name, int32_t enabled);
    int32_t Get_Hub_State() const;
    bool Is_Exception_Node(cID id) const;
    // Names compare without case, cut as the record keeps them.
    FR_RT_Exception* Find_Exception(const char* name) const;
    int32_t Poll_Exceptions();
    int32_t Update_Exceptions();
    // Leaves a raised exception menu from inside it; 0 for no record.
    int32_t Exit_Menu(FR_RT_Exception* record);
    // In list order: the newest first.
    int32_t Exception_Count() const { return static_cast<int32_t>(exceptions.size()); }
    FR_RT_Exception* Get_Exception(int32_t i) const;
    cFR_Base* Get_Exception_Menu(int32_t i) const;
    // While set only elements of exception menus take input; cleared and set again by each frame's exception pass.
    int32_t Get_Exception_Input() const { return exception_input; }
    void Set_Exception_Input(int32_t on) { exception_input = on; }

    // The event to every widget scene (none at low quality, where the widget system holds none).
    void Broadcast_Event(int32_t id);
    // The core's change callback: the UI's data refresh flag while the UI is ready; 1 when set.
    static int32_t Mark_Data_Changed();
    static void Mark_Data_Changed_Hook() { Mark_Data_Changed(); }

private:
    // Closes a finished entry (Update's step for an answer of 2).
    void Close_Entry(cFR_Base* entry);
    // Deletes an entry (at once, or after the step when the step is running).
    void Remove_Entry(cFR_Base* entry);
    // The scene of the active menu current, refreshed, focused and open to input.
    void Focus_Active_Menu();
    cID Forced_Or(cID context) const;
    // The message to the scene's message system.
    static void Post_Event(cUI_Scene& scene, int32_t id);
    // Every top-level element of the scene runs the event again: 101 activates it first; its own block restarts, it
    // is marked for update and its children hear the event.
    static void Replay_Event(cUI_Scene& scene, int32_t event, bool mark, bool highlight);

    std::vector<cFR_Base*> open;  // bottom first; owned
    std::vector<std::unique_ptr<FR_RT_Exception>> exceptions;
    std::atomic<int32_t> busy{0};
    std::thread::id busy_owner;
    int32_t run = 1;
    cFR_Overlay overlay;
    int32_t widgets_rendered = 0;
    int32_t exception_input = 0;
    cFR_Flow* flow = nullptr;
    const int32_t* hub_open = nullptr;
    bool backdrop_reported = false;
    // Nodes taken off the stack during the step, deleted when it ends.
    std::vector<cFR_Base*> graveyard;
    bool stepping = false;
};
