/** @file cKT_Person.cpp Every named human of the game: identity, status, rolling, club membership and retirement. */
#include "cKT_Person.h"

#include <cmath>
#include <cstdlib>

#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Core_Helpers.h"
#include "cBPC_Error.h"
#include "cESYS_Base.h"
#include "cKT_CV.h"
#include "cKT_Club.h"
#include "cKT_Club_Queries.h"
#include "cKT_Name_Generator.h"
#include "cKT_Person_Services.h"
#include "kt_core.h"

namespace {
// Keeps a person's identity, dates, club and packed status word, and carries him through creation,
// club moves and retirement. Roll_Character creates him: the seeded and reroll variants only
// prepare a record for it, and Roll_Identity draws nationality, names and birth. Set_Club ends the
// old membership through Leave_Club before it starts the new one. Update advances retirement one
// step per call until Retire rolls a new person under the same ID. Flags, negotiation round, band
// and countdown share the status word, so each setter rewrites just its own bits.
constexpr uint32_t ROUND_MASK = 0x7u << cKT_Person::STATUS_ROUND_SHIFT;
constexpr uint32_t BAND_MASK = 0x7u << cKT_Person::STATUS_BAND_SHIFT;
constexpr uint32_t COUNTDOWN_MASK = 0x7u << cKT_Person::STATUS_COUNTDOWN_SHIFT;
// Together with the base this gives a rolled experience of 125000-999999. It cannot be 0, which in
// a roll record means that the experience comes from the club.
constexpr uint32_t EXPERIENCE_SPAN = 875000;
constexpr uint32_t EXPERIENCE_BASE = 125000;
// Until the clock reaches this date, Get_Days_To_Retire answers a fixed 1000 and nobody retires.
constexpr BPC_PackedTime EARLIEST_RETIREMENT = Make_Packed_Time(20, 6, 2012);
constexpr int32_t FIRST_RETIREMENT_YEAR = 2012;
constexpr int32_t MESSAGE_RETIRING = 3196;
constexpr int32_t MESSAGE_CONTRACT = 1714;

bool Person_Is_Club_ID(cID id) { return id.GetTypeIndex() == KTCORE_TYPEID_Club && id.GetItemIndex() != 0; }

// Seeds are taken with bit 31 cleared; 0 counts as 1.
int32_t Seed_Of(uint32_t value) {
    // Clearing bit 31 keeps the seed from turning negative; 0x80000000 masks to 0 and so becomes 1
    // as well.
    const uint32_t s = value & 0x7FFFFFFFu;
    return static_cast<int32_t>(s == 0 ? 1 : s);
}

uint32_t Step(int32_t* s) { return static_cast<uint32_t>(Random_Next_Seed(s)); }

cID Person_Current_User_Club() {
    cKT_User_Facts user;
    return KT_Club_Queries().Get_Current_User(&user) ? user.club : cID();
}

cID Random_Country() { return KT_Name_Generator != nullptr ? KT_Name_Generator->Random_Country() : cID(); }
}  // namespace

KT_GameTime KT_Now() { return KT_Game_Core != nullptr ? KT_Game_Core->clock.now : 0; }

// During construction and destruction the virtual call runs this class's Reset, not an override,
// so a derived class has to set up its own fields.
cKT_Person::cKT_Person() { Reset(); }

cKT_Person::~cKT_Person() { Reset(); }

void cKT_Person::Get_ID(cID* out) const {
    if (out != nullptr) *out = id;
}

void cKT_Person::Set_ID(cID new_id) { id = new_id; }

bool cKT_Person::Is_Manager_Or_User() const {
    // The test for 0 keeps an ID without a type from matching a type constant that is itself 0.
    const uint16_t type = id.GetTypeIndex();
    return type != 0 && (type == KTCORE_TYPEID_Manager || type == KTCORE_TYPEID_User);
}

bool cKT_Person::Is_Player() const { return id.GetTypeIndex() != 0 && id.GetTypeIndex() == KTCORE_TYPEID_Player; }

void cKT_Person::Reset_DB_Links() {
    firstname.SetOverlayIndex(-1);
    lastname.SetOverlayIndex(-1);
}

// The club is kept so that a later Set_Club still knows the old one and can end that membership
// properly.
void cKT_Person::Reset() {
    id.Clear();
    status &= BAND_MASK;  // the club and the band stay
    firstname.Reset();
    lastname.Reset();
    dob = 0;
    nationality.Clear();
    joined = 0;
    Reset_Character();
    ESYS_Reset();
}

int32_t cKT_Person::On_Person_Removed(cID) { return 1; }
int32_t cKT_Person::Is_Staff() const { return 0; }

