/** @file cZE_Animation.h A keyframe animation: one driver per node it moves, read from an animation file. */
#pragma once

#include <cstddef>
#include <cstdint>

#include "cBPC_UIDSystem.h"
#include "cID.h"
#include "cZE_Base.h"
#include "cZE_Scene.h"

class cZE_AniDriver;
class cZE_Node;

class cZE_Animation : public cZE_Base, public cZE_SceneAnimation {
public:
    // Driver indexes run from 1; index 0 is never handed out.
    static constexpr int32_t MAX_DRIVERS = 99;
    static constexpr int32_t DRIVER_SLOTS = 102;
    static constexpr int32_t HEADER_SIZE = 24;
    static constexpr int32_t NAME_SIZE = 64;

    cZE_Animation() = default;
    ~cZE_Animation() override;

    // Empties the animation and makes its index pool; BPC_ERR_ANIM_ARRAYS when that cannot be made.
    int32_t Initialise();
    // Clear, and the index pool emptied, length 0 and resource ID 0.
    void Reset();
    // Deletes every driver; length 0.
    void Clear();

    // The first driver (by index) whose node name is `name`; a null name finds a driver without a name.
    cZE_AniDriver* FindDriver(const char* name) const;
    // FindDriver, else a new driver at the lowest free index; null when every index is taken.
    cZE_AniDriver* AddDriver(const char* name);

    // Reads an animation file; BPC_ERR_OK when the whole file was taken. A refused file (BPC_ERR_FILE_LOAD:
    // counts beyond the bytes, more than 99 nodes) leaves the animation empty.
    int32_t LoadFile(const char* path);
    int32_t LoadBytes(const uint8_t* data, size_t size);

    // Gives each node from `first` (its children, then its following siblings) the driver of its name; a
    // node without a driver of its name keeps the one it had.
    void BindNodes(cZE_Node* first) const;

    // The latest last-key time over all curves.
    double GetLength() const override { return length; }
    int32_t GetDriverCount() const { return count; }
    cZE_AniDriver* GetDriver(int32_t index) const;
    cID GetResourceID() const { return resource; }
    void SetResourceID(cID value) { resource = value; }

private:
    int32_t Refuse(int32_t line, const char* why, const char* detail);

    cBPC_UIDSystem ids;
    cZE_AniDriver* drivers[DRIVER_SLOTS] = {};
    int32_t count = 0;
    float length = 0.0f;
    cID resource;
};
