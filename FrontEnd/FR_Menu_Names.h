/** @file FR_Menu_Names.h The names a menu file may give: the screens a handler names and the flow-if conditions
 * an element asks. The world builder checks menus against them; the front end registers and answers them. */
#pragma once

#include <cstdint>
#include <string_view>

// Holds the spellings that tie menus to the code and turns a spelling into a number. Both lookups
// walk their array from the front and give back the position of the match, so the order of the
// names is the numbering itself. The condition count also sizes the flow-if table, which has to
// keep the same order as the names here. The lookups are constexpr, so a name can be checked at
// compile time as well as at run time.
inline constexpr int32_t FR_SCREEN_COUNT = 12;
// The position is the value FR_Screen_Index gives: "ClubSelection" is 0, "Hub" 1, "Name Entry" 11.
inline constexpr const char* FR_SCREEN_NAMES[FR_SCREEN_COUNT] = {
    "ClubSelection", "Hub", "Tactics", "Home", "Inbox", "Match", "Save", "Load", "Rank Global", "Rank Friends",
    "Options", "Name Entry"};

// Index i names condition i of the flow-if table.
inline constexpr int32_t FR_CONDITION_COUNT = 99;
// Inserting or removing a name in the middle shifts every later index away from its row in
// FlowIf_Condition_Table. Spellings count as they stand, "Enougn" included, since the lookup
// matches them exactly.
inline constexpr const char* FR_CONDITION_NAMES[FR_CONDITION_COUNT] = {
    "None", "Player", "Defender", "Midfielder", "Attacker", "Goalkeeper", "Club", "Stadium", "Country",
    "Enougn PNP Countries", "Manager", "Chairman", "Scout", "Physio", "Agent", "Com Manager", "Coach", "Staff",
    "HomeE - Can Fast Forward", "HomeE - Can Goto Next Day", "HomeE - Cur Mess a Conv", "HomeE - In Conversation",
    "DO NOT USE Coach - First Team", "DO NOT USE Coach - Youth", "DO NOT USE Coach - Goalkeeping",
    "DO NOT USE Coach - Fitness", "League", "Cup", "Toggle 1", "Toggle 2", "Toggle 3", "Toggle 4", "Toggle 5",
    "Toggle 6", "Toggle 7", "Toggle 8", "Toggle 9", "Toggle 10", "HomeE - Cur Mess a YESNO", "Load Slot Valid",
    "Match - Playing", "HomeE - Cur Mess a Match", "HomeE - Cur Mess a Player", "Tactics - Going To Match",
    "Tactics - Back To Match", "HomeE - Cur Mess a Person", "Tactics Valid Lineup", "Home Info - Any Emails",
    "Empty List", "Has DomCup 2", "DO NOT USE Upgrading Stadium", "DO NOT USE Upgrading Club Shop",
    "DO NOT USE Upgrading Training Centre", "DO NOT USE Upgrading Medical Centre", "Is User Fixture", "User Has Job",
    "Euro Currency", "HomeE - Cur Mess a Player - WITH CLUB", "Valid Data", "Valid Skill Level",
    "DO NOT USE NG Scout Task List Empty", "Scout Task Used", "DO NOT USE NG Scout Task Exists",
    "DO NOT USE NG Equip Being Fitted", "DO NOT USE NG Equip Being Repaired", "DO NOT USE NG Equip OK",
    "DO NOT USE NG Equip Exists", "Dataparent Valid Index", "NG Facility Building", "NG Facility Repairing",
    "NG Facility OK", "Physio Task Active", "Physio Task Player", "Physio Task Team", "Scout Research List Full",
    "Scout Form International", "Scout Form Country", "Scout Form Competition", "Scout Form Club", "Coach Task Used",
    "NG Person Auto", "NG Country Plugged In", "NG Conv Has Option", "NG User Name Entry Valid",
    "NG Facility Need Repairing", "NG Is Club Playable", "NG Is Player Injured", "NG Is Player Suspended",
    "NG Player Disclosed L5", "NG Person Has Contract", "NG Player Loaned", "NG Is Bookmarked", "NG Is Bookmarkable",
    "NG Is User Club", "NG Inbox Manager Renew", "NG is Fixture a Friendly", "Platform PS2", "Is A BOT",
    "Is Message Dismissal",
};

// The index of the condition or screen with the name; -1 for none.
constexpr int32_t FR_Condition_Index(std::string_view name) {
    // The whole name must match, case included: "Toggle 1" gives 28, "toggle 1" gives -1.
    for (int32_t i = 0; i < FR_CONDITION_COUNT; ++i)
        if (name == FR_CONDITION_NAMES[i]) return i;
    // Kept apart from 0, which is the valid entry "None".
    return -1;
}
constexpr int32_t FR_Screen_Index(std::string_view name) {
    for (int32_t i = 0; i < FR_SCREEN_COUNT; ++i)
        if (name == FR_SCREEN_NAMES[i]) return i;
    return -1;
}
