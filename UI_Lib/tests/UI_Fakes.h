/** @file UI_Fakes.h Stand-ins for the front end's flow, the data stores, the engine's readiness and the clock's time. */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cRM_Settings.h"
#include "cUI_CoreLink.h"
#include "cUI_DataStoreLink.h"
#include "cUI_FlowLink.h"
#include "cNDS_ID.h"
#include "cNDS_Prime.h"
#include "cUI_ReadyCheck.h"
#include "cUI_SceneLink.h"
#include "cZE_FrameBuffer_GL.h"

// A flow node with settable flags, outputs, scene and context; counts its processing.
class FakeFlowNode : public cUI_FlowNode {
public:
    explicit FakeFlowNode(cID id, bool menu = true) : id(id), menu(menu) {}
    cID GetID() const override { return id; }
    uint32_t GetFlags() const override { return flags; }
    void SetFlags(uint32_t value) override { flags = value; }
    bool IsMenuNode() const override { return menu; }
    cID Get_Context_ID() const override { return context; }
    void SetContextID(cID value) override { context = value; }
    // A plug without an entry returns false and leaves `target` as the caller set it.
    bool Find_Output(int32_t plug, cID& target) const override {
        const auto it = outputs.find(plug);
        if (it == outputs.end()) return false;
        target = it->second;
        return true;
    }
    int32_t Process() override {
        // The count goes up before the hook runs, so a hook that looks at `processed` finds this
        // call included. Calling an empty std::function would throw, hence the test before the
        // call.
        ++processed;
        if (on_process) on_process();
        return 1;
    }
    cUI_Scene* GetScene() override { return scene; }
    cID GetCallbackElementID() override { return callback_element; }
    uint32_t GetOptionWord() const override { return option; }
    cID GetRememberedFocusID() override { return remembered; }
    void MarkLeaving() override { ++leaving; }
    void ClearTransitionWord() override { ++transition_clears; }

    cID id;
    bool menu;
    // A new node counts as shown; a test of a hidden node has to clear this bit.
    uint32_t flags = F_SHOWN;
    cID context;
    std::map<int32_t, cID> outputs;
    int processed = 0;
    std::function<void()> on_process;  // what processing the menu does besides counting
    int leaving = 0;
    int transition_clears = 0;
    cUI_Scene* scene = nullptr;
    cID callback_element;
    uint32_t option = 0;
    cID remembered;
};

