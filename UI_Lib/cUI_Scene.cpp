/** @file cUI_Scene.cpp Scene life cycle, the menu-file loader, the ID index, the element table and look-ups. */
#include "cUI_Scene.h"

#include <algorithm>
#include <cstring>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "UI_NameHash.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cBPC_Reader.h"
#include "cUIP_ToolTip.h"
#include "cUI_Base.h"
#include "cUI_ElementKinds.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cZE_Scene.h"

namespace {
void AddTree(std::vector<cUI_Base*>& out, const std::vector<cUI_Base*>& list) {
    for (cUI_Base* e : list) {
        out.push_back(e);
        AddTree(out, e->GetChildren());
    }
}
int32_t Depth(const cUI_Base* e) {
    int32_t d = 0;
    for (const cUI_Base* up = e->GetParent(); up != nullptr; up = up->GetParent()) ++d;
    return d;
}
// The header's floats (position, scale, rotation, frame offset and factor) reach layouts, matrices and pixel
// counts: none may be NaN or infinite.
struct UIScene_HeaderFloat {
    const char* field;
    size_t offset;
};
constexpr UIScene_HeaderFloat kUISceneHeaderFloats[] = {
    {"node position", 64}, {"node position", 68}, {"node scale", 80},         {"node scale", 84},
    {"node scale", 88},    {"node rotation", 92}, {"node rotation", 96},      {"node rotation", 100},
    {"node frame offset", 104}, {"node frame offset", 108}, {"node frame factor", 112},
};

int32_t Height(const cUI_Base* e) {
    int32_t h = 0;
    for (const cUI_Base* c : e->GetChildren()) {
        const int32_t below = Height(c) + 1;
        if (below > h) h = below;
    }
    return h;
}
}  // namespace

cUI_Scene::cUI_Scene() { Reset(); }

cUI_Scene::~cUI_Scene() {
    if (cUI_System* ui = cUI_System::Get()) ui->ForgetScene(this);
    cUI_Scene::Reset();
    delete text_tip;
    text_tip = nullptr;
    scene3d.reset();
}

cUI_Base* cUI_Scene::GetMenuElement() {
    if (menu_searched == 0) {
        menu_searched = 1;
        menu_element = nullptr;
        for (cUI_Base* e : elements) {
            if (e->GetKind() == UILIB_TYPEID::Menu && (e->GetMenuFlags() & 4u) != 0) {
                menu_element = e;
                break;
            }
        }
    }
    return menu_element;
}

void cUI_Scene::DeleteElements() {
    std::vector<cUI_Base*> old;
    old.swap(elements);
    for (cUI_Base* e : old) delete e;
}

void cUI_Scene::Reset() {
    if (scene3d != nullptr) scene3d->Clear();
    layers.Clear();
    layers_submitted = 0;
    table_rebuilt = 1;
    menu_element = nullptr;
    menu_searched = 0;
    dispatch_stopped = 0;
    drawn = 0;
    ClearContextTable();
    scene_controls.clear();
    clip_stack.clear();
    clip_stack_empty = 1;
    clip_menus = 0;
    screen_element = nullptr;
    bound.clear();
    bound_list_built = 0;
    table.clear();
    table_needs_rebuild = true;
    DeleteElements();
    focus.Clear();
    UI_GetSceneLink().ResetFocus(*this);
    messages.Clear();
    id_index.reset();
    strings.clear();
    offsets.clear();
    tab_list = nullptr;
    pointer_list.clear();
    viewport_turn = 0;
    render_counter = 0;
    changed_marks = 0;
    static_layers_dirty = 0;
    ++plane_epoch;
    layer_block.clear();
    counter_flag = 0;
    // The tool tip goes with the reset; the scene starts again with a new one.
    delete text_tip;
    text_tip = new cUIP_ToolTip();
}

bool cUI_Scene::LoadLayerLayout(cZE_ZPlane_System& into) const {
    cBPC_Reader block(layer_block.data(), layer_block.size());
    into.Clear();
    if (layer_block.empty()) return false;
    into.Load(block);
    return block.IsOK();
}

int32_t cUI_Scene::Prepare() {
    Reset();
    if (scene3d == nullptr) scene3d = std::make_unique<cZE_Scene>();
    scene3d->SetFlag(cZE_Scene::FLAG_CLOCK_STOPPED, true);
    // Viewports and 3D widgets draw through the scene's own camera.
    if (scene3d->GetDefaultCamera() == nullptr) scene3d->CreateDefaultCamera();
    return 1;
}

