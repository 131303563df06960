/** @file cKT_InformerSystem.h The inbox: the messages delivered to the user, their templates and their making. */
#pragma once

#include <cstdint>
#include <vector>

#include "cBPC_Filter.h"
#include "cKT_Collection.h"
#include "cKT_IMBase.h"
#include "cKT_ISMessageTemplates.h"
#include "cKT_Informer_Queries.h"

// The ids a message is made about, with their count; reading past the count gives the empty id.
struct KT_MessageArgs {
    const cID* ids = nullptr;
    int32_t count = 0;
    cID At(int32_t i) const { return ids != nullptr && i >= 0 && i < count ? ids[i] : cID(); }
};

// The handler of a message type: checks the ids, fills the message tokens and draws a template into
// `out_template`. 0 with a template accepts; any other value refuses.
using KT_MessageHandlerFunction = int32_t (*)(const KT_MessageArgs& args, cKT_ISMessageTemplate** out_template);

// Informer flag bits.
enum : uint32_t {
    KT_INFORMER_RESET_REQUEST = 1u << 0,  // the next day stage runs the automatic actions and empties the inbox
    KT_INFORMER_ACCEPTING = 1u << 1,      // set while an accept action runs
    KT_INFORMER_NUMBER_SHIFT = 2,         // bits 2-11: the handlers' stored number
    KT_INFORMER_NUMBER_MASK = 0x3FFu << 2,
    KT_INFORMER_FRONT_END = 1u << 12,
};

// 1 from program start: Add_Message applies the user filter while it is 1.
extern int32_t KT_Informer_Filter_Switch;

class cKT_InformerSystem : public cKT_Collection<cKT_IMBase>, public cKT_Informer_Queries {
public:
    static constexpr const char* NAME = "MessageCOL";
    static constexpr int32_t ITEM_COUNT = 100;
    static constexpr int32_t TYPE_COUNT = 3294;
    static constexpr const char* TAG = "INFORMER";
    static constexpr const char* SOURCE = "cKT_InformerSystem";

    cKT_InformerSystem();
    ~cKT_InformerSystem() override;

    int32_t Create();
    // Room for at least ITEM_COUNT messages, more when the save held more.
    int32_t Create_From_Save(int32_t saved_count);

    // Empties the inbox and the templates and clears the flags; the handler table stays.
    void Clear() override;
    // Start-up: the two collections, the templates of the language folder and the handlers.
    int32_t Initialise();
    // Reads messages.bin, .sof and .sin from the current language's folder.
    int32_t Load_Templates();
    // The same from a folder of the caller's.
    int32_t Load_Templates_From(const char* folder);
    // A template on a free line with its kind, delay, texts (ids into the loaded tables) and the file's value.
    cKT_ISMessageTemplate* New_Template(int32_t line, int32_t kind, int32_t delay_days, uint32_t first_text,
                                        uint32_t second_text, uint16_t value);
    // Empties the handler table, then lets each group of message types register its handlers.
    void Register_Message_Handlers();
    // The stadium's, the training centre's and the medical centre's messages with their templates' actions;
    // run first by Register_Message_Handlers.
    void Register_Message_Handlers_Part1();
    void Register_Message_Handlers_Part2();
    void Register_Message_Handlers_Part3();
    static void Set_Handler(int32_t type, KT_MessageHandlerFunction handler);
    static KT_MessageHandlerFunction Get_Handler(int32_t type);

    // The template at a line; null (after the collection's messages) for a line outside 1-3294 or an empty one.
    cKT_ISMessageTemplate* Get_Template(int32_t index) const;
    cKT_ISMessageTemplates& Templates() { return templates; }
    const cKT_ISMessageTemplates& Templates() const { return templates; }

    // A new message: see cKT_Informer_Queries. The type's handler reads up to `count` ids.
    cKT_IMBase* Add_Message(cID source, int32_t type, const cID* args, int32_t count) override;
    // Whether the user filter keeps a message from the template, with the tokens the handler left.
    bool Is_Message_Wanted(const cKT_ISMessageTemplate& drawn) const;
    bool Concerns_User(cID id, const cKT_ISMessageTemplate& drawn) const;

