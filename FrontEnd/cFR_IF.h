/** @file cFR_IF.h The IF node: asks a question of the flow's table and follows the output that matches the answer. */
#pragma once

#include <cstdint>

#include "cFR_Base.h"

class cFR_IF : public cFR_Base {
public:
    // A chain of IF nodes longer than this is taken for a loop in the project.
    static constexpr int32_t CHAIN_LIMIT = 64;

    ~cFR_IF() override { Clear(); }
    cFR_Base* Clone() const override;
    void Clear() override;
    int32_t Read(cR2_Section& node) override;
    // The question index; the flip flag stays with this node.
    void Copy_Kind_To(cFR_Base& dst) const override;

    // On the menu stack: routes to the target and opens it (`out`), 7 when done.
    int32_t Process(cFR_Base*& out) override;
    using cFR_Base::Process;
    // For a caller that walks IF chains and opens the node itself: follows IF targets down the chain, `out` gets the
    // node reached (or the pending IF node with 31299); opens nothing.
    int32_t Process_Chain(cFR_Base*& out);

    int32_t Get_Question_Index() const { return question; }
    void Set_Question_Index(int32_t index) { question = index; }
    int32_t Get_Flip() const { return flip; }
    void Set_Flip(int32_t value) { flip = value; }

private:
    // Steps 1 to 7 of the routing: FR_ROUTED with the target, or the result to give back.
    int32_t Route(cFR_Base*& target);
    int32_t Chain(cFR_Base*& out, int32_t depth);
    // A menu the route opens starts turning in when this node's flip flag is set; an IF node takes the flag.
    void Pass_Flip(cFR_Base& target) const;

    int32_t question = 0;
    int32_t flip = 0;
};