const char* cUI_Scene::GetString(uint32_t index) const {
    if (index >= offsets.size() || strings.empty()) return nullptr;
    const uint32_t at = offsets[index];
    // The block ends with a terminator of our own, so every offset inside it gives a bounded text.
    if (at >= strings.size() - 1) return nullptr;
    return strings.data() + at;
}

cUI_Base* cUI_Scene::GetContextElement(int32_t slot) const {
    return slot >= 0 && slot < CONTEXT_SLOTS && context_table[slot].set != 0 ? context_table[slot].element : nullptr;
}

void cUI_Scene::SetContextElement(int32_t slot, cUI_Base* element) {
    if (slot < 0 || slot >= CONTEXT_SLOTS) return;
    context_table[slot].element = element;
    context_table[slot].set = 1;
}

void cUI_Scene::ClearContextTable() {
    for (ContextEntry& c : context_table) c = ContextEntry();
}

int32_t cUI_Scene::LoadMenuFile(const char* name) {
    if (name == nullptr || name[0] == '\0') return 0;
    std::string path(name);
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
    path += ".mnb";
    std::vector<uint8_t> image;
    if (!BPC_LoadFileBytes(path.c_str(), image)) {
        // A missing menu is an empty scene, as the game has always treated it.
        BPC_Printf("Cannot Open File %s\n", path.c_str());
        Prepare();
        return 1;
    }
    return LoadMenuImage(image.data(), image.size(), path.c_str());
}

int32_t cUI_Scene::LoadMenuImage(const uint8_t* data, size_t size, const char* label) {
    Prepare();
    cBPC_Reader file(data, size);
    const uint32_t string_bytes = file.U32("string block size");
    const uint32_t offset_bytes = file.U32("offset table size");
    const uint8_t* block = file.Bytes("string block", string_bytes);
    const uint8_t* table_bytes = file.Bytes("offset table", offset_bytes);
    if (file.IsOK()) {
        strings.assign(reinterpret_cast<const char*>(block), reinterpret_cast<const char*>(block) + string_bytes);
        strings.push_back('\0');
        offsets.resize(offset_bytes / 4);
        for (size_t i = 0; i < offsets.size(); ++i) offsets[i] = BPC_GetU32(table_bytes + 4 * i);
    }
    // The layer loader answers with the process's current error, which may be left from elsewhere: only the
    // reader's state tells whether the block was refused.
    const size_t layer_start = file.Position();
    if (file.IsOK()) layers.Load(file);
    if (file.IsOK()) layer_block.assign(file.Data() + layer_start, file.Data() + file.Position());
    file.U32("scene header word 0");
    const uint32_t node_count = file.U32("node count");
    file.U32("scene header word 2");
    if (file.IsOK()) file.Holds("node records", node_count, cUI_Base::NODE_HEADER_SIZE);
    for (uint32_t i = 0; i < node_count && file.IsOK(); ++i) {
        if (CreateElement(elements, file) == nullptr && file.IsOK()) file.Fail("node record", "not read");
    }
    if (file.Failed()) {
        Prepare();
        BPC_ErrorPrintf("Menu file %s refused: %s", label != nullptr ? label : "(memory)", file.Why());
        BPC_SETERROR(BPC_ERR_FILE_LOAD);
        return 0;
    }
    LinkPass();
    RebuildElementTable();
    for (size_t i = 0; i < elements.size(); ++i) elements[i]->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
    return 1;
}

cUI_Base* cUI_Scene::CreateElement(std::vector<cUI_Base*>& list, cBPC_Reader& file) {
    if (file.Remaining() >= cUI_Base::NODE_HEADER_SIZE) {
        const size_t start = file.Position();
        for (const UIScene_HeaderFloat& f : kUISceneHeaderFloats) file.F32At(f.field, start + f.offset);
        file.Seek("node header", start);
    }
    const uint8_t* header = file.Bytes("node header", cUI_Base::NODE_HEADER_SIZE);
    if (header == nullptr) return nullptr;
    // A binding's row offset moves its row within the list's 0-1023; -1 is none.
    const int32_t extra_offset = BPC_GetI32(header + 36);
    const int64_t row = static_cast<int64_t>(BPC_Bits(BPC_GetU32(header), 17, 10)) + extra_offset;
    if (extra_offset != -1 && (row < 0 || row > 1023)) {
        file.Fail("binding row offset", "puts the row outside 0-1023");
        return nullptr;
    }
    table_needs_rebuild = true;
    const cID id = cID::FromValue(BPC_GetU32(header + 52));
    const cUI_ElementKind* kind = UI_FindElementKind(id.GetTypeIndex());
    if (kind == nullptr) {
        // Its size is unknown (or its class cannot read it), so nothing after it could be found.
        file.Fail("element kind", UI_LookUpElementKind(id.GetTypeIndex()) != nullptr ? "kind not built yet" : "unknown kind");
        return nullptr;
    }
    const uint8_t* extra = file.Bytes("extra block", kind->extra_size);
    if (extra == nullptr) return nullptr;
    std::vector<uint8_t> node(cUI_Base::NODE_HEADER_SIZE + kind->extra_size);
    std::memcpy(node.data(), header, cUI_Base::NODE_HEADER_SIZE);
    if (kind->extra_size > 0) std::memcpy(node.data() + cUI_Base::NODE_HEADER_SIZE, extra, kind->extra_size);
    cUI_Base* element = kind->create();
    if (element == nullptr) {
        file.Fail("element kind", "cannot be made");
        return nullptr;
    }
    element->SetScene(this);
    const int32_t read = kind->load(element, this, node.data(), file);
    element->SetScene(this);
    element->SetElementID(id);
    if (read == 0 || file.Failed()) {
        if (file.IsOK()) file.Fail("node record", "refused by its kind");
        delete element;
        return nullptr;
    }
    list.push_back(element);
    AddToPointerList(element);
    if (kind->role == cUI_ElementKind::ROLE_TAB_LIST) tab_list = element;
    if (kind->role == cUI_ElementKind::ROLE_SCENE_CONTROL) scene_controls.push_back(element);
    return element;
}

