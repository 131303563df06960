/** @file cKT_NG_BusMan_System.cpp The business managers clubs can hire: generated for a new game, saved in the BUSMAN block. */
#include "cKT_NG_BusMan_System.h"

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_Clock.h"
#include "cKT_NG_Staff_Lists.h"
#include "cSS_System.h"

namespace {
// Holds the business managers in a fixed collection of numbered lines, where a manager's line is
// also the index of his ID. Create_BusMen fills the first lines for a new game, while Load_Block
// rebuilds the collection from a save. Process_Day passes this callback over the collection; it
// changes nothing and only reports the current error.
int32_t BusMan_Day(cKT_NG_BusMan*, void*) { return BPC_Error().GetCurrent(); }
}  // namespace

int32_t cKT_NG_BusMan_System::Create() { return Create_Fixed(NAME, ITEM_COUNT); }

int32_t cKT_NG_BusMan_System::Create_BusMen() {
    if (Create() != BPC_ERR_OK && BPC_ISFATAL()) {
        BPC_ErrorPrintf("BUSINESS MANAGERS ERROR: Can't initialise the Collection");
        return BPC_SETERROR(BPC_ERR_GENERIC);
    }
    for (int32_t line = 1; line <= GENERATED && !BPC_ISFATAL(); ++line) {
        if (Create_Item(line) == NO_LINE) continue;
        cKT_NG_BusMan* busman = Item_At(line);
        const cID id(KTCORE_TYPEID_ComManager, static_cast<uint16_t>(line));
        busman->Set_ID(id);
        busman->Reset();
        // Set again after Reset, so that the ID is in place whatever Reset does to it when the
        // character is rolled from it.
        busman->Set_ID(id);
        busman->Reroll_Character();
        busman->Set_Active(1);
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_NG_BusMan_System::Save_Block() { return KT_Save_Staff_Records(*this, BLOCK_TAG); }

int32_t cKT_NG_BusMan_System::Load_Block() {
    cSS_System& ss = SS_System();
    ss.ReadBlock(BLOCK_TAG, cKT_NG_BusMan::SAVE_RECORD_SIZE, ITEM_COUNT);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    const int32_t count = ss.GetCount();
    // Cleared only after the block has been read, so a fatal read error leaves the present
    // managers in place.
    Clear();
    if (Create() != BPC_ERR_OK && BPC_ISFATAL()) {
        BPC_ErrorPrintf("BUSINESS MANAGERS COLLECTION ERROR: Can't initialise the Collection");
        return BPC_SETERROR(BPC_ERR_GENERIC);
    }
    return KT_Load_Staff_Records(*this, count, KTCORE_TYPEID_ComManager, "BusMans");
}

int32_t cKT_NG_BusMan_System::Process_Day(int32_t argument, uint32_t clock_flags) {
    if ((clock_flags & KT_CLOCK_NEW_DAY) == 0) return BPC_Error().GetCurrent();
    // Only argument 1 asks for this test; other values go on to Process even when nothing is
    // allocated.
    if (argument == 1 && (GetFlags() & COLLECTION_ALLOCATED) == 0) return BPC_Error().GetCurrent();
    Process(BusMan_Day, nullptr);
    if (BPC_ISFATAL()) BPC_SETERROR(BPC_ERR_GENERIC);
    return BPC_Error().GetCurrent();
}
