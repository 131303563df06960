/** @file cUIWGT_System.cpp Widget templates from widgets.bin, their texts, and the widget list queries. */
#include "cUIWGT_System.h"

#include <string>

#include "BPC_Debug.h"
#include "UI_TypeIDs.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_Reader.h"
#include "cBPC_System.h"
#include "cBPC_File.h"
#include "cUI_FlowLink.h"
#include "cRM_Resource.h"
#include "cRM_System.h"
#include "cUIWGT_CoreLink.h"
#include "cUI_Scene.h"
#include "cZE_FrameBuffer_GL.h"

// Loads widget templates and their texts from the language folder and answers look-ups and lists
// over them. Initialise empties the system, reads the file header and hands each pair of words to
// LoadRecord, which checks it and lets the widget unpack it and take its scene from the resource
// system. The table owns the widgets and is indexed by widget number, while the group slots merely
// point into it, so both are cleared together. Names and the texture finder go through the global
// system set by the constructor. The core link has to be set before Initialise, or there are no
// texts.
int32_t UIWGT_FilterMode = 1;

namespace {
cUIWGT_System* g_system = nullptr;
// Borrowed, and kept apart from the system, so it can be set before one exists and outlasts it.
cUIWGT_CoreLink* g_system_core = nullptr;

// Two 32-bit words.
constexpr int32_t RECORD_SIZE = 8;

bool LowQuality() { return BPC_System().GetQuality() == BPC_QUALITY_LOW; }

cUI_WidgetView* FindForTexture(int32_t number) {
    return g_system != nullptr ? g_system->FindWidget(cID(UILIB_TYPEID::Widget, static_cast<uint16_t>(number))) : nullptr;
}

// The widget flag each filter mode lists; mode 5 onwards skips bit 7, which mode 8 takes.
uint32_t CategoryBit(int32_t mode) {
    // Mode 5 gives bit 8 (0x100) and mode 8 gives bit 7 (0x80). The -1 only fills index 0, which
    // the range check keeps from being shifted; modes outside 1-8 give 0, which matches no widget.
    static constexpr int32_t bits[9] = {-1, 3, 4, 5, 6, 8, 9, 10, 7};
    return mode >= 1 && mode <= 8 ? 1u << bits[mode] : 0u;
}
}  // namespace

// ---------------------------------------------------------------- widget

cUIWGT_Widget::~cUIWGT_Widget() { cUIWGT_Widget::Reset(); }

// The scene pointer is dropped without deleting, since the scene belongs to its resource; the
// frame buffer is owned and freed. The name indices stay until Load overwrites them.
void cUIWGT_Widget::Reset() {
    flags &= ~WF_ALL;
    id.Clear();
    menu_id.Clear();
    scene = nullptr;
    master = nullptr;
    clock = 0.0f;
    frame_buffer.reset();
}

// Unpacks a record. Word 0 holds the group flag in bit 0, the second name in bits 1-16, the menu
// item in bits 17-30 and a category in bit 31. Word 1 holds a category in bit 0, the first name in
// bits 1-16, the widget number in bits 17-21 and six categories in bits 22-27.
int32_t cUIWGT_Widget::Load(const uint32_t* record) {
    if (record == nullptr) return BPC_Error().SetError(BPC_ERR_BAD_PARAMS, "cUIWGT_Widget", 129);
    const uint32_t w0 = record[0];
    const uint32_t w1 = record[1];
    const uint32_t number = (w1 >> 17) & 0x1Fu;
    if (number == 0) return BPC_Error().SetError(BPC_ERR_BAD_PARAMS, "cUIWGT_Widget", 130);
    // LoadRecord sets the id before loading, and Reset would wipe it.
    const cID own = id;
    Reset();
    id = own;
    // Gathers the scattered category bits into flag bits 3-10. Words 0x80000001 and 0x00420001
    // give 0x01 + 0x10 + 0x08 + 0x20 = 0x39.
    flags |= (w0 & 1u) | ((w0 >> 31) << 4) | ((w1 & 1u) << 3) | (((w1 >> 22) & 0x3Fu) << 5);
    name_index2 = static_cast<int32_t>((w0 >> 1) & 0xFFFFu);
    name_index1 = static_cast<int32_t>((w1 >> 1) & 0xFFFFu);
    menu_id = cID(RESOURCE_UIMENU, static_cast<uint16_t>((w0 >> 17) & 0x3FFFu));
    cRM_System* rm = cRM_System::GetCurrent();
    cRM_Resource* resource = rm != nullptr ? rm->FindResource(menu_id) : nullptr;
    if (resource != nullptr) {
        // The widget holds the scene for good: the resource must never unload under it.
        resource->SetKeptLoaded(true);
        scene = static_cast<cUI_Scene*>(resource->GetLoaded());
        if (scene != nullptr) scene->SetWidgetScene(true);
    }
    // This is the current error, whichever call set it; a menu without a resource leaves the scene
    // null and sets no error here.
    return BPC_Error().GetCurrent();
}

