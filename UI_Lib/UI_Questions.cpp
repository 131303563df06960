/** @file UI_Questions.cpp Question functions of the front end's table that the UI system answers. */
#include "UI_Questions.h"

#include "cUI_CoreLink.h"
#include "cUI_FlowLink.h"
#include "cUI_System.h"

namespace {
// Answers the flow's questions from the UI system, fetched anew at each call, and from one shared
// core pointer that is only borrowed and may be null.
cUI_CoreLink* g_questions_core = nullptr;
}

void UI_SetCoreLink(cUI_CoreLink* link) { g_questions_core = link; }
cUI_CoreLink* UI_GetCoreLink() { return g_questions_core; }

int32_t UI_Question_BeginDrag(void*) {
    if (cUI_System* ui = cUI_System::Get()) ui->GetDragState().Begin();
    return 0;
}

int32_t UI_Question_StartMenuTransition(void* node) {
    const cUI_System* ui = cUI_System::Get();
    if (ui != nullptr && ui->GetFlow() != nullptr) ui->GetFlow()->StartFirstMenuTransition(node);
    return 0;
}

int32_t UI_Question_InboxEmpty(void*) {
    if (g_questions_core == nullptr) return 1;
    // The order decides the answer: advancing time gives "pending" even during a conversation, and
    // delivered messages are counted only when neither holds.
    if (g_questions_core->IsAdvancingTime()) return UI_ANSWER_PENDING;
    if (g_questions_core->UserInConversation()) return 0;
    return g_questions_core->CountDelivered() <= 0 ? 1 : 0;
}
