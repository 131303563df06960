/** @file cKT_Comp_Plug.h One plug of the competition flow: an out-plug while loading, a draw plug afterwards. */
#pragma once

#include <cstdint>

#include "BPC_Bytes.h"
#include "cID.h"

// Word 0 is the node at the other end (the target of an out-plug, the source competition of a draw plug);
// word 1 packs the question number, the table positions taken, the command and the plug kind.
struct cKT_Comp_Plug {
    static constexpr int32_t COMMAND_SECOND_PASS = 2;  // fills places still free after the other plugs

    uint32_t node = 0;
    uint32_t word = 0;

    cID Get_Node() const { return cID::FromValue(node); }
    void Set_Node(cID id) { node = id.GetValue(); }
    uint32_t Get_Question() const { return BPC_Bits(word, 0, 10); }
    uint32_t Get_First() const { return BPC_Bits(word, 10, 8); }
    uint32_t Get_Last() const { return BPC_Bits(word, 18, 8); }
    uint32_t Get_Command() const { return BPC_Bits(word, 26, 2); }
    uint32_t Get_Kind() const { return BPC_Bits(word, 28, 4); }
    bool Is_Second_Pass() const { return Get_Command() == COMMAND_SECOND_PASS; }
    void Set_Question(uint32_t value) { word = BPC_PutBits(word, 0, 10, value); }
    void Set_First(uint32_t value) { word = BPC_PutBits(word, 10, 8, value); }
    void Set_Last(uint32_t value) { word = BPC_PutBits(word, 18, 8, value); }
    void Set_Command(uint32_t value) { word = BPC_PutBits(word, 26, 2, value); }
    void Set_Kind(uint32_t value) { word = BPC_PutBits(word, 28, 4, value); }
};
