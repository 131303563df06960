/** @file cFE_GraphLink.cpp The 3D graph's core link. */
#include "cFE_GraphLink.h"

#include "UIP_ValueFormat.h"

bool cFE_GraphLink::ReadCompetition(const void*, UI_CompetitionFacts&) const { return false; }

// The bool becomes the 1 or 0 the library takes; the local buffer is copied into the returned
// string.
std::string cFE_GraphLink::FormatMoneyText(int32_t value, bool with_currency) const {
    char text[64];
    ::FormatMoneyText(value, text, sizeof text, with_currency ? 1 : 0);
    return text;
}