int32_t cKT_Person::Is_Active() const {
    if (id.GetTypeIndex() == 0 || id.GetItemIndex() == 0) return 0;
    return (status & STATUS_ACTIVE) != 0 ? 1 : 0;
}

void cKT_Person::Set_Active(int32_t on) { status = on != 0 ? status | STATUS_ACTIVE : status & ~STATUS_ACTIVE; }
int32_t cKT_Person::Is_Initialised() const { return (status & STATUS_INITIALISED) != 0 ? 1 : 0; }
void cKT_Person::Set_Initialised(int32_t on) {
    status = on != 0 ? status | STATUS_INITIALISED : status & ~STATUS_INITIALISED;
}

KT_GameTime cKT_Person::Get_DOB() const { return dob; }
void cKT_Person::Set_DOB(KT_GameTime new_dob) { dob = new_dob; }
uint32_t cKT_Person::Get_Age() const { return (KT_Now() - dob) / KT_MINUTES_PER_YEAR; }
// Answers clock minutes, despite the name; a full day at the club gives KT_MINUTES_PER_DAY.
KT_GameTime cKT_Person::Get_Days_At_Club() const { return KT_Now() - joined; }

cID cKT_Person::Get_Club_ID(cID* out) const {
    if (out != nullptr) *out = club;
    return club;
}

cKT_Club* cKT_Person::Get_Club() const {
    if (!Person_Is_Club_ID(club)) return nullptr;
    return dynamic_cast<cKT_Club*>(ESYS_ResolveEntity(club));
}

// Writes the field alone: no statistics reset, no message removal and no new joining time, all of
// which belong to Set_Club.
void cKT_Person::Set_Club_ID(cID new_club) {
    club = new_club;
    Note_Club_Change();
}

void cKT_Person::Set_Club(cID new_club) {
    // Setting the same club again changes nothing, so the joining time survives.
    if (new_club == club) return;
    if (club.GetTypeIndex() != 0 && club.GetItemIndex() != 0) {
        // Has to come before Leave_Club, which clears the old club that this call passes on.
        if (Is_Player()) KT_Person_Services().Reset_Player_Stats_For_Move(id, club, new_club);
        Leave_Club();
    }
    joined = KT_Now();
    club = new_club;
    Note_Club_Change();
}

void cKT_Person::Leave_Club() {
    if (Person_Is_Club_ID(club)) KT_Person_Services().Remove_Messages_Of(id);
    club.Clear();
    Note_Club_Change();
}

void cKT_Person::Add_To_Club() {
    if (Person_Is_Club_ID(club)) KT_Person_Services().Add_Staff(club, id);
}

cID cKT_Person::Get_Nationality_ID() const { return nationality; }

void cKT_Person::Set_Nationality_ID(cID country) {
    // An ID with item 0 is replaced by a random country; the nationality stays empty only if that
    // draw gives none.
    nationality = country.GetItemIndex() != 0 ? country : Random_Country();
}

int32_t cKT_Person::Get_Negotiation_Round() const {
    return static_cast<int32_t>((status & ROUND_MASK) >> STATUS_ROUND_SHIFT);
}

void cKT_Person::Set_Negotiation_Round(int32_t round) {
    // Only three bits are kept, so 7 is the highest round and 8 would be stored as 0.
    status = (status & ~ROUND_MASK) | ((static_cast<uint32_t>(round) & 7u) << STATUS_ROUND_SHIFT);
}

int32_t cKT_Person::Get_Retirement_Countdown() const {
    return static_cast<int32_t>((status & COUNTDOWN_MASK) >> STATUS_COUNTDOWN_SHIFT);
}

void cKT_Person::Set_Retirement_Countdown(int32_t n) {
    status = (status & ~COUNTDOWN_MASK) | ((static_cast<uint32_t>(n) & 7u) << STATUS_COUNTDOWN_SHIFT);
}

void cKT_Person::Set_Band_Bits() {
    // Bands 1-8 are stored as 0-7: band 3 becomes 2 and sets 0x40 in the status word. The bits do
    // not follow later changes of experience until this runs again.
    const uint32_t band = static_cast<uint32_t>(Get_Experience_Band() - 1) & 7u;
    status = (status & ~BAND_MASK) | (band << STATUS_BAND_SHIFT);
}

uint32_t cKT_Person::Calc_Checksum() const {
    // A plain sum that may wrap. Status, joining time and the upper bits of the birth time are
    // left out, so changes to them do not show.
    return id.GetItemIndex() + firstname.GetChecksum() + lastname.GetChecksum() + nationality.GetItemIndex() +
           club.GetItemIndex() + (dob & 0xFFFu);
}

