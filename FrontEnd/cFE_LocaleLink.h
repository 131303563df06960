/** @file cFE_LocaleLink.h Value formatting's view of the game core: the locale, its money options and strings. */
#pragma once

#include "cUI_LocaleLink.h"

// Answers from the core's one locale (KT_Locale) and its string table; the locale's money options, or their
// defaults before the core points the locale at its own.
class cFE_LocaleLink : public cUI_LocaleLink {
public:
    int32_t Language() const override;
    int32_t Currency_Kind() const override;
    float Exchange_Rate() const override;
    const char* Core_String(int32_t index) const override;
    // A negative number of minutes or time is taken as 0: the core's clock counts from 0.
    void Format_Duration(int32_t minutes, char* buffer, size_t size) const override;
    void Format_Date(int32_t style, int32_t time, char* buffer, size_t size) const override;
    const char* Count_Word(int32_t count, int32_t unit) const override;
};
