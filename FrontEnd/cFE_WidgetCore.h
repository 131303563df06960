/** @file cFE_WidgetCore.h The widget system's view of the game core: its current user and its string tables. */
#pragma once

#include <memory>

#include "cUIWGT_CoreLink.h"

// Answers from the global core; widgets.sin loads as a core string table does.
class cFE_WidgetCore : public cUIWGT_CoreLink {
public:
    bool HasCurrentUser() const override;
    std::unique_ptr<cUIWGT_Strings> NewStrings() override;
};
