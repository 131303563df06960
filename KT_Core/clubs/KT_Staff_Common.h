/** @file KT_Staff_Common.h What the scout, physio and coach share: demands, ratings, the day's common steps. */
#pragma once

#include <cstdint>

#include "cID.h"

class cFS_Form;
class cKT_Character;
struct cKT_CV_Entry;
class cKT_Person;
class cKT_NG_Scout;
class cKT_NG_Physio;
class cKT_NG_Coach;

enum eKT_Staff_Kind : int32_t { KT_STAFF_SCOUT = 0, KT_STAFF_PHYSIO = 1, KT_STAFF_COACH = 2 };

// The user's medical centre (physio) and training centre (coach) as the staff read them: the user's own
// facilities unless another instance is installed.
class cKT_Staff_Facilities {
public:
    cKT_Staff_Facilities() = default;
    virtual ~cKT_Staff_Facilities() = default;
    cKT_Staff_Facilities(const cKT_Staff_Facilities&) = delete;
    cKT_Staff_Facilities& operator=(const cKT_Staff_Facilities&) = delete;

    // The centre's level byte (its level - 1 in the low three bits); false when the user's club has none.
    virtual bool Get_User_Centre(eKT_Staff_Kind kind, uint32_t* level_byte);
    // What the centre gives one physio slot or training entry of the user's staff; 0 without a centre.
    virtual float Get_Task_Capacity(eKT_Staff_Kind kind, cID task);
};

cKT_Staff_Facilities& KT_Staff_Facilities();
// Installs an instance, or the base again with null; the caller keeps ownership.
void KT_Set_Staff_Facilities(cKT_Staff_Facilities* facilities);

// Set by the user interface when the user gives the physio a treatment or the coach a training assignment.
extern int32_t KT_Physio_Used_Today;
extern int32_t KT_Coach_Used_Today;

// One more day or task on a staff counter; a count from a save may stand at the top already and stays there.
inline void KT_Count_Up(int32_t& count) {
    if (count < INT32_MAX) ++count;
}

// Informer messages of the staff's levels.
constexpr int32_t KT_MESSAGE_SCOUT_LEVEL = 1819;
constexpr int32_t KT_MESSAGE_PHYSIO_LEVEL = 1816;
constexpr int32_t KT_MESSAGE_COACH_LEVEL = 1813;
constexpr int32_t KT_MESSAGE_PHYSIO_OUTGROWS_CENTRE = 1807;
constexpr int32_t KT_MESSAGE_COACH_OUTGROWS_CENTRE = 1795;
// The user's notice bits of a new level.
constexpr uint32_t KT_NOTICE_SCOUT_LEVEL = 0x800000u;
constexpr uint32_t KT_NOTICE_PHYSIO_LEVEL = 0x400000u;
constexpr uint32_t KT_NOTICE_COACH_LEVEL = 0x200000u;
// Results of the career history's daily update.
constexpr int32_t KT_CV_UPDATE_FAILED = 1;
constexpr int32_t KT_CV_LEVEL_CHANGED = 3;
constexpr int32_t KT_CV_TOP_LEVEL = 4;

// Years wanted: trunc(max(1, ((1 - (c10 + c12) / 2) + c(a) + c(b)) * 0.3333 * 3)).
int32_t KT_Staff_Contract_Years(const cKT_Character& person, int32_t a, int32_t b);
// The script's demand ("ii>i": the staff id and the argument); 0 when the call fails.
uint32_t KT_Staff_Salary_Demand(const char* function, cID staff, cID argument);
// 55..65, fixed for the pair: trunc(60 + 5 * Random_Signed_Unit(seed of id + club)).
int32_t KT_Staff_Personal_Rating(cID person, cID club);
// The filter form's check of the staff member; his id joins the result when the form's type resolves it.
int32_t KT_Staff_FS_Search(cID id, cFS_Form* form);
// An entry's experience over its points for the next level, at most 1 (0 without an entry).
float KT_Staff_Skill_Fraction(const cKT_CV_Entry* entry);
// A full club id.
bool KT_Staff_Is_Club(cID id);
// A message of the type from the staff member about himself.
void KT_Staff_Post_Message(cID staff, int32_t type);

// The day's common start: the entity's step, the career history's update and retirement. Returns the
// history's result; KT_CV_UPDATE_FAILED is recorded as an error naming `who`, retirement then skipped.
int32_t KT_Staff_Day_Start(cKT_Person& staff, const char* who);
// The level news of a history result (KT_CV_LEVEL_CHANGED or KT_CV_TOP_LEVEL); the physio and coach also
// compare their level with the user's centre.
void KT_Staff_Level_News(eKT_Staff_Kind kind, cKT_Person& staff, int32_t result);
// The physio's and coach's check before their work: false when the history failed, he has no club or CV, or
// the user's club lacks his centre; otherwise the level news are given and true.
bool KT_Staff_Ready_For_Work(eKT_Staff_Kind kind, cKT_Person& staff, int32_t result);
// The usage memory: cleared when the kind was used today or the staff member is the user's hire, else one
// more memory of it (and the used-today flag cleared).
void KT_Staff_Usage_Memory(cKT_Person& staff, int32_t* used_today);

// The current user's staff: null without a user club or when its post is empty.
cKT_NG_Scout* Get_User_Scout();
cKT_NG_Physio* Get_User_Physio();
cKT_NG_Coach* Get_User_Coach();
class cKT_Club;
// The current user's club, or null.
cKT_Club* KT_Staff_User_Club();
// The game's club of the id, or null.
cKT_Club* KT_Staff_Club_Of(cID club);
