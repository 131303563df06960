/** @file KT_Handler_Blocks.h What the message handlers are built from: arguments, refusals, lookups, draws and checks. */
#pragma once

#include <cstdint>

#include "cID.h"
#include "cKT_InformerSystem.h"
#include "cKT_Player.h"

class cKT_Club;
class cKT_Competition;

// The inbox whose templates the handlers draw and whose flags the actions set: the one that registered them
// last; null before any did or after it went.
cKT_InformerSystem* KT_Handler_Inbox();
void KT_Set_Handler_Inbox(cKT_InformerSystem* inbox);

namespace kt_handler {

// Refusal codes; each names what failed.
enum Refusal : int32_t {
    ACCEPTED = 0,
    REFUSE_DERIVED = 1,       // a club, manager, league, offer ... derived from the arguments, or a staff argument
    REFUSE_FIXTURE = 2,       // the fixture pointer is null
    REFUSE_PLAYER = 3,
    REFUSE_CLUB = 4,
    REFUSE_MANAGER_TYPE = 5,  // the club's manager is of neither manager type
    REFUSE_CUP = 7,
    REFUSE_LEAGUE = 9,
};

// --- Arguments, counted from 1 as the entries count them; one beyond the count given reads 0.
cID Argument(const KT_MessageArgs& args, int32_t n);
// A plain integer (money, a count, a kind), its 32 bits unchanged.
int32_t Argument_Value(const KT_MessageArgs& args, int32_t n);
// The fixture pointer one type passes is only tested for null.
bool Argument_Set(const KT_MessageArgs& args, int32_t n);

// --- Id tests: a non-zero item index and the type.
bool Is_Typed(cID id, uint16_t type);
bool Is_Player(cID id);
bool Is_Club(cID id);
bool Is_League(cID id);
bool Is_Cup(cID id);
// A Manager or a User.
bool Is_Manager(cID id);

// --- Lookups; each answers the empty id or null when nothing resolves.
cKT_Player* Player_Object(cID player);
// His loan club while he is on loan.
cID Player_Club(cID player);
cID Club_Of(cID any);
cKT_Club* Club_Object_Of(cID any);
cID Club_Manager(cID club);
cID Club_League(cID club);
cID Club_Stadium(cID club);
bool Is_User_Club(cID club);
cKT_Competition* Running_Competition(cID league);
cID User_Club_League();
// The memories the player holds of the type the script global names (0 when the name is missing).
int32_t Memory_Count(cID player, const char* name);

// --- Draws from the game stream; each fetches from the handler inbox.
cKT_ISMessageTemplate* Fetch(int32_t index);
// Told every template line a draw asks for, before the lookup: checks over the whole handler table watch it.
using Draw_Observer = void (*)(int32_t index);
void Set_Draw_Observer(Draw_Observer observer);
// The template at position r mod n (one draw, whatever n).
cKT_ISMessageTemplate* Draw_List(const int32_t* list, int32_t n);
template <int32_t N>
cKT_ISMessageTemplate* Draw_List(const int32_t (&list)[N]) {
    return Draw_List(list, N);
}
// The template, no draw.
cKT_ISMessageTemplate* Fixed(int32_t index);
// A on an even draw, B on an odd one.
cKT_ISMessageTemplate* Draw_Pair(int32_t a, int32_t b);
// Stores the template and accepts; a missing template refuses with REFUSE_DERIVED.
int32_t Accept(cKT_ISMessageTemplate* drawn, cKT_ISMessageTemplate** out);
// Bit 29 of the drawn template, read and cleared by Add_Message for this one message.
void Set_No_Open_Action(cKT_ISMessageTemplate* drawn, bool set);

// --- The status ladder: the first row whose bits meet the word; the last row is the else row.
struct Ladder_Row {
    uint16_t bits = 0;  // any of them; 0 on the else row
    const int32_t* list = nullptr;
    int32_t count = 0;
};
int32_t Status_Ladder_Row(uint16_t status, const Ladder_Row* rows, int32_t count);

// --- The Player_Club_Manager check: argument 1 a player, his club a club and its manager a manager; Person1,
// Club1 and Manager written on success.
struct PCM_Facts {
    cID player;
    cID club;
    cID manager;
};
int32_t Player_Club_Manager(const KT_MessageArgs& args, PCM_Facts* facts);
// The same checks writing no slot, for the messages that fill them only after checks of their own.
int32_t Check_Player_Club_Manager(const KT_MessageArgs& args, PCM_Facts* facts);

}  // namespace kt_handler