// Queries are answered from the public fields, and commands are mostly just logged. Opening or
// leaving a menu does not change `open`, so a test that needs the stack to follow must edit it
// itself. Nodes are held as plain pointers and must outlive their use here.
class FakeFlow : public cUI_FlowLink {
public:
    // The menu stack's size once the test fills it, else the count it sets.
    int32_t OpenMenuCount() const override { return open.empty() ? open_menus : static_cast<int32_t>(open.size()); }
    bool HoldsUITime() const override { return holds; }
    bool IsInTransition() const override { return transition; }
    void Clear() override { ++clears; }
    void InstallAlertHooks() override { ++alert_hooks; }
    int32_t LoadQuestions() override {
        ++question_loads;
        return 0;
    }
    void StoreSelection(void* record) override { stored.push_back(record); }
    void LoadSelection(const void* record) override { loaded.push_back(record); }
    void StartFirstMenuTransition(void* node) override { transitions.push_back(node); }
    // The first node with the id wins when two share it; null means none has it.
    cUI_FlowNode* Find_Node_By_ID(cID id) override {
        for (cUI_FlowNode* n : nodes)
            if (n->GetID() == id) return n;
        return nullptr;
    }
    cUI_FlowNode* Find_Node(cID id) override { return Find_Node_By_ID(id); }
    cID Get_Forced_Context() const override { return forced; }
    void Set_Forced_Context(cID id) override { forced = id; }
    // An index outside the stack gives null, so callers can be tested with a slot that is not
    // there.
    cUI_FlowNode* GetOpenMenu(int32_t i) override {
        return i >= 0 && i < static_cast<int32_t>(open.size()) ? open[static_cast<size_t>(i)] : nullptr;
    }
    cUI_FlowNode* Get_Active_Menu() override { return active; }
    bool IsOverlayMode() const override { return overlay; }
    bool Is_Exception_Node(cID id) override {
        for (cUI_FlowNode* n : exceptions)
            if (n->GetID() == id) return true;
        return false;
    }
    void ClearPendingHub() override { ++hub_clears; }
    int32_t ExceptionCount() override { return static_cast<int32_t>(exceptions.size()); }
    // Unlike GetOpenMenu, a bad index throws std::out_of_range here, which makes a wrong index
    // show up as a failed test.
    cUI_FlowNode* GetExceptionMenu(int32_t i) override { return exceptions.at(static_cast<size_t>(i)); }
    int32_t Exit_Menu(int32_t i) override {
        // Only the index is kept. The stack and the exception list stay as they were, so a loop
        // that waits for the count to fall would not end.
        exited.push_back(i);
        return 1;
    }
    cUI_FlowNode* Open_Menu(cUI_Base* element, cID context, cUI_FlowNode* node) override {
        opened.push_back({element, context, node});
        // The caller gets back the very node it passed, null included, as if the opening had
        // worked.
        return node;
    }
    void Broadcast_Event(int32_t id) override { broadcasts.push_back(id); }
    // One index at a time has a condition. The starting value -1 matches no index from 0 up.
    bool HasCondition(int32_t index) override { return index == condition; }
    // Answers from the front of `answers` (pending when empty), choosing `chosen`.
    int32_t ProcessCondition(cUI_FlowNode* asked, cUI_FlowNode*& out) override {
        conditions_asked.push_back(asked);
        if (answers.empty()) {
            // With no waiting node, `out` keeps the caller's value, so a test can tell "nothing
            // named" from "a node named".
            if (waiting != nullptr) out = waiting;
            return FLOW_IF_PENDING;
        }
        const int32_t answer = answers.front();
        // Each call uses up one answer, while `chosen` is the same for all of them. With two
        // answers queued, the first two calls return them in order and the third returns
        // FLOW_IF_PENDING.
        answers.erase(answers.begin());
        out = chosen;
        return answer;
    }
    int32_t SelectionFind(cID id, cID element) override {
        // Both ids have to match: the same item under another element is a different entry.
        for (size_t i = 0; i < selection.size(); ++i)
            if (selection[i].first == id && selection[i].second == element) return static_cast<int32_t>(i);
        return -1;
    }
    int32_t SelectionAdd(cID id, cID element) override {
        // The selection holds at most 12 entries, so the thirteenth add returns -1 and changes
        // nothing. Duplicates are not looked for: the same pair added twice takes two places.
        if (selection.size() >= 12) return -1;
        selection.emplace_back(id, element);
        // The result is the new entry's index, so the first add returns 0 and the twelfth 11.
        return static_cast<int32_t>(selection.size()) - 1;
    }
    int32_t SelectionRemove(cID id, cID element) override {
        const int32_t i = SelectionFind(id, element);
        if (i < 0) return 0;
        // Later entries move down by one, so an index obtained before a removal may point at
        // another entry after it. Of two equal pairs only the first goes.
        selection.erase(selection.begin() + i);
        return 1;
    }

    int32_t SelectionCount() override { return static_cast<int32_t>(selection.size()); }
    bool IsBusy() const override { return busy; }
    bool IsModal() const override { return modal; }

    // Used only while `open` is empty. A test that wants no menu open has to set this to 0, since
    // clearing `open` alone still reports 1.
    int32_t open_menus = 1;
    bool busy = false;
    bool modal = false;
    bool holds = false;
    bool transition = false;
    int clears = 0;
    int alert_hooks = 0;
    int question_loads = 0;
    std::vector<void*> stored;
    std::vector<const void*> loaded;
    std::vector<void*> transitions;
    cID forced;
    // Open_Menu(element, context, node) calls.
    struct Opened {
        cUI_Base* element;
        cID context;
        cUI_FlowNode* node;
    };
    std::vector<cUI_FlowNode*> nodes;       // what Find_Node_By_ID finds
    std::vector<cUI_FlowNode*> open;        // the menu stack
    std::vector<cUI_FlowNode*> exceptions;  // the exception menus' nodes
    cUI_FlowNode* active = nullptr;
    bool overlay = false;
    int hub_clears = 0;
    std::vector<int32_t> exited;
    std::vector<Opened> opened;
    std::vector<int32_t> broadcasts;
    int32_t condition = -1;
    std::vector<std::pair<cID, cID>> selection;
    std::vector<int32_t> answers;
    cUI_FlowNode* chosen = nullptr;
    cUI_FlowNode* waiting = nullptr;  // the node a pending answer names as waiting; null names none
    std::vector<cUI_FlowNode*> conditions_asked;
};

