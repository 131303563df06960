/** @file cKT_NG_Club_Facilities.h The user's club's four facilities: stadium, training, medical and business centre. */
#pragma once

#include <cstdint>

#include "cID.h"
#include "cKT_NG_Facility.h"

class cESYS_Base;
class cKT_Club;
class cKT_Stadium;

// What the facilities ask of the club's staff and its league; until an instance is installed the staff are
// the entities their IDs name and the attendance is the league's statistics.
class cKT_Facility_Services {
public:
    cKT_Facility_Services() = default;
    virtual ~cKT_Facility_Services() = default;
    cKT_Facility_Services(const cKT_Facility_Services&) = delete;
    cKT_Facility_Services& operator=(const cKT_Facility_Services&) = delete;

    // The experience band (1-8) of a member of staff; 0 when the ID names nobody.
    virtual int32_t Staff_Experience_Band(cID person);
    // The member of staff who keeps the memory of a facility in need of repair; null when nobody.
    virtual cESYS_Base* Staff_Entity(cID person);
    // The club's mean home attendance of its league's season; false when its league has no row for it.
    virtual bool Season_Home_Attendance(const cKT_Club& club, uint32_t* mean);
};

// The installed instance (never null).
cKT_Facility_Services& KT_Facility_Services();
// Installs an instance, or the plain answers again with null; the caller keeps ownership.
void KT_Set_Facility_Services(cKT_Facility_Services* services);

// What differs between the three paid facilities: the cost category, the messages and the staff they need.
struct cKT_Facility_Rules {
    int32_t cost_category;
    int32_t message_complete;
    int32_t message_repaired;
    int32_t message_decayed;
    int32_t message_too_soon;
    int32_t message_staff_too_weak;  // 0: no staff to ask
    int32_t message_no_money;
    int32_t message_granted;
    uint32_t user_flag;  // set on the user when a change raised the level
};

// A facility of the user's club whose repairs are paid and whose changes the board approves.
class cKT_NG_Club_Facility : public cKT_NG_Facility {
public:
    static constexpr KT_GameTime MIN_MINUTES_BETWEEN_CHANGES = 259200;  // 180 days
    static constexpr float DECAY_WARNING_CONDITION = 0.4f;
    static constexpr float MIN_ATTENDANCE_SHARE = 0.8f;

    // Busy: 0. Otherwise starts the repair and charges its whole cost to the current user's accounts.
    int32_t Start_Work() override;
    // The board's word on the pending change, told to the user by the club's chairman; 1 when approved.
    int32_t Request_Approval() override;
    // The facility's day, then the messages, the user's flag, and the board's word on a change.
    int32_t Process(KT_GameTime now) override;
    // The change completes as on its last day, without the day's messages.
    int32_t Apply_Pending_Change() override;

protected:
    explicit cKT_NG_Club_Facility(const cKT_Facility_Rules& rules) : rules(rules) {}
    // The staff member whose experience must reach the target's level; none when the facility needs none.
    virtual cID Responsible_Staff(const cKT_Club& club) const;
    // The stadium's own test of the board, after the money; true when it passes.
    virtual bool Passes_Extra_Test(const cKT_Club& club) const;
    virtual void On_Change_Complete() {}

    const cKT_Facility_Rules& rules;
};

class cKT_NG_Stadium : public cKT_NG_Club_Facility {
public:
    static constexpr int32_t MESSAGE_ATTENDANCE_TOO_LOW = 754;

    cKT_NG_Stadium();
    ~cKT_NG_Stadium() override;
    int32_t Get_Facility_Kind() const override { return 2; }
    float Get_Task_Quality_Factor() const override { return 1.0f; }
    // The world stadium's day first; 0 when it fails.
    int32_t Process(KT_GameTime now) override;
    // The facility of the catalogue stadium nearest in size to the world stadium, at the world stadium's
    // capacity, owned by its club. Always 1.
    static int32_t Link_World_Stadium(cKT_Stadium* world, cKT_NG_Stadium* facility);

protected:
    bool Passes_Extra_Test(const cKT_Club& club) const override;
    void On_Change_Complete() override;
};

class cKT_NG_Training_Centre : public cKT_NG_Club_Facility {
public:
    cKT_NG_Training_Centre();
    ~cKT_NG_Training_Centre() override;
    int32_t Get_Facility_Kind() const override { return 1; }
    // 1 for no value; otherwise only while the club is the current user's.
    int32_t Accepts_Value(float value) const;
    // What the centre gives a training entry of the user's coach: its values of the entry's skill's two
    // characteristics (see Get_Values_Factor); 0 for an entry that names no skill.
    float Get_Task_Factor(cID coach_task) const;

protected:
    cID Responsible_Staff(const cKT_Club& club) const override;
};

class cKT_NG_Medical_Centre : public cKT_NG_Club_Facility {
public:
    cKT_NG_Medical_Centre();
    ~cKT_NG_Medical_Centre() override;
    int32_t Get_Facility_Kind() const override { return 2; }
    // As the training centre's, for a treatment slot of the user's physio.
    float Get_Task_Factor(cID physio_task) const;

protected:
    cID Responsible_Staff(const cKT_Club& club) const override;
};

// Repairs are free and changes need no approval.
class cKT_NG_Business_Centre : public cKT_NG_Facility {
public:
    cKT_NG_Business_Centre();
    ~cKT_NG_Business_Centre() override;
    int32_t Get_Facility_Kind() const override { return 3; }
};

// The current user's facilities; null without a current user or while his club is no club.
cKT_NG_Stadium* Get_User_Stadium();
cKT_NG_Training_Centre* Get_User_Training_Centre();
cKT_NG_Medical_Centre* Get_User_Medical_Centre();
cKT_NG_Business_Centre* Get_User_Business_Centre();
// The catalogue entries of the user's training and medical centre, for the catalogue to leave out of what
// may be bought; 0 (none held) without a user club.
int32_t KT_User_Held_Facilities(int32_t held[2]);
