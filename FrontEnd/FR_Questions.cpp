/** @file FR_Questions.cpp The question table and its registration. */
#include "FR_Questions.h"

#include <algorithm>
#include <iterator>

#include "BPC_Debug.h"

namespace {
// Maps slot numbers to question functions and hands the flow a table it can index directly. The
// constant list below is the one source for both registration and single lookups. Registration
// spreads it over a vector of the requested size, leaving null where no entry lands, and then
// moves that vector into the flow. The state the questions share lives apart from the table, in
// one object reached through FR_Questions.
struct FR_Question_Slot {
    // Written out for each entry, so gaps stay visible and the order of the list carries no
    // meaning.
    int32_t slot;
    FR_QuestionFunction function;
};

// Every filled slot; 17 and 68 stay empty.
const FR_Question_Slot kQuestionSlots[] = {
    {0, Missing_Question},
    {1, Question_KickStart},
    {2, Question_Advance_Day},
    {3, Question_Complete_Pending_Actions},
    {4, Question_Answer_Zero},
    {5, Question_Accept_Message},
    {6, Question_Continue_Conversation},
    {7, Question_Answer_Zero},
    {8, Question_Answer_Zero},
    {9, Question_Answer_Zero},
    {10, Question_Save_File_Exists},
    {11, Question_Answer_Zero},
    {12, Question_Answer_Zero},
    {13, Question_Answer_Zero},
    {14, Question_Save_File_Missing},
    {15, Question_Answer_Zero},
    {16, Question_Raise_NoControl},
    {18, Question_Answer_Zero},
    {19, Question_Answer_Zero},
    {20, Question_Answer_Zero},
    {21, Question_Answer_Zero},
    {22, Question_Raise_Hub},
    {23, Question_Lower_Hub},
    {24, Question_Answer_Zero},
    {25, Question_Answer_Zero},
    {26, Question_Accept_Message},
    {27, Question_Continue_Conversation},
    {28, Question_Answer_Zero},
    {29, Question_Answer_Zero},
    {30, Question_Close_Tactics_Menu},
    {31, Question_Lock_Input},
    {32, Question_Answer_One},
    {33, Question_Other_Competitions_Playing},
    {34, Question_Answer_One},
    {35, Question_Lock_Input},
    {36, Question_New_Game},
    {37, Question_User_Plays},
    {38, Question_Close_All_Menus},
    {39, Question_Mock_Setup},
    {40, Question_Start_Part2},
    {41, Question_Inbox_Empty},
    {42, Question_Option_Flag},
    {43, Question_Is_Team_Line_Up_Valid},
    {44, Question_Setup_Match},
    {45, Question_Continue_Until_Event},
    {46, Question_User_Unemployed},
    {47, Question_Is_Friendly},
    {48, Question_Player_Not_At_User_Club},
    {49, Question_Clear_Context},
    {50, Question_Is_User_Club},
    {51, Question_Play_Fixture},
    {52, Question_Is_Main_Country},
    {53, Question_Is_League},
    {54, Question_Answer_Zero},
    {55, Question_Select_Fixture},
    {56, Question_Flip_Menu},
    {57, Question_Answer_Zero},
    {58, Question_Answer_Zero},
    {59, Question_Release_Resources},
    {60, Question_Play_Music_1},
    {61, Question_Stop_Music_1},
    {62, Question_Play_Music_2},
    {63, Question_Stop_Music_2},
    {64, Question_Play_Music_3},
    {65, Question_Stop_Music_3},
    {66, Question_Clear_Inbox},
    {67, Question_Quit_Game},
};
}  // namespace

FR_Question_State& FR_Questions() {
    // Built on the first call and kept until the program ends. The address has to stay valid,
    // because Question_Advance_Day gives the core a pointer to day_done.
    static FR_Question_State state;
    return state;
}

FR_QuestionFunction FR_Question_Of_Slot(int32_t slot) {
    // Searches the constant list, not the flow's table, so the answer is the same before
    // registration or after one with fewer slots.
    const auto* found = std::find_if(std::begin(kQuestionSlots), std::end(kQuestionSlots),
                                     [slot](const FR_Question_Slot& s) { return s.slot == slot; });
    return found != std::end(kQuestionSlots) ? found->function : nullptr;
}

int32_t Register_Questions(cFR_Flow* flow, int32_t slots) {
    if (flow == nullptr) return 0;
    // A negative count becomes 0, giving an empty table in which no function fits.
    std::vector<FR_QuestionFunction> table(static_cast<size_t>(std::max(slots, 0)), nullptr);
    for (const FR_Question_Slot& s : kQuestionSlots) {
        // The last usable slot is size minus one: with 40 slots, entry 39 fits and entries 40 to
        // 67 are each warned about and skipped.
        if (static_cast<int32_t>(table.size()) <= s.slot) {
            BPC_WarningPrintf("Trying to register Function with bad QUESTION_TYPE");
            continue;
        }
        FR_QuestionFunction& cell = table[static_cast<size_t>(s.slot)];
        // If two entries name the same slot, the earlier one in the list keeps it.
        if (cell != nullptr) {
            BPC_WarningPrintf("Trying to register Function in an already taken slot");
            continue;
        }
        cell = s.function;
    }
    // Handed over only once filled, so the flow is not given a half-built table.
    flow->Set_Questions(std::move(table));
    // Skipped entries don't change the result; they show only as warnings.
    return 1;
}
