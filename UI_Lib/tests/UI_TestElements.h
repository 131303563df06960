/** @file UI_TestElements.h Element kinds of the tests: a recording element, a menu, a viewport, and their event system. */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cUI_Base.h"
#include "cUI_ElementKinds.h"
#include "cUI_EventSystem.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"

// Supplies small element kinds and an event system whose calls can be checked in order through one
// shared log. RegisterTestKinds has to run before a menu built from TestNode and AddEventBlock is
// loaded, so that the scene can find the kinds. RecordingElement::Load then reads back the layout
// those builders write: value, count, records, event blocks. LoadMutatedMenus runs the same
// loading on damaged bytes.
struct StepRecord {
    float time, step;
    int32_t first;
};

// A log shared by the test elements and the scene link: one line per call, in order.
inline std::vector<std::string>& TestLog() {
    // The log lives as long as the program, so lines from an earlier test remain until a test
    // clears them.
    static std::vector<std::string> log;
    return log;
}
// The tag is the item number without the kind, so elements in one test need different item numbers
// to be told apart in the log.
inline std::string Tag(const cUI_Base* e) { return std::to_string(e->GetElementID().GetItemIndex()); }

// Event blocks as Lua blocks: the 8-byte header, then a 128-byte function name.
class TestEventSystem : public cUI_EventSystem {
public:
    explicit TestEventSystem(cUI_Base* owner) : owner(owner) {}
    cUI_EventSystem* Clone(cUI_Base* new_owner) const override {
        auto* copy = new TestEventSystem(new_owner);
        // Only the block ids are copied. The clone starts with nothing running and its aspect
        // count at 0.
        copy->ids = ids;
        return copy;
    }
    void ResetBlocks(cUI_Base* new_owner) override { owner = new_owner; }
    bool ReadBlocks(cBPC_Reader& file, int32_t count) override {
        for (int32_t i = 0; i < count && file.IsOK(); ++i) {
            const uint32_t id = file.U32("event id");
            file.U32("event kind");
            file.Skip("Lua function name", 128);
            // The id is kept only once its whole 136-byte block has been read, so a cut file
            // leaves no half-read block in the list. The low 16 bits are taken: 0x00010005 is
            // stored as 5.
            if (file.IsOK()) ids.push_back(static_cast<int32_t>(id & 0xFFFF));
        }
        return file.IsOK();
    }
    void RunStep(float, float, int32_t) override { TestLog().push_back("run " + Tag(owner)); }
    void RestartBlock(int32_t id) override { TestLog().push_back("restart " + Tag(owner) + " " + std::to_string(id)); }
    void SetBlockClock(int32_t id, float t) override {
        // The time is cut to a whole number, so 1.9 is logged as 1.
        TestLog().push_back("clock " + Tag(owner) + " " + std::to_string(id) + " " + std::to_string(static_cast<int>(t)));
    }
    void StopAll() override { TestLog().push_back("stop " + Tag(owner)); }
    void SetAllClocks(float) override {}
    void SetAspect(int32_t, int32_t) override { ++aspects; }
    cUI_EVB* FindBlock(int32_t id) override {
        for (int32_t i : ids)
            if (i == id) return reinterpret_cast<cUI_EVB*>(this);
        return nullptr;
    }
    bool IsRunning(int32_t id) override {
        for (int32_t i : running)
            if (i == id) return true;
        return false;
    }
    bool Restart(int32_t id, bool run) override {
        if (FindBlock(id) == nullptr) return false;
        // Removing the id first keeps it in `running` at most once, and it also stops the block
        // when `run` is false. An unknown id has already returned false without a log line.
        std::erase(running, id);
        if (run) running.push_back(id);
        TestLog().push_back("restart " + Tag(owner) + " " + std::to_string(id) + (run ? " on" : " off"));
        return true;
    }
    void Activate() override { TestLog().push_back("activate blocks " + Tag(owner)); }
    void Rearm() override { TestLog().push_back("rearm " + Tag(owner)); }
    void ReplaceID(cID from, cID to) override {
        TestLog().push_back("replace " + Tag(owner) + " " + std::to_string(from.GetValue()) + " " + std::to_string(to.GetValue()));
    }

