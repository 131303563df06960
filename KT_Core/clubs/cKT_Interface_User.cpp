/** @file cKT_Interface_User.cpp The front end's record of the person at the keyboard, its LOG_USER block and the current user's accessors. */
#include "cKT_Interface_User.h"

#include <cstring>

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_Club_Services.h"
#include "cKT_UserList.h"
#include "cLuaVM.h"
#include "cSS_System.h"
#include "kt_core.h"

namespace {
// Keeps one shared record of the person playing: names, nationality, user ID and club. Names are
// set in parts or split from one text; Initialise_User then turns the record into a game user and
// stores his ID, which Move_User_To_Club needs to find whom to move. Save and Load carry the
// record as a single block of fixed offsets. The accessors at the end ask the game for the current
// user instead of reading this record.
constexpr const char* INTERFACE_USER_WHO = "cKT_Interface_User";
constexpr int32_t LINE_BAD_COUNT = 549;
constexpr int32_t LINE_BAD_ID = 556;
constexpr int32_t INTERFACE_USER_OFF_FLAGS = 0;
constexpr int32_t OFF_USER = 4;
constexpr int32_t INTERFACE_USER_OFF_NATIONALITY = 8;
constexpr int32_t INTERFACE_USER_OFF_RESERVED = 12;
constexpr int32_t INTERFACE_USER_OFF_CLUB = 16;
// Five four-byte words fill offsets 0-19, and the surname starts 65 bytes after the first name.
// Save and Load share these offsets, so moving one makes existing saves unreadable.
constexpr int32_t INTERFACE_USER_OFF_FIRST_NAME = 20;
constexpr int32_t INTERFACE_USER_OFF_SURNAME = 85;

// Copies at most NAME_CHARS characters of a text that fits, else leaves the field empty.
void Set_Field(char* field, const char* text) {
    if (text == nullptr) return;
    // Looks one character past the limit, enough to tell a text that is too long without reading
    // on to its end.
    const size_t length = strnlen(text, cKT_Interface_User::NAME_CHARS + 1);
    std::memset(field, 0, cKT_Interface_User::NAME_FIELD);
    if (length >= 1 && length <= static_cast<size_t>(cKT_Interface_User::NAME_CHARS)) std::memcpy(field, text, length);
}
// A saved name, cut at its field's last character whatever the bytes say.
void Take_Field(char* field, const uint8_t* at) {
    // Clearing the whole field first leaves a zero behind the copied characters, so the name ends
    // even if the saved bytes hold none.
    std::memset(field, 0, cKT_Interface_User::NAME_FIELD);
    std::memcpy(field, at, cKT_Interface_User::NAME_CHARS);
}

// An id field is empty or names an item of its own type.
bool Is_Of_Type(cID id, uint16_t type) { return id.GetValue() == 0 || id.GetTypeIndex() == type; }

}  // namespace

cKT_Interface_User& KT_Interface_User() {
    static cKT_Interface_User record;
    return record;
}

void cKT_Interface_User::Set_Firstname(const char* text, cKT_Interface_User* record) {
    if (record != nullptr) Set_Field(record->first_name, text);
}

void cKT_Interface_User::Set_Surname(const char* text, cKT_Interface_User* record) {
    if (record != nullptr) Set_Field(record->surname, text);
}

void cKT_Interface_User::Split_User_Name(const char* text, cKT_Interface_User* record) {
    if (record == nullptr) return;
    // Null clears both names, while an empty or overlong text further down leaves them as they
    // were.
    if (text == nullptr) {
        std::memset(record->first_name, 0, NAME_FIELD);
        std::memset(record->surname, 0, NAME_FIELD);
        return;
    }
    const size_t length = strnlen(text, NAME_CHARS + 1);
    if (length == 0 || length > static_cast<size_t>(NAME_CHARS)) return;
    char copy[NAME_FIELD] = {};
    std::memcpy(copy, text, length);
    char* space = std::strchr(copy, ' ');
    // Points into the caller's text, not the copy, which is cut at the space on the next line.
    const char* rest = space != nullptr ? text + (space - copy) + 1 : nullptr;
    if (space != nullptr) *space = '\0';
    // Spaces alone do not make a surname: "One " counts as one part, "One Two Three" gives "One"
    // and "Two Three".
    const bool two_parts = rest != nullptr && rest[std::strspn(rest, " ")] != '\0';
    std::memset(record->first_name, 0, NAME_FIELD);
    std::memset(record->surname, 0, NAME_FIELD);
    if (two_parts) {
        std::memcpy(record->first_name, copy, std::strlen(copy));
        std::memcpy(record->surname, rest, std::strlen(rest));
    } else {
        // A single name becomes the surname, and the first name is one space rather than empty.
        record->first_name[0] = ' ';
        std::memcpy(record->surname, copy, std::strlen(copy));
    }
}

