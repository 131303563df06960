/** @file cFE_WidgetCore.cpp The widget system's core link over the core object and cKT_Strings. */
#include "cFE_WidgetCore.h"

#include "kt_core.h"
#include "kt_strings.h"

namespace {
class CoreStrings : public cUIWGT_Strings {
public:
    int32_t Initialise(const char* path) override { return table.Initialise(path); }
    const char* Get_String(int32_t index) const override { return table.Get_String(index); }

private:
    cKT_Strings table;
};
}  // namespace

bool cFE_WidgetCore::HasCurrentUser() const {
    return KT_Game_Core != nullptr && KT_Game_Core->users.current_user != nullptr;
}

std::unique_ptr<cUIWGT_Strings> cFE_WidgetCore::NewStrings() { return std::make_unique<CoreStrings>(); }
