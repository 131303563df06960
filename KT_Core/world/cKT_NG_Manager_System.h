/** @file cKT_NG_Manager_System.h The club managers of the world: managers.bin, the MANAGER block and the free managers. */
#pragma once

#include <cstddef>
#include <cstdint>

#include "cBPC_Filter.h"
#include "cID.h"
#include "cKT_Collection.h"
#include "cKT_NG_Manager.h"

class cBPC_AssetFile;

class cKT_NG_Manager_System : public cKT_Collection<cKT_NG_Manager> {
public:
    static constexpr const char* NAME = "NG Managers";
    static constexpr int32_t ITEM_COUNT = 60000;
    static constexpr const char* BLOCK_TAG = "MANAGER";

    cKT_NG_Manager_System() = default;
    ~cKT_NG_Manager_System() override;

    int32_t Create();
    // The collection's clear; the free-manager list goes stale.
    void Clear() override;

    // The manager at an item index (1-4095 in managers.bin), null for an empty or outside line.
    cKT_NG_Manager* Get_Manager(int32_t index) const { return Item_At(index); }

    // Loads managers.bin from the assets folder; a missing, truncated or miscounted file creates no manager.
    int32_t PnP_Initialise();
    // The same from bytes the caller keeps alive.
    int32_t Load_Managers(const uint8_t* data, size_t size, const char* path);

    // New game: a manager with a club takes his club's rating and the salary it pays him, and is initialised.
    static int32_t Prepare_Manager(cKT_NG_Manager* manager);
    // Runs Prepare_Manager over every manager; non-zero when one could not be prepared.
    int32_t Prepare_Managers();

    // The MANAGER block: every manager's 164-byte record and the career history after it.
    int32_t Save_Block();
    // Rebuilds the collection from the MANAGER block. A count of 0 raises BPC_ERR_SS_NO_DATA.
    int32_t Load_Block();

    // Fills `list` with the IDs of the managers without a club, highest experience curve first; returns the count.
    int32_t List_Free_Managers(cBPC_Filter<cID>& list) const;
    // The cached free-manager list, rebuilt first only when it is stale.
    const cBPC_Filter<cID>& Get_Free_Managers();
    bool Is_Free_List_Stale() const { return stale != 0; }
    // A manager came or went: the free-manager list is built again when next asked for.
    void Mark_Changed() { stale = 1; }
    // The free manager whose experience is nearest the club's squad average (the first within 9,999 at once);
    // the null ID when there is none.
    cID Find_Free_Manager_For(cID club) const;

    // Every manager's filter-form search; returns how many matched.
    int32_t FS_Search_All(cFS_Form* form);

private:
    int32_t Apply(const cBPC_AssetFile& file);

    cBPC_Filter<cID> free_list;
    uint32_t stale = 1;
};
