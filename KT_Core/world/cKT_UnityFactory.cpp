/** @file cKT_UnityFactory.cpp The players' unity objects: made on demand, removed on reset, saved in the UNIFAC block. */
#include "cKT_UnityFactory.h"

#include <vector>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cKT_Player.h"
#include "cSS_System.h"

namespace {
// Ties each unity object to one player through a pointer on either side, while the registry base
// owns the object. Creation sets both pointers, and deletion is where the owner is let go, so
// release, reset and destruction all rely on it. Saving writes a block header with the object
// count and then one record per object. Loading empties the factory first, then reads each record
// and hands it to its player, who builds the object from it.
constexpr const char* UNITYFACTORY_SOURCE = "cKT_UnityFactory";
constexpr int32_t UNITYFACTORY_LINE_NO_DATA = 235;
constexpr int32_t UNITYFACTORY_LINE_CORRUPT = 251;
constexpr const char* UNITYFACTORY_TAG = "UNIFAC";
// A plain bool has no destructor, so it can still be read after the static factory is gone.
bool g_destroyed = false;
}  // namespace

// The flag is set only after Clear(), so code run by the deletions still gets the factory from
// KT_UnityFactory_If_Alive().
cKT_UnityFactory::~cKT_UnityFactory() {
    Clear();
    g_destroyed = true;
}

uint16_t cKT_UnityFactory::GetTypeID() const { return KTCORE_TYPEID_PlayerUnity; }

// Both pointers are set only once the registry has given an object, so a full registry leaves the
// player untouched.
cKT_PlayerUnity* cKT_UnityFactory::Create_Player_Unity(cKT_Player* player) {
    if (player == nullptr) return nullptr;
    cKT_PlayerUnity* unity = Create(cID());
    if (unity == nullptr) return nullptr;
    unity->owner = player;
    player->Set_Unity(unity);
    return unity;
}

void cKT_UnityFactory::Release(cKT_PlayerUnity* unity) {
    if (unity == nullptr) return;
    const cID id = unity->id;
    // The pointer comparison keeps an object that merely carries a used ID from deleting the one
    // really held there; such an object is only reset.
    if (IsValidID(id) && id.GetItemIndex() != 0 && GetAt(id.GetItemIndex()) == unity) {
        Delete(id);  // its destructor lets go of the owner
    } else {
        unity->Reset();
    }
}

void cKT_UnityFactory::Reset() {
    // Every object lets go of its owner as it is deleted.
    Clear();
}

int32_t cKT_UnityFactory::Serialise_Out() const {
    cSS_System& ss = SS_System();
    ss.WriteBlockHeader(cKT_PlayerUnity::HEADER_SIZE, UNITYFACTORY_TAG, GetCount());
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    for (int32_t index = 0; index < CAPACITY; ++index) {
        const cKT_PlayerUnity* unity = GetByID(index);
        // The header announced GetCount() records, so a free index is skipped without a
        // placeholder.
        if (unity == nullptr) continue;
        uint8_t record[cKT_PlayerUnity::RECORD_SIZE] = {};
        unity->Serialise_Out(record);
        ss.WriteBytes(record, cKT_PlayerUnity::RECORD_SIZE);
        if (BPC_ISFATAL()) break;
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_UnityFactory::Serialise_In() {
    cSS_System& ss = SS_System();
    ss.ReadBlock(UNITYFACTORY_TAG, cKT_PlayerUnity::HEADER_SIZE, CAPACITY - 1);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    // No unity object of the game before the load survives it, whatever the block holds.
    Reset();
    const int32_t count = ss.GetCount();
    if (count == 0) return BPC_Error().SetError(BPC_ERR_SS_NO_DATA, UNITYFACTORY_SOURCE, UNITYFACTORY_LINE_NO_DATA);

    for (int32_t i = 0; i < count; ++i) {
        std::vector<uint8_t> record(cKT_PlayerUnity::RECORD_SIZE, 0);
        ss.ReadBytes(record.data(), cKT_PlayerUnity::HEADER_SIZE);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        cBPC_Reader header(record.data(), cKT_PlayerUnity::HEADER_SIZE);
        header.Skip("unity id", 4);
        const cID owner = cID::FromValue(header.U32("owner"));
        header.Skip("overall and time at club", 8);
        const uint32_t positions = header.U32In("positional count", 0, cKT_PlayerUnity::POSITIONS);
        const uint32_t styles = header.U32In("style count", 0, cKT_PlayerUnity::STYLES);
        const uint32_t tactics = header.U32In("tactic count", 0, cKT_PlayerUnity::FORMATIONS);
        if (header.Failed()) {
            BPC_ErrorPrintf("UNIFAC refused: %s\n", header.Why());
            Reset();
            return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, UNITYFACTORY_SOURCE, UNITYFACTORY_LINE_CORRUPT);
        }
        // Each counted entry takes 4 bytes: counts adding up to 6 read 24 bytes, and with no
        // entries the header is the whole record.
        const int32_t values = static_cast<int32_t>(4 * (positions + styles + tactics));
        if (values > 0) ss.ReadBytes(record.data() + cKT_PlayerUnity::HEADER_SIZE, values);
        if (BPC_ISFATAL()) {
            Reset();
            return BPC_Error().GetCurrent();
        }
        // Only a player of the game takes a unity object; any other owner's record is passed over.
        cKT_Player* player = cKT_Player::Resolve(owner);
        // Skipping is possible only here, after the values are read, so the stream already stands
        // at the next record.
        if (player == nullptr) continue;
        player->Create_Unity(record.data(), static_cast<size_t>(cKT_PlayerUnity::HEADER_SIZE + values));
        if (BPC_ISFATAL()) {
            Reset();
            return BPC_Error().GetCurrent();
        }
    }
    return BPC_Error().GetCurrent();
}

cKT_UnityFactory& KT_UnityFactory() {
    static cKT_UnityFactory factory;
    return factory;
}

// The flag is tested first because KT_UnityFactory() would return the destroyed static.
cKT_UnityFactory* KT_UnityFactory_If_Alive() { return g_destroyed ? nullptr : &KT_UnityFactory(); }