// --- Transfer and player facts for the market's messages.
class cKT_TransOffer;

namespace kt_handler {

// The player's transfer status word; 0 when the id is no player's.
uint16_t Player_Status(cID player);
// Bits of it the market's ladders test as one: listed by his club, and loan-listed.
constexpr uint16_t LISTED = cKT_Player::TS_TRANSFER_8 | cKT_Player::TS_TRANSFER_0x2000;
constexpr uint16_t LOAN_LISTED = cKT_Player::TS_LOAN_64 | cKT_Player::TS_LOAN_128;
// The offer of that id; null for an id of another type or one no offer holds.
cKT_TransOffer* Offer_By_ID(cID offer);
// Ends the offer: its messages go, its slot is freed and the time stamped.
void Close_Offer(cKT_TransOffer& offer);

// The consecutive templates first..first+count-1 drawn as a list (count at most 7).
cKT_ISMessageTemplate* Draw_Run(int32_t first, int32_t count);
// A status ladder whose rows each draw a run; the last row is the else row.
struct Run_Row {
    uint16_t bits = 0;
    int32_t first = 0;
    int32_t count = 0;
};
cKT_ISMessageTemplate* Draw_Run_Ladder(uint16_t status, const Run_Row* rows, int32_t count);
template <int32_t N>
cKT_ISMessageTemplate* Draw_Run_Ladder(uint16_t status, const Run_Row (&rows)[N]) {
    return Draw_Run_Ladder(status, rows, N);
}

// Person1 from a player argument (Club1 from a club argument); false, writing nothing, when it is none.
bool Take_Person(const KT_MessageArgs& args, int32_t n);
bool Take_Club(const KT_MessageArgs& args, int32_t n);

// A run of 1-7 templates, all on lines of the table.
constexpr bool Run_Fits(int32_t first, int32_t count) {
    return first >= 1 && count >= 1 && count <= 7 && first + count - 1 <= cKT_InformerSystem::TYPE_COUNT;
}

// Whole handlers of the common shapes, each drawing the run FIRST..FIRST+COUNT-1.
template <int32_t FIRST, int32_t COUNT>
int32_t Run_Only(const KT_MessageArgs& /*args*/, cKT_ISMessageTemplate** out) {
    static_assert(Run_Fits(FIRST, COUNT));
    return Accept(Draw_Run(FIRST, COUNT), out);
}
template <int32_t FIRST, int32_t COUNT>
int32_t Player_Run(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    static_assert(Run_Fits(FIRST, COUNT));
    if (!Take_Person(args, 1)) return REFUSE_PLAYER;
    return Accept(Draw_Run(FIRST, COUNT), out);
}
template <int32_t FIRST, int32_t COUNT>
int32_t Club_Run(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    static_assert(Run_Fits(FIRST, COUNT));
    if (!Take_Club(args, 1)) return REFUSE_CLUB;
    return Accept(Draw_Run(FIRST, COUNT), out);
}
template <int32_t FIRST, int32_t COUNT>
int32_t PCM_Run(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    static_assert(Run_Fits(FIRST, COUNT));
    if (const int32_t refused = Player_Club_Manager(args, nullptr)) return refused;
    return Accept(Draw_Run(FIRST, COUNT), out);
}

}  // namespace kt_handler

// --- Clubs' managers, users, competition definitions and the calendar.
class cKT_NG_Manager;
class cPnP_Competition;

namespace kt_handler {

// The manager or user the club's manager post names; null when it resolves to neither.
cKT_NG_Manager* Club_Manager_Object(cID club);
// What a club's Manager slot shows: the current user's id at a user's club, else the club's manager.
cID Club_Manager_Slot(cID club);
// The definition at an index; null for 0, an index past the collection or an empty line.
cPnP_Competition* Definition_At(int32_t index);
// The running competition of a plugged-in definition; null when the definition is missing, not plugged in or
// runs none.
cKT_Competition* Active_Running_Competition(int32_t index);
// The running competition at a line of the competition system; null when none is there.
cKT_Competition* Running_Competition_At(int32_t line);
// The current user's id; empty without one.
cID Current_User_ID();
// The plugged-in definition at the index; null for an index outside the definitions, an empty slot or one
// that is not plugged in.
cPnP_Competition* Active_Definition(int32_t index);
// The month before the game date's, 1-12: December in January.
int32_t Last_Month();

}  // namespace kt_handler
