/** @file cKT_Core_Options.cpp The options the front end hands to the core's start-up: language, money display, folders. */
#include "cKT_Core_Options.h"

#include <cstring>

#include "cBPC_String.h"
#include "cBPC_System.h"

const float* KT_Option_Floats = nullptr;

namespace {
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
}

const char* cKT_Core_Options::Get_Language_Folder(int32_t language_number) const {
    if (language_number < 1 || language_number >= FOLDER_SLOTS) return "";
    return language_folders[language_number];
}

bool cKT_Core_Options::Set_Language_Folder(int32_t language_number, const char* folder) {
    if (language_number < 1 || language_number >= FOLDER_SLOTS) return false;
    char* slot = language_folders[language_number];
    std::memset(slot, 0, FOLDER_SIZE);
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
        folder.Format("%s%s", assets != nullptr ? assets : "", FOLDERS[language]);
        options.Set_Language_Folder(language, folder.c_str());
    }
    return options;
}
