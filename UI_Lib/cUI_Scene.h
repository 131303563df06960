/** @file cUI_Scene.h One loaded menu file: its element tree, indexes, string table and per-scene services. */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZVec3f.h"
#include "cBPC_QFinder.h"
#include "cID.h"
#include "cUI_Mess_Sys.h"
#include "cUI_TimeTarget.h"
#include "cUIP_Focus_System.h"
#include "cZE_ZPlane_System.h"

class cBPC_Reader;
class cUI_Base;
class cUIP_ToolTip;
class cUI_EVB;
class cUI_Message;
class cUI_FlowNode;
class cZE_Scene;

// Inner then outer rectangle, window pixels with y from the bottom.
struct cUI_ClipRect {
    float inner[4] = {0, 0, 0, 0};  // left, top, right, bottom
    float outer[4] = {0, 0, 0, 0};
};

class cUI_Scene : public cUI_TimeTarget {
public:
    static constexpr int32_t CONTEXT_SLOTS = 100;
    // Elements nest at most this deep; a file that nests deeper keeps the rest at the top level.
    static constexpr int32_t MAX_DEPTH = 64;
    static constexpr uint16_t UILIB_TYPEID_PCTabList = 6048;
    // The pointer list: the elements the view's hit test walks, in the order the loader read them.
    static constexpr int32_t POINTER_LIST_SIZE = 200;

    cUI_Scene();
    ~cUI_Scene() override;
    cUI_Scene(const cUI_Scene&) = delete;
    cUI_Scene& operator=(const cUI_Scene&) = delete;

    // Frees everything the scene holds; back to the constructed state.
    virtual void Reset();
    // The scene's text tool tip: made as the scene initialises, replaced by a reset.
    cUIP_ToolTip* GetToolTip() const { return text_tip; }
    // Reset, then the 3D scene; 1.
    int32_t Prepare();

    // 0 for a null or empty name, and for a damaged file (the scene is then empty and the error names the file);
    // 1 otherwise, also for a missing file (an empty scene).
    int32_t LoadMenuFile(const char* name);
    // The same from bytes in memory; `label` names the source in the error.
    int32_t LoadMenuImage(const uint8_t* data, size_t size, const char* label);
    // Reads one node record at the file's position into `list`; null (the file's failure set) when it cannot.
    cUI_Base* CreateElement(std::vector<cUI_Base*>& list, cBPC_Reader& file);

    // --- look-ups ---
    cUI_Base* FindElementByID(cID id);
    cUI_Base* FindElementByName(const char* name);
    // The block with the id on the element with the ID, or null.
    cUI_EVB* FindEventBlock(int32_t block_id, cID element);
    // Every element of `list` and below that the message addresses: its block with the message's id set to `time`,
    // or (time -1) stopped and reported finished.
    void SetBlocksTime(float time, const cUI_Message& message, const std::vector<cUI_Base*>& list);
    // The string with this index, or null when the table does not hold it.
    const char* GetString(uint32_t index) const;
    uint32_t GetStringCount() const { return static_cast<uint32_t>(offsets.size()); }

    // --- the frame ---
    int32_t Update();
    int32_t Draw();
    void StepTime(float target, float current) override;
    void DispatchTimeStep(float time, float step, int32_t first);
    void RebuildElementTable();
    void ClipPass();
    void ViewportPass();
    void RefreshBoundElements();
    void BuildBoundList();
    void ResetViewports();
    // Drops every pointer the scene keeps to `root` or an element below it; called before they are deleted.
    void ForgetTree(cUI_Base* root);

    // --- walks over a list and every child below it ---
    static void BroadcastEvent(const std::vector<cUI_Base*>& list, int32_t event, bool mark, bool highlight);
    static void RestartEventRecursive(const std::vector<cUI_Base*>& list, int32_t id, float time);
    static void StopEventBlocksRecursive(const std::vector<cUI_Base*>& list);
    static void ResetEventBlocksRecursive(const std::vector<cUI_Base*>& list, float value);
    static void BindHandlersRecursive(const std::vector<cUI_Base*>& list);
    static void ReleaseHandlersRecursive(const std::vector<cUI_Base*>& list);
    static void RefreshMenusRecursive(const std::vector<cUI_Base*>& list);

    // --- marks the elements raise ---
    // The tree changed: the element table and the ID index are rebuilt before their next use.
    void MarkChanged() {
        changed_marks = (changed_marks | 1u) & ~2u;
        table_needs_rebuild = true;
    }
    uint32_t GetChangedMarks() const { return changed_marks; }
    void SetTableRebuilt() { table_rebuilt = 1; }
    bool IsTableRebuilt() const { return table_rebuilt != 0; }
    // A subtree joined or left a menu that draws through a layer system of its own: such menus attach again.
    void MarkStaticLayersForRebuild() {
        static_layers_dirty = 1;
        ++plane_epoch;
    }
    bool AreStaticLayersDirty() const { return static_layers_dirty != 0; }
    // An element sits in a batch of the scene's layers that no longer fits it: they are laid out again before the
    // next draw.
    void MarkLayersForSubmission() { layers_submitted = 0; }
    void ClearStaticLayersMark() { static_layers_dirty = 0; }
    uint32_t GetPlaneEpoch() const { return plane_epoch; }
    // The menu file's layer layout loaded into another layer system (a menu's own); false when it is refused.
    bool LoadLayerLayout(cZE_ZPlane_System& into) const;
    void RequestTableRebuild() { table_needs_rebuild = true; }

