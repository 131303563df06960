/** @file cLS_Permanents_test.cpp The full permanents list in its saved order, and a saved script state holding every group's bindings. */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "LS_ScriptTable.h"
#include "cLuaProcess.h"
#include "cLuaProcessFactory.h"
#include "cSS_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// Every binding name after the reserved ones, in the order a saved script state numbers them.
constexpr const char* kBindingOrder[] = {
    "cID_GetType", "cID_GetIndex", "cID_MakeID", "cID_IsValid", "cID_IsValidPlayer", "cID_IsValidUser",
    "cID_IsValidScout", "cID_IsValidCoach", "cID_IsValidPhysio", "cID_IsValidManager", "cID_IsValidClub",
    "cID_IsValidPerson",
    "cID_GetType", "cID_GetIndex", "cID_MakeID", "cID_IsValid", "cID_IsValidPlayer", "cID_IsValidUser",
    "cID_IsValidScout", "cID_IsValidCoach", "cID_IsValidPhysio", "cID_IsValidManager", "cID_IsValidClub",
    "cID_IsValidPerson",
    "cRand", "cLerp",
    "LUALOC_Format", "LUALOC_Set_Player1", "LUALOC_Set_Player2", "LUALOC_Set_Player3", "LUALOC_Set_Club1",
    "LUALOC_Set_Club2", "LUALOC_Set_Club3", "LUALOC_Set_Club4", "LUALOC_Set_Stadium", "LUALOC_Set_Manager",
    "LUALOC_Set_League", "LUALOC_Set_League1", "LUALOC_Set_League2", "LUALOC_Set_Cup", "LUALOC_Set_Country",
    "LUALOC_Set_Staff", "LUALOC_SetValue_Years", "LUALOC_SetValue_Months", "LUALOC_SetValue_Weeks",
    "LUALOC_SetValue_Days", "LUALOC_SetValue_Ordinal", "LUALOC_SetValue_Time", "LUALOC_SetValue_Number1",
    "LUALOC_SetValue_Number2", "LUALOC_SetValue_Number3", "LUALOC_SetValue_Number4", "LUALOC_SetValue_Number5",
    "LUALOC_SetValue_Money", "LUALOC_SetValue_Wage", "LUALOC_SetValue_WageDuration",
    "cprint", "cLString", "cRoundValue", "cIncValue", "cDecValue", "cNumberFormat", "cIsLowDef",
    "cSYS_TableClear", "cSYS_GetRootPath", "cSYS_GetLUAPath", "cSYS_GetINCLUDEPath",
    "cKT_Time_DayOfWeek", "cKT_Time_DayOfMonth", "cKT_Time_Month", "cKT_Time_GAS_DayOfWeek",
    "cKT_Time_GAS_Month", "cKT_Time_Year", "cKT_Time_GAS_Date", "cKT_Time_DEBUGForce", "cKT_Time_GetAsNumber",
    "cKT_Time_PresentAsNumber", "cKT_Time_SafeTransferWindow", "cKT_Time_SafeTransferWindowForTransfers",
    "cKT_Country_GetFullName",
    "cKT_Memory_Register", "cKT_Memory_ValueAsNumber", "cKT_Memory_ValueAsString", "cKT_Memory_Date",
    "cKT_Memory_Name", "cKT_Memory_TypeID", "cKT_Memory_Add", "cKT_Memory_RemoveAll", "cKT_Memory_QueryTotal",
    "cKT_Memory_QueryTotalWithinDays", "cKT_Memory_QueryTotalWithinRange", "cKT_Memory_LastToOccur",
    "cKT_Memory_MoraleMostPrevalent", "cKT_Memory_MoraleTallySpecific", "cKT_MemorySetConsidered",
    "cKT_Memory_QueryTotalWithValue",
    "cKT_Mission_Register", "cKT_Mission_Add", "cKT_Mission_Name", "cKT_Mission_TypeID",
    "cKT_Mission_GetProgress", "cKT_Mission_SetProgress", "cKT_Mission_GetDate", "cKT_Mission_GetDaysRan",
    "cKT_Mission_GetTimeRan", "cKT_Mission_GetOwnerID",
    "cKT_Score_Register", "cKT_Score_GetCurrent", "cKT_Score_Complete", "cKT_Score_Add",
    "cKT_Message_Add", "cKT_Message_GetCurrent", "cKT_Message_Delete", "cKT_Message_WhoID",
    "cKT_Message_ExtraID", "cKT_Message_SetExtraID",
    "cKT_Competition_GetFullName", "cKT_Competition_GetTotalTeamsInLeague",
    "cKT_Club_GetShortName", "cKT_Club_GetRating", "cKT_Club_GetBankBalance", "cKT_Club_GetDivision",
    "cKT_Club_IsPromoted", "cKT_Club_IsRelegated", "cKT_Club_IsInEurope", "cKT_Club_GetTransferWindowStatus",
    "cKT_Club_GetLeagueID", "cKT_Club_GetCurrentLeaguePos", "cKT_Club_GetExpectedLeaguePos",
    "cKT_Club_GetManagerID", "cKT_Club_GetChairmanID", "cKT_Club_GetSquadsize", "cKT_Club_GetTrueSquadsize",
    "cKT_Club_IsInCompetition", "cKT_Club_GetHomeKitColour", "cKT_Club_GetHomeShortsColour",
    "cKT_Club_GetAwayKitColour", "cKT_Club_GetAwayShortsColour", "cKT_Club_EmployeeDelete",
    "cKT_Club_EmployeeRenewContract", "cKT_Club_GetMorale", "cKT_Club_MoraleConsidered", "cKT_Club_GetCountry",
    "cKT_Club_IsWorldTopClub", "cKT_Club_WorldOrder",
    "cKT_Person_GetAge", "cKT_Person_GetFullName", "cKT_Person_GetClubID", "cKT_Person_GetNationalityID",
    "cKT_Person_IsUserPerson", "cKT_Person_SetDOB", "cKT_Person_GetDOB", "cKT_Person_GetNationalityName",
    "cKT_Person_GetExperience", "cKT_Person_GetSkillLevel", "cKT_Person_CompareAbilityVOtherExperience",
    "cKT_Person_CompareAbilityVOtherSkillLevel", "cKT_Person_GetSalaryDemand", "cKT_Person_GetSalary",
    "cKT_Person_GetMorale", "cKT_Person_GetMoraleConsidered", "cKT_Person_GetDaysToRetire",
    "cKT_Person_ContractDaysLeft", "cKT_Person_Characteristic_Perception",
    "cKT_Person_Characteristic_Willpower", "cKT_Person_Characteristic_Memory",
    "cKT_Person_Characteristic_Intelligence", "cKT_Person_Characteristic_Charisma",
    "cKT_Person_Characteristic_Temperament", "cKT_Person_Characteristic_Loyalty",
    "cKT_Person_Characteristic_Confidence", "cKT_Person_Characteristic_Rebound",
    "cKT_Person_Characteristic_Greed", "cKT_Person_Characteristic_Sensitivity",
    "cKT_Person_Characteristic_Vanity", "cKT_Person_Characteristic_Social",
    "cKT_Player_GetRating", "cKT_Player_GetRank", "cKT_Player_GetRole", "cKT_Player_IsOnTransList",
    "cKT_Player_IsOnLoanList", "cKT_Player_IsOnFreeList", "cKT_Player_IsInjured", "cKT_Player_IsSuspended",
    "cKT_Player_GetTransferStatus", "cKT_Player_SetTransferStatus", "cKT_Player_ResetTransferStatus",
    "cKT_Player_GetShooting", "cKT_Player_SetShooting", "cKT_Player_GetLastMoveDate",
    "cKT_Player_GetMoveToBiggerClubVal", "cKT_Player_SetMoveToBiggerClubVal", "cKT_Player_GetPotential",
    "cKT_Player_IsLoaned", "cKT_Player_IsAboutToRetire", "cKT_Player_IsABot",
    "cKT_Player_GetContractExpiryDate", "cKT_Player_GetContractMonthsLeft", "cKT_Player_GetContractSalary",
    "cKT_Player_GetContractWanted", "cKT_Player_GetReleaseCost", "cKT_Player_GetTacticalRole",
    "cKT_Player_RenewContract", "cKT_Player_RoleSuitability", "cKT_Player_UserTacticRole",
    "cKT_Player_GetValue", "cKT_Player_GetShirtNumber", "cKT_Player_GetClubRatedOrder",
    "cKT_Player_GetModifiedValue", "cKT_Mover_Create", "cKT_Mover_Delete", "cKT_Mover_Exist",
    "cKT_Mover_GetPlayerID", "cKT_Mover_SetPlayerID", "cKT_Mover_GetClubFromID", "cKT_Mover_SetClubFromID",
    "cKT_Mover_GetClubToID", "cKT_Mover_SetClubToID", "cKT_Mover_GetFee", "cKT_Mover_SetFee",
    "cKT_Mover_GetSellonPercent", "cKT_Mover_SetSellonPercent", "cKT_Mover_GetPayments",
    "cKT_Mover_SetPayments", "cKT_Mover_Find", "cKT_Mover_Finalise", "cKT_Mover_GetLoanSalaryPercent",
    "cKT_Mover_SetLoanSalaryPercent", "cKT_Mover_GetLoanDuration", "cKT_Mover_SetLoanDuration",
    "cKT_Mover_GetLoanEndTime", "cKT_Mover_SetLoanEndTime", "cKT_Mover_FinaliseLoan", "cKT_Mover_LoanRecall",
    "cKT_Physio_GetUserPhysioID",
    "cKT_Scout_GetUserScoutID",
    "cKT_Coach_GetUserCoachID", "cKT_Coach_Auto_Arrange_One_Friendly",
    "cKT_Coach_Auto_Arrange_2_Or_3_Friendlies", "cKT_Coach_Auto_Arrange_4_Or_5_Friendlies",
    "cKT_User_GetID", "cKT_User_GetClubID", "cKT_User_GetBankBalance", "cKT_User_Resignation",
    "cKT_User_RenewContract", "cKT_User_TransferMoney", "cKT_User_CurrentTacticID",
    "cKT_User_GetPlayerInCurrentTactic", "cKT_User_GetPlayerIndexInCurrentTactic",
    "cKT_User_CurrentTacticOverallUnity", "cKT_User_CurrentTacticOverallPositionalUnity",
    "cKT_User_CurrentTacticOverallTacticUnity", "cKT_User_CurrentTacticOverallStyleUnity",
    "cKT_User_CurrentTacticOverallTimeAtClubUnity", "cKT_User_Sack",
    "cKT_Fix_GetWinningTeamID", "cKT_Fix_GetCompID", "cKT_Fix_HasBeenPlayed", "cKT_Fix_IsLeagueFixture",
    "cKT_Fix_IsCupFixture", "cKT_Fix_IsPlayOffFixture", "cKT_Fix_IsFriendlyFixture",
    "cKT_Fix_IsEuropeanFixture", "cKT_Fix_PlayerInvolvement", "cKT_Fix_GetTeamA", "cKT_Fix_GetTeamB",
    "cKT_Fix_PlayerPlayerPosition",
    "cKT_Manager_GetReputation", "cKT_Manager_GetInitialReputation",
    "cKT_Unity_Register", "cKT_Unity_GetPosUnity", "cKT_Unity_SetPosUnity", "cKT_Unity_PosTableSet",
    "cKT_Unity_GetPosUpdateDuration", "cKT_Unity_SetPosUpdateDuration", "cKT_Unity_GetTacticUpdateDuration",
    "cKT_Unity_SetTacticUpdateDuration", "cKT_Unity_GetStyleUpdateDuration", "cKT_Unity_SetStyleUpdateDuration",
    "cKT_Unity_GetTimeAtClubUpdateDuration", "cKT_Unity_SetTimeAtClubUpdateDuration",
    "cKT_Unity_GetTacticUnity", "cKT_Unity_GetPositionalUnity", "cKT_Unity_GetTimeAtClubUnity",
    "cKT_Unity_GetStyleOfPlayUnity", "cKT_Unity_GetOverall",
    "cKT_Tactic_GetXY", "cKT_Tactic_GetRoleColour", "cKT_Tactic_UnityOverall",
    "cKT_Tactic_UnityOverallPositional", "cKT_Tactic_UnityOverallStyleOfPlay", "cKT_Tactic_UnityOverallTactic",
    "cKT_Tactic_UnityOverallTimeAtClub",
    "cKT_Facility_MedicalCenterID", "cKT_Facility_TrainingCenterID", "cKT_Facility_StadiumID",
    "cKT_Facility_MaintenanceLevel", "cKT_Facility_Level",
    "cKT_Core_GetIsInConversation", "cKT_Core_SetIsInConversation", "cKT_Core_TransferOffer_GetPlayerID",
    "cKT_Core_Event_Transfer_Sell_Offer_Accepted", "cKT_Core_Event_Terminate_Transfer_Deal",
    "cKT_Core_Event_Arrange_Transfer_Meeting_With_None_User_Player",
    "cKT_Core_Event_Arrange_None_User_Player_Medical_Examination", "cKT_Core_LoanOffer_GetPlayerID",
    "cKT_Core_Event_Loan_Offer_Accepted", "cKT_Core_Event_Terminate_Loan_Deal", "CORE_BREAK",
    "cEvent_Add", "cEvent_Subscribe", "cEvent_Unsubscribe", "cEvent_Force", "cEvent_Delete",
    "cEvent_GetExtraID", "cEvent_EventIsLocked", "cProcessor_Add", "cFSM_RegState", "cFSM_AddOpinion",
    "cFSM_SetState", "cFSM_ClearState", "cFSM_PushState", "cFSM_PopState", "cFSM_Dump",
    "FS_Filter_From", "FS_Filter_To", "FS_Filter_What", "FS_Filter_Criteria", "FS_Filter_Execute",
    "cUI_SetPos", "cUI_GetPos", "cUI_SetLocalPos", "cUI_GetLocalPos", "cUI_SetScale", "cUI_GetScale",
    "cUI_GetAngle", "cUI_SetAngle", "cUI_SetColour", "cUI_GetColour", "cUI_SetActive", "cUI_GetActive",
    "cUI_GetItemByName", "cUI_Send", "cUI_Override", "cUI_SetClickable", "cUI_GetClickable",
    "cUI_SetGlobalClickable", "cUI_GetGlobalClickable", "cUI_SetWidth", "cUI_GetWidth", "cUI_SetHeight",
    "cUI_GetHeight", "cUI_GetLocalWidth", "cUI_GetLocalHeight", "cUI_SetAlpha", "cUI_GetAlpha", "cUI_NDSSetID",
    "cUI_NDSGetID", "cUI_SetFocusable", "cUI_GetFocusable", "cUI_SetFocusItem", "cUI_GetFocusItem",
    "cUI_ViewportSet", "cUI_NDSOffsetGet", "cUI_NDSOffsetSet", "cUI_ContextGet", "cUI_ContextSet",
    "cUI_DataIndexGet", "cUI_DataIndexSet", "cUI_SetChild", "cUI_ToggleHub",
    "cUI_Text_SetString", "cUI_Text_GetString", "cUI_Text_GetStringWidth", "cUI_Text_GetWrapHeight",
    "cUI_Text_SetWrappable", "cUI_Text_SetNormal",
    "cUI_Texture_SetTexture",
    "cZE_Node_GetByName", "cZE_Node_SetScaler", "cZE_Node_SetColour", "cZE_Node_GetAniTime",
    "cZE_Node_GetAniDuration", "cZE_Node_GetPos", "cZE_Node_SetPos", "cZE_Node_SetActive",
    "cUI_ViewPort_ForceAspect",
    "cUI_Flow_ForcedContextSet", "cUI_Flow_ForcedContextGet",};
