/** @file NDS_Club_Common.cpp The club context's shared rules. */
#include "NDS_Club_Common.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "BPC_TypeIDs.h"
#include "KT_PnP_Lookups.h"
#include "NDS_Player_Common.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cKT_Club.h"
#include "cKT_Competition.h"
#include "cKT_Interface_User.h"
#include "cKT_Locale.h"
#include "cNDS_Prime.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

// Finds the club or competition behind an ID and writes a club's numbers, money, badge and
// highlight into a display record. The lookups answer null for an empty ID or one of the wrong
// type, and they pass null along, so they can be chained from club to definition to running
// competition. The money helpers share one set of options, taken from the locale or from defaults.
// The writers each touch only their own part of the record and leave the rest to the caller.
cKT_Club* NDS_Resolve_Club_ID(cID id) {
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    if (types == nullptr || id.GetItemIndex() == 0) return nullptr;
    // If the club type index is 0 the ID's own type is used, so the test below passes and the
    // dynamic_cast alone decides whether the object is a club.
    const int32_t type = KTCORE_TYPEID_Club != 0 ? KTCORE_TYPEID_Club : id.GetTypeIndex();
    if (id.GetTypeIndex() != type) return nullptr;
    void* object = types->GetObject(type, &id);
    // The lookup returns a void pointer, which must go back to cESYS_Base before dynamic_cast can
    // check it.
    return object != nullptr ? dynamic_cast<cKT_Club*>(static_cast<cESYS_Base*>(object)) : nullptr;
}

cKT_Club* NDS_Resolve_Club(const cNDS_Prime* record) {
    return record != nullptr ? NDS_Resolve_Club_ID(record->source_id) : nullptr;
}

cPnP_Competition* NDS_Club_Definition(cID id) {
    if (KT_Game_Core == nullptr || id.GetItemIndex() == 0) return nullptr;
    if (id.GetTypeIndex() != KTCORE_TYPEID_League && id.GetTypeIndex() != KTCORE_TYPEID_Cup) return nullptr;
    cPnP_Competition* definition = KT_Game_Core->pnp_comp_sys.Get(id.GetItemIndex());
    // A save's index that names another kind of definition reads as none.
    return definition != nullptr && definition->id == id ? definition : nullptr;
}

cKT_Competition* NDS_Club_Running(const cPnP_Competition* definition) {
    return definition != nullptr ? KT_Get_Running_Competition(definition->Get_Index()) : nullptr;
}

cPnP_Competition* NDS_Club_Competition(const cKT_Club& club) { return NDS_Club_Definition(club.competition); }

void NDS_Club_Number(cNDS_Prime* record, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    // Only the text is set; a caller that wants the field to sort by number must set sort_value
    // itself.
    record->text = text;
}

namespace {
const KT_MoneyOptions& NDS_Club_Common_Options() {
    // Static because a reference to it is returned and has to outlive the call.
    static const KT_MoneyOptions defaults;
    return KT_Locale().money != nullptr ? *KT_Locale().money : defaults;
}
}  // namespace

int64_t NDS_Club_Converted(int32_t amount) {
    const KT_MoneyOptions& options = NDS_Club_Common_Options();
    if (options.currency != 2) return amount;
    // Truncation drops the fraction toward zero: a factor of 1.5 turns 101 into 151 and -101 into
    // -151.
    const double shown = std::trunc(static_cast<double>(options.euro_factor) * static_cast<double>(amount));
    // A rate that is no number, or an amount past what the texts take, stops at the limits.
    if (!(shown == shown)) return 0;
    const double limit = static_cast<double>(std::numeric_limits<int32_t>::max());
    // Limited before the cast, so the result stays between -2147483647 and 2147483647.
    return static_cast<int64_t>(shown < -limit ? -limit : shown > limit ? limit : shown);
}

void NDS_Club_Money_Text(cNDS_Prime* record, int64_t shown, int32_t full) {
    record->text = KT_Locale().Format_Money(static_cast<KT_Money>(shown), NDS_Club_Common_Options(), full).c_str();
}

void NDS_Club_Badge(cNDS_Prime* record, const cKT_Club& club) {
    int32_t page = 0;
    // Starts as the whole picture, in case no rectangle is filled in.
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    club.Get_Badge_UV(&page, rect);
    record->picture.SetViewMode(page);
    for (int i = 0; i < 4; ++i) record->picture.uv[i] = rect[i];
}

void NDS_Club_Highlight(cNDS_Prime* record, const cKT_Club& club) {
    // The test for 0 keeps a club with an empty ID from matching a user who has no club.
    if (club.id.GetItemIndex() != 0 && Get_User_Club_ID(nullptr) == club.id) NDS_Set_Highlight(record);
}
