/** @file cKT_Communicator_Node.h One step of a conversation script, unpacked from its 68-byte record. */
#pragma once

#include <cstdint>

#include "Emotion_Table.h"

// Conditions and effects keep the shape of the core's emotion entries: `emotion` non-zero marks the entry
// active, `subject` holds the emotion id, `level` the condition's minimum or the effect's change, `decay` 2.
class cKT_Communicator_Node {
public:
    static constexpr int32_t RECORD_SIZE = 68;
    static constexpr int32_t CHILDREN = 20;
    static constexpr int32_t LINKS = 10;
    static constexpr int32_t ENTRIES = 3;
    static constexpr int32_t CHANGE_BIAS = 100;  // changes are stored plus 100

    enum : int32_t {
        TYPE_ANSWERS_NOT_FOLLOWED = 1,
        TYPE_UNLINKED = 3,  // not listed among its parent's children
        TYPE_EVENT = 6,
        TYPE_END = 7,
    };

    // Unpacks a whole record; the caller has checked that RECORD_SIZE bytes are there.
    void Load_From_Binary(const uint8_t* record);

    int32_t Count_Links() const;
    int32_t Count_Children() const;
    int32_t Count_Conditions() const;
    bool Has_Conditions() const { return Count_Conditions() != 0; }
    bool Is_Type(int32_t type) const { return Type == type; }

    int32_t Index = 0;
    int32_t Parent = 0;
    int32_t Children[CHILDREN] = {};
    int32_t Type = 0;
    int32_t Goto = 0;
    uint8_t Blank = 0;
    int32_t Display_Value_1 = 0;
    int32_t Display_Value_2 = 0;
    int32_t Display_Flag = 0;
    int32_t Start_Key = 0;
    int32_t Result = 0;
    Emotion_Entry Conditions[ENTRIES];
    Emotion_Entry Effects[ENTRIES];
    int32_t Links[LINKS] = {};
    int32_t Event = 0;
    int32_t Trigger = 0;
    uint8_t Deferred = 0;
    int32_t Text_Id = 0;
};