void cKT_Interface_User::Copy(cKT_Interface_User* destination, const cKT_Interface_User& source) {
    if (destination == nullptr || destination == &source) return;
    // Only the FLAG_KEPT bits come from the source; the destination's other flags stay its own.
    destination->flags = (destination->flags & ~FLAG_KEPT) | (source.flags & FLAG_KEPT);
    destination->reserved = source.reserved;
    destination->club = source.club;
    std::memcpy(destination->first_name, source.first_name, NAME_FIELD);
    std::memcpy(destination->surname, source.surname, NAME_FIELD);
    destination->user_id = source.user_id;
    destination->nationality = source.nationality;
}

void cKT_Interface_User::Reset(cKT_Interface_User* record) {
    if (record == nullptr) return;
    // The names and the flags outside FLAG_KEPT survive a reset.
    record->flags &= ~FLAG_KEPT;
    record->user_id.Clear();
    record->nationality.Clear();
    record->reserved = 0;
    record->club.Clear();
}

bool cKT_Interface_User::Initialise_User(cKT_Interface_User* record) {
    if (KT_Game_Core == nullptr || record == nullptr) return false;
    // An empty name is replaced by one space in the record itself, before the details are copied
    // from it.
    if (record->first_name[0] == '\0') record->first_name[0] = ' ';
    if (record->surname[0] == '\0') record->surname[0] = ' ';
    cKT_New_User details;
    std::memcpy(details.first_name, record->first_name, NAME_CHARS);
    std::memcpy(details.surname, record->surname, NAME_CHARS);
    details.nationality = record->nationality;
    // Add_User's ID is kept in the record before the script is called; its type index, 0 for none,
    // decides the result below.
    record->user_id = cKT_UserList::Add_User(KT_Game_Core->users, details);
    cLuaVM::Call(&LUA_VM(), "core.user.Initialise", "");
    return record->user_id.GetTypeIndex() != 0;
}

void cKT_Interface_User::Move_User_To_Club(cKT_Interface_User* record, cID club_id, const cKT_Staff_Contract* contract) {
    if (record == nullptr || contract == nullptr || club_id.GetValue() < 0x10000u || KT_Game_Core == nullptr) return;
    cKT_User* user = KT_Current_User();
    // A user already at this club is left alone; going on would remove him as its manager and add
    // him again.
    if (user != nullptr && user->Get_Club_ID(nullptr) == club_id) return;
    cKT_Club* club = KT_Game_Core->clubs.Find(club_id);
    if (club == nullptr) return;
    // The post is vacated before the newcomer is added.
    if (club->staff.manager.GetItemIndex() != 0) club->staff.Remove_Person(club->staff.manager, 0);
    // The person moved is the one the record names, who need not be the current user; an ID of
    // another type moves nobody.
    cKT_User* moving = record->user_id.GetTypeIndex() == KTCORE_TYPEID_User
                           ? KT_Game_Core->users.Item_At(record->user_id.GetItemIndex())
                           : nullptr;
    if (moving != nullptr) {
        if (cKT_Club* old = KT_Game_Core->clubs.Find(moving->Get_Club_ID(nullptr))) {
            // Taken out of the record he would only lose the club's ID: he leaves it properly first.
            moving->Set_Club(cID());
            old->staff.Remove_Person(record->user_id, 0);
        }
        club->staff.Add_Person(moving, contract);
    }
    // Without a current user the new club's tactic and the record's club stay as they are, even if
    // the staff has changed.
    if (KT_Current_User() == nullptr) return;
    club->selection.tactic = KT_Game_Core->tactics.Get_Tactic(1);
    record->club = club_id;
}

