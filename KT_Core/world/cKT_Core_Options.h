/** @file cKT_Core_Options.h The options the front end hands to the core's start-up: language, money display, folders. */
#pragma once

#include <cstdint>

enum : int32_t {
    KT_LANGUAGE_ENGLISH = 1,
    KT_LANGUAGE_FRENCH = 2,
    KT_LANGUAGE_GERMAN = 3,
    KT_LANGUAGE_ITALIAN = 4,
    KT_LANGUAGE_SPANISH = 5,
    KT_LANGUAGE_RUSSIAN = 6,
    KT_LANGUAGE_DUTCH = 7,
};

enum : int32_t {
    KT_CURRENCY_POUNDS = 1,
    KT_CURRENCY_EUROS = 2,
};

enum : int32_t {
    KT_SALARY_PER_WEEK = 0,
    KT_SALARY_PER_MONTH = 1,
    KT_SALARY_PER_YEAR = 2,
};

class cKT_Core_Options {
public:
    static constexpr int32_t FOLDER_SLOTS = 8;  // one per language number; slot 0 holds none
    static constexpr int32_t FOLDER_SIZE = 256;
    static constexpr int32_t FLOAT_COUNT = 5;
    static constexpr int32_t EURO_FACTOR = 4;  // the float the money display multiplies euro amounts by

    cKT_Core_Options() { Reset(); }

    // The defaults: English, pounds, weekly salaries, the floats' defaults, no folders.
    void Reset();
    // The folder of a language number; "" for one outside 1-7.
    const char* Get_Language_Folder(int32_t language_number) const;
    // Copies at most FOLDER_SIZE - 1 characters; false (nothing changes) for a slot outside 1-7.
    bool Set_Language_Folder(int32_t language_number, const char* folder);

    int32_t language = KT_LANGUAGE_ENGLISH;
    // Carried for the front end; the core reads only the euro factor.
    float floats[FLOAT_COUNT] = {};
    int32_t currency = KT_CURRENCY_POUNDS;
    int32_t salary_period = KT_SALARY_PER_WEEK;
    char language_folders[FOLDER_SLOTS][FOLDER_SIZE] = {};
    // The time-advance mode's switches, cleared at every start; while set, the daily deal processing drops
    // every deal, or every deal a user's club is a party to.
    uint8_t advance_drop_deals = 0;
    uint8_t advance_drop_user_deals = 0;
    // The screens' mode word: 2 selects the second set of transfer-status icons.
    int32_t mode = 1;
};

// The options both programs start the core with: the platform's language, pounds for English and euros otherwise,
// every language's folder under the assets folder.
cKT_Core_Options KT_Program_Options();

class cKT_Core;
// Start-up part 1 as both programs run it: their options, the root folder, 20 June 2011 and a seed from the
// runtime's random numbers.
void KT_Program_Initialise_Part1(cKT_Core& core);
// The countries both programs play in, made active each time the core is built.
void KT_Program_Activate_Countries(cKT_Core& core);

// The options' floats of the running core (the money display reads the euro factor through it); null before
// start-up part 1.
extern const float* KT_Option_Floats;
