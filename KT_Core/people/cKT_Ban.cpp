/** @file cKT_Ban.cpp A player's cards and suspensions of the season, kept apart for local and external competitions. */
#include "cKT_Ban.h"

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cKT_Club_Queries.h"
#include "cKT_Comp_Queries.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Person.h"
#include "kt_core.h"

namespace {

KT_GameTime April_Date() { return KT_Game_Core != nullptr ? KT_Game_Core->clock.april_date : 0; }

// A yellow-card ban starts at the next midnight, so it is not in force for the rest of the day it is given.
KT_GameTime Next_Midnight(KT_GameTime now) { return (now / KT_MINUTES_PER_DAY + 1) * KT_MINUTES_PER_DAY; }

// The club of a player who may be told about his ban: he resolves, is active and belongs to a club that resolves.
bool Message_Club(cID player, cID* club, cKT_Club_Player_Facts* facts) {
    const auto* person = dynamic_cast<const cKT_Person*>(ESYS_ResolveEntity(player));
    if (person == nullptr || !person->Is_Active()) return false;
    cID id;
    person->Get_Club_ID(&id);
    if (id.GetTypeIndex() != KTCORE_TYPEID_Club || id.GetItemIndex() == 0) return false;
    if (!KT_Club_Queries().Get_Player_Facts(id, facts)) return false;
    *club = id;
    return true;
}

cID News_Source() { return cID(KTCORE_TYPEID_News, 0); }

// The news of a new ban once per player, and the user's coach (the chairman without one) at the user's club.
// False when the player cannot be told.
bool Post_Yellow_Ban_Messages(cID player, int32_t club_message, cID second) {
    cID club;
    cKT_Club_Player_Facts facts;
    if (!Message_Club(player, &club, &facts)) return false;
    cKT_Informer_Queries& informer = KT_Informer_Queries();
    if (!informer.Has_Message(KT_MSG_BAN_NEWS, player)) {
        informer.Post_Message(KT_MSG_BAN_NEWS, News_Source(), player, cID());
        if (facts.user_club) {
            const cID from = facts.coach.GetItemIndex() != 0 ? facts.coach
                                                             : cID(KTCORE_TYPEID_Chairman, club.GetItemIndex());
            informer.Post_Message(club_message, from, player, second);
        }
    }
    return true;
}

}  // namespace

int32_t cKT_Ban::Local_Or_External(cID competition) {
    const uint16_t index = competition.GetItemIndex();
    if (index == 0) {
        BPC_Printf("cKT_Ban :: Local_Or_External - unrecognised competition id [ %d ]\n", 0);
        return 0;
    }
    uint32_t flags = 0;
    if (!KT_Comp_Queries().Get_PnP_Flags(index, &flags)) {
        BPC_Printf("cKT_Ban :: Local_Or_External - unrecognised pnp competition id [ %d ]\n", index);
        return 0;
    }
    return (flags & KT_PNP_FLAG_EUROPEAN) ? 1 : 0;
}

uint32_t cKT_Ban::Is_Banned(cID competition) const {
    // Asked of every player at each selection and few are banned: skip the competition lookup for them.
    if (local_start == 0 && external_start == 0) return 0;
    const KT_GameTime start = Local_Or_External(competition) ? external_start : local_start;
    if (start == 0) return 0;
    return (start & ~0xFFu) | (start < KT_Now() ? 1u : 0u);
}

void cKT_Ban::End_Ban(bool external) {
    if (external) {
        external_start = 0;
        Write(EXTERNAL_MATCHES, 0);
        Write(EXTERNAL_STATE, 0);
    } else {
        local_start = 0;
        Write(LOCAL_MATCHES, 0);
        Write(LOCAL_STATE, 0);
    }
    Write(BAN_SERVED, 1);
}

void cKT_Ban::Serve_Match(cID competition) {
    // Every squad member is asked after each match and few are banned: skip the competition lookup for them.
    if (local_start == 0 && external_start == 0) return;
    const bool external = Local_Or_External(competition) != 0;
    const KT_GameTime start = external ? external_start : local_start;
    if (start == 0 || start >= KT_Now()) return;
    const Field matches = external ? EXTERNAL_MATCHES : LOCAL_MATCHES;
    // A ban in force with no match left to serve (its count wrapped) ends now rather than wrapping to 15.
    if (Read(matches) <= 1)
        End_Ban(external);
    else
        Write(matches, Read(matches) - 1);
}

void cKT_Ban::Set_Start(bool external, KT_GameTime start) {
    KT_GameTime& current = external ? external_start : local_start;
    if (current != 0 && current <= start) return;
    current = start;
}

