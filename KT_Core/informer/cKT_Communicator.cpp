/** @file cKT_Communicator.cpp The communicator object, its script files and starting and ending a conversation. */
#include "cKT_Communicator.h"

#include <cinttypes>
#include <cstdio>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_File.h"
#include "cBPC_Paths.h"
#include "cBPC_Reader.h"
#include "cKT_Communicator_Deals.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Locale.h"
#include "kt_core.h"

namespace {

// Where the parts of a script lie, read from its header.
struct Script_Layout {
    // The three offsets count from the start of the file and must not decrease in this order; the
    // size of each part is the distance to the next.
    uint32_t nodes = 0;   // first node record
    uint32_t texts = 0;   // text block; the node records end here
    uint32_t table = 0;   // text offsets table, to the end of the file
    int32_t node_count = 0;
    // Counts whole four-byte entries; up to three odd bytes at the end of the file are ignored.
    size_t table_count = 0;
};

// Always returns false, so a check can store its reason and fail in one statement. A caller not
// interested in the reason passes null.
bool Fault(std::string* why, const std::string& text) {
    if (why != nullptr) *why = text;
    return false;
}

bool Read_Layout(const std::vector<uint8_t>& data, Script_Layout* layout, std::string* why) {
    cBPC_Reader r(data.data(), data.size());
    // The three offsets stand one after another from byte 12, so the reads must stay in this
    // order.
    r.Seek("header", 12);
    layout->nodes = r.U32("node offset");
    layout->texts = r.U32("text offset");
    layout->table = r.U32("table offset");
    if (r.Failed()) return Fault(why, r.Why());
    const uint64_t size = data.size();
    // This has to come before the subtractions below: with unsigned offsets out of order they
    // would wrap round to huge sizes.
    if (layout->nodes < cKT_Communicator::HEADER_SIZE || layout->nodes > layout->texts ||
        layout->texts > layout->table || layout->table > size)
        return Fault(why, "header offsets out of order or outside the file");
    const uint32_t node_bytes = layout->texts - layout->nodes;
    if (node_bytes % cKT_Communicator_Node::RECORD_SIZE != 0) return Fault(why, "a node record is cut short");
    layout->node_count = static_cast<int32_t>(node_bytes / cKT_Communicator_Node::RECORD_SIZE);
    if (layout->node_count == 0) return Fault(why, "no node records");
    layout->table_count = (data.size() - layout->table) / 4;
    return true;
}

// Indexed by language number minus 1, so the order matters: language 1 takes .esc, language 7 the
// last entry.
constexpr const char* EXTENSIONS[] = {".esc", ".fsc", ".gsc", ".isc", ".ssc", ".rsc", ".isc"};

}  // namespace

// Subject and Owner are emptied here because Clear leaves them alone.
cKT_Communicator::cKT_Communicator() {
    Subject = cID();
    Owner = cID();
    Request.Clear();
    Clear();
}

cKT_Communicator::~cKT_Communicator() { Clear(); }

// Resets the script, the position, the result and the own request. Texts points into text_block,
// so it must be null once the block is emptied.
void cKT_Communicator::Clear() {
    Nodes.clear();
    Script_Data.clear();
    text_block.clear();
    Text_Offsets.clear();
    Event_Buffer.reset();
    Node_Count = 0;
    Current = 0;
    Script_Number = 0;
    Result = 0;
    Nothing_To_Show = 0;
    Texts = nullptr;
    Request.Clear();
}

// Frees the script but keeps Script_Number, Result and Request, which can still be read after the
// talk. Returns 0 when no script was held, so calling it twice is harmless.
int32_t cKT_Communicator::End_Conversation() {
    if (Script_Data.empty() && Nodes.empty()) return 0;
    Script_Data.clear();
    Nodes.clear();
    Event_Buffer.reset();
    text_block.clear();
    Text_Offsets.clear();
    Texts = nullptr;
    Node_Count = 0;
    Current = 0;
    return 1;
}

// Builds the path from the language folder, turning backslashes into slashes and doubled slashes
// into one: a folder "data\" gives "data/scripts/". For a language outside 1 to 7 it logs an error
// and returns the folder alone, with no file name.
std::string cKT_Communicator::Script_Path(const char* language_folder, int32_t language, int32_t script_number) {
    std::string path = std::string(language_folder != nullptr ? language_folder : "") + "\\scripts\\";
    for (char& c : path)
        if (c == '\\') c = '/';
    for (size_t at = path.find("//"); at != std::string::npos; at = path.find("//")) path.erase(at, 1);
    if (language < 1 || language > 7) {
        BPC_ErrorPrintf("Communicator - Start_Conversation() - Unrecognised Locale - %d", language);
        return path;
    }
    char name[32];
    // File names are one higher than script numbers and padded to eight digits: script 57 in
    // language 1 is 00000058.esc. The sum is made in 64 bits so the largest script number can't
    // overflow.
    std::snprintf(name, sizeof name, "%08" PRId64 "%s", static_cast<int64_t>(script_number) + 1,
                  EXTENSIONS[language - 1]);
    return path + name;
}

