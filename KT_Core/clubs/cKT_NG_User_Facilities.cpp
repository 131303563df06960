/** @file cKT_NG_User_Facilities.cpp The user's facilities: his club's centres and stadium, their day and blocks. */
#include "cKT_NG_User_Facilities.h"

#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_Accounts.h"
#include "cKT_Club.h"
#include "cKT_Stadium.h"
#include "cKT_User.h"
#include "cSS_System.h"
#include "kt_core.h"

namespace {
// The order of the blocks in a save.
template <typename Facilities>
void For_Each_Block(Facilities& facilities, auto&& visit) {
    // Save and Load both go through this sequence, so they cannot drift apart. Reordering the
    // lines changes the layout, and a save written earlier would then meet a different tag than
    // the one expected.
    visit(cKT_NG_User_Facilities::TRAINING_TAG, facilities.training_centre);
    visit(cKT_NG_User_Facilities::MEDICAL_TAG, facilities.medical_centre);
    visit(cKT_NG_User_Facilities::BUSINESS_TAG, facilities.business_centre);
    visit(cKT_NG_User_Facilities::STADIUM_TAG, facilities.stadium);
}

// Clearing first removes whatever the centre held before. A zero byte in the club record means it
// has no such centre, and the facility then stays cleared.
void Set_Up_Centre(cKT_NG_Facility& centre, const cKT_Club& club, int32_t byte) {
    centre.Clear();
    if (club.facility[byte] != 0) centre.Set_Up_From_Catalogue(club.facility[byte], club.id);
}
}  // namespace

cKT_NG_User_Facilities::cKT_NG_User_Facilities() = default;

// Only clears. The centres' catalogue indexes reach the club record through Detach_From_Club,
// which must run earlier if the club is to keep them.
cKT_NG_User_Facilities::~cKT_NG_User_Facilities() {
    medical_centre.Clear();
    training_centre.Clear();
    business_centre.Clear();
    stadium.Clear();
}

int32_t cKT_NG_User_Facilities::Attach_To_Club(cID club_id) {
    // Attaching to the same club again skips the hand-back and sets the centres up afresh from the
    // club record.
    if (club.GetValue() != 0 && club != club_id) Detach_From_Club();
    const cKT_Club* joined = KT_Club_Of(club_id);
    // The previous club has already been detached by now, so a failed attach leaves the facilities
    // without a club.
    if (joined == nullptr) return 0;
    Set_Up_Centre(training_centre, *joined, TRAINING_BYTE);
    Set_Up_Centre(medical_centre, *joined, MEDICAL_BYTE);
    Set_Up_Centre(business_centre, *joined, BUSINESS_BYTE);
    // Stadium index 0 means the club has none; the link below is then made with a null ground.
    cKT_Stadium* ground = KT_Game_Core != nullptr && joined->stadium.GetItemIndex() != 0
                              ? KT_Game_Core->stadiums.Get(joined->stadium.GetItemIndex())
                              : nullptr;
    cKT_NG_Stadium::Link_World_Stadium(ground, &stadium);
    // Set last, after everything has been taken over, because Detach_From_Club uses this ID to
    // find the record to write to.
    club = club_id;
    return 1;
}

// The indexes are written back first and the club ID is cleared last, since the ID is needed to
// find the record. If the club cannot be found, the write is skipped and the facilities are still
// released.
int32_t cKT_NG_User_Facilities::Detach_From_Club() {
    if (cKT_Club* left = club.GetTypeIndex() == KTCORE_TYPEID_Club ? KT_Club_Of(club) : nullptr) {
        left->facility[TRAINING_BYTE] = static_cast<uint8_t>(training_centre.catalogue_index);
        left->facility[MEDICAL_BYTE] = static_cast<uint8_t>(medical_centre.catalogue_index);
        left->facility[BUSINESS_BYTE] = static_cast<uint8_t>(business_centre.catalogue_index);
    }
    for (cKT_NG_Facility* centre : {static_cast<cKT_NG_Facility*>(&training_centre),
                                    static_cast<cKT_NG_Facility*>(&medical_centre),
                                    static_cast<cKT_NG_Facility*>(&business_centre)}) {
        // Only the owner is cleared, so the centre keeps its catalogue index after the detach.
        if (centre->catalogue_index != 0) centre->owner.Clear();
    }
    stadium.Clear();
    club.Clear();
    return 1;
}