// Counts the set-up calls and keeps what was submitted; what priming does is supplied by the test
// through `primer` and `store_primer`.
class FakeDataStores : public cUI_DataStoreLink {
public:
    int32_t LoadContexts() override {
        ++context_loads;
        return 0;
    }
    void RegisterPrimers() override { ++primer_registrations; }
    void Clear() override { ++clears; }
    void SetRefreshBudget(int32_t limit) override {
        // The limit is only noted. TakeRefreshUnit draws on `units_left`, which a test sets
        // separately, so setting a budget does not refill it.
        budget = limit;
        ++budget_resets;
    }
    void ClearContextSetFlags() override { ++context_flag_clears; }
    // A field without an entry has no flags set.
    uint32_t GetFieldFlags(uint32_t field) override {
        const auto it = field_flags.find(field);
        return it != field_flags.end() ? it->second : 0;
    }
    bool TakeRefreshUnit() override {
        // At zero the count stays put and further requests are refused. With `units_left` at 2,
        // two calls return true and the third false.
        if (units_left <= 0) return false;
        --units_left;
        return true;
    }
    int32_t Submit(cNDS_ID& binding, int32_t submit, cNDS_Prime& prime) override {
        submits.push_back(submit);
        // The binding is copied out before the primed bit is set and before the primer runs, so
        // these three show it as the caller passed it.
        submitted_key = binding.GetKey();
        submitted_item = binding.GetLinkedValue();
        submitted_row = binding.GetDataOffset();
        // Without a primer the submission is still logged, but the binding is left unprimed and
        // the result is 0.
        if (!primer) return 0;
        // The bit is set before the primer is called and stays set whatever the primer returns.
        binding.SetKeyBit(cNDS_ID::KEY_PRIMED, true);
        return primer(prime);
    }
    int32_t Prime_Element(cNDS_ID&, cNDS_Store* store, cUI_Base*) override {
        ++store_primes;
        // The call is counted even with no store primer, in which case the result is 0. The
        // binding and the element are not kept.
        return store_primer ? store_primer(store) : 0;
    }
    int32_t GetSharedSelection() override { return shared_selection; }
    void SetSharedSelection(int32_t item) override { shared_selection = item; }

    // The binding of the last submission: its key, item and row.
    uint32_t submitted_key = 0;
    uint32_t submitted_item = 0;
    int32_t submitted_row = 0;
    int context_loads = 0;
    int primer_registrations = 0;
    int clears = 0;
    int32_t budget = 0;
    int budget_resets = 0;
    int context_flag_clears = 0;
    std::map<uint32_t, uint32_t> field_flags;
    int32_t units_left = 500;
    std::function<int32_t(cNDS_Prime&)> primer;
    std::function<int32_t(cNDS_Store*)> store_primer;
    std::vector<int32_t> submits;
    int store_primes = 0;
    int32_t shared_selection = 0;
};

