/** @file cFE_GraphLink.h The 3D graph's view of the game core: its money texts. */
#pragma once

#include "cUI_GraphLink.h"

class cFE_GraphLink : public cUI_GraphLink {
public:
    // The league zones' words are not read yet: no record is one this link can read, so no zones show.
    bool ReadCompetition(const void* record, UI_CompetitionFacts& out) const override;
    // FormatMoneyText of the UI library, by the locale link's language and money display.
    std::string FormatMoneyText(int32_t value, bool with_currency) const override;
};
