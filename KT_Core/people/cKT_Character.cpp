/** @file cKT_Character.cpp Base of every person. */
#include "cKT_Character.h"

#include "cKT_CV.h"

cKT_Character::~cKT_Character() { Destroy_CV(); }
int32_t cKT_Character::FS_Search(cFS_Form*) { return 1; }
int32_t cKT_Character::Update() { return 0; }
float cKT_Character::Add_Skill_Experience(int32_t, float) { return 0.0f; }
int32_t cKT_Character::Assign_CV() { return 0; }
int32_t cKT_Character::Release_CV() { return 1; }
void cKT_Character::Roll_Traits(int32_t, uint32_t) {}
uint32_t cKT_Character::Roll_Experience(cID) { return 0; }
int32_t cKT_Character::Get_Experience_Band() const { return 1; }
float cKT_Character::Get_Experience_Curve() const { return 0.0f; }
float cKT_Character::Get_Characteristic(int32_t) const { return 0.0f; }
int32_t cKT_Character::Get_Characteristic_Percent(int32_t) const { return 0; }
cKT_CV_Entry* cKT_Character::Find_CV_Entry(int32_t) const { return nullptr; }
int32_t cKT_Character::Get_Trait(int32_t) const { return 0; }
void cKT_Character::Set_Trait(int32_t, int32_t) {}
uint32_t cKT_Character::Get_Person_Type() const { return 0; }
int32_t cKT_Character::Serialise_Out(uint8_t*, const uint8_t*, int32_t) { return 1; }
int32_t cKT_Character::Serialise_In(const uint8_t*) { return 1; }
void cKT_Character::Reset_Character() {}
void cKT_Character::Destroy_CV() {
    delete cv;
    cv = nullptr;
}
