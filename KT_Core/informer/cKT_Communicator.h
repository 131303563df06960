/** @file cKT_Communicator.h A user's scripted conversation with a person: its script, where it stands and its steps. */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cID.h"
#include "cKT_Communicator_Node.h"
#include "cKT_Communicator_Request.h"
#include "cKT_Event_Functions.h"

class cKT_User;
class Emotion_Table;

// One per user; runs at most one conversation at a time and is not saved.
class cKT_Communicator {
public:
    static constexpr size_t HEADER_SIZE = 24;  // the node, text and offsets-table offsets end at byte 24

    cKT_Communicator();
    ~cKT_Communicator();
    cKT_Communicator(const cKT_Communicator&) = delete;
    cKT_Communicator& operator=(const cKT_Communicator&) = delete;

    // Forgets the conversation and clears the request; `Subject` and `Owner` stay.
    void Clear();
    // Frees the script and its nodes; `Current` becomes 0. 0 when no script is loaded.
    int32_t End_Conversation();

    // 1 when the script was loaded and the conversation set up; 0 while one runs, for a missing script or one
    // that fails its checks ("Bad loading of the script %s": nothing of it is kept).
    int32_t Start_Conversation(int32_t script_number, cKT_Communicator_Request* request, cID subject);
    // One step after the user answered; 0 when no conversation runs or its situation is not recognised.
    int32_t Continue_Conversation(cKT_Communicator_Request* request);
    // One step after the screen has dealt with a deferred event.
    int32_t Continue_After_Event(cKT_Communicator_Request* request);

    // Builds `count` nodes from the records and lists each under its parent; 0 for no records.
    int32_t Load_Nodes(const uint8_t* records, int32_t count);
    // The first node whose start key is the key, else 0.
    int32_t Find_Node_By_Key(int32_t key) const;
    int32_t Is_Idle() const;
    // The user named by `Owner`; null when it names none.
    cKT_User* Get_Owner_User() const;
    // Stores the non-null functions into the event's row of the core's table.
    static void Register_Event_Function(int32_t event, KT_Event_Condition condition, KT_Event_Action action,
                                        KT_Event_Completion answer);

    // The script's file: "<language folder>/scripts/<number + 1, 8 digits>.<extension by language>"; for a
    // language outside 1-7 the folder alone.
    static std::string Script_Path(const char* language_folder, int32_t language, int32_t script_number);
    // Whether a loaded script can be used as it is: header offsets in order inside the file, whole node
    // records, every node index below the count, every text inside the tables. `why` names the first fault.
    static bool Check_Script(const std::vector<uint8_t>& data, std::string* why);

    std::unique_ptr<KT_Negotiation_Record> Event_Buffer;
    std::vector<cKT_Communicator_Node> Nodes;
    int32_t Node_Count = 0;
    int32_t Current = 0;  // 0: no conversation runs
    cID Subject;
    // The transfer offer or loan of the message that started the talk (empty for none): its events act on it
    // even when the message has gone from the inbox meanwhile.
    cID Deal;
    int32_t Script_Number = 0;
    uint8_t Result = 0;
    uint8_t Nothing_To_Show = 0;
    const char* Texts = nullptr;  // the text block, with a closing NUL of its own
    std::vector<uint32_t> Text_Offsets;
    std::vector<uint8_t> Script_Data;
    cID Owner;
    cKT_Communicator_Request Request;

private:
    const cKT_Communicator_Node& Node(int32_t index) const { return Nodes[static_cast<size_t>(index)]; }
    const cKT_Communicator_Node& Current_Node() const { return Node(Current); }
    const cKT_Communicator_Node& First_Child_Node(const cKT_Communicator_Node& node) const {
        return Node(node.Children[0]);
    }
    const char* Text_Of(int32_t index) const;
    // The node's own text or one of its links' texts, drawn when it has links.
    const char* Draw_Line(int32_t index) const;
    void Set_Nothing_To_Show(const cKT_Communicator_Request& request);

    // The person's level of the emotion; 0 when he does not feel it.
    int32_t Level_Of(uint32_t emotion_id) const;
    // Presenting adds the changes; answering subtracts them.
    void Apply_Effects(const cKT_Communicator_Node& node, bool answering);
    KT_Conversation Hook_Conversation();
    void Run_Condition(int32_t event, int32_t* result);

    void Present_Node(cKT_Communicator_Request& request);
    // A draw among the children; without children the conversation ends (false).
    bool Step_To_Random_Child();
    void Random_Step(cKT_Communicator_Request& request);
    void Severity_Check(cKT_Communicator_Request& request);
    void Emotional_Choice(cKT_Communicator_Request& request);
    int32_t Find_Emotional_Choice(const std::vector<int32_t>& candidates, const std::vector<int32_t>& levels,
                                  const std::vector<int32_t>& minimums) const;
    int32_t Default_Child() const;
    int32_t Do_EventProcessing(cKT_Communicator_Request& request);
    int32_t Find_Event_Trigger_Child(int32_t node, int32_t result) const;
    void Finish_At_End_Node();

    bool Is_Random_Step() const;
    bool Has_Own_Conditions() const;
    bool Is_Emotional_Choice() const;
    bool Is_Event() const;
    bool Is_End() const;
    bool Single_Child_Of_Type(int32_t type) const;
    bool Child_Slots_Plain(bool events_too) const;

    std::vector<char> text_block;
};
