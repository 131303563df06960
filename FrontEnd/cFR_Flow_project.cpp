/** @file cFR_Flow_project.cpp The flow project file read into nodes, its start node found and its exceptions linked. */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "UI_TypeIDs.h"
#include "cBPC_File.h"
#include "cBPC_Paths.h"
#include "cFR_Base.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cR2_Data.h"
#include "cR2_Section.h"
#include "cR2_System.h"

int32_t cFR_Flow::Load_Project() {
    Clear();
    const char* folder = BPC_Paths().GetPath("<UI>", "[UI]");
    std::string path = std::string(folder != nullptr ? folder : "") + PROJECT_FILE;
    for (char& c : path)
        if (c == '\\') c = '/';
    for (size_t at; (at = path.find("//")) != std::string::npos;) path.erase(at, 1);
    if (Read_Project(path.c_str()) == 0) {
        BPC_WarningPrintf("Can't Load the Realtime Flow System [%s]", path.c_str());
        return 0;
    }
    cFR_Base* first = Find_Start_Node();
    if (first == nullptr) {
        BPC_ErrorPrintf("Cant find start node in the realtime flowsystem - [ %s ]", path.c_str());
        return 0;
    }
    Link_Exceptions();
    system.Open_Menu(first, nullptr, cID());
    return 1;
}

int32_t cFR_Flow::Read_Project(const char* path) {
    Clear();
    std::vector<uint8_t> bytes;
    cR2_System r2;
    r2.Create(PROJECT_STORE);
    // A file past the store is refused by the reader with its own message.
    if (path == nullptr || !BPC_LoadFileBytes(path, bytes) || bytes.size() > static_cast<size_t>(INT32_MAX) ||
        !r2.LoadFromMemory(bytes.data(), static_cast<int32_t>(bytes.size()), path) || !r2.HasData()) {
        BPC_WarningPrintf("Cant load the Flow Project from Wad [%s]", path != nullptr ? path : "");
        return 0;
    }
    cR2_Section root(&r2), general(&r2), objects(&r2);
    root.SetToRoot();
    root.FindSection(general, "general");
    root.FindSection(objects, "objects");
    if (general.IsNotFound() || !general.IsFound() || objects.IsNotFound() || !objects.IsFound()) return 0;

    const int32_t amount = FR_ReadInt(general, "obj_amount", 0);
    // Each node is at least a section's two nodes: a larger count is no count this file can keep.
    const int32_t room = r2.GetStore()->GetUsed() / (2 * R2_NODE_HEADER_SIZE);
    if (amount > room) {
        BPC_WarningPrintf("The Flow Project [%s] counts %d objects, more than it can hold", path, amount);
        return 0;
    }
    // One walk of the objects: each object's first section, numbered within the count.
    std::map<int32_t, cR2_Section> numbered;
    objects.Walk([&](cR2_Section& at, bool is_section) {
        const int32_t i = is_section ? FR_NumberedName(at.GetName(), "object_", "") : 0;
        if (i >= 1 && i <= amount) numbered.emplace(i, at);
    });
    for (auto& [i, section] : numbered) {
        const std::string name = "object_" + std::to_string(i);
        const int32_t type = FR_ReadInt(section, "o_type", 0);
        cFR_Base* node = Create_Node(type);
        if (node == nullptr) continue;
        const int32_t read = node->Read(section);
        // A node whose ID is of another kind would answer for a kind it is not.
        const bool wrong_kind = node->Get_ID().GetTypeIndex() != static_cast<uint16_t>(type);
        if (read == FR_READ_REFUSED || wrong_kind) {
            if (wrong_kind)
                BPC_WarningPrintf("Flow node [ %s ] has the ID %08x, not of its kind %d - dropped", name.c_str(),
                                  node->Get_ID().GetValue(), type);
            Take_Node(node);
            delete node;
        }
    }
    return 1;
}

cFR_Base* cFR_Flow::Find_Start_Node() {
    cFR_Base* start = nullptr;
    for (cFR_Base* node : nodes) {
        if (node->Get_ID().GetTypeIndex() == UILIB_TYPEID::FlowStart) {
            start = node;
            break;
        }
    }
    if (start == nullptr) return nullptr;
    if (start->Get_Output_Count() == 0) {
        BPC_WarningPrintf("Start Node not sttached to anything!");
        return nullptr;
    }
    cFR_Base* target = Find_Node_By_ID(start->Get_Outputs().front().target);
    if (target == nullptr) BPC_ErrorPrintf("Bad Link from the start node");
    return target;
}

int32_t cFR_Flow::Link_Exceptions() {
    // A copy: registering takes menu nodes out of the list (and deletes those it refuses to load).
    const std::vector<cFR_Base*> all = nodes;
    for (cFR_Base* node : all) {
        if (std::find(nodes.begin(), nodes.end(), node) == nodes.end()) continue;
        if (node->Get_ID().GetTypeIndex() != UILIB_TYPEID::FlowException) continue;
        cFR_Base* target = node->Get_Output_Count() > 0 ? Find_Node_By_ID(node->Get_Outputs().front().target) : nullptr;
        if (target == nullptr) {
            BPC_ErrorPrintf("Bad Link from the Exception Node");
            return 0;
        }
        auto* menu = dynamic_cast<cFR_Menu*>(target);
        if (menu == nullptr || target->Get_ID().GetTypeIndex() != UILIB_TYPEID::FlowBox) {
            BPC_WarningPrintf("Currently you must specify a menu straight after a Exception");
            return 0;
        }
        BPC_Printf("Found Exception %s\n", menu->Get_File_Name().c_str());
        const auto* exception = static_cast<const cFR_Exception*>(node);
        system.Register_Exception(exception->Get_Title(), menu->Get_File_Name(), menu);
    }
    return 1;
}