// The reserved names take the first 47 places, so kBindingOrder[0] belongs at index 47 of the full
// list, which is position 48 when counted from 1.
constexpr size_t kReservedNames = 47;
// 47 reserved names and 389 bindings make 436. A name added to or dropped from the list above
// stops the build here until the total is changed too, which makes a shift of the saved numbering
// a deliberate step.
static_assert(kReservedNames + std::size(kBindingOrder) == 436);

using LSPermanents = ls_test::LS_Session;

// Compares the installed names with kBindingOrder place by place. A binding is known to a saved
// state by its position, so inserting, removing or swapping one in the middle would make the later
// numbers in existing saves mean other functions, even though every script call by name still
// worked.
TEST_F(LSPermanents, EveryGroupInstallsItsNamesInTheSavedOrder) {
    Initialise();
    const std::vector<std::string> names = Names();
    // The loop and the spot checks below index up to 435, so a wrong count has to end the test
    // here and not merely be noted.
    ASSERT_EQ(names.size(), 436u);
    // The message reports the position counted from 1. For i = 24 the index is 47 + 24 = 71, the
    // name is cRand and the message says position 72.
    for (size_t i = 0; i < std::size(kBindingOrder); ++i)
        EXPECT_EQ(names[kReservedNames + i], kBindingOrder[i]) << "position " << kReservedNames + i + 1;
    // 1-based positions as a saved state numbers them.
    EXPECT_EQ(names[47], "cID_GetType");
    // The twelve cID names stand in the list twice, at indexes 47 to 58 and again at 59 to 70.
    // Both runs hold positions of their own, so dropping the repeated names would move cRand and
    // everything after it down by twelve.
    EXPECT_EQ(names[59], "cID_GetType");
    EXPECT_EQ(names[70], "cID_IsValidPerson");
    EXPECT_EQ(names[71], "cRand");
    // The last index, 435, is the total less one, so nothing follows the flow bindings.
    EXPECT_EQ(names[435], "cUI_Flow_ForcedContextGet");
}

