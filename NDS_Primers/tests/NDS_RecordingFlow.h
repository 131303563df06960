/** @file NDS_RecordingFlow.h A front end that only keeps the words the system fields read and write. */
#pragma once

#include <cstdint>
#include <string>

#include "cUI_FlowLink.h"

namespace nds_test {

// The front end's words as a recording stand-in keeps them.
class RecordingFlow : public cUI_FlowLink {
public:
    // The menu, transition and node calls give fixed empty answers and the void ones do nothing,
    // so code run against this sees no open menu and no forced context, even after
    // Set_Forced_Context.
    int32_t OpenMenuCount() const override { return 0; }
    bool HoldsUITime() const override { return false; }
    bool IsInTransition() const override { return false; }
    void Clear() override {}
    void InstallAlertHooks() override {}
    int32_t LoadQuestions() override { return 0; }
    void StoreSelection(void*) override {}
    void LoadSelection(const void*) override {}
    void StartFirstMenuTransition(void*) override {}
    cUI_FlowNode* Find_Node_By_ID(cID) override { return nullptr; }
    cUI_FlowNode* Find_Node(cID) override { return nullptr; }
    cID Get_Forced_Context() const override { return cID(); }
    void Set_Forced_Context(cID) override {}

    // The index goes straight into the array, so which must stay from 0 to OPTIONS - 1; toggles
    // and flags follow the same rule with their own sizes.
    int32_t Get_Option(int32_t which) override { return options[which]; }
    void Set_Option(int32_t which, int32_t value) override { options[which] = value; }
    int32_t Get_Toggle(int32_t which) override { return toggles[which]; }
    // Returns the state after the flip: 0 becomes 1 - 0 = 1, and the next call gives 0 again.
    int32_t Flip_Toggle(int32_t which) override { return toggles[which] = 1 - toggles[which]; }
    int32_t Get_Flag(int32_t which) override { return flags[which]; }
    void Set_Flag(int32_t which, int32_t value) override { flags[which] = value; }
    // The std::string keeps its own copy of the characters; name must not be null.
    void Set_Save_Game_Name(const char* name) override { save_name = name; }

    int32_t options[OPTIONS] = {};
    int32_t toggles[TOGGLES] = {};
    int32_t flags[FLAGS] = {};
    std::string save_name;
};

}  // namespace nds_test
