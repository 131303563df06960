/** @file FR_Condition_Rows.h The flow-if conditions that read the game's objects: the user's staff tasks and
 * facilities, the tactic against the fixture, the element's data parent and the bookmarks. The table is in
 * FR_Conditions.cpp. */
#pragma once

#include <cstdint>

#include "cID.h"

class cUI_Base;

int32_t FRC_Tactics_Going_To_Match(cID id, cUI_Base* element);
int32_t FRC_Tactics_Back_To_Match(cID id, cUI_Base* element);
int32_t FRC_Message_Is_Person(cID id, cUI_Base* element);
int32_t FRC_Tactics_Valid_Lineup(cID id, cUI_Base* element);
int32_t FRC_Empty_List(cID id, cUI_Base* element);
int32_t FRC_Has_Domestic_Cup(cID id, cUI_Base* element);
int32_t FRC_Upgrading_Training_Centre(cID id, cUI_Base* element);
int32_t FRC_Upgrading_Medical_Centre(cID id, cUI_Base* element);
int32_t FRC_Is_User_Fixture(cID id, cUI_Base* element);
int32_t FRC_Valid_Skill_Level(cID id, cUI_Base* element);
int32_t FRC_Scout_Has_Tasks(cID id, cUI_Base* element);
int32_t FRC_Scout_Task_Used(cID id, cUI_Base* element);
int32_t FRC_Scout_Task_Exists(cID id, cUI_Base* element);
int32_t FRC_Data_Parent_Valid_Index(cID id, cUI_Base* element);
int32_t FRC_Facility_Building(cID id, cUI_Base* element);
int32_t FRC_Facility_Repairing(cID id, cUI_Base* element);
int32_t FRC_Facility_OK(cID id, cUI_Base* element);
int32_t FRC_Physio_Task_Active(cID id, cUI_Base* element);
int32_t FRC_Physio_Task_Player(cID id, cUI_Base* element);
int32_t FRC_Physio_Task_Team(cID id, cUI_Base* element);
int32_t FRC_Coach_Task_Used(cID id, cUI_Base* element);
int32_t FRC_Country_Plugged_In(cID id, cUI_Base* element);
int32_t FRC_User_Name_Entry_Valid(cID id, cUI_Base* element);
int32_t FRC_Facility_Needs_Repair(cID id, cUI_Base* element);
int32_t FRC_Club_Playable(cID id, cUI_Base* element);
int32_t FRC_Player_Injured(cID id, cUI_Base* element);
int32_t FRC_Player_Suspended(cID id, cUI_Base* element);
int32_t FRC_Player_Fully_Disclosed(cID id, cUI_Base* element);
int32_t FRC_Person_Has_Contract(cID id, cUI_Base* element);
int32_t FRC_Player_Loaned(cID id, cUI_Base* element);
int32_t FRC_Is_Bookmarked(cID id, cUI_Base* element);
int32_t FRC_Is_Bookmarkable(cID id, cUI_Base* element);
int32_t FRC_Is_User_Club(cID id, cUI_Base* element);
int32_t FRC_Is_Bot(cID id, cUI_Base* element);

// The current save slot's information file opens: the slot has a game saved in it.
int32_t FRC_Load_Slot_Valid(cID id, cUI_Base* element);
// No user's club or no scout there, or his task slots are all taken: nothing more can be asked of him.
int32_t FRC_Scout_Research_List_Full(cID id, cUI_Base* element);
// The person's automatic flag (the one the tool-tip actions flip); true when the ID names no person.
int32_t FRC_Person_Auto(cID id, cUI_Base* element);
// A row whose source the game does not keep where the front end can read it; it answers false and says why
// by its name.
// The platform setting belongs to the program's shell, which the front end does not reach.
int32_t FRC_Platform_Unknown_To_Front_End(cID id, cUI_Base* element);
