/** @file cPnP_Stage_Queries.h What a competition definition reads and asks of its running stages in the competition system. */
#pragma once

#include <cstdint>
#include <vector>

#include "BPC_Time.h"
#include "cID.h"

// One running competition (stage) as a definition sees it.
struct cPnP_Stage_Facts {
    cID id;                    // the running competition (PDQCompetition type)
    cID definition;            // the definition it belongs to
    int32_t format = 0;        // format code 0-17
    uint32_t play_amount = 0;  // 0: a stage that is never played as a table
    uint32_t rules = 0;        // the stage's rule word
    bool active = false;       // neither finished nor suspended
};

// Rule-word bits the definitions read.
constexpr uint32_t KT_STAGE_RULE_SCHEDULED = 1u << 1;  // its fixtures are laid on days
constexpr uint32_t KT_STAGE_RULE_ENDED = 1u << 18;
constexpr uint32_t KT_STAGE_RULE_EUROPEAN = 1u << 30;

// The competition system answers through the installed instance; until one is installed this base answers as
// a world whose definitions have no running stages.
class cPnP_Stage_Queries {
public:
    cPnP_Stage_Queries() = default;
    virtual ~cPnP_Stage_Queries() = default;
    cPnP_Stage_Queries(const cPnP_Stage_Queries&) = delete;
    cPnP_Stage_Queries& operator=(const cPnP_Stage_Queries&) = delete;

    // The stages of the definition in node order (every stage of the system for an empty ID); returns the count.
    virtual int32_t Get_Stages(cID definition, std::vector<cPnP_Stage_Facts>* out);
    // False when the ID names no running competition.
    virtual bool Get_Stage(cID stage, cPnP_Stage_Facts* facts);
    // This year's table, in entry order.
    virtual void Get_Table_Clubs(cID stage, std::vector<cID>* out);
    // The clubs of the stage's first season.
    virtual void Get_First_Year_Clubs(cID stage, std::vector<cID>* out);
    // The table the stage plays in now (this year's or last year's), in entry order.
    virtual void Get_Active_Table_Clubs(cID stage, std::vector<cID>* out);
    // The club's place in a copy of this year's table sorted in league order, the copy's entry count and the
    // games the club has played; false when the table does not hold the club.
    virtual bool Get_League_Standing(cID stage, cID club, int32_t* position, int32_t* entries, int32_t* played);
    // Deletes every entry of this year's table.
    virtual void Clear_Table(cID stage);
    // The display name of a format code.
    virtual const char* Get_Format_Name(int32_t format);
    // The definition's fixtures between two dates (any club, any kind); returns the count.
    virtual int32_t Get_Fixtures(cID definition, KT_GameTime from, KT_GameTime to, std::vector<cID>* out);
};

// Whether the stage holds the club: in this year's table once the stage has ended or its table is filled,
// else among the clubs of its first season.
bool KT_PnP_Stage_Holds(const cPnP_Stage_Facts& stage, cID club);

// The installed instance (never null).
cPnP_Stage_Queries& KT_PnP_Stage_Queries();
// Installs an instance, or the empty answers again with null; the caller keeps ownership.
void KT_Set_PnP_Stage_Queries(cPnP_Stage_Queries* queries);
