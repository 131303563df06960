/** @file cKT_Comp_Base.h A node of the competition flow: a running competition or a question between two. */
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Reader.h"
#include "cESYS_Base.h"
#include "cID.h"
#include "cKT_Collection.h"
#include "cKT_Comp_Plug.h"

// A node's out-plugs say which table positions go to which node. Once every node is loaded, linking inverts
// the graph: each competition ends up with a draw list, the plugs of the nodes it draws its clubs from.
class cKT_Comp_Base : public cESYS_Base {
public:
    // Node kinds of the structure file's id words.
    static constexpr uint32_t KIND_COMPETITION = 1;
    static constexpr uint32_t KIND_QUESTION = 4;
    static constexpr size_t HEADER_SIZE = 40;  // a node record up to its lists
    static constexpr size_t QUESTION_TAIL_SIZE = 12;

    cKT_Comp_Base() = default;
    ~cKT_Comp_Base() override;

    void Get_ID(cID* out) const override;
    void Set_ID(cID new_id) override;

    // Own id 0, no plugs.
    virtual void Clear();
    virtual int32_t Process_Day(BPC_PackedTime date);
    // 1 for every node but a competition (which answers by its format and definition).
    virtual int32_t Is_Active() const;
    // Reads the node's record of the structure file at the reader's place and moves the reader past it;
    // 1, or 0 with the reader failed (nothing read past its end) and BPC_ERR_FILE raised.
    virtual int32_t Load_Binary(cBPC_Reader& reader);
    virtual int32_t Get_Checksum() const { return 0; }

    // The out-plugs while loading, the draw list afterwards; null when there are none.
    const cKT_Comp_Plug* Get_Plugs() const { return plugs.empty() ? nullptr : plugs.data(); }
    int32_t Get_Plug_Count() const { return static_cast<int32_t>(plugs.size()); }
    void Set_Plugs(std::vector<cKT_Comp_Plug> out_plugs) { plugs = std::move(out_plugs); }
    const std::list<cKT_Comp_Plug>& Get_Incoming_Plugs() const { return incoming; }
    // The first plug of that kind, or null.
    const cKT_Comp_Plug* Find_Plug(uint32_t kind) const;

    // Gives each out-plug's target a draw plug naming this node (through a question node, to the node after
    // it, with the question's number). 1, or 0 at the first plug without a destination or with two questions
    // in a row; the plugs linked before stay linked.
    int32_t Link_Plugs(const cKT_Collection<cKT_Comp_Base>& nodes);
    // The incoming plugs become the plug array, front first (the plug linked last is drawn first). Always 1.
    int32_t Build_Draw_List();

    bool Is_Competition_Node() const { return id.GetTypeIndex() == KTCORE_TYPEID_PDQCompetition; }
    // The type index of a node kind: a competition, a question node, or 0.
    static uint16_t Get_Node_Type(uint32_t kind);
    // The node id of a structure file's id word (bits 0-15 index, bits 24-31 kind).
    static cID Node_ID_From_Word(uint32_t word);

    cID id;
    uint32_t flags = 0;  // competitions: the rule word; question nodes: the question number

protected:
    // Reads `count` 8-byte out-plugs into the plug array (the old one freed); false when the reader failed.
    static bool Read_Out_Plugs(cBPC_Reader& reader, int32_t count, std::vector<cKT_Comp_Plug>* out);
    // Reports a refused record and raises BPC_ERR_FILE; returns 0.
    int32_t Refuse_Record(const cBPC_Reader& reader) const;

    std::vector<cKT_Comp_Plug> plugs;
    std::list<cKT_Comp_Plug> incoming;
};