// Null until a render has made the frame buffer.
cZE_Texture* cUIWGT_Widget::GetColourTexture() { return frame_buffer != nullptr ? frame_buffer->GetTexture() : nullptr; }

const char* cUIWGT_Widget::GetName1() const {
    return g_system != nullptr ? g_system->GetString(name_index1) : UIWGT_NOT_LOCALISED;
}
const char* cUIWGT_Widget::GetName2() const {
    return g_system != nullptr ? g_system->GetString(name_index2) : UIWGT_NOT_LOCALISED;
}

// ---------------------------------------------------------------- system

cUIWGT_System::cUIWGT_System() {
    // The system made last becomes the global one.
    g_system = this;
    UI_SetWidgetFinder(FindForTexture);
}

cUIWGT_System::~cUIWGT_System() {
    Shutdown();
    // If a newer system has taken over, its registration is left alone.
    if (g_system == this) {
        g_system = nullptr;
        UI_SetWidgetFinder(nullptr);
    }
}

cUIWGT_System* cUIWGT_System::Get() { return g_system; }

// Widgets not yet started are passed over; Start gives them their create event when they first
// render.
void cUIWGT_System::Broadcast_Event(int32_t id) {
    for (const std::unique_ptr<cUIWGT_Widget>& widget : table)
        if (widget != nullptr && widget->GetScene() != nullptr && (widget->GetFlags() & cUIWGT_Widget::WF_STARTED) != 0)
            UI_BroadcastSceneEvent(*widget->GetScene(), id);
}
void cUIWGT_System::SetCoreLink(cUIWGT_CoreLink* link) { g_system_core = link; }
cUIWGT_CoreLink* cUIWGT_System::GetCoreLink() { return g_system_core; }

// At low quality this returns before Shutdown, so whatever was loaded earlier stays.
int32_t cUIWGT_System::Initialise() {
    if (LowQuality()) return BPC_Error().GetCurrent();
    Shutdown();
    return InitialiseNow();
}

int32_t cUIWGT_System::InitialiseNow() {
    pool.Initialise(POOL_CAPACITY, false);
    const char* folder = BPC_Paths().GetLanguagePath();
    // Without a language path the file names are used with no folder in front.
    const std::string base = folder != nullptr ? folder : "";
    strings = g_system_core != nullptr ? g_system_core->NewStrings() : nullptr;
    // The result is not looked at: the templates load whether or not the texts did.
    if (strings != nullptr) strings->Initialise((base + "widgets.sin").c_str());

    const std::string path = base + "widgets.bin";
    cBPC_File file;
    if (file.Open(path.c_str(), BPC_FILE_READ_BINARY) == nullptr) return BPC_Error().SetError(BPC_ERR_FONT_FILE, "cUIWGT_System", 154);
    const int32_t size = file.GetSize();
    const char* data = size > 0 ? file.ReadAll() : nullptr;
    if (data == nullptr) {
        BPC_ErrorPrintf("cUIWGT_System::Initialise - unable to get file %s\n", path.c_str());
        return BPC_Error().SetError(BPC_ERR_FONT_FILE, "cUIWGT_System", 160);
    }
    cBPC_Reader r(reinterpret_cast<const uint8_t*>(data), static_cast<size_t>(size));
    r.Skip("unused", 8);
    // The check below divides the remaining bytes instead of multiplying the count, because
    // 0x20000001 * 8 would wrap to 8 in 32 bits and pass.
    const uint32_t count = r.U32("record count");
    r.Skip("unused", 4);
    // The whole record block must be there before anything is made.
    if (r.Failed() || count > r.Remaining() / RECORD_SIZE) {
        BPC_ErrorPrintf("cUIWGT_System::Initialise - %s: %u records do not fit the file\n", path.c_str(), count);
        return BPC_Error().SetError(BPC_ERR_FONT_FILE, "cUIWGT_System", 160);
    }
    // The count is at most an eighth of the file size here, so neither the cast nor n + 1 can
    // overflow.
    const auto n = static_cast<int32_t>(count);
    table.clear();
    // One slot more than there are records, because widgets are stored at their own number and 0
    // is not a valid one.
    table.resize(static_cast<size_t>(n) + 1);
    pool.Initialise(n + 1, false);
    for (int32_t i = 0; i < n; ++i) {
        // A braced list is evaluated from left to right, so the words are read in file order.
        const uint32_t record[2] = {r.U32("record word 0"), r.U32("record word 1")};
        LoadRecord(i, record, n);
    }
    return BPC_Error().GetCurrent();
}