void cKT_Ban::Add_Yellow_Card(cID competition, cID player) {
    uint32_t flags = 0;
    if (competition.GetItemIndex() == 0 || !KT_Comp_Queries().Get_PnP_Flags(competition.GetItemIndex(), &flags))
        return;
    if (flags & KT_PNP_FLAG_EUROPEAN)
        Check_Cup_Yellow_Ban(player, competition);
    else
        Check_League_Yellow_Ban(player);
}

int32_t cKT_Ban::Check_League_Yellow_Ban(cID player) {
    if (player.GetTypeIndex() != KTCORE_TYPEID_Player) return 0;
    const KT_GameTime now = KT_Now();
    if (now >= April_Date()) return static_cast<int32_t>(Read(LOCAL_STATE));
    const uint32_t yellows = Read(LOCAL_YELLOW_CARDS);
    if (yellows != 5 && yellows != 8 && yellows != 11) return static_cast<int32_t>(Read(LOCAL_STATE));
    Write(LOCAL_STATE, 1);
    Add(LOCAL_MATCHES, 1);
    Set_Start(false, Next_Midnight(now));
    if (!Post_Yellow_Ban_Messages(player, KT_MSG_LOCAL_YELLOW_BAN, cID())) return 0;
    return static_cast<int32_t>(Read(LOCAL_STATE));
}

int32_t cKT_Ban::Check_Cup_Yellow_Ban(cID player, cID competition) {
    if (player.GetTypeIndex() != KTCORE_TYPEID_Player) return 0;
    const uint32_t yellows = Read(EXTERNAL_YELLOW_CARDS);
    if (yellows == 0 || yellows % 3 != 0) return 0;
    Write(EXTERNAL_MATCHES, 1);
    Write(EXTERNAL_STATE, 1);
    Set_Start(true, KT_Now());
    if (!Post_Yellow_Ban_Messages(player, KT_MSG_EXTERNAL_YELLOW_BAN, competition)) return 0;
    return static_cast<int32_t>(Read(EXTERNAL_STATE));
}

void cKT_Ban::Add_Red_Card(cID competition, cID player) {
    const bool external = Local_Or_External(competition) != 0;
    const KT_GameTime now = KT_Now();
    if (external) {
        Write(EXTERNAL_MATCHES, 1);
        Write(EXTERNAL_STATE, 1);
        Set_Start(true, now);
    } else {
        Write(LOCAL_STATE, 1);
        Write(LOCAL_MATCHES, (Read(LOCAL_MATCHES) + Read(LOCAL_RED_CARDS) + 1) % 16);
        if (local_start == 0) local_start = Next_Midnight(now);
    }

    cID club;
    cKT_Club_Player_Facts facts;
    if (!Message_Club(player, &club, &facts)) return;
    cKT_Informer_Queries& informer = KT_Informer_Queries();
    if (facts.user_club)
        informer.Post_Message(external ? KT_MSG_EXTERNAL_RED_CARD : KT_MSG_LOCAL_RED_CARD,
                              facts.coach.GetItemIndex() != 0 ? facts.coach : club, player, cID());
    cKT_User_Facts user;
    informer.Post_Message(KT_MSG_RED_CARD_NEWS, News_Source(), player,
                          KT_Club_Queries().Get_Current_User(&user) ? user.id : cID());
}

void cKT_Ban::Clear_Season_Counters() {
    for (const Field& field : {LOCAL_RED_CARDS, LOCAL_POINTS, LOCAL_YELLOW_CARDS, EXTERNAL_RED_CARDS, EXTERNAL_POINTS,
                               EXTERNAL_YELLOW_CARDS})
        Write(field, 0);
}

uint32_t cKT_Ban::Calc_Checksum() const {
    const Field fields[] = {LOCAL_STATE,     LOCAL_RED_CARDS,       LOCAL_POINTS,     LOCAL_YELLOW_CARDS,
                            LOCAL_MATCHES,   EXTERNAL_RED_CARDS,    RESERVED_2,       EXTERNAL_POINTS,
                            EXTERNAL_YELLOW_CARDS, EXTERNAL_MATCHES, EXTERNAL_STATE, BAN_SERVED,
                            RESERVED_3};
    uint32_t sum = local_start + external_start;
    for (const Field& field : fields) sum += Read(field);
    return sum;
}

void cKT_Ban::Encode(uint8_t out[RECORD_SIZE]) const {
    BPC_PutU32(out, local_start);
    BPC_PutU32(out + 4, external_start);
    BPC_PutU32(out + 8, words[0]);
    BPC_PutU32(out + 12, words[1]);
}

void cKT_Ban::Decode(const uint8_t in[RECORD_SIZE]) {
    // Every bit belongs to some field, so any stored bytes decode to a well-formed record.
    local_start = BPC_GetU32(in);
    external_start = BPC_GetU32(in + 4);
    words[0] = BPC_GetU32(in + 8);
    words[1] = BPC_GetU32(in + 12);
}
