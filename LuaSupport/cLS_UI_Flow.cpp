/** @file cLS_UI_Flow.cpp The front-end flow's forced context as the scripts set and read it. */
#include "LS_Arguments.h"
#include "LS_Groups.h"
#include "cUI_FlowLink.h"
#include "cUI_System.h"

namespace {

// Fetches the flow afresh on each call, so no binding keeps a pointer to it. Both callers must
// handle null.
cUI_FlowLink* LS_UIFlow_Flow() {
    const cUI_System* ui = cUI_System::Get();
    return ui != nullptr ? ui->GetFlow() : nullptr;
}

int LS_UIFlow_ForcedContextSet(lua_State* L) {
    // The ID is read before the flow is looked up, so a bad argument raises its error even when
    // there is no flow.
    const cID context = lua_isnoneornil(L, 1) ? cID() : LS_CheckID(L, 1);
    if (cUI_FlowLink* flow = LS_UIFlow_Flow()) flow->Set_Forced_Context(context);
    return 0;
}

int LS_UIFlow_ForcedContextGet(lua_State* L) {
    const cUI_FlowLink* flow = LS_UIFlow_Flow();
    // No results, which a script reads as nil.
    if (flow == nullptr) return 0;
    lua_pushnumber(L, flow->Get_Forced_Context().GetValue());
    return 1;
}

}  // namespace

LS_FunctionList LS_Functions_UI_Flow() {
    static const LS_Function functions[] = {
        {"cUI_Flow_ForcedContextSet", LS_UIFlow_ForcedContextSet},
        {"cUI_Flow_ForcedContextGet", LS_UIFlow_ForcedContextGet},
    };
    return functions;
}
