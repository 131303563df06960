/** @file cKT_Person.cpp Every named human of the game. */
#include "cKT_Person.h"

cKT_Person::cKT_Person() { Reset(); }
cKT_Person::~cKT_Person() = default;

void cKT_Person::Get_ID(cID* out) const {
    if (out != nullptr) *out = id;
}
void cKT_Person::Set_ID(cID new_id) { id = new_id; }
int32_t cKT_Person::Update() { return 0; }
int32_t cKT_Person::Assign_CV() { return 0; }
int32_t cKT_Person::Release_CV() { return 0; }
void cKT_Person::Reset_DB_Links() {}
void cKT_Person::Reset() {}
int32_t cKT_Person::Roll_Character(const sKT_Roll_Record&) { return 0; }
int32_t cKT_Person::Roll_Character_Seeded(uint32_t, uint16_t, uint16_t) { return 0; }
int32_t cKT_Person::Reroll_Character() { return 0; }
int32_t cKT_Person::Randomise_Identity() { return 0; }
int32_t cKT_Person::On_Person_Removed(cID) { return 0; }
int32_t cKT_Person::Is_Staff() const { return 0; }
int32_t cKT_Person::Is_Active() const { return 0; }
void cKT_Person::Set_Active(int32_t) {}
int32_t cKT_Person::Is_Initialised() const { return 0; }
void cKT_Person::Set_Initialised(int32_t) {}
int32_t cKT_Person::Get_Firstname() const { return 0; }
void cKT_Person::Set_Firstname(int32_t) {}
cDBString* cKT_Person::Get_Firstname_DBString() { return &firstname; }
const cDBString* cKT_Person::Get_Firstname_DBString() const { return &firstname; }
int32_t cKT_Person::Get_Lastname() const { return 0; }
void cKT_Person::Set_lastname(int32_t) {}
cDBString* cKT_Person::Get_Lastname_DBString() { return &lastname; }
const cDBString* cKT_Person::Get_Lastname_DBString() const { return &lastname; }
const char* cKT_Person::Get_Firstname_Text() const { return nullptr; }
const char* cKT_Person::Get_Stored_Firstname_Text() const { return nullptr; }
const char* cKT_Person::Get_Lastname_Text() const { return nullptr; }
const char* cKT_Person::Get_Stored_Lastname_Text() const { return nullptr; }
void cKT_Person::Get_Full_Name(char*, size_t) const {}
void cKT_Person::Get_Stored_Full_Name(char*, size_t) const {}
void cKT_Person::Get_Short_Name(char*, size_t) const {}
void cKT_Person::Get_Stored_Short_Name(char*, size_t) const {}
KT_GameTime cKT_Person::Get_DOB() const { return 0; }
void cKT_Person::Set_DOB(KT_GameTime) {}
uint32_t cKT_Person::Get_Age() const { return 0; }
cID cKT_Person::Get_Club_ID(cID*) const { return cID(); }
cKT_Club* cKT_Person::Get_Club() const { return nullptr; }
void cKT_Person::Set_Club(cID) {}
void cKT_Person::Leave_Club() {}
void cKT_Person::Set_Club_ID(cID) {}
cID cKT_Person::Get_Nationality_ID() const { return cID(); }
void cKT_Person::Set_Nationality_ID(cID) {}
int32_t cKT_Person::Get_Negotiation_Round() const { return 0; }
void cKT_Person::Set_Negotiation_Round(int32_t) {}
const char* cKT_Person::Get_Experience_Text() const { return nullptr; }
int32_t cKT_Person::Get_Experience_Level() const { return 0; }
void cKT_Person::Get_Salary_Text(char*, size_t) const {}
int32_t cKT_Person::Get_Salary() const { return 0; }
void cKT_Person::Get_Contract_Expiry_Text(char*, size_t) const {}
void cKT_Person::Get_Job_Text(char*, size_t) const {}
uint32_t cKT_Person::Get_Contract_Days_Left() const { return 0; }
void cKT_Person::Add_To_Club() {}
int32_t cKT_Person::Evaluate_Salary_Offer(uint32_t, int32_t, cID) { return 0; }
int32_t cKT_Person::Get_Release_Cost() const { return 0; }
int32_t cKT_Person::Give_Contract(int32_t, int32_t) { return 0; }
uint32_t cKT_Person::Get_Base_Salary_Demand() const { return 0; }
uint32_t cKT_Person::Get_Salary_Demand_For_Club(cID) { return 0; }
int32_t cKT_Person::Get_Contract_Years_Wanted() const { return 0; }
void cKT_Person::Announce_Contract() {}
void cKT_Person::Post_Status_Message() {}
int32_t cKT_Person::Process_Retirement() { return 0; }
int32_t cKT_Person::Get_Retirement_Age() const { return 0; }
int32_t cKT_Person::Retire() { return 0; }
int32_t cKT_Person::Get_Days_To_Retire() const { return 0; }
int32_t cKT_Person::Remove_From_Game() { return 0; }
const char* cKT_Person::Get_Age_Description() const { return nullptr; }
uint32_t cKT_Person::Get_Salary_Demand(cID) { return 0; }
KT_GameTime cKT_Person::Get_Days_At_Club() const { return 0; }
int32_t cKT_Person::Get_Retirement_Countdown() const { return 0; }
uint32_t cKT_Person::Calc_Checksum() const { return 0; }
bool cKT_Person::Is_Manager_Or_User() const { return 0; }
bool cKT_Person::Is_Player() const { return 0; }
int32_t cKT_Person::Serialise_Out(uint8_t*, const uint8_t*, int32_t) { return 0; }
int32_t cKT_Person::Serialise_In(const uint8_t*) { return 0; }
void cKT_Person::Roll_Identity(uint32_t, cID, bool) {}
void cKT_Person::Set_Band_Bits() {}
