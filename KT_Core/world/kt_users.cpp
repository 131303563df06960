/** @file kt_users.cpp The users' save block and day stage (reports name this file as their source). */
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Block_Records.h"
#include "cBPC_Error.h"
#include "cKT_Club_Services.h"
#include "cKT_Clock.h"
#include "cKT_Users.h"
#include "cSS_System.h"
#include "kt_core.h"

namespace {
int32_t User_Day(cKT_User* user, void* argument) {
    return KT_Club_Services().User_Day(*user, *static_cast<const int32_t*>(argument));
}
int32_t User_Reputation(cKT_User* user, void*) { return KT_Club_Services().Update_Reputation(*user); }

int32_t Create_Users(cKT_Users& users, int32_t count) {
    if (users.Create(count) != BPC_ERR_OK && BPC_ISFATAL()) {
        BPC_ErrorPrintf("USERS ERROR: Can't initialise the Collection");
        return BPC_SETERROR(BPC_ERR_GENERIC);
    }
    return BPC_Error().GetCurrent();
}
}  // namespace

int32_t cKT_Users::Create_Collection() { return Create_Users(*this, START_COUNT); }

int32_t cKT_Users::Save_Block() {
    // Without a current user the block announces no record, so its reader never looks for one.
    const int32_t count = current_user != nullptr ? 1 : 0;
    SS_System().WriteBlockHeader(cKT_User::SAVE_RECORD_SIZE, SAVE_TAG, count);
    if (BPC_ISFATAL() || count == 0) return BPC_Error().GetCurrent();
    // The user writes his record and his career history.
    std::vector<uint8_t> record(cKT_User::SAVE_RECORD_SIZE, 0);
    return current_user->Serialise_Out(record.data());
}

int32_t cKT_Users::Load_Block() {
    std::vector<uint8_t> record;
    const int32_t count = KT_Read_Block_Records(SAVE_TAG, cKT_User::SAVE_RECORD_SIZE, 1, record);
    if (count < 0) return BPC_Error().GetCurrent();

    Clear();
    if (Create_Users(*this, SAVE_COUNT) != BPC_ERR_OK && BPC_ISFATAL()) return BPC_Error().GetCurrent();
    // No user in the save: none from the previous game either, nor a club managed by one.
    if (count == 0) {
        Match_Club_Managers();
        return BPC_SETERROR(BPC_ERR_SS_NO_DATA);
    }

    const cID saved = cID::FromValue(BPC_GetU32(record.data() + cKT_User::SAVE_ID_OFFSET));
    const int32_t index = saved.GetItemIndex();
    if (saved.GetTypeIndex() != KTCORE_TYPEID_User || Create_Item(index) == NO_LINE) {
        BPC_WarningPrintf("Serialise In: User - Cant Create ID [%d]", index);
        Match_Club_Managers();
        return BPC_Error().GetCurrent();
    }
    cKT_User* user = Item_At(index);
    user->Serialise_In(record.data());
    if (BPC_ISFATAL()) {
        Remove_Item(index);  // a refused record leaves no user
        return BPC_Error().GetCurrent();
    }
    current_user = user;
    Match_Club_Managers();
    return BPC_Error().GetCurrent();
}

void cKT_Users::Match_Club_Managers() {
    if (KT_Game_Core == nullptr) return;
    cID own;
    if (current_user != nullptr) current_user->Get_ID(&own);
    const cID own_club = current_user != nullptr ? current_user->Get_Club_ID(nullptr) : cID();
    cKT_Clubs& clubs = KT_Game_Core->clubs;
    bool managed = false;
    for (int32_t line = 1; line <= clubs.GetHighest(); ++line) {
        cKT_Club* club = clubs.Get(line);
        if (club == nullptr || club->staff.manager.GetTypeIndex() != KTCORE_TYPEID_User) continue;
        // Only the user's own club keeps him as its manager; another club naming a user has none.
        if (own.GetItemIndex() != 0 && club->staff.manager == own && club->id == own_club) {
            managed = true;
            continue;
        }
        club->staff.manager = cID();
        club->flags &= ~cKT_Club::FLAG_USER_CLUB;
    }
    // A club that does not name him as its manager is not his.
    if (current_user != nullptr && !managed) {
        current_user->Set_Club_ID(cID());
        // The books he brought are that club's: without the club he keeps none of them.
        current_user->accounts.Reset();
    }
}

int32_t cKT_Users::Process_Day(int32_t argument, uint32_t clock_flags, BPC_PackedTime today) {
    if ((clock_flags & KT_CLOCK_NEW_DAY) == 0) return BPC_Error().GetCurrent();
    if (argument == 1 && (GetFlags() & COLLECTION_ALLOCATED) == 0) return BPC_Error().GetCurrent();
    Process(User_Day, &argument);
    if (BPC_ISFATAL()) {
        BPC_ErrorPrintf("Users ERROR: Error Processing Users");
        return BPC_SETERROR(BPC_ERR_GENERIC);
    }
    if (Packed_Day(today) == 1 && Packed_Month(today) == 7) {
        Process(User_Reputation, nullptr);
        if (BPC_ISFATAL()) {
            BPC_ErrorPrintf("Users ERROR: Error Processing Users start season");
            return BPC_SETERROR(BPC_ERR_GENERIC);
        }
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_Users::Remove_Noted_Club_Callback(cKT_User* user, const cID* club_id) {
    if (user == nullptr || club_id == nullptr) return BPC_SETERROR(BPC_ERR_GENERIC);
    user->Club_List_Remove(*club_id);
    return BPC_Error().GetCurrent();
}
