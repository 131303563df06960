/** @file cKT_Communicator_Node.cpp Unpacking a conversation script's node record bit by bit. */
#include "cKT_Communicator_Node.h"

#include "cBPC_Reader.h"

namespace {

// Turns a 68-byte script record into a node's fields. Load_From_Binary reads the record front to
// back into whole values, cuts the packed words into fields with Bits, and passes each condition
// and effect to Set_Entry. Children and Index are not set here, and the counting methods treat 0
// as an empty slot.
uint32_t Bits(uint32_t word, int32_t first, int32_t count) { return (word >> first) & ((1u << count) - 1u); }

// An entry is active when its emotion id is non-zero; an inactive one keeps all its values 0.
void Set_Entry(Emotion_Entry& entry, uint32_t emotion_id, int32_t value) {
    entry.Clear();
    if (emotion_id == 0) return;
    entry.emotion = 1;
    entry.subject = emotion_id;
    entry.level = value;
}

}  // namespace

void cKT_Communicator_Node::Load_From_Binary(const uint8_t* record) {
    // The reads must keep this order and these widths: 20 bytes of links, 20 skipped, 8 for four
    // short values and 20 for five words make up the 68.
    cBPC_Reader r(record, RECORD_SIZE);
    for (int32_t& link : Links) link = r.U16("link");
    r.Skip("unused", 20);
    Text_Id = r.U16("text id");
    Parent = r.U16("parent");
    Goto = r.U16("goto");
    const uint32_t event_word = r.U16("event");
    const uint32_t w48 = r.U32("word 48");
    const uint32_t w52 = r.U32("word 52");
    const uint32_t w56 = r.U32("word 56");
    const uint32_t w60 = r.U32("word 60");
    const uint32_t w64 = r.U32("word 64");

    // For example, 0x8405 splits into event 5, trigger 2 and the deferred bit set.
    Event = static_cast<int32_t>(Bits(event_word, 0, 9));
    Trigger = static_cast<int32_t>(Bits(event_word, 9, 6));
    Deferred = static_cast<uint8_t>(Bits(event_word, 15, 1));
    Type = static_cast<int32_t>(Bits(w48, 0, 3));
    Display_Value_1 = static_cast<int32_t>(Bits(w48, 3, 5));
    Display_Value_2 = static_cast<int32_t>(Bits(w48, 8, 5));
    Display_Flag = static_cast<int32_t>(Bits(w48, 13, 1));
    Result = static_cast<int32_t>(Bits(w48, 14, 8));
    Start_Key = static_cast<int32_t>(Bits(w52, 0, 9));
    Blank = static_cast<uint8_t>(Bits(w64, 18, 1));

    // A stored 85 means -15 and 100 means no change. The stored range of 0 to 255 thus covers -100
    // to 155.
    const auto change = [](uint32_t stored) { return static_cast<int32_t>(stored) - CHANGE_BIAS; };
    Set_Entry(Conditions[0], Bits(w48, 22, 10), static_cast<int32_t>(Bits(w52, 9, 7)));
    Set_Entry(Conditions[1], Bits(w60, 10, 10), static_cast<int32_t>(Bits(w56, 8, 7)));
    Set_Entry(Conditions[2], Bits(w60, 20, 10), static_cast<int32_t>(Bits(w56, 15, 7)));
    Set_Entry(Effects[0], Bits(w52, 16, 10), change(Bits(w56, 0, 8)));
    Set_Entry(Effects[1], Bits(w64, 0, 10), change(Bits(w56, 22, 8)));
    Set_Entry(Effects[2], Bits(w60, 0, 10), change(Bits(w64, 10, 8)));
}

int32_t cKT_Communicator_Node::Count_Links() const {
    int32_t n = 0;
    for (int32_t link : Links) n += link != 0 ? 1 : 0;
    return n;
}

// Callers use this count as a bound for indexing Children, which works only while children are
// filled in from slot 0 without gaps.
int32_t cKT_Communicator_Node::Count_Children() const {
    int32_t n = 0;
    for (int32_t child : Children) n += child != 0 ? 1 : 0;
    return n;
}

int32_t cKT_Communicator_Node::Count_Conditions() const {
    int32_t n = 0;
    for (const Emotion_Entry& c : Conditions) n += c.In_Use() ? 1 : 0;
    return n;
}
