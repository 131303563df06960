/** @file cKT_Comp_Base.cpp A node of the competition flow: a running competition or a question between two. */
#include "cKT_Comp_Base.h"

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"

cKT_Comp_Base::~cKT_Comp_Base() = default;

void cKT_Comp_Base::Get_ID(cID* out) const {
    if (out != nullptr) *out = id;
}

void cKT_Comp_Base::Set_ID(cID new_id) { id = new_id; }

// The flags and the incoming plugs keep their values.
void cKT_Comp_Base::Clear() {
    id = cID();
    plugs.clear();
}

// A plain node does nothing with the day and just hands back the current error state.
int32_t cKT_Comp_Base::Process_Day(BPC_PackedTime /*date*/) { return BPC_Error().GetCurrent(); }

int32_t cKT_Comp_Base::Is_Active() const { return 1; }

uint16_t cKT_Comp_Base::Get_Node_Type(uint32_t kind) {
    if (kind == KIND_COMPETITION) return KTCORE_TYPEID_PDQCompetition;
    if (kind == KIND_QUESTION) return KTCORE_TYPEID_PDQIf;
    return 0;
}

// Word 0x04000007 is kind 4, index 7: the question node 7. Bits 16-23 are ignored, and an unknown
// kind gives type 0.
cID cKT_Comp_Base::Node_ID_From_Word(uint32_t word) {
    return cID(Get_Node_Type(word >> 24), static_cast<uint16_t>(word & 0xFFFFu));
}

bool cKT_Comp_Base::Read_Out_Plugs(cBPC_Reader& reader, int32_t count, std::vector<cKT_Comp_Plug>* out) {
    out->clear();
    if (count <= 0) return reader.IsOK();
    // The count comes from the file, so it is checked against the bytes left before memory is
    // reserved for it.
    if (!reader.Holds("out-plugs", static_cast<uint64_t>(count), 8)) return false;
    out->reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t a = reader.U32("out-plug positions");
        const uint32_t b = reader.U32("out-plug target");
        cKT_Comp_Plug plug;
        // A positions word of 0x09000401 gives first 1, last 4, kind 1 and command 1. Bits 16-23
        // and 29-31 are not read.
        plug.Set_First(BPC_Bits(a, 0, 8));
        plug.Set_Last(BPC_Bits(a, 8, 8));
        plug.Set_Kind(BPC_Bits(a, 24, 3));
        plug.Set_Command(BPC_Bits(a, 27, 2));
        plug.Set_Node(Node_ID_From_Word(b));
        out->push_back(plug);
    }
    return reader.IsOK();
}

int32_t cKT_Comp_Base::Refuse_Record(const cBPC_Reader& reader) const {
    BPC_WarningPrintf("Competition structure: node [%d] refused: %s", id.GetItemIndex(), reader.Why());
    BPC_SETERROR(BPC_ERR_FILE);
    return 0;
}

// A question node's record: the common header (only its out-plug count is read), the out-plugs, then a
// 12-byte tail whose third word is the question number.
int32_t cKT_Comp_Base::Load_Binary(cBPC_Reader& reader) {
    cBPC_Reader header = reader.Sub("node header", HEADER_SIZE);
    const uint32_t id_word = header.U32("id word");
    if (header.IsOK() && (id_word >> 24) != KIND_QUESTION) header.Fail("id word", "not a question node");
    header.Seek("out-plug count", 36);
    // The count is a signed 16-bit value: 0xFFFF reads as -1 and is refused below.
    const int32_t plug_count = static_cast<int16_t>(header.U16("out-plug count"));
    if (header.IsOK() && plug_count < 0) header.Fail("out-plug count", "negative");
    if (header.Failed()) {
        Refuse_Record(header);
        // The header has a reader of its own, so its failure must be passed on to the caller's
        // reader by hand.
        reader.Fail("node header", "refused");
        return 0;
    }
    std::vector<cKT_Comp_Plug> read;
    if (!Read_Out_Plugs(reader, plug_count, &read)) return Refuse_Record(reader);
    reader.Skip("question tail", 8);
    const uint32_t question = reader.U32("question number");
    if (reader.Failed()) return Refuse_Record(reader);

    // The node changes only once the whole record has been read, so a refused record leaves the
    // id, plugs and flags as they were.
    Set_ID(Node_ID_From_Word(id_word));
    plugs = std::move(read);
    flags = question;
    return 1;
}

const cKT_Comp_Plug* cKT_Comp_Base::Find_Plug(uint32_t kind) const {
    for (const cKT_Comp_Plug& plug : plugs) {
        if (plug.Get_Kind() == kind) return &plug;
    }
    return nullptr;
}

namespace {
// The node a plug names, or null (with the message) when there is none.
cKT_Comp_Base* Find_Destination(const cKT_Collection<cKT_Comp_Base>& nodes, cID target) {
    cKT_Comp_Base* node = nodes.Item_At(target.GetItemIndex());
    if (node == nullptr) BPC_ErrorPrintf("Cant find a destination from a draw");
    return node;
}
}  // namespace

// Run this for every node before any Build_Draw_List: it reads the out-plugs of question nodes,
// which that call replaces with the draw list.
int32_t cKT_Comp_Base::Link_Plugs(const cKT_Collection<cKT_Comp_Base>& nodes) {
    for (const cKT_Comp_Plug& out : plugs) {
        cKT_Comp_Base* destination = Find_Destination(nodes, out.Get_Node());
        if (destination == nullptr) return 0;
        // The copy keeps the positions, kind and command, but its node becomes the source, since a
        // draw list tells where clubs come from.
        cKT_Comp_Plug draw = out;
        draw.Set_Node(id);
        draw.Set_Question(0);
        if (destination->id.GetTypeIndex() == KTCORE_TYPEID_PDQIf) {
            draw.Set_Question(BPC_Bits(destination->flags, 0, 10));
            // Only the question node's first out-plug leads on.
            const cKT_Comp_Plug* onward = destination->Get_Plugs();
            if (onward == nullptr) {
                BPC_ErrorPrintf("Cant find a destination from a draw");
                return 0;
            }
            destination = Find_Destination(nodes, onward->Get_Node());
            if (destination == nullptr) return 0;
            if (destination->id.GetTypeIndex() == KTCORE_TYPEID_PDQIf) {
                BPC_ErrorPrintf("Cant have 2 questions in a row");
                return 0;
            }
        }
        // Linking node A and then node B to the same target leaves B's plug in front of A's.
        destination->incoming.push_front(draw);
    }
    return 1;
}

int32_t cKT_Comp_Base::Build_Draw_List() {
    // The out-plugs are lost here, and a second call without new linking would leave the node with
    // no plugs at all.
    plugs.assign(incoming.begin(), incoming.end());
    incoming.clear();
    return 1;
}
