/** @file cKT_TacticSystem.h A set of tactics: the core's templates from tactics.bin, or a user's own copy. */
#pragma once

#include <cstddef>
#include <cstdint>

#include "cKT_Collection.h"
#include "cKT_Tactic.h"

class cBPC_AssetFile;

class cKT_TacticSystem : public cKT_Collection<cKT_Tactic> {
public:
    static constexpr const char* NAME = "Tactics";
    static constexpr const char* SAVE_NAME = "User Tactics";
    static constexpr int32_t ITEM_COUNT = 1024;
    static constexpr const char* BLOCK_TAG = "TACTICS";
    // Formation ids; the tables of formation files and shapes have one row for each.
    static constexpr int32_t FORMATION_COUNT = 25;

    // NAME, or SAVE_NAME when rebuilt from a save.
    int32_t Create(const char* new_name);

    // Loads tactics.bin from the assets folder. Returns the current error.
    int32_t PnP_Initialise();
    // The file's step on bytes already read (a damaged file is refused whole).
    int32_t Load_Tactics(const uint8_t* data, size_t size, const char* path);

    // Makes this a copy of `source` (same item indexes), named "Tactics".
    cKT_TacticSystem* Assign(const cKT_TacticSystem& source);
    // The tactic at a line, or null.
    cKT_Tactic* Get_Tactic(int32_t index) const { return Item_At(index); }

    // The TACTICS block: one 92-byte record per tactic in line order. Loading replaces the collection only
    // once every record has been read.
    int32_t Save_Block();
    int32_t Load_Block();

private:
    int32_t Apply_Tactics(const cBPC_AssetFile& file, const char* path);
};