int32_t cKT_Person::Update() {
    ESYS_Process();
    // Taken before retirement is processed, because that step can replace the person with a newly
    // rolled one.
    const int32_t result = cv != nullptr ? cv->Update_Overall(this) : 0;
    Process_Retirement();
    return result;
}

int32_t cKT_Person::Assign_CV() {
    const int32_t result = cKT_Character::Assign_CV();
    Set_Band_Bits();
    return result;
}

int32_t cKT_Person::Release_CV() {
    // Done before the base class releases the CV, since the test needs the pointer still set.
    if (cv != nullptr) {
        clear_request = 1;
        SetMorale(100.0f);
    }
    return cKT_Character::Release_CV();
}

int32_t cKT_Person::Roll_Character(const sKT_Roll_Record& record) {
    // Must precede Set_ID, because Reset clears the ID.
    if (record.keep_identity == 0) Reset();
    Set_ID(cID(record.type, record.index));
    ESYS_Reset();
    SetMorale(100.0f);
    const uint32_t rolled = record.experience != 0 ? record.experience : Roll_Experience(record.club);
    // A quarter sine wave turns experience into 0-100, rising fast at first and flattening towards
    // a million: 125000 gives 19, 500000 gives 70 and 1000000 gives 100.
    const int32_t value =
        static_cast<int32_t>(std::sin(static_cast<double>(rolled) / 1000000.0 * 1.5707963267948966) * 100.0);
    Roll_Traits(value, record.seed);
    // Leaves before identity, club and active flag are set, so a failed roll does not activate the
    // person.
    if (BPC_ISFATAL()) {
        BPC_ErrorPrintf("Error Rolling Character");
        return 0;
    }
    // Of the newly rolled, only members of the current user's club get a CV here.
    if (Person_Is_Club_ID(record.club) && record.club == Person_Current_User_Club()) Assign_CV();
    // Assign_CV records the band too, but it runs only for the user's club; this covers everyone
    // else.
    Set_Band_Bits();
    if (record.keep_identity == 0) Roll_Identity(record.seed, record.club, Is_Manager_Or_User());
    // Reset kept the old club, so this call is what ends the former membership. A record without a
    // club leaves the person clubless.
    Set_Club(record.club);
    Set_Active(1);
    return 1;
}

void cKT_Person::Roll_Identity(uint32_t seed, cID home_club, bool from_managers_table) {
    int32_t s = Seed_Of(seed);
    const uint32_t r = Step(&s);
    // One remainder in twenty gives a random country; otherwise the home club's country is used,
    // with a random one as fallback.
    if (r % 20 == 0) {
        nationality = Random_Country();
    } else {
        const cID country = Person_Is_Club_ID(home_club) ? KT_Club_Queries().Get_Club_Country(home_club) : cID();
        nationality = country.GetItemIndex() != 0 ? country : Random_Country();
    }
    // Both draws are taken whichever branch follows, so the birth draws further down stay at the
    // same place in the sequence.
    const uint32_t s1 = Step(&s);
    const uint32_t s2 = Step(&s);
    if (from_managers_table) {
        firstname.SetStringIndex(Pick_Random_Table_Record());
        lastname.SetStringIndex(Pick_Random_Table_Record());
    } else if (KT_Name_Generator != nullptr) {
        // No country with pools leaves the names as they are.
        const int32_t first = KT_Name_Generator->Random_Firstname(nationality, static_cast<int32_t>(s1 + 987));
        const int32_t last = KT_Name_Generator->Random_Lastname(nationality, static_cast<int32_t>(s2 + 543));
        if (first > 0) firstname.SetStringIndex(first);
        if (last > 0) lastname.SetStringIndex(last);
    }
    const uint32_t a = Step(&s);
    const uint32_t b = Step(&s);
    const uint32_t c = Step(&s);
    // The base of 13140000 minutes is 25 years of 365 days. On top come 0-30 years, 0-11 months of
    // 30 days and 0-27 days: draws of 40, 14 and 30 add 9 years, 60 days and 2 days, making him 34
    // years and 62 days old.
    dob = KT_Now() - 13140000u - (a % 31) * KT_MINUTES_PER_YEAR - (b % 12) * 43200u - (c % 28) * KT_MINUTES_PER_DAY;
}

int32_t cKT_Person::Roll_Character_Seeded(uint32_t seed, uint16_t type, uint16_t index) {
    int32_t s = Seed_Of(seed);
    // The first draw sets the experience and the second the seed; swapping them would give another
    // person for the same seed.
    const uint32_t e = Step(&s);
    sKT_Roll_Record record;
    record.seed = Step(&s);
    record.type = type;
    record.index = index;
    record.experience = e % EXPERIENCE_SPAN + EXPERIENCE_BASE;
    return Roll_Character(record);
}