// Plain functions with no arguments, in the form the save system takes its callbacks; they pass
// the factory's result straight on.
int32_t LSPermanentsSave() { return cLuaProcessFactory::Serialise_Out(); }
int32_t LSPermanentsLoad() { return cLuaProcessFactory::Serialise_In(); }
// The patch function is a plain function pointer and cannot capture anything from the test, so the
// processes it is handed are gathered at file level.
std::vector<cLuaProcess*> g_ls_permanents_restored;
// Appends without checking, so the list's length tells how often the factory called it. The test
// empties the list before loading for that reason.
void LSPermanentsRestored(cLuaProcess* process) { g_ls_permanents_restored.push_back(process); }

// A coroutine keeps one binding of every group in locals across a yield; the game is saved, a new VM with the same
// bindings loads it, and every local is the same function again.
TEST_F(LSPermanents, ASavedStateHoldingEveryGroupsBindingsComesBackInANewVM) {
    // The local static registers the pair once in the life of the program, so running this test
    // again in the same program does not register it twice. The load function goes first and the
    // save function second.
    static const bool registered = SS_System().Register(LSPermanentsLoad, LSPermanentsSave) == BPC_ERR_OK;
    ASSERT_TRUE(registered);
    // The script has to be on disk before Initialise. Its function holder looks up 33 names and
    // keeps the functions in a local table, which lives nowhere but in the coroutine across the
    // yield. After the yield it looks the names up again and counts the matches. The test for nil
    // matters: a name missing both times would compare nil with nil and pass for a match.
    Write("lua/main.lua", R"(
held = {"cID_IsValidPerson", "cRand", "LUALOC_SetValue_WageDuration", "cIsLowDef", "cSYS_GetINCLUDEPath",
  "cKT_Time_SafeTransferWindowForTransfers", "cKT_Country_GetFullName", "cKT_Memory_QueryTotalWithValue",
  "cKT_Mission_GetOwnerID", "cKT_Score_Add", "cKT_Message_SetExtraID", "cKT_Competition_GetTotalTeamsInLeague",
  "cKT_Club_WorldOrder", "cKT_Person_Characteristic_Social", "cKT_Player_GetModifiedValue", "cKT_Mover_LoanRecall",
  "cKT_Physio_GetUserPhysioID", "cKT_Scout_GetUserScoutID", "cKT_Coach_Auto_Arrange_4_Or_5_Friendlies",
  "cKT_User_Sack", "cKT_Fix_PlayerPlayerPosition", "cKT_Manager_GetInitialReputation", "cKT_Unity_GetOverall",
  "cKT_Tactic_UnityOverallTimeAtClub", "cKT_Facility_Level", "CORE_BREAK", "cFSM_Dump", "FS_Filter_Execute",
  "cUI_ToggleHub", "cUI_Text_SetNormal", "cUI_Texture_SetTexture", "cUI_ViewPort_ForceAspect",
  "cUI_Flow_ForcedContextGet"}
result = nil
function holder(a, b)
  local kept = {}
  for i, name in ipairs(held) do kept[i] = _G[name] end
  coroutine.yield()
  local same = 0
  for i, name in ipairs(held) do if kept[i] ~= nil and kept[i] == _G[name] then same = same + 1 end end
  result = same
end
main_ran = true
)");
    Initialise();
    cLuaProcess* process = LUA_ProcessFactory().Create(cID(7, 3), cID(LUA_TYPEID_SS_Processor, 1), cID());
    // "ii" gives one letter for each argument passed on to holder, here the integers 1 and 2. They
    // are not used in the function's body, but they are part of the call that the saved coroutine
    // has open.
    ASSERT_EQ(cLuaProcess::Create_V(process, &LUA_VM(), "holder", "ii", 1, 2), BPC_ERR_OK);
    // Runs holder as far as its yield. By then the table of functions is filled, and the save has
    // something to write that refers to the bindings.
    cLuaProcess::Resume(process);
    // A coroutine that had failed or finished would hold no bindings, and the rest of the test
    // would prove nothing.
    ASSERT_EQ(process->GetStatus(), cLuaProcess::STATUS_YIELDED);
    // 1 << 18 is 262,144 bytes. The same buffer serves the save and the later load.
    std::vector<uint8_t> buffer(1 << 18);
    const std::string save = folder.Path("game.sav");
    // The save is taken while the coroutine is suspended, so its open call and its local table
    // have to go into the file along with the rest.
    ASSERT_EQ(SaveGame(save, buffer), BPC_ERR_OK);
    // The process was created on this VM, so it is cleared away before the VM itself is reset.
    // From here on the pointer in process must not be used.
    LUA_ProcessFactory().Clear();
    LUA_VM().Reset();
    StartVM();
    // The bindings must stand in the new VM before the load, because the saved functions are found
    // by their position among them. This also runs before holder resumes, which needs the names as
    // globals for its second lookup.
    Initialise();
    // Entries from an earlier run of the test would be pointers to processes since cleared, and
    // would spoil the count below.
    g_ls_permanents_restored.clear();
    // The function has to be in place before LoadGame, since the factory hands over the restored
    // processes while loading. It is taken out again afterwards so that later loads in the same
    // program do not add to this list.
    LUA_ProcessFactory().SetPatchFunction(LSPermanentsRestored);
    ASSERT_EQ(LoadGame(save, buffer), BPC_ERR_OK);
    LUA_ProcessFactory().SetPatchFunction(nullptr);
    // One process was saved, so one must come back. The check ends the test on failure because the
    // next lines read element 0.
    ASSERT_EQ(g_ls_permanents_restored.size(), 1u);
    // Resuming goes through the pointer the load supplied and continues holder after its yield, in
    // a VM that has not run the first half of this coroutine.
    cLuaProcess::Resume(g_ls_permanents_restored[0]);
    // Finished, and not yielded a second time: the coroutine went on from where it stood and did
    // not start over, which would have brought it to the yield again.
    EXPECT_EQ(g_ls_permanents_restored[0]->GetStatus(), cLuaProcess::STATUS_FINISHED);
    // All 33 names match. A binding restored as a neighbour, as an off-by-one in the positions
    // would do, still gives a function but not the same one, so the count would fall short.
    EXPECT_EQ(Global("result"), "33");
}

}  // namespace KT_UNITY_FILE
}  // namespace
