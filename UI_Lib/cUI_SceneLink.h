/** @file cUI_SceneLink.h What a scene's frame asks of systems built elsewhere: messages, focus, menus, 2D and 3D drawing. */
#pragma once

#include <cstdint>

#include "cID.h"

class cNDS_ID;
class cUI_Base;
class cUI_Scene;
class cZE_FrameBuffer_GL;

// Every operation does nothing here; the message, focus, menu and drawing systems each override theirs.
class cUI_SceneLink {
public:
    virtual ~cUI_SceneLink() = default;
    // The scene's queued messages delivered; its queue emptied.
    virtual void DeliverMessages(cUI_Scene&) {}
    virtual void ClearMessages(cUI_Scene&) {}
    // The scene's focus system reset, and taking control once per frame.
    virtual void ResetFocus(cUI_Scene&) {}
    virtual void FocusEnter(cUI_Scene&) {}
    // A menu element refreshes its contents; offered as a focus group, refreshes its focus state and clears its per-frame flags.
    virtual void RefreshMenu(cUI_Base&) {}
    virtual void MenuFramePass(cUI_Base&) {}
    // 2D drawing started (with the widget-scene flag), the scene's 3D scene drawn with the camera flag, its layers drawn.
    virtual bool Is3DDrawingOff() { return false; }
    virtual void Begin2D(int32_t) {}
    virtual void Draw3D(cUI_Scene&, int32_t) {}
    virtual void DrawLayers(cUI_Scene&) {}
    // The layers' static vertex data rebuilt and the drag icon given its layer, before the elements are assigned.
    virtual void PrepareLayers(cUI_Scene&) {}
    // An element assigned to its layer batch.
    virtual void AssignToLayer(cUI_Scene&, cUI_Base&) {}
    // A frame buffer of this size (whole pixels) and sample count, owned by the caller; null without an engine.
    virtual cZE_FrameBuffer_GL* NewFrameBuffer(float, float, float) { return nullptr; }

    // --- what elements ask of the message, focus and input systems and of the sound system ---
    // A message to the scene's global routing: queued for the next delivery, or delivered at once.
    virtual void PostMessage(cUI_Scene&, int32_t) {}
    virtual void SendMessage(cUI_Scene&, int32_t) {}
    // A message delivered at once to one element of the scene.
    virtual void SendMessageTo(cUI_Scene&, cUI_Base&, int32_t) {}
    // The event block with this id on the element with this ID has finished: the messages that started it hear of it.
    virtual void MessageDone(cUI_Scene&, int32_t, cID) {}
    // The scene's focus system gives the element the focus; 1 when it moved.
    virtual int32_t SetFocus(cUI_Scene&, cUI_Base&) { return 0; }
    // The element is the focus of its scene's current focus group.
    virtual bool IsGroupFocus(cUI_Scene&, cUI_Base&) { return false; }
    // The scene's focus system starts again from its current entry.
    virtual void RestartFocus(cUI_Scene&) {}
    // The focus moves to the binding's focus target.
    virtual int32_t FocusLinked(cNDS_ID&, cUI_Base&) { return 0; }
    // The input system's key latches cleared.
    virtual void ClearKeyLatches() {}
    // A sound resource played at volume 1 and pitch 1.
    virtual void PlaySound(cID) {}
    // The same, answering the playing sound's handle (-1 when sound is off); a handle stopped.
    virtual int32_t StartSound(cID) { return -1; }
    virtual void StopSound(int32_t) {}
    // The engine's scissor rectangle (left, bottom, right, top in window pixels), or the scissor off.
    virtual void SetScissor(float, float, float, float) {}
    virtual void ScissorOff() {}
};

// Null restores the engine's link (cUI_EngineLink).
void UI_SetSceneLink(cUI_SceneLink* link);
cUI_SceneLink& UI_GetSceneLink();

// What viewport elements (and 3D widgets) answer to the scene's viewport pass.
class cUI_ViewportRole {
public:
    virtual ~cUI_ViewportRole() = default;
    virtual bool NeedsRender() = 0;           // forced to render this frame
    virtual int32_t GetRenderCounter() = 0;
    virtual bool HasSceneAndCamera() = 0;
    virtual bool HasActiveScene() = 0;
    // Its frame buffer exists and is ready to be drawn from.
    virtual bool HasReadyFrameBuffer() = 0;
    virtual void Render() = 0;
    virtual void ReleaseRenderTarget() = 0;
};

// Named screen callbacks: kind 0 scene entered, 1 each frame, 2 scene left, else a message id.
using UI_ScreenCallback = int32_t (*)(cUI_Base* element, int32_t kind);
// The front end registers its callbacks by name (a constant text: the table keeps the pointer), at most
// UI_SCREEN_CALLBACK_LIMIT; found by the name's hash and the name itself. A name registered again takes its entry;
// a new name whose hash another name holds, or one past the limit, is refused (false, with a message).
static constexpr int32_t UI_SCREEN_CALLBACK_LIMIT = 100;
bool UI_RegisterScreenCallback(const char* name, UI_ScreenCallback callback);
UI_ScreenCallback UI_FindScreenCallback(const char* name);
void UI_ClearScreenCallbacks();

// The two words the pointer handlers set when something was hit; every update clears them.
extern int32_t UI_HitWords[2];
// Subtracted from every element's drawing position while a menu draws itself into a frame buffer.
extern float UI_DrawOffset[2];