// Number 0 marks a record to skip silently; other refusals are reported and leave an error that
// InitialiseNow returns at the end, while the loop goes on.
void cUIWGT_System::LoadRecord(int32_t index, const uint32_t record[2], int32_t count) {
    const auto number = static_cast<int32_t>((record[1] >> 17) & 0x1Fu);
    if (number == 0) return;
    const uint16_t item = static_cast<uint16_t>((record[0] >> 17) & 0x3FFFu);
    const char* why = nullptr;
    cRM_System* rm = cRM_System::GetCurrent();
    // This test must come first, since the next one indexes the table by the number. With 3
    // records the table has slots 0-3, so number 5 is refused.
    if (number > count) {
        why = "its widget number is beyond the record count";
    } else if (table[static_cast<size_t>(number)] != nullptr) {
        why = "its widget number is taken by an earlier record";
    } else if (rm == nullptr || rm->FindResource(cID(RESOURCE_UIMENU, item)) == nullptr) {
        why = "its menu resource does not exist";
    }
    if (why != nullptr) {
        BPC_ErrorPrintf("cUIWGT_System::Initialise - widget record %d (widget %d, menu %u) refused: %s\n", index, number,
                        item, why);
        BPC_Error().SetError(BPC_ERR_FILE_LOAD, "cUIWGT_System", __LINE__);
        return;
    }
    auto widget = std::make_unique<cUIWGT_Widget>();
    // Must come before Load, which keeps the id it finds.
    widget->SetID(cID(UILIB_TYPEID::Widget, static_cast<uint16_t>(number)));
    pool.Reserve(number);
    if (number > highest) highest = number;
    widget->Load(record);
    if ((widget->GetFlags() & cUIWGT_Widget::WF_FIRST_GROUP) != 0) {
        // Flagged widgets take the free slots in record order; once the four are full, a further
        // one is loaded without a slot.
        for (cUIWGT_Widget*& slot : group) {
            if (slot == nullptr) {
                slot = widget.get();
                break;
            }
        }
    }
    // Moving the pointer leaves the widget at the same address, so the group slot set above stays
    // valid.
    table[static_cast<size_t>(number)] = std::move(widget);
}

// Gives null for another id type, number 0, a number above the highest loaded, or a gap in the
// table.
cUIWGT_Widget* cUIWGT_System::FindWidget(cID id) const {
    if (id.GetTypeIndex() != UILIB_TYPEID::Widget) return nullptr;
    const int32_t item = id.GetItemIndex();
    if (item == 0 || item > highest || static_cast<size_t>(item) >= table.size()) return nullptr;
    return table[static_cast<size_t>(item)].get();
}

// Appends to `list` without clearing it, and leaves it untouched at low quality.
int32_t cUIWGT_System::ListWidgets(std::vector<cID>* list) const {
    if (LowQuality() || list == nullptr) return 0;
    list->reserve(list->size() + static_cast<size_t>(highest) + 1);
    const uint32_t bit = CategoryBit(UIWGT_FilterMode);
    int32_t listed = 0;
    for (const auto& widget : table) {
        if (widget == nullptr || (widget->GetFlags() & bit) == 0) continue;
        list->push_back(widget->GetID());
        ++listed;
    }
    return listed;
}

// Appends one entry per slot, so positions match slot numbers even when some are empty. Unlike
// ListWidgets, low quality clears the list.
int32_t cUIWGT_System::ListWidgetsOfGroup(std::vector<cID>* list) const {
    if (list == nullptr) return 0;
    if (LowQuality()) {
        list->clear();
        return 0;
    }
    int32_t listed = 0;
    for (const cUIWGT_Widget* slot : group) {
        list->push_back(slot != nullptr ? slot->GetID() : cID());
        ++listed;
    }
    return listed;
}

const char* cUIWGT_System::GetString(int32_t index) const {
    return strings != nullptr ? strings->Get_String(index) : UIWGT_NOT_LOCALISED;
}

// The group slots are nulled with the widgets they point to, as they would dangle otherwise. The
// table keeps its length here; Shutdown empties it.
void cUIWGT_System::Clear() {
    for (auto& widget : table) widget.reset();
    for (cUIWGT_Widget*& slot : group) slot = nullptr;
    if (pool.IsInitialised()) {
        pool.Reset();
        // Reset frees every number, so 0 is taken again to keep it from being handed out.
        pool.Reserve(0);
    }
    highest = 0;
}

void cUIWGT_System::Shutdown() {
    Clear();
    table.clear();
    strings.reset();
    // With SF_LIMITED gone, the next RenderDirtyWidgets does its full first round for the newly
    // loaded widgets.
    flags &= ~(SF_LIMITED | SF_RENDER_ALL);
}