int32_t cKT_Person::Reroll_Character() {
    const cID full = id;
    int32_t s = Seed_Of(full.GetValue());
    // The record names no club and does not keep the identity, so the person comes out clubless
    // with a new name and birth. The seed is his ID, so the same ID gets the same experience each
    // time.
    sKT_Roll_Record record;
    record.experience = Step(&s) % EXPERIENCE_SPAN + EXPERIENCE_BASE;
    record.seed = full.GetValue();
    record.type = full.GetTypeIndex();
    record.index = full.GetItemIndex();
    return Roll_Character(record);
}

int32_t cKT_Person::Randomise_Identity() {
    // Seeded from std::rand, so repeated calls differ. ID, club and traits stay, and managers also
    // get names from the name generator here.
    Roll_Identity(static_cast<uint32_t>(std::rand()), club, false);
    return 1;
}

int32_t cKT_Person::Remove_From_Game() {
    cKT_Person_Services& services = KT_Person_Services();
    services.Remove_Messages_Of(id);
    if (KT_On_Person_Removed != nullptr) KT_On_Person_Removed(id);
    services.Remove_Person_Contracts(id);
    if (Is_Player()) {
        const cID user_club = Person_Current_User_Club();
        // The club must be a real one first, otherwise a clubless player would match the empty ID
        // that stands for no current user.
        if (Person_Is_Club_ID(club) && club == user_club) services.Notify_Staff_Person_Removed(user_club, id);
        services.Remove_From_User_Shortlist(id);
    }
    return 1;
}

int32_t cKT_Person::Get_Retirement_Age() const {
    // Seeding from ID and club keeps the age the same from call to call; a change of club can
    // change it.
    int32_t s = Seed_Of(id.GetValue() + club.GetValue());
    const float r = Random_Signed_Unit(&s);
    // A draw of 0.5 gives 67.5, which is cut to 67.
    return static_cast<int32_t>(65.0f + 5.0f * r);
}

int32_t cKT_Person::Get_Days_To_Retire() const {
    const KT_GameTime now = KT_Now();
    BPC_PackedTime today = 0;
    Decompose_Time(now, &today);
    if (Is_Earlier(today, EARLIEST_RETIREMENT)) return 1000;
    BPC_PackedTime born = 0;
    Decompose_Time(dob, &born);
    int32_t year = static_cast<int32_t>(Packed_Year(born)) + Get_Retirement_Age();
    // Someone born in 1940 with a retirement age of 65 would be due in 2005 and is moved to 2012.
    if (year < FIRST_RETIREMENT_YEAR) year = FIRST_RETIREMENT_YEAR;
    BPC_PackedTime day = Make_Packed_Time(Packed_Day(born), Packed_Month(born), static_cast<uint32_t>(year),
                                          Packed_Hour(born), Packed_Minute(born));
    const KT_GameTime when = Recompose_Time(&day);
    // Also keeps the subtraction below from going under 0. Less than a full day left gives 0 as
    // well, which Process_Retirement treats as due.
    if (when <= now) return 0;
    return static_cast<int32_t>((when - now) / KT_MINUTES_PER_DAY);
}

// Takes three calls once the day has come: the countdown goes from 0 to 2, then to 1, and on
// reaching 0 the person retires. Players and users are left out.
int32_t cKT_Person::Process_Retirement() {
    if (Is_Player() || id.GetTypeIndex() == KTCORE_TYPEID_User) return 0;
    if (Get_Days_To_Retire() >= 1) return 0;
    const int32_t countdown = Get_Retirement_Countdown();
    // 0 means that retirement has not been announced yet; the message is posted only for a person
    // with a CV.
    if (countdown == 0) {
        if (cv != nullptr) KT_Person_Services().Post_Message(MESSAGE_RETIRING, id);
        Set_Retirement_Countdown(2);
        return 1;
    }
    Set_Retirement_Countdown(countdown - 1);
    if (countdown - 1 == 0) {
        Retire();
        Remove_From_Game();
    }
    return 1;
}

int32_t cKT_Person::Retire() {
    Set_Retirement_Countdown(0);
    // Without a real club, or when the club's staff removal answers false, the person is removed
    // directly.
    if (!Person_Is_Club_ID(club) || !KT_Person_Services().Remove_Staff(club, id)) Remove_From_Game();
    // Comes last because rolling anew clears the identity and club that the removal works with.
    // The ID stays in use for the new person.
    Reroll_Character();
    return 1;
}

void cKT_Person::Announce_Contract() {
    // Is_Staff answers 0 in this class, so a message is posted only for derived classes that
    // override it.
    if (Is_Staff() != 0) KT_Person_Services().Post_Message(MESSAGE_CONTRACT, id);
}

void cKT_Person::Post_Status_Message() {}