    cUI_Base* owner;
    std::vector<int32_t> ids;
    std::vector<int32_t> running;
    int aspects = 0;
};
inline cUI_EventSystem* MakeTestEventSystem(cUI_Base* owner) { return new TestEventSystem(owner); }

// Records its time steps and refreshes; clones itself.
class RecordingElement : public cUI_Base {
public:
    static constexpr uint16_t KIND = 6200;
    static constexpr uint32_t EXTRA = 8;  // u32 value, u32 count of 4-byte records that follow

    cUI_Base* Clone() const override {
        auto* copy = new RecordingElement();
        // The base state and `value` are copied; `records` and the step list are not, so a clone
        // reports steps only after its own SetSteps.
        copy->CopyFrom(*this);
        copy->value = value;
        return copy;
    }
    int32_t AdvanceTime(float time, float step, int32_t first, uint32_t state) override {
        if (steps != nullptr) steps->push_back({time, step, first});
        // Logged before the base call, so this element's line precedes whatever the base step
        // causes to be logged.
        TestLog().push_back("step " + Tag(this));
        return cUI_Base::AdvanceTime(time, step, first, state);
    }
    int32_t RefreshNDS() override {
        TestLog().push_back("refresh " + Tag(this));
        return 1;
    }
    int32_t Activate() override {
        TestLog().push_back("activate " + Tag(this));
        return 1;
    }
    // The vector stays the caller's and must outlive the element's steps; null turns the recording
    // off.
    void SetSteps(std::vector<StepRecord>* out) { steps = out; }

    uint32_t value = 0;
    std::vector<uint32_t> records;

    static cUI_Base* Create() { return new RecordingElement(); }
    static int32_t Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) {
        // The cast also holds for a TestMenu, which derives from this class and is registered with
        // the same loader.
        auto* e = static_cast<RecordingElement*>(element);
        e->LoadBase(node, scene);
        // The value and the count are in the node's extra block, right behind the header, while
        // the records themselves come from the reader.
        e->value = BPC_GetU32(node + NODE_HEADER_SIZE);
        const uint32_t count = BPC_GetU32(node + NODE_HEADER_SIZE + 4);
        // The count comes from the file and may be damaged, so it is checked against what the
        // reader holds before the loop adds records.
        if (!file.Holds("test records", count, 4)) return 0;
        for (uint32_t i = 0; i < count; ++i) e->records.push_back(file.U32("test record"));
        // The event blocks follow the records, so they can be read only after exactly `count`
        // records have been taken.
        return UI_ReadEventBlocks(e, node, file);
    }

private:
    std::vector<StepRecord>* steps = nullptr;
};

// A menu element with settable menu flags and clip rectangle.
class TestMenu : public RecordingElement {
public:
    // Uses the library's own menu type, so ids built from this kind are those of a menu.
    static constexpr uint16_t KIND = UILIB_TYPEID::Menu;
    uint32_t GetMenuFlags() const override { return menu_flags; }
    bool GetClipRect(cUI_ClipRect& out) const override {
        out = clip;
        return true;
    }
    cID GetFocusMemory() const override { return focus_memory; }
    void SetFocusMemory(cID id) override { focus_memory = id; }
    static cUI_Base* Create() { return new TestMenu(); }
    uint32_t menu_flags = 0;
    cUI_ClipRect clip;
    cID focus_memory;
};

// A viewport that counts its renders.
class TestViewport : public RecordingElement, public cUI_ViewportRole {
public:
    int32_t IsViewport() override { return 1; }
    bool NeedsRender() override { return forced; }
    int32_t GetRenderCounter() override { return renders; }
    // One flag answers both scene questions, so a test cannot have a camera without an active
    // scene here.
    bool HasSceneAndCamera() override { return has_scene; }
    bool HasActiveScene() override { return has_scene; }
    bool HasReadyFrameBuffer() override { return frame_buffer_ready; }
    void Render() override {
        ++renders;
        TestLog().push_back("render " + Tag(this));
    }
    void ReleaseRenderTarget() override { ++releases; }
    bool forced = false;
    bool has_scene = true;
    bool frame_buffer_ready = true;
    int32_t renders = 0;
    int32_t releases = 0;
};

