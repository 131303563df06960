/** @file cKT_Core_Options.cpp The options the front end hands to the core's start-up: language, money display, folders. */
#include "cKT_Core_Options.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "BPC_Time.h"
#include "cBPC_Paths.h"
#include "cBPC_String.h"
#include "cBPC_System.h"
#include "kt_core.h"

// Builds the settings the core starts with and hands them over. KT_Program_Initialise_Part1 takes
// a set from KT_Program_Options, which begins with the Reset defaults and overwrites the language,
// currency and folders, then passes it on with a root path, a start date and a seed. Activating
// the countries is a separate call on the core.
const float* KT_Option_Floats = nullptr;

namespace {
// The order is fixed by index: the last value, 1.5, sits at EURO_FACTOR (4), so 100 shows as 150
// in euros.
constexpr float DEFAULT_FLOATS[cKT_Core_Options::FLOAT_COUNT] = {10.0f, 3.0f, 3000.0f, 260.0f, 1.5f};
}

void cKT_Core_Options::Reset() {
    language = KT_LANGUAGE_ENGLISH;
    std::memcpy(floats, DEFAULT_FLOATS, sizeof floats);
    currency = KT_CURRENCY_POUNDS;
    salary_period = KT_SALARY_PER_WEEK;
    std::memset(language_folders, 0, sizeof language_folders);
    advance_drop_deals = 0;
    advance_drop_user_deals = 0;
    mode = 1;
}

const char* cKT_Core_Options::Get_Language_Folder(int32_t language_number) const {
    if (language_number < 1 || language_number >= FOLDER_SLOTS) return "";
    return language_folders[language_number];
}

bool cKT_Core_Options::Set_Language_Folder(int32_t language_number, const char* folder) {
    if (language_number < 1 || language_number >= FOLDER_SLOTS) return false;
    char* slot = language_folders[language_number];
    std::memset(slot, 0, FOLDER_SIZE);
    // The copy stops at 255 characters and the slot was zeroed first, so the last byte stays 0 and
    // ends even a cut path. A null folder leaves the slot empty and still counts as success.
    if (folder != nullptr) std::strncpy(slot, folder, FOLDER_SIZE - 1);
    return true;
}

cKT_Core_Options KT_Program_Options() {
    static const char* const FOLDERS[] = {"", "english", "french", "german", "italian", "spanish", "russian", "dutch"};
    cKT_Core_Options options;
    options.language = BPC_System().GetLanguage();
    options.currency = options.language == KT_LANGUAGE_ENGLISH ? KT_CURRENCY_POUNDS : KT_CURRENCY_EUROS;
    options.salary_period = KT_SALARY_PER_WEEK;
    const char* assets = BPC_Paths().GetAssetsFolder();
    for (int32_t language = KT_LANGUAGE_ENGLISH; language <= KT_LANGUAGE_DUTCH; ++language) {
        cBPC_String folder;
        // FOLDERS is indexed by language number, hence its blank entry 0. No separator is put
        // between the parts, so the assets path must bring its own.
        folder.Format("%s%s", assets != nullptr ? assets : "", FOLDERS[language]);
        options.Set_Language_Folder(language, folder.c_str());
    }
    return options;
}

void KT_Program_Initialise_Part1(cKT_Core& core) {
    const cKT_Core_Options options = KT_Program_Options();
    // Wrapping, as a 32-bit product does: any value will do for a seed.
    const int32_t seed = static_cast<int32_t>(static_cast<uint32_t>(std::rand()) * 54321u);
    core.Initialise_Part1(&options, BPC_Paths().GetPath("<ROOT>", "[ROOT]"), Make_Packed_Time(20, 6, 2011), seed);
}

void KT_Program_Activate_Countries(cKT_Core& core) {
    static const int32_t ACTIVE_COUNTRIES[] = {29, 34, 36, 76, 82, 45};
    core.countries.Activate(ACTIVE_COUNTRIES, static_cast<int32_t>(std::size(ACTIVE_COUNTRIES)));
}
