/** @file cUIWGT_System.h Widget templates: small menu scenes rendered off screen and shown by texture elements. */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cBPC_UIDSystem.h"
#include "cID.h"
#include "cUI_WidgetView.h"

class cUI_Base;
class cUI_Scene;
class cUIWGT_CoreLink;
class cUIWGT_Strings;
class cZE_FrameBuffer_GL;

// What a text index outside widgets.sin gives.
inline constexpr const char* UIWGT_NOT_LOCALISED = "***NOT LOCALISED***";

// The category a widget list shows (1-8; any other lists none); the data stores' selector changes it.
extern int32_t UIWGT_FilterMode;

// Starts the current scene as a widget's first render does: the UI clock restarted, every event block reset and
// stopped, each top-level element activated with its block 101 restarted, the focus on the first element, message
// 101 posted and the UI state 3.
void UI_StartScene(cUI_Scene& scene);

class cUIWGT_Widget : public cUI_WidgetView {
public:
    static constexpr uint32_t WF_FIRST_GROUP = 1u << 0;
    static constexpr uint32_t WF_STARTED = 1u << 1;
    static constexpr uint32_t WF_RENDERED = 1u << 2;
    static constexpr uint32_t WF_CATEGORIES = 0xFFu << 3;
    static constexpr uint32_t WF_WANTS_RENDER = 1u << 11;
    static constexpr uint32_t WF_ALL = 0xFFFu;

    cUIWGT_Widget() = default;
    ~cUIWGT_Widget() override;
    cUIWGT_Widget(const cUIWGT_Widget&) = delete;
    cUIWGT_Widget& operator=(const cUIWGT_Widget&) = delete;

    virtual void Reset();
    // The two words of a widgets.bin record; BPC_ERR_BAD_PARAMS for a null record or widget number 0.
    virtual int32_t Load(const uint32_t* record);
    // Draws the scene into the frame buffer when asked to (or in the first full pass); see cUIWGT_System.
    void Render(bool render_all);

    // cUI_WidgetView
    void MarkShownByTexture() override { flags |= WF_WANTS_RENDER; }
    bool IsReady() const override { return (flags & WF_RENDERED) != 0; }
    cZE_Texture* GetColourTexture() override;

    uint32_t GetFlags() const { return flags; }
    void SetFlags(uint32_t value) { flags = value; }
    cID GetID() const { return id; }
    void SetID(cID value) { id = value; }
    cID GetMenuID() const { return menu_id; }
    cUI_Scene* GetScene() const { return scene; }
    cUI_Base* GetMaster() const { return master; }
    cZE_FrameBuffer_GL* GetFrameBuffer() const { return frame_buffer.get(); }
    float GetClock() const { return clock; }
    int32_t GetNameIndex1() const { return name_index1; }
    int32_t GetNameIndex2() const { return name_index2; }
    const char* GetName1() const;
    const char* GetName2() const;

private:
    // Makes the scene run once: blocks reset and stopped, activation, focus, the create message, "Master".
    void Start();
    // The scene drawn into the frame buffer with the 2D pass sized to it.
    void DrawIntoFrameBuffer();

    uint32_t flags = 0;
    cID id;
    cID menu_id;
    cUI_Scene* scene = nullptr;
    std::unique_ptr<cZE_FrameBuffer_GL> frame_buffer;
    cUI_Base* master = nullptr;
    float clock = 0.0f;
    int32_t name_index1 = 0;
    int32_t name_index2 = 0;
};

class cUIWGT_System {
public:
    static constexpr uint32_t SF_LIMITED = 1u << 0;
    static constexpr uint32_t SF_RENDER_ALL = 1u << 1;
    static constexpr int32_t POOL_CAPACITY = 101;
    static constexpr int32_t GROUP_SIZE = 4;
    static constexpr int32_t MAX_NUMBER = 31;
    static constexpr int32_t FIRST_PASSES = 20;

    // Becomes the global widget system and the texture elements' widget finder.
    cUIWGT_System();
    ~cUIWGT_System();
    cUIWGT_System(const cUIWGT_System&) = delete;
    cUIWGT_System& operator=(const cUIWGT_System&) = delete;

    static cUIWGT_System* Get();
    // The core the render check and the texts come from; null: no core (nothing renders, no texts).
    static void SetCoreLink(cUIWGT_CoreLink* link);
    static cUIWGT_CoreLink* GetCoreLink();

    // Nothing at low quality. Texts from the language folder's widgets.sin, templates from its widgets.bin; a
    // refused record is reported and the others load. Returns the current error.
    int32_t Initialise();
    // At most one widget per call after the first call, which renders every widget; 1 when one was rendered then.
    int32_t RenderDirtyWidgets();

    // The event to every started widget's scene, as a menu that comes back has it (101 on creation, 538 on
    // re-entry): their blocks of that id play again from the start.
    void Broadcast_Event(int32_t id);

    cUIWGT_Widget* FindWidget(cID id) const;
    // The ids of the widgets of the filter mode's category in number order; the count.
    int32_t ListWidgets(std::vector<cID>* list) const;
    // The four first-group slots (a null id for an empty one); the count.
    int32_t ListWidgetsOfGroup(std::vector<cID>* list) const;
    // Places the widget in first-group slot 0-3; false, and nothing changed, for another slot or no such widget.
    bool PlaceInGroup(int32_t slot, cID widget) {
        cUIWGT_Widget* found = FindWidget(widget);
        if (slot < 0 || slot >= GROUP_SIZE || found == nullptr) return false;
        group[slot] = found;
        return true;
    }
    const char* GetString(int32_t index) const;

    void Clear();
    void Shutdown();

    uint32_t GetFlags() const { return flags; }
    int32_t GetHighest() const { return highest; }

private:
    // The record's widget, or a reported refusal.
    void LoadRecord(int32_t index, const uint32_t record[2], int32_t count);
    int32_t InitialiseNow();

    uint32_t flags = 0;
    cBPC_UIDSystem pool;
    int32_t highest = 0;
    std::vector<std::unique_ptr<cUIWGT_Widget>> table;
    cUIWGT_Widget* group[GROUP_SIZE] = {nullptr, nullptr, nullptr, nullptr};
    std::unique_ptr<cUIWGT_Strings> strings;
};