// Unlike Detach_From_Club, this writes nothing back and leaves the club ID as it is.
void cKT_NG_User_Facilities::Clear_All() {
    medical_centre.Clear();
    training_centre.Clear();
    business_centre.Clear();
    stadium.Clear();
}

cKT_NG_Facility* cKT_NG_User_Facilities::Get_Facility(int32_t kind) {
    switch (kind) {
        case cKT_NG_Facility::KIND_TRAINING_CENTRE: return &training_centre;
        case cKT_NG_Facility::KIND_MEDICAL_CENTRE: return &medical_centre;
        case cKT_NG_Facility::KIND_BUSINESS_CENTRE: return &business_centre;
        case cKT_NG_Facility::KIND_STADIUM: return &stadium;
        default: return nullptr;
    }
}

int32_t cKT_NG_User_Facilities::Process_All(KT_GameTime now) {
    // The casts give the list one common pointer type, as the four facilities are of different
    // classes.
    for (cKT_NG_Facility* facility : {static_cast<cKT_NG_Facility*>(&training_centre),
                                      static_cast<cKT_NG_Facility*>(&business_centre),
                                      static_cast<cKT_NG_Facility*>(&medical_centre),
                                      static_cast<cKT_NG_Facility*>(&stadium)}) {
        facility->Process(now);
        // Facilities after the failing one miss this day's processing.
        if (BPC_ISFATAL()) break;
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_NG_User_Facilities::Save() const {
    For_Each_Block(*this, [](const char* tag, const cKT_NG_Facility& facility) {
        // For_Each_Block visits all four blocks regardless, and a return leaves only this lambda.
        // Each visit therefore has to check for an earlier fatal error itself.
        if (BPC_ISFATAL()) return;
        SS_System().WriteBlockHeader(cKT_NG_Facility::RECORD_SIZE, tag, 1);
        if (BPC_ISFATAL()) return;
        // Zeroed so that bytes Write_Record leaves alone have a fixed value in the save.
        uint8_t record[cKT_NG_Facility::RECORD_SIZE] = {};
        facility.Write_Record(record);
        if (!BPC_ISFATAL()) SS_System().WriteBytes(record, cKT_NG_Facility::RECORD_SIZE);
    });
    return BPC_Error().GetCurrent();
}

int32_t cKT_NG_User_Facilities::Load() {
    For_Each_Block(*this, [](const char* tag, cKT_NG_Facility& facility) {
        if (BPC_ISFATAL()) return;
        // Cleared before the block is read, so a failed read cannot leave old data behind. After a
        // fatal error the later visits return above this line and their facilities stay untouched.
        facility.Clear();
        cSS_System& ss = SS_System();
        ss.ReadBlock(tag, cKT_NG_Facility::RECORD_SIZE, 1);
        if (BPC_ISFATAL()) return;
        if (ss.GetCount() != 1) {
            BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, "cKT_NG_User_Facilities", __LINE__);
            return;
        }
        uint8_t record[cKT_NG_Facility::RECORD_SIZE] = {};
        ss.ReadBytes(record, cKT_NG_Facility::RECORD_SIZE);
        if (BPC_ISFATAL()) return;
        facility.Read_Record(record);
    });
    return BPC_Error().GetCurrent();
}

int32_t KT_Save_User_Facilities() {
    cKT_User* user = KT_Game_Core != nullptr ? KT_Game_Core->users.current_user : nullptr;
    if (user != nullptr) return user->facilities.Save();
    // Empty facilities still write all four blocks, so the section has the same shape with or
    // without a user.
    const cKT_NG_User_Facilities none;
    return none.Save();
}

int32_t KT_Load_User_Facilities() {
    cKT_User* user = KT_Game_Core != nullptr ? KT_Game_Core->users.current_user : nullptr;
    if (user == nullptr) {
        // Reading into a temporary object consumes the four blocks, so whatever follows in the
        // save is read from the right place.
        cKT_NG_User_Facilities dropped;
        return dropped.Load();
    }
    // The result can be ignored because the error stays in BPC_Error, which is asked again below.
    user->facilities.Load();
    // The blocks do not name the club: it is the user's, so changes made after the load reach it.
    user->facilities.club = BPC_ISFATAL() ? cID() : user->Get_Club_ID(nullptr);
    return BPC_Error().GetCurrent();
}
