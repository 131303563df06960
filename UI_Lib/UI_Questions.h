/** @file UI_Questions.h The front end's questions built with the UI system; each takes the asking flow node. */
#pragma once

#include <cstdint>

class cUI_CoreLink;

static constexpr int32_t UI_ANSWER_PENDING = 31299;

// Starts the drag state when the UI system exists; answers 0.
int32_t UI_Question_BeginDrag(void* node);
// The first open menu's transition started, the asking node marked (through the flow); answers 0.
int32_t UI_Question_StartMenuTransition(void* node);
// "Pending" while the core advances time; 0 during a conversation; 1 when no delivered message waits, else 0.
int32_t UI_Question_InboxEmpty(void* node);

// The core the questions ask; null: none (the inbox question then answers 1).
void UI_SetCoreLink(cUI_CoreLink* link);
cUI_CoreLink* UI_GetCoreLink();
