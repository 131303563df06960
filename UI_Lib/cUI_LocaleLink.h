/** @file cUI_LocaleLink.h What value formatting asks of the game core: language, money display, core strings, times. */
#pragma once

#include <cstddef>
#include <cstdint>

class cUI_LocaleLink {
public:
    virtual ~cUI_LocaleLink() = default;
    // 1 English, 2 French, 3 German, 4 Italian, 5 Spanish, 6 Russian.
    virtual int32_t Language() const = 0;
    // 2: money is shown converted by the exchange rate; any other kind shows amounts as stored.
    virtual int32_t Currency_Kind() const = 0;
    virtual float Exchange_Rate() const = 0;
    // Core string `index`; "***NOT LOCALISED***" for one the table does not hold. Never null.
    virtual const char* Core_String(int32_t index) const = 0;
    // The core's length text of a number of game minutes, and its date text of a game time in a date style;
    // each bounded by `size` and terminated.
    virtual void Format_Duration(int32_t minutes, char* buffer, size_t size) const = 0;
    virtual void Format_Date(int32_t style, int32_t time, char* buffer, size_t size) const = 0;
    // The word of `count` days (unit 0), weeks, months or years (3) as the language says it after that count;
    // without a grammar of its own, the singular core string (155 + unit) after 1 and the plural (151 + unit) else.
    virtual const char* Count_Word(int32_t count, int32_t unit) const {
        return Core_String((count == 1 ? 155 : 151) + unit);
    }
};

// Not owned; null until the front end installs one. Without it the language is English, amounts are shown as
// stored, core strings are "***NOT LOCALISED***" and duration and date texts are empty.
void UI_SetLocaleLink(cUI_LocaleLink* link);
cUI_LocaleLink* UI_GetLocaleLink();