int32_t cKT_Interface_User::Save() {
    cSS_System& ss = SS_System();
    ss.WriteBlockHeader(RECORD_SIZE, BLOCK_TAG, 1);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    const cKT_Interface_User& record = KT_Interface_User();
    // Starts as zeros, so bytes that no field covers are written the same each time.
    uint8_t image[RECORD_SIZE] = {};
    BPC_PutU32(image + INTERFACE_USER_OFF_FLAGS, record.flags);
    BPC_PutU32(image + OFF_USER, record.user_id.GetValue());
    BPC_PutU32(image + INTERFACE_USER_OFF_NATIONALITY, record.nationality.GetValue());
    BPC_PutU32(image + INTERFACE_USER_OFF_RESERVED, record.reserved);
    BPC_PutU32(image + INTERFACE_USER_OFF_CLUB, record.club.GetValue());
    // Copies NAME_CHARS characters, as Take_Field reads back on load.
    std::memcpy(image + INTERFACE_USER_OFF_FIRST_NAME, record.first_name, NAME_CHARS);
    std::memcpy(image + INTERFACE_USER_OFF_SURNAME, record.surname, NAME_CHARS);
    ss.WriteBytes(image, RECORD_SIZE);
    return BPC_Error().GetCurrent();
}

int32_t cKT_Interface_User::Load() {
    cSS_System& ss = SS_System();
    ss.ReadBlock(BLOCK_TAG, RECORD_SIZE, 1);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    // The block holds exactly one record; any other count is reported as a corrupt load before a
    // byte of it is read.
    if (ss.GetCount() != 1) return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, INTERFACE_USER_WHO, LINE_BAD_COUNT);
    uint8_t image[RECORD_SIZE] = {};
    ss.ReadBytes(image, RECORD_SIZE);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    // The IDs are read into locals and checked first, so a refused block leaves the shared record
    // untouched.
    const cID user_id = cID::FromValue(BPC_GetU32(image + OFF_USER));
    const cID nationality = cID::FromValue(BPC_GetU32(image + INTERFACE_USER_OFF_NATIONALITY));
    const cID club = cID::FromValue(BPC_GetU32(image + INTERFACE_USER_OFF_CLUB));
    // The user's arrival at a club moves whoever the record names: only a user may be named.
    if (!Is_Of_Type(user_id, KTCORE_TYPEID_User) || !Is_Of_Type(club, KTCORE_TYPEID_Club) ||
        !Is_Of_Type(nationality, KTCORE_TYPEID_Country))
        return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, INTERFACE_USER_WHO, LINE_BAD_ID);
    cKT_Interface_User& record = KT_Interface_User();
    // The whole flag word is restored here, not just the FLAG_KEPT bits that Copy takes over.
    record.flags = BPC_GetU32(image + INTERFACE_USER_OFF_FLAGS);
    record.user_id = user_id;
    record.nationality = nationality;
    record.reserved = BPC_GetU32(image + INTERFACE_USER_OFF_RESERVED);
    record.club = club;
    Take_Field(record.first_name, image + INTERFACE_USER_OFF_FIRST_NAME);
    Take_Field(record.surname, image + INTERFACE_USER_OFF_SURNAME);
    return BPC_Error().GetCurrent();
}

cID Get_User_ID(cID* out) {
    cID id;
    if (const cKT_User* user = KT_Current_User()) user->Get_ID(&id);
    // `out` is optional and is written even without a user, with an empty ID, so no old value is
    // left in it.
    if (out != nullptr) *out = id;
    return id;
}

cID Get_User_Club_ID(cID* out) {
    cID id;
    // Read from the user himself, so it can differ from the club stored in the interface record.
    if (const cKT_User* user = KT_Current_User()) id = user->Get_Club_ID(nullptr);
    if (out != nullptr) *out = id;
    return id;
}

cKT_Club* Get_User_Club() {
    const cID club = Get_User_Club_ID(nullptr);
    // An empty ID, or one that is not a club's, gives null before the club list is asked.
    if (KT_Game_Core == nullptr || club.GetTypeIndex() != KTCORE_TYPEID_Club || club.GetItemIndex() == 0) return nullptr;
    return KT_Game_Core->clubs.Find(club);
}
