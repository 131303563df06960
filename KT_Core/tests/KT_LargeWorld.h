/** @file KT_LargeWorld.h The large world the build made (ktworld --size large), copied into a folder and read through the core's loaders. */
#pragma once

#include <cstdint>
#include <string>

#include "BuiltWorldCopy.h"
#include "TestFolder.h"
#include "TextFixtures.h"
#include "cBPC_Error.h"
#include "cBPC_MSA.h"
#include "cBPC_Paths.h"
#include "cWB_Builder.h"
#include "kt_core.h"

namespace large_world {

struct Data {
    TestFolder folder;
    WB_World world;
    Data() : world(cWB_Description::Load(KT_WORLD_FILE, WB_Size::Large)) {
        Copy_Built_World(KT_LARGE_WORLD, folder.Path("DataLarge"));
        folder.Write("paths.txt", "[ROOT] <ROOT> /\n");
    }
    std::string File(const std::string& name) { return folder.Path("DataLarge/" + name); }
};

// The start-up's reading of the world as the shell does it, the six main countries plugged in; false when a
// loader fails.
inline bool Load(cKT_Core& core, Data& data) {
    if (BPC_Paths().Initialise(data.folder.Path("paths.txt").c_str()) != BPC_ERR_OK) return false;
    BPC_Paths().SetRoot((data.folder.Path("DataLarge") + "/").c_str());
    BPC_Paths().AddPath("[ASSETS]", "<ASSETS>", "assets/");
    if (BPC_MSA_Competitions().Load(data.File("data/msa/competitions.msa").c_str()) != BPC_ERR_OK ||
        BPC_MSA_Clubs().Load(data.File("data/msa/clubs.msa").c_str()) != BPC_ERR_OK ||
        BPC_MSA_Players().Load(data.File("data/msa/players.msa").c_str()) != BPC_ERR_OK ||
        BPC_MSA_Managers().Load(data.File("data/msa/managers.msa").c_str()) != BPC_ERR_OK ||
        core.countries.Load_File(data.File("assets/countries.bin").c_str()) != BPC_ERR_OK)
        return false;
    for (uint16_t country : {29, 34, 36, 45, 76, 82}) core.countries.Get(country)->Set_Active(true);
    const std::string managers = TestFolder::Read(data.File("assets/managers.bin"));
    return core.stadiums.Load_File(data.File("assets/stadiums.bin").c_str()) == BPC_ERR_OK &&
           core.managers.Load_Managers(fixtures::Bytes(managers), managers.size(), "managers.bin") == BPC_ERR_OK &&
           core.clubs.Create_Collection() == BPC_ERR_OK && core.players.Create() == BPC_ERR_OK &&
           core.pnp_comp_sys.PnP_Initialise() == BPC_ERR_OK && core.comp_system.Load() == BPC_ERR_OK &&
           core.pnp_comp_sys.Initialise_PnP_Assets() == BPC_ERR_OK &&
           core.comp_system.Kickstart_Competitions() == BPC_ERR_OK;
}

// Empties what Load filled outside the core.
inline void Unload(cKT_Core& core) {
    core.comp_system.Clear();
    core.pnp_comp_sys.Clear();
    BPC_MSA_Competitions().Clear();
    BPC_MSA_Clubs().Clear();
    BPC_MSA_Players().Clear();
    BPC_MSA_Managers().Clear();
    BPC_Paths().Clear();
}

}  // namespace large_world
