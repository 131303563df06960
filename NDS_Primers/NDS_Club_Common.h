/** @file NDS_Club_Common.h What the club-context primers share: the club a record names, money texts, badges. */
#pragma once

#include <cstdint>

#include "cID.h"

class cKT_Club;
class cKT_Competition;
class cNDS_Prime;
class cPnP_Competition;

// The club the record's source names, through the type registry's club resolver; null without a resolver or a
// club.
cKT_Club* NDS_Resolve_Club(const cNDS_Prime* record);
cKT_Club* NDS_Resolve_Club_ID(cID id);
// The definition of a League or Cup ID; null for another kind of ID or an index the game does not hold.
cPnP_Competition* NDS_Club_Definition(cID id);
// The definition's running main competition; null without one.
cKT_Competition* NDS_Club_Running(const cPnP_Competition* definition);
// The club's own competition definition when it is of the league or cup type; null otherwise.
cPnP_Competition* NDS_Club_Competition(const cKT_Club& club);

// `text` = "%d" of the value.
void NDS_Club_Number(cNDS_Prime* record, int32_t value);
// The shown amount: times the exchange rate, truncated, for currency kind 2; the amount itself otherwise.
int64_t NDS_Club_Converted(int32_t amount);
// The exact (full non-zero) or abbreviated money text of an amount already converted.
void NDS_Club_Money_Text(cNDS_Prime* record, int64_t shown, int32_t full);

// The club's badge (its texture page and cell), starting from the whole page.
void NDS_Club_Badge(cNDS_Prime* record, const cKT_Club& club);
// The UI palette's highlight when the club is the current user's.
void NDS_Club_Highlight(cNDS_Prime* record, const cKT_Club& club);