inline void RegisterTestKinds() {
    UI_RegisterElementKind({RecordingElement::KIND, RecordingElement::EXTRA, RecordingElement::Create, RecordingElement::Load});
    UI_RegisterElementKind({TestMenu::KIND, RecordingElement::EXTRA, TestMenu::Create, RecordingElement::Load});
    UI_SetEventSystemMaker(MakeTestEventSystem);
}

// A node of the recording kind with item number `item`, its extra block and records.
inline WB_MenuNode TestNode(uint16_t item, uint16_t parent_item = 0, std::vector<uint32_t> records = {}, uint16_t kind = RecordingElement::KIND) {
    WB_MenuNode n;
    // The kind fills the high 16 bits and the item the low ones: kind 6200 (0x1838) with item 3
    // gives 0x18380003.
    n.id = (static_cast<uint32_t>(kind) << 16) | item;
    // Item 0 means no parent. The parent is taken to be of the recording kind even when `kind`
    // differs, so a node below a menu needs its `parent_id` set by the test.
    if (parent_item != 0) n.parent_id = (static_cast<uint32_t>(RecordingElement::KIND) << 16) | parent_item;
    n.width = 100;
    n.height = 50;
    n.body.resize(RecordingElement::EXTRA);
    // The value follows from the item, 1007 for item 7, so a test can see that each element got
    // its own node's data.
    BPC_PutU32(n.body.data(), 1000u + item);
    BPC_PutU32(n.body.data() + 4, static_cast<uint32_t>(records.size()));
    for (uint32_t r : records) {
        uint8_t b[4];
        BPC_PutU32(b, r);
        // Records go behind the 8 extra bytes, so two of them make a 16-byte body.
        n.body.insert(n.body.end(), b, b + 4);
    }
    return n;
}
// Adds one Lua event block with this id to the node.
inline void AddEventBlock(WB_MenuNode& n, uint32_t id) {
    const std::vector<uint8_t> block = WB_BuildMenuEventBlock(id, 1, std::vector<uint8_t>(128, 0));
    // Blocks must come behind the records, as Load reads them in that order, and the count has to
    // grow with them.
    n.body.insert(n.body.end(), block.begin(), block.end());
    ++n.event_blocks;
}

// Loads `rounds` damaged copies of a good menu file (bytes changed, the file cut): each is refused with an empty
// scene, or loads and is handed to `check`. Counts go to refused and loaded.
template <class Check>
void LoadMutatedMenus(cUI_Scene& scene, const std::vector<uint8_t>& good, uint32_t seed, int rounds, Check check,
                      int& refused, int& loaded) {
    // The same seed gives the same damage on each run, so a failing round can be repeated.
    std::mt19937 random(seed);
    for (int round = 0; round < rounds; ++round) {
        std::vector<uint8_t> bad = good;
        // One to three edits, ending early if a cut leaves no bytes, since the remainder by a size
        // of 0 is undefined.
        for (int i = 1 + static_cast<int>(random() % 3); i > 0 && !bad.empty(); --i) {
            if (random() % 5 == 0) {
                // The new length is below the old one and can be 0.
                bad.resize(random() % bad.size());
            } else {
                bad[random() % bad.size()] = static_cast<uint8_t>(random());
            }
        }
        // Clears the error state so that a refusal in one round does not carry over into the next.
        BPC_Error().ResetForTests();
        if (scene.LoadMenuImage(bad.data(), bad.size(), "mutated.mnb") == 0) {
            // The counters are only added to, so the caller sets them to 0 first.
            ++refused;
            EXPECT_TRUE(scene.GetElements().empty());
            continue;
        }
        ++loaded;
        check();
    }
}
