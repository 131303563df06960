/** @file cKT_NG_Facility.h A facility built from the facility catalogue: set-up, a change to another entry, its record. */
#pragma once

#include <cstdint>

#include "cKT_NG_Base.h"

struct cKT_CV_Entry;
struct cKT_NG_Cat_Facility;

class cKT_NG_Facility : public cKT_NG_Base {
public:
    static constexpr int32_t RECORD_SIZE = 100;
    static constexpr uint32_t CATALOGUE_MARK = 7;
    // Catalogue kinds.
    static constexpr int32_t KIND_TRAINING_CENTRE = 1;
    static constexpr int32_t KIND_MEDICAL_CENTRE = 2;
    static constexpr int32_t KIND_BUSINESS_CENTRE = 3;
    static constexpr int32_t KIND_STADIUM = 4;

    cKT_NG_Facility();
    ~cKT_NG_Facility() override;

    void Clear() override;
    // The base's day; a completed change sets the facility up from its target.
    int32_t Process(KT_GameTime now) override;
    const char* Get_Name_Text() const override;
    int32_t Is_Facility() const override { return 1; }

    // 0 for a plain facility; the club's facilities name their own.
    virtual int32_t Get_Facility_Kind() const { return 0; }
    // The catalogue entry's two names: "Unknown" without an entry.
    const char* Get_Catalogue_Name() const;
    const char* Get_Catalogue_Text() const;
    int32_t Get_Price() const { return price; }
    // How much the facility helps a task that works on its values k1 and k2 (each 1-5, else counted as 0):
    // (value k1 + value k2) x 0.5 x condition.
    float Get_Values_Factor(int32_t k1, int32_t k2) const;
    // What the facility adds to its staff's tasks; none for a plain facility.
    virtual float Get_Task_Quality_Factor() const { return 0.0f; }
    // How well the facility serves a skill: per characteristic of the skill, min(1, values 1-5 x its weights),
    // then the mean of the two; 1 without an entry.
    float Get_Average_Skill_Effect(const cKT_CV_Entry* entry) const;

    // The catalogue entry's figures for the screens; 0 without an entry.
    uint32_t Get_Catalogue_Reference() const;
    int32_t Get_Rate_Whole() const;
    float Get_Rate_Share() const;  // the rate / 100
    int32_t Get_Value_B() const;
    float Get_Display_Value() const { return display_value; }
    int32_t Get_Flag_F() const;
    float Get_Flag_F_Share() const;  // flag F / 100

    // Becomes catalogue entry k owned by `owner`: 1, or 0 (nothing changed) for an index without an entry.
    int32_t Set_Up_From_Catalogue(int32_t k, cID owner);
    // Starts the change to catalogue entry k: 1, or 0 while a change is pending or for an index without an entry.
    int32_t Start_Change(int32_t k);
    // 1 when a pending change was cancelled.
    int32_t Cancel_Change();
    // The pending change takes effect now, as if its work had ended, and a repair stops: 1, or 0 when no change
    // is pending.
    virtual int32_t Apply_Pending_Change();

    // The whole 100-byte record; a null record is refused with an error, a record the load would refuse with
    // BPC_ERR_SS_CORRUPT_SAVE (the bytes are written, the save is not kept).
    int32_t Write_Record(uint8_t* record) const;
    // Clears first; a refused record (null, or numbers no facility could hold) leaves the facility cleared.
    int32_t Read_Record(const uint8_t* record);
    // The whole record holds what a facility can: the one test of both the load and the save.
    static bool Is_Sound_Record(const uint8_t* record);

    // The catalogue entry of an index; null without the catalogue or an entry.
    static const cKT_NG_Cat_Facility* Catalogue_Entry(int32_t k);

    int32_t kind = 0;  // the catalogue's kind
    float display_value = 0.0f;  // kept for the screens
    cID owner;
    cID world_stadium;  // stadiums only
    int32_t capacity = 0;  // stadiums only
    int32_t level_before = 0;  // the level before the last change; not saved

private:
    // The facility becomes its target entry; the change and its approval are over.
    void Finish_Change(KT_GameTime now);
};
