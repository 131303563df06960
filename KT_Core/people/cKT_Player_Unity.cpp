/** @file cKT_Player_Unity.cpp A player's link to his unity object: made on first use, read from a save, released when he leaves the user's management, updated daily. */
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_Club.h"
#include "cKT_Club_Queries.h"
#include "cKT_Player.h"
#include "cKT_PlayerUnity.h"
#include "cKT_UnityFactory.h"

cKT_PlayerUnity* cKT_Player::Get_Unity() {
    if (unity != nullptr) return unity;
    cKT_PlayerUnity* made = KT_UnityFactory().Create_Player_Unity(this);
    if (made != nullptr) made->Initialise(this);
    return unity;
}

int32_t cKT_Player::Create_Unity(const uint8_t* record, size_t size) {
    Release_Unity();
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    cKT_PlayerUnity* made = KT_UnityFactory().Create_Player_Unity(this);
    if (made == nullptr) return BPC_Error().GetCurrent();
    made->Serialise_In(record, size);
    return BPC_Error().GetCurrent();
}

int32_t cKT_Player::Release_Unity() {
    if (unity != nullptr) {
        cKT_PlayerUnity* held = unity;
        if (cKT_UnityFactory* factory = KT_UnityFactory_If_Alive()) {
            factory->Release(held);
        } else if (held->owner == this) {
            held->owner = nullptr;
        }
    }
    unity = nullptr;
    return BPC_Error().GetCurrent();
}

void cKT_Player::Update_Unity() {
    cID club_id;
    cKT_Club_Player_Facts facts;
    Update_Unity(Get_Club_Facts(&club_id, &facts) && facts.user_club);
}

void cKT_Player::Update_Unity(bool user_club) {
    if (unity != nullptr && !user_club) Release_Unity();
    if (unity == nullptr && user_club) Get_Unity();
    // The day's drift and overall value, when there is a current user.
    if (unity != nullptr) unity->Update();
}

void cKT_Player::Apply_Unity_Adjuster(int32_t& value) const {
    if (unity != nullptr) value = unity->Apply_Overall_Adjuster(value);
}