    std::vector<cUI_Base*>& GetElements() { return elements; }
    // The scene's message system.
    cUI_Mess_Sys& GetMessages() { return messages; }
    // While set the UI clock stands still for the scene's frames.
    uint32_t IsPaused() const { return paused; }
    void SetPaused(uint32_t word) { paused = word; }
    cUIP_Focus_System& GetFocusSystem() { return focus; }
    // The first top-level menu element with its menu flag 2, searched once; null when none.
    cUI_Base* GetMenuElement();
    const std::vector<cUI_Base*>& GetElementTable() const { return table; }
    const std::vector<cUI_Base*>& GetBoundList() const { return bound; }
    const std::vector<cUI_Base*>& GetSceneControls() const { return scene_controls; }
    cUI_Base* GetScreenElement() const { return screen_element; }
    cUI_Base* GetTabList() const { return tab_list; }
    const std::vector<cUI_Base*>& GetPointerList() const { return pointer_list; }
    // False when the list is full (the element is then never hit by the pointer).
    bool AddToPointerList(cUI_Base* element);
    cZE_ZPlane_System& GetLayerSystem() { return layers; }
    cZE_Scene* Get3DScene() const { return scene3d.get(); }
    ZVec3f GetOrigin() const { return origin; }
    void SetOrigin(const ZVec3f& value) { origin = value; }
    cID GetSelectedID() const { return selected_id; }
    void SetSelectedID(cID value) { selected_id = value; }
    bool IsDispatchStopped() const { return dispatch_stopped != 0; }
    void SetDispatchStopped(bool on) { dispatch_stopped = on ? 1 : 0; }
    bool IsWidgetScene() const { return widget != 0; }
    void SetWidgetScene(bool on) { widget = on ? 1 : 0; }
    void SetCameraFlag(int32_t value) { camera_flag = value; }
    bool IsDrawn() const { return drawn != 0; }
    bool AreLayersSubmitted() const { return layers_submitted != 0; }
    int32_t GetViewportTurn() const { return viewport_turn; }
    // One more idle viewport render: its stamp, so the viewport pass takes idle viewports in turn.
    uint32_t NextRenderStamp() { return ++render_counter; }
    // The context slot's element this frame (null when none recorded).
    cUI_Base* GetContextElement(int32_t slot) const;
    void SetContextElement(int32_t slot, cUI_Base* element);
    const std::vector<cUI_ClipRect>& GetClipStack() const { return clip_stack; }
    // The front end's menu node that shows this scene (null when none); the front end sets it.
    cUI_FlowNode* GetFlowNode() const { return flow_node; }
    // Raised by a texture element bound to the counter's context or field.
    void SetCounterFlag() { counter_flag = 1; }
    bool HasCounterFlag() const { return counter_flag != 0; }
    void SetFlowNode(cUI_FlowNode* node) { flow_node = node; }
    int32_t GetClipMenuCount() const { return clip_menus; }
    // While set the scene's menu takes no input; a menu entered clears it.
    uint32_t GetInputLock() const { return input_lock; }
    void SetInputLock(uint32_t word) { input_lock = word; }

private:
    cUIP_ToolTip* text_tip = nullptr;
    void DeleteElements();
    void ClearContextTable();
    void SubmitLayers();
    // After the layers: every element shown with all its parents gets its frame's Tick (cUI_Scene_tick.cpp).
    void TickElements();
    int32_t tick_frame = 0;
    void ScreenCallbackStep();
    void LinkPass();
    void BuildIDIndex();
    void CurrentClipRect(cUI_ClipRect& out) const;

    std::vector<cUI_Base*> elements;  // top level, owned
    uint32_t dispatch_stopped = 0;
    uint32_t bound_list_built = 0;
    cUI_Base* screen_element = nullptr;
    cUI_Base* menu_element = nullptr;
    uint32_t menu_searched = 0;
    int32_t camera_flag = 0;
    std::unique_ptr<cBPC_QFinder> id_index;
    std::vector<cUI_Base*> table;  // tree order
    bool table_needs_rebuild = true;
    uint32_t table_rebuilt = 1;
    std::vector<cUI_Base*> bound;
    uint32_t drawn = 0;
    struct ContextEntry {
        cUI_Base* element = nullptr;
        uint32_t set = 0;
    };
    ContextEntry context_table[CONTEXT_SLOTS];
    cID selected_id;
    std::vector<char> strings;       // the string block, with a terminator added
    std::vector<uint32_t> offsets;
    std::unique_ptr<cZE_Scene> scene3d;
    std::vector<cUI_Base*> scene_controls;
    std::vector<cUI_ClipRect> clip_stack;
    uint32_t clip_stack_empty = 1;
    int32_t clip_menus = 0;
    cZE_ZPlane_System layers;
    uint32_t layers_submitted = 0;
    cUI_Base* tab_list = nullptr;
    std::vector<cUI_Base*> pointer_list;
    int32_t viewport_turn = 0;
    uint32_t render_counter = 0;
    ZVec3f origin;
    uint32_t changed_marks = 0;
    uint32_t static_layers_dirty = 0;
    uint32_t plane_epoch = 0;
    std::vector<uint8_t> layer_block;  // the file's layer records, as read
    uint32_t widget = 0;
    cUI_FlowNode* flow_node = nullptr;
    uint32_t counter_flag = 0;
    uint32_t paused = 0;
    uint32_t input_lock = 0;
    cUI_Mess_Sys messages{*this};
    cUIP_Focus_System focus{this};
};