// Reads every node into a temporary and checks its links, parent, goto and text before a script is
// accepted. Start_Conversation relies on this when it follows a node's numbers without checking
// them again.
bool cKT_Communicator::Check_Script(const std::vector<uint8_t>& data, std::string* why) {
    Script_Layout layout;
    if (!Read_Layout(data, &layout, why)) return false;
    const size_t text_bytes = layout.table - layout.texts;
    for (int32_t i = 0; i < layout.node_count; ++i) {
        cKT_Communicator_Node node;
        node.Load_From_Binary(data.data() + layout.nodes + static_cast<size_t>(i) * cKT_Communicator_Node::RECORD_SIZE);
        const auto outside = [&](int32_t index) { return index < 0 || index >= layout.node_count; };
        bool bad_link = false;
        for (int32_t link : node.Links) bad_link = bad_link || outside(link);
        if (bad_link || outside(node.Parent) || outside(node.Goto))
            return Fault(why, "node " + std::to_string(i) + " names a node past the last");
        if (static_cast<size_t>(node.Text_Id) >= layout.table_count)
            return Fault(why, "node " + std::to_string(i) + " names a text outside the offsets table");
        cBPC_Reader table(data.data() + layout.table, layout.table_count * 4);
        table.Seek("text id", static_cast<size_t>(node.Text_Id) * 4);
        // The offset counts from the start of the text block and must lie inside it, so a script
        // with an empty block fails.
        if (table.U32("text offset") >= text_bytes)
            return Fault(why, "node " + std::to_string(i) + " has its text outside the text block");
    }
    return true;
}

// Builds the nodes from consecutive records and enters each one in its parent's child list.
// Returns 0, leaving the present nodes alone, when there is nothing to load.
int32_t cKT_Communicator::Load_Nodes(const uint8_t* records, int32_t count) {
    if (records == nullptr || count <= 0) return 0;
    Nodes.assign(static_cast<size_t>(count), cKT_Communicator_Node());
    Node_Count = count;
    for (int32_t i = 0; i < count; ++i) {
        cKT_Communicator_Node& node = Nodes[static_cast<size_t>(i)];
        node.Index = i;
        node.Load_From_Binary(records + static_cast<size_t>(i) * cKT_Communicator_Node::RECORD_SIZE);
        // Parent 0 means that no parent is recorded, so no node is entered as a child of node 0.
        if (node.Parent == 0 || node.Type == cKT_Communicator_Node::TYPE_UNLINKED) continue;
        // Parents are checked before the nodes are built; an index past the loaded ones is left alone.
        if (node.Parent >= count) continue;
        int32_t* slot = nullptr;
        // 0 marks a free child slot, and the first free one is taken, so children stand in file
        // order. When all are taken the child is logged and left out, but loading goes on.
        for (int32_t& child : Nodes[static_cast<size_t>(node.Parent)].Children)
            if (child == 0) {
                slot = &child;
                break;
            }
        if (slot == nullptr)
            BPC_ErrorPrintf("Got too many children");
        else
            *slot = i;
    }
    return 1;
}

// The first match wins. No match gives 0, which is also the number of the first node and the value
// Current has when no talk is running.
int32_t cKT_Communicator::Find_Node_By_Key(int32_t key) const {
    for (const cKT_Communicator_Node& node : Nodes)
        if (node.Start_Key == key) return node.Index;
    return 0;
}

// Looks at the object's own Request. Lines written into a request supplied by a caller don't count
// here.
int32_t cKT_Communicator::Is_Idle() const { return Current == 0 && Request.Lines[0][0] == '\0' ? 1 : 0; }

// Goes through the user lines, which start at 1 and may be empty, and compares whole ids. An empty
// owner, one that is not a user, or a game not yet running gives null.
cKT_User* cKT_Communicator::Get_Owner_User() const {
    if (Owner.GetItemIndex() == 0 || Owner.GetTypeIndex() != KTCORE_TYPEID_User || KT_Game_Core == nullptr)
        return nullptr;
    cKT_Users& users = KT_Game_Core->users;
    for (int32_t line = 1; line <= users.GetHighest(); ++line) {
        cKT_User* user = users.Item_At(line);
        if (user == nullptr) continue;
        cID id;
        user->Get_ID(&id);
        if (id == Owner) return user;
    }
    return nullptr;
}

// Null functions leave the row's present ones in place, so a row can be filled in several calls,
// but a function can't be removed this way. Event numbers outside the table are ignored.
void cKT_Communicator::Register_Event_Function(int32_t event, KT_Event_Condition condition, KT_Event_Action action,
                                               KT_Event_Completion answer) {
    if (event < 0 || event >= KT_EVENT_FUNCTION_ROWS) return;
    KT_Event_Function_Row& row = KT_Event_Function_Table()[event];
    if (condition != nullptr) row.condition = condition;
    if (action != nullptr) row.action = action;
    if (answer != nullptr) row.completion = answer;
}