    // Searches: the first matching line, else NOT_FOUND.
    int32_t Find_Delivered_Accept_Reject_Message(uint16_t excluded_source_type) const;
    int32_t Find_Message_By_Value(int32_t type, uint32_t value) override;
    int32_t Find_Message_By_Source_Type(uint16_t type) const;
    // The first delivered one: the match day's message may wait for its day behind another that has arrived.
    int32_t Find_Delivered_Message_By_Source_Type(uint16_t type) const;
    int32_t Find_Message(int32_t type, cID source) override;
    int32_t Find_Message_By_Type(int32_t type) const;
    int32_t Find_Message_By_Template(int32_t template_index) override;
    // The message at a line; null for line 0, a line past the highest used one or an empty line.
    cKT_IMBase* Get_Message(int32_t line) const;

    // Counts and lists of delivered messages.
    int32_t Count_Delivered() const;
    int32_t Count_Delivered_Not_Mine() const;
    int32_t Has_Blocking_Message() const;
    int32_t Count_Text_Messages() const;
    int32_t Count_Action_Messages() const;
    int32_t Count_Messages(int32_t type, cID person, bool pending_only) override;
    bool Is_Full() override;
    int32_t List_Delivered(cBPC_Filter<cID>* list) const;
    int32_t Get_News_List(cBPC_Filter<cID>* list) const;
    int32_t Get_Messages_By_Source_Type(uint16_t type, cBPC_Filter<cID>* list) const;

    // Removals: each deletes the message and frees its line.
    void Remove_Messages_On_Club_Change(cID club) override;
    void Remove_Messages_Attached_To(cID id) override;
    void Remove_Messages_From_Source(cID source) override;
    void Remove_Messages_Of_Type_From_Source(int32_t type, cID source);
    void Remove_Offer_Messages(cID offer);
    void Remove_Messages_Of_Type(int32_t type) override;
    void Remove_Delivered_Messages();
    void Remove_Message(cKT_IMBase* message);
    void Remove_All_Messages();
    // The first message drawn from the template; a warning when there is none.
    void Remove_Message_By_Template(int32_t template_index);
    void Move_To_Reserved_Line(cKT_IMBase* message) override;

    // Actions. The automatic ones accept the job offers; only the delivered ones when asked, as a message still on
    // its way has not been seen.
    void Run_Auto_Actions(bool delivered_only = false);
    void Resolve_Job_Offers() override;
    void Flush();

    // Starts the script with the subject on the current user's communicator, its request cleared first and
    // the user its owner; 0 without a current user or when the script does not start.
    int32_t Start_User_Conversation(int32_t script_number, const cID* subject);

    // The day stage: only on a tick that starts a new day (clock flag bit 1).
    int32_t Process_Day(uint32_t clock_flags);

    // The INFORMER save block.
    int32_t Serialise_Out() const;
    int32_t Serialise_In();

    // The seam's own operations on the real inbox.
    bool Has_Message(int32_t type, cID attached) override;
    void Post_Message(int32_t type, cID from, cID attached, cID second) override;
    bool Post_Numbers_Message(int32_t type, cID from, cID subject, int32_t first, int32_t second) override;
    bool Get_Current_Message(cKT_Message_Facts* message) override;

    int32_t Get_Stored_Number() const { return static_cast<int32_t>((flags & KT_INFORMER_NUMBER_MASK) >> KT_INFORMER_NUMBER_SHIFT); }
    void Set_Stored_Number(int32_t number) {
        flags = (flags & ~KT_INFORMER_NUMBER_MASK) | ((static_cast<uint32_t>(number) << KT_INFORMER_NUMBER_SHIFT) & KT_INFORMER_NUMBER_MASK);
    }

    int32_t current_message = -1;  // the line the inbox screens show; -1 for none
    uint32_t flags = 0;
    uint32_t front_end_request = 0;

private:
    // Runs the accept action of the type's template with the accepting bit set.
    void Run_Accept(cKT_IMBase* message);
    template <typename Test>
    int32_t First_Line(Test test) const;
    template <typename Test>
    void Remove_If(Test test);
    template <typename Test>
    int32_t Collect(cBPC_Filter<cID>* list, Test test) const;

    cKT_ISMessageTemplates templates;
    bool creating = false;
    std::vector<uint32_t> offsets;  // messages.sof
    std::vector<char> strings;      // messages.sin, with a closing NUL
};
