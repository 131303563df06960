/** @file cKTME_Core_Link.h What the match engine control asks of the game core: the fixture, the user and his tactics, a person's club. */
#pragma once

#include <cstdint>
#include <string>

#include "cID.h"

class cKT_Fix;
class cKT_Save_Result;
class cKT_Tactic;

// The clubs and the venue of a fixture.
struct KTME_Fixture_Facts {
    cID home_club;
    cID away_club;
    cID venue;  // the stadium
    cID competition;  // the competition's definition; none when it has none
    cID fixture = cID();  // the fixture's own id
    bool friendly = false;
    bool has_definition = false;  // its competition has a plugged-in definition
    bool international = false;   // that definition's bookings go to the external counters
};

// What the user has set for his matches: his six instructions and his penalty takers in order.
struct KTME_User_Match_Setup {
    static constexpr int32_t PENALTY_TAKERS = 10;
    int32_t style = 1;
    int32_t second = 2;
    float factors[4] = {0.5f, 0.5f, 0.5f, 0.5f};  // width, second, depth, fourth
    cID penalty_takers[PENALTY_TAKERS];          // null for an empty place
};

// The control reads the core through the installed instance. This base answers the fixture's clubs and venue from
// the fixture record, and the current user, his club, his own tactics, instructions and penalty takers and a
// person's club from the running core.
class cKTME_Core_Link {
public:
    cKTME_Core_Link() = default;
    virtual ~cKTME_Core_Link() = default;
    cKTME_Core_Link(const cKTME_Core_Link&) = delete;
    cKTME_Core_Link& operator=(const cKTME_Core_Link&) = delete;

    // False, with the facts cleared, for a null fixture or one the core cannot read.
    virtual bool Get_Fixture_Facts(const cKT_Fix* fixture, KTME_Fixture_Facts* facts);
    // The current user's id and his club's; null ids without a core or user.
    virtual cID Get_User_ID();
    virtual cID Get_User_Club_ID();
    // The user's current tactic id, and setting it.
    virtual cID Get_User_Tactic_ID();
    virtual void Set_User_Tactic_ID(cID tactic);
    // The tactic at an item index of the user's own collection; null when the collection holds none there.
    virtual const cKT_Tactic* Get_User_Tactic_Item(int32_t index);
    // The record of the user's current tactic, null when none.
    virtual cKT_Tactic* Get_User_Tactic();
    // The club of a person (a player's club, his loan club while on loan); null id when none.
    virtual cID Get_Person_Club_ID(cID person);
    // The user's instructions and penalty takers; false (the setup left as given) without a user.
    virtual bool Get_User_Match_Setup(KTME_User_Match_Setup* setup);
    // The shirt colour of a side (0 home, 1 away) of the fixture; 9 without a fixture.
    virtual int32_t Get_Kit_Colour(const cKT_Fix* fixture, int32_t side);
    // The tie questions of the fixture at a score, and whether its competition plays extra time at all.
    virtual bool Allows_Extra_Time(const cKT_Fix* fixture);
    virtual bool Need_Extra_Time(const cKT_Fix* fixture, int32_t home_goals, int32_t away_goals);
    virtual bool Need_Penalties(const cKT_Fix* fixture, int32_t home_goals, int32_t away_goals);
    // 1 or 2 when the fixture is a domestic cup tie whose only top-division club is the home or the away club;
    // else 0.
    virtual int32_t Get_Cup_Favourite(const cKT_Fix* fixture);
    // The fixture's attendance worked out and stored in its result.
    virtual void Store_Attendance(cKT_Fix* fixture);
    // The saved result the full-time write-back fills; null without a fixture.
    virtual cKT_Save_Result* Get_Saved_Result(cKT_Fix* fixture);
    // The text of an informer message type built without posting it: the type's template (the collection
    // reports a bad type), the typed arguments cleared and the subject put in as the player or club, the
    // type's handler run with no arguments, the template expanded. False, text untouched, when none was made.
    virtual bool Build_Remark_Text(int32_t type, cID subject, std::string* text);
    // Whether a coach or physio id names one of the game's staff.
    virtual bool Staff_Exists(cID staff);
};

// The installed instance (never null).
cKTME_Core_Link& KTME_Core_Link();
// Installs an instance, or the core's answers again with null; the caller keeps ownership.
void KTME_Set_Core_Link(cKTME_Core_Link* link);