// Loads and checks the script, finds its start node, fills the request with the opening text and
// the answers, then ties the talk to the deal of the current message. It returns 0 if a talk is
// running or the script can't be used, and a failed load leaves no script behind.
int32_t cKT_Communicator::Start_Conversation(int32_t script_number, cKT_Communicator_Request* request, cID subject) {
    if (Current != 0) {
        BPC_WarningPrintf("Communicator - start conversation - a conversation has already been started!");
        return 0;
    }
    const int32_t language = KT_Locale().language;
    const std::string path = Script_Path(BPC_Paths().GetLanguagePath(), language, script_number);
    // A script kept past the end of its conversation goes before the next is read.
    End_Conversation();
    std::vector<uint8_t> data;
    if (language < 1 || language > 7 || !BPC_LoadFileBytes(path.c_str(), data)) {
        BPC_ErrorPrintf("Cant load file [%s]", path.c_str());
        return 0;
    }
    Script_Layout layout;
    std::string why;
    // The order counts: the nodes are built only from data that passed the check, and why keeps
    // the reason of the step that failed.
    if (!Check_Script(data, &why) || !Read_Layout(data, &layout, &why) ||
        Load_Nodes(data.data() + layout.nodes, layout.node_count) == 0) {
        BPC_ErrorPrintf("Bad loading of the script %s", path.c_str());
        BPC_WarningPrintf("%s: %s", path.c_str(), why.c_str());
        Nodes.clear();
        Node_Count = 0;
        return 0;
    }
    // The vector is moved, not copied. The offsets in layout count from the start of the file, so
    // they remain valid for Script_Data.
    Script_Data = std::move(data);
    // The block gets a NUL of its own: a text without one ends at the block's end.
    text_block.assign(Script_Data.begin() + layout.texts, Script_Data.begin() + layout.table);
    text_block.push_back('\0');
    // Set only after the NUL is appended, because growing the vector may move its memory.
    Texts = text_block.data();
    cBPC_Reader table(Script_Data.data() + layout.table, layout.table_count * 4);
    Text_Offsets.assign(layout.table_count, 0);
    for (uint32_t& offset : Text_Offsets) offset = table.U32("text offset");

    Subject = subject;
    Script_Number = script_number;
    Result = 0;
    Current = Find_Node_By_Key(script_number);

    // The caller's request is filled if there is one, otherwise the own one; only one of them is
    // written.
    cKT_Communicator_Request& r = request != nullptr ? *request : Request;
    r.Clear();
    const cKT_Communicator_Node& start = Current_Node();
    r.Set_Line(1, Text_Of(Current));
    r.Line_Count = 1;
    for (int32_t k = 0; k < 3; ++k) {
        if (start.Links[k] == 0) continue;
        r.Set_Line(k + 2, Text_Of(start.Links[k]));
        ++r.Line_Count;
    }
    Set_Nothing_To_Show(r);

    // Emptied first, so a talk started without a fitting message does not keep the deal of the one
    // before.
    Deal = cID();
    cKT_Message_Facts message;
    if (KT_Informer_Queries().Get_Current_Message(&message)) {
        const cID deal = cID::FromValue(message.reference);
        const uint16_t kind = deal.GetTypeIndex();
        // Offer numbers start at 0: the type alone names a transfer offer.
        if (kind == KTCORE_TYPEID_TransOffer || (kind == KTCORE_TYPEID_LoanOffer && deal.GetItemIndex() != 0)) Deal = deal;
        if (deal.GetTypeIndex() == KTCORE_TYPEID_TransOffer && deal.GetItemIndex() != 0) {
            // A deal that can't be marked is only logged; the conversation has started by now and
            // the function still returns 1.
            if (!KT_Communicator_Deals().Mark_Offer_Talked_About(deal))
                BPC_ErrorPrintf("Start Conversation - can't find transfer id");
        } else if (deal.GetTypeIndex() == KTCORE_TYPEID_LoanOffer && deal.GetItemIndex() != 0) {
            if (!KT_Communicator_Deals().Mark_Loan_Talked_About(deal))
                BPC_ErrorPrintf("Start Conversation - can't find loan id");
        }
    }
    return 1;
}

// Goes from the node to its text id, from there to the offset and on to the text. The pointer
// leads into text_block and is valid only until the script is ended or replaced. An unknown node
// or no loaded script gives null.
const char* cKT_Communicator::Text_Of(int32_t index) const {
    if (Texts == nullptr || index < 0 || index >= Node_Count) return nullptr;
    const size_t id = static_cast<size_t>(Node(index).Text_Id);
    return id < Text_Offsets.size() && Text_Offsets[id] < text_block.size() ? Texts + Text_Offsets[id] : nullptr;
}

// Sets the flag only when the request has neither lines nor a pending event; an event still to be
// handled counts as something to come.
void cKT_Communicator::Set_Nothing_To_Show(const cKT_Communicator_Request& request) {
    Nothing_To_Show = request.Pending_Event == 0 && request.Line_Count == 0 ? 1 : 0;
}