// Records what elements ask of the message, focus, input and sound systems.
class FakeSceneLink : public cUI_SceneLink {
public:
    // Posted and sent messages go to separate lists, so a test can check which of the two ways was
    // used. Nothing is delivered to the scene from here.
    void PostMessage(cUI_Scene& scene, int32_t id) override { posted.push_back({&scene, id}); }
    void SendMessage(cUI_Scene& scene, int32_t id) override { sent.push_back({&scene, id}); }
    void SendMessageTo(cUI_Scene&, cUI_Base& element, int32_t id) override { sent_to.push_back({&element, id}); }
    void MessageDone(cUI_Scene&, int32_t id, cID element) override { done.push_back({id, element}); }
    int32_t SetFocus(cUI_Scene&, cUI_Base& element) override {
        // The request is logged and reported as done, but `group_focus` does not move; a test that
        // needs IsGroupFocus to follow sets it by hand.
        focus_requests.push_back(&element);
        return 1;
    }
    // Compared by address, so while `group_focus` is null no element has the group's focus.
    bool IsGroupFocus(cUI_Scene&, cUI_Base& element) override { return &element == group_focus; }
    void RestartFocus(cUI_Scene& scene) override { focus_restarts.push_back(&scene); }
    void ClearKeyLatches() override { ++latch_clears; }
    // Only the item index is kept, so two sounds that differ in type alone look the same in the
    // list.
    void PlaySound(cID sound) override { sounds.push_back(sound.GetItemIndex()); }
    // Holds the last rectangle only, as four values in the order x0, y0, x1, y1. ScissorOff leaves
    // it in place, so a test can still read it afterwards; an empty vector means no scissor was
    // set.
    void SetScissor(float x0, float y0, float x1, float y1) override { scissor = {x0, y0, x1, y1}; }
    void ScissorOff() override { ++scissor_offs; }

    std::vector<std::pair<cUI_Scene*, int32_t>> posted;
    std::vector<std::pair<cUI_Scene*, int32_t>> sent;
    std::vector<std::pair<cUI_Base*, int32_t>> sent_to;
    std::vector<std::pair<int32_t, cID>> done;
    std::vector<cUI_Base*> focus_requests;
    cUI_Base* group_focus = nullptr;
    std::vector<cUI_Scene*> focus_restarts;
    int latch_clears = 0;
    std::vector<uint16_t> sounds;
    std::vector<float> scissor;
    int scissor_offs = 0;
};

// Frame buffers made on the current GL, with the sizes and sample counts asked for.
class FakeBufferLink : public FakeSceneLink {
public:
    cZE_FrameBuffer_GL* NewFrameBuffer(float w, float h, float samples) override {
        // The request is logged before the buffer is made, so it is on record whatever New
        // returns.
        asked.push_back({w, h, samples});
        return cZE_FrameBuffer_GL::New(w, h, samples);
    }
    struct Ask {
        float w, h, samples;
    };
    std::vector<Ask> asked;
};

// Both answers start as yes; a test turns one off to see what is held back.
class FakeReadyCheck : public cUI_ReadyCheck {
public:
    bool EngineActive() const override { return engine; }
    bool SceneHasCamera(const cUI_Scene&) const override { return camera; }
    bool engine = true;
    bool camera = true;
};

// A time source the test moves by hand: milliseconds and seconds in step.
struct FakeTime {
    // These are shared by all tests in the program, not owned by a fixture. Call Zero before a
    // test that relies on absolute times, or it starts from where the last one stopped.
    static inline uint32_t ms = 0;
    static inline double seconds = 0;
    static uint32_t Ticks() { return ms; }
    static double Stamp() { return seconds; }
    static void Advance(double s) {
        seconds += s;
        // Adding 0.5 rounds to the nearest millisecond: 0.0166 s gives 16.6 + 0.5, cut to 17. Each
        // step is rounded by itself, so three steps of 0.0004 s leave `ms` unchanged while
        // `seconds` reaches 0.0012. The step must not be negative, because the result goes to an
        // unsigned type.
        ms += static_cast<uint32_t>(s * 1000.0 + 0.5);
    }
    static void Zero() {
        ms = 0;
        seconds = 0;
    }
};

// By default time is not advancing, there is no conversation and nothing has been delivered, so a
// test sets only the state it is about.
class FakeCore : public cUI_CoreLink {
public:
    bool IsAdvancingTime() const override { return advancing; }
    bool UserInConversation() const override { return conversation; }
    int32_t CountDelivered() const override { return delivered; }
    cID GetCurrentUserID() const override { return user; }
    bool advancing = false;
    cID user;
    bool conversation = false;
    int32_t delivered = 0;
};

// The resource manager's settings of the tests: medium quality, English, the PC, no sound.
class QualitySettings : public cRM_Settings {
public:
    int32_t GetQuality() const override { return 1; }
    int32_t GetLanguage() const override { return 1; }
    int32_t GetPlatform() const override { return 1; }
    bool IsSoundDisabled() const override { return true; }
};
