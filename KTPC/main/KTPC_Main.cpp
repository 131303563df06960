/** @file KTPC_Main.cpp Entry point of the game: the program-wide objects, the platform start-up, the preferences and the
 * command line, then the character maps, Lua and the game core. */
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "BPC_Debug.h"
#include "BPC_Time.h"
#include "KTPC_Globals.h"
#include "KT_Prefs.h"
#include "KT_Name_Overlay.h"
#include "LS_Initialise.h"
#include "NDS_Primers.h"
#include "cBPC_CharMap.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_System.h"
#include "cCMD_Parser.h"
#include "cFS_System.h"
#include "cKTME_Game_Engine.h"
#include "cLuaVM.h"
#include "kt_core.h"

namespace {
void PrintProgress(const char* text) { std::fputs(text, stdout); }

int Failed(const char* stage) {
    std::fprintf(stderr, "%s failed: %s (%s, line %d)\n", stage, BPC_Error().GetMessage().c_str(),
                 BPC_Error().GetFile().c_str(), BPC_Error().GetLine());
    return 1;
}

// The options the game starts its core with: the running language and its money, every language's folder.
cKT_Core_Options Front_End_Options() {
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
}  // namespace

int main(int argc, char** argv) {
    // Before anything else, so that they outlive everything built later and go in reverse order at exit.
    KTPC_Build_Globals();
    BPC_ProgressOutput = PrintProgress;
    BPC_System().Initialise();
    if (BPC_Error().IsFatal()) return Failed("Start-up");
    KT_Preferences().Load();
    cCMD_Parser command_line;
    command_line.ParseCommandLine(argc, argv);

    cBPC_CharMap::Load(1252);
    cBPC_CharMap::Load(1251);
    if (BPC_Error().IsFatal()) return Failed("Character maps");
    LUA_VM().Initialise();
    if (BPC_Error().IsFatal()) return Failed("Lua");
    cFS_System::Initialise();
    if (BPC_Error().IsFatal()) return Failed("Filter system");

    // The primer groups take their registration steps before any UI system registers the primers.
    NDS_InstallPrimers();

    const cKT_Core_Options options = Front_End_Options();
    // Wrapping, as a 32-bit product does: any value will do for a seed.
    const int32_t seed = static_cast<int32_t>(static_cast<uint32_t>(std::rand()) * 54321u);
    // The match engine is built before the core, whose reset and start-up reach it through the steps.
    cKTME_Game_Engine* engine = new cKTME_Game_Engine();
    cKT_Core* core = new cKT_Core(KTME_Game_Steps());
    core->Initialise_Part1(&options, BPC_Paths().GetPath("<ROOT>", "[ROOT]"), Make_Packed_Time(20, 6, 2011), seed);
    if (!BPC_Error().IsFatal()) {
        // The countries the game is played in, made active each time the core is built.
        static const int32_t ACTIVE_COUNTRIES[] = {29, 34, 36, 76, 82, 45};
        core->countries.Activate(ACTIVE_COUNTRIES, static_cast<int32_t>(std::size(ACTIVE_COUNTRIES)));
        core->Initialise_Part2(0);
        // The renames of the base overlay, then the user's own.
        if (!BPC_Error().IsFatal()) KT_Load_Name_Overlays();
    }
    int status = BPC_Error().IsFatal() ? Failed("Game core") : 0;
    // The game's rules are scripts: the bindings are registered and main.lua runs once the core exists, so the
    // names it defines are there for the first day. Only a fatal error stops the start-up.
    if (status == 0) {
        if (LS_Initialise() != BPC_ERR_OK) {
            if (BPC_Error().IsFatal())
                status = Failed("Scripts");
            else
                std::fprintf(stderr, "Scripts: %s (%s, line %d)\n", BPC_Error().GetMessage().c_str(),
                             BPC_Error().GetFile().c_str(), BPC_Error().GetLine());
        }
    }
    if (status == 0) BPC_Progress("OK.\n");

    delete core;
    delete engine;
    cKT_Core::Unload_MSA_Tables();
    return status;
}
