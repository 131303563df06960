/** @file cFE_LocaleLink.cpp The locale link over cKT_Locale and the core's strings. */
#include "cFE_LocaleLink.h"

#include "BPC_Time.h"
#include "cKT_Locale.h"
#include "kt_strings.h"

namespace {
// The locale's pointer is read at each call, so its own options take over as soon as they are set.
// The defaults are static because a reference to them is returned.
const KT_MoneyOptions& LocaleLink_Money() {
    static const KT_MoneyOptions defaults;
    const cKT_Locale& locale = KT_Locale();
    return locale.money != nullptr ? *locale.money : defaults;
}

// Clamped before the cast: -5 gives 0, 90 stays 90.
KT_GameTime LocaleLink_Time(int32_t value) { return value > 0 ? static_cast<KT_GameTime>(value) : 0; }
}  // namespace

int32_t cFE_LocaleLink::Language() const { return KT_Locale().language; }
int32_t cFE_LocaleLink::Currency_Kind() const { return LocaleLink_Money().currency; }
float cFE_LocaleLink::Exchange_Rate() const { return LocaleLink_Money().euro_factor; }
const char* cFE_LocaleLink::Core_String(int32_t index) const { return KT_Get_Core_String(index); }

void cFE_LocaleLink::Format_Duration(int32_t minutes, char* buffer, size_t size) const {
    KT_Locale().Format_Duration(LocaleLink_Time(minutes), buffer, size);
}

const char* cFE_LocaleLink::Count_Word(int32_t count, int32_t unit) const {
    return KT_Locale().Unit_Word(count, unit);
}

// The time is clamped by LocaleLink_Time as a duration is; the style goes to the locale as it
// came.
void cFE_LocaleLink::Format_Date(int32_t style, int32_t time, char* buffer, size_t size) const {
    KT_Locale().Format_Date(style, LocaleLink_Time(time), nullptr, buffer, size);
}