bool cUI_Scene::AddToPointerList(cUI_Base* element) {
    if (element == nullptr || pointer_list.size() >= static_cast<size_t>(POINTER_LIST_SIZE)) return false;
    pointer_list.push_back(element);
    return true;
}

void cUI_Scene::LinkPass() {
    // Taken from a copy: moving an element under its parent takes it out of the top-level list. Parents are found
    // in a copy sorted by ID (the first in file order among equal IDs), so a large file links in n log n.
    const std::vector<cUI_Base*> loaded = elements;
    std::vector<cUI_Base*> by_id = elements;
    std::stable_sort(by_id.begin(), by_id.end(),
                     [](const cUI_Base* a, const cUI_Base* b) { return a->GetElementID().GetValue() < b->GetElementID().GetValue(); });
    for (cUI_Base* e : loaded) {
        const cID parent_id = e->GetParentID();
        if (parent_id.GetTypeIndex() == 0 || parent_id.GetItemIndex() == 0) continue;
        const auto it = std::lower_bound(by_id.begin(), by_id.end(), parent_id.GetValue(),
                                         [](const cUI_Base* a, uint32_t v) { return a->GetElementID().GetValue() < v; });
        if (it == by_id.end() || (*it)->GetElementID() != parent_id) continue;
        cUI_Base* parent = *it;
        // A parent that is the element, lies below it, or nests the tree too deep leaves it at the top level.
        if (Depth(parent) + 1 + Height(e) > MAX_DEPTH) continue;
        e->SetParent(parent, this, true);
    }
}

void cUI_Scene::BuildIDIndex() {
    id_index.reset();
    if (table.empty()) return;
    id_index = std::make_unique<cBPC_QFinder>();
    if (id_index->Initialise(static_cast<int32_t>(table.size()) + 1) != BPC_ERR_OK && id_index->GetCapacity() == 0) return;
    for (cUI_Base* e : table) id_index->Add(e, static_cast<int32_t>(e->GetElementID().GetValue()));
    id_index->Sort();
}

void cUI_Scene::RebuildElementTable() {
    if (!table_needs_rebuild) return;
    table.clear();
    AddTree(table, elements);
    table_needs_rebuild = false;
    table_rebuilt = 1;
    BuildIDIndex();
}

cUI_Base* cUI_Scene::FindElementByID(cID id) {
    // The index holds the tree as it was when last rebuilt; after a change the tree itself is walked.
    if (id_index != nullptr && (id_index->GetFlags() & cBPC_QFinder::QFINDER_SORTED) != 0 && !table_needs_rebuild)
        return static_cast<cUI_Base*>(id_index->Find(static_cast<int32_t>(id.GetValue())));
    for (cUI_Base* e : elements) {
        if (e->GetElementID() == id) return e;
        if (cUI_Base* below = e->FindChildByID(id)) return below;
    }
    return nullptr;
}

cUI_Base* cUI_Scene::FindElementByName(const char* name) {
    const int32_t hash = UI_NameHash(name);
    if (hash == 0) return nullptr;
    if (table.empty() || table_needs_rebuild) {
        for (cUI_Base* e : elements) {
            if (e->GetNameHash() == hash) return e;
            if (cUI_Base* below = e->FindChildByName(name)) return below;
        }
        return nullptr;
    }
    for (cUI_Base* e : table)
        if (e->GetNameHash() == hash) return e;
    return nullptr;
}
