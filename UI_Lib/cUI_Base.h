/** @file cUI_Base.h Base of every UI element: identity, place in the scene's tree, transform, colours, flags, binding. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ZVec3f.h"
#include "Zmat4f.h"
#include "UI_TypeIDs.h"
#include "cID.h"
#include "cNDS_ID.h"
#include "cZE_Primitive.h"
#include "cZE_ZPlane_Quad.h"

class cNDS_Store;
struct cUI_Picture;
class cUI_EVB;
class cUI_EventSystem;
class cUI_Scene;
class cUI_TextList;
struct cUI_ClipRect;


// Named screen callbacks (cUI_SceneLink.h): kind 0 scene entered, 1 each frame, 2 scene left, else a message id.
using UI_ScreenCallback = int32_t (*)(cUI_Base* element, int32_t kind);

// Slot numbers in comments name the position of each operation in the element contract that all
// element classes override; the ones whose behaviour belongs to later classes are declared with them.
class cUI_Base : public cZE_Primitive {
public:
    // Element flags.
    enum : uint32_t {
        EF_CLICKABLE = 1u << 0,
        EF_ACTIVE = 1u << 1,
        EF_VISIBLE = 1u << 2,
        EF_INHERIT_POSITION = 1u << 3,
        EF_INHERIT_ROTATION = 1u << 4,
        EF_INHERIT_SCALE = 1u << 5,
        EF_INHERIT_COLOUR = 1u << 6,
        EF_INHERIT_CLIPPING = 1u << 7,
        EF_ALIGN_SHIFT = 8,
        EF_ALIGN_MASK = 0xFu << 8,
        EF_ANCHOR_SHIFT = 12,
        EF_ANCHOR_MASK = 0x1Fu << 12,
        EF_BIT17 = 1u << 17,
        EF_BIT23 = 1u << 23,
        EF_OPTION24 = 1u << 24,
        EF_NEEDS_REFRESH = 1u << 25,
        EF_PRIMED = 1u << 26,
        EF_FOCUSABLE = 1u << 28,
        EF_FOCUSED = 1u << 29,
        EF_MARK = 1u << 30,
        EF_PRIMER_COLOUR = 1u << 31,
    };
    // Alignment bits (within the alignment field).
    enum : uint32_t { ALIGN_LEFT = 1, ALIGN_RIGHT = 2, ALIGN_TOP = 4, ALIGN_BOTTOM = 8 };
    // Change flags.
    enum : uint32_t {
        CH_POSITION = 0x1,
        CH_ROTATION = 0x2,
        CH_SCALE = 0x4,
        CH_COLOUR = 0x8,
        CH_REDRAW = 0x10,
        CH_MATRIX = 0x20,
        CH_INACTIVE = 0x40,
        CH_ACTIVITY = 0x100,
        CH_PARENT_REDRAW = 0x200,
        CH_SIZE = 0x400,
        CH_EVERYTHING = 0x10001F,
    };
    // State flags.
    enum : uint32_t {
        SF_NODE23 = 1u << 0,
        SF_BIT1 = 1u << 1,
        SF_NO_INFO = 1u << 2,
        SF_UNBUDGETED = 1u << 3,
        SF_DRIVES_LINKED = 1u << 4,
        SF_CLIPPING = 1u << 6,
        SF_OPTION8 = 1u << 8,
        SF_KEEP_OUT_OF_PLANES = 1u << 9,
        SF_SILENT = 1u << 10,
    };
    static constexpr size_t NODE_HEADER_SIZE = 176;

    cUI_Base();
    ~cUI_Base() override;

    // --- primitive slots the element overrides ---
    int32_t IsShown() override { return IsActive() && IsVisible() ? 1 : 0; }                     // 2
    int32_t IsUILocked() override { return 1; }                                                   // 6
    void SetLayer(int32_t new_layer) override { layer = new_layer; }                              // 10
    int32_t AppendQuadIndices() override;                                                         // 12
    int32_t IsDynamic() override;                                                                 // 13
    int32_t IsDynamicNow() override { return IsDynamic(); }                                       // 14
    void SetUpdateMode(int32_t mode) override;                                                    // 18
    GLenum GetBlendSrc() override { return BlendFactor(blend & 0xFFu); }                          // 25
    GLenum GetBlendDst() override { return BlendFactor((blend >> 8) & 0xFFu); }                   // 26
    GLint GetTextureFilter() override;                                                            // 28
    void GetID(cID& out) override { out = id; }                                                   // 32
    cZE_ZPlane_Texture* GetBatch() override;                                                      // 33

    // --- element slots ---
    virtual void CopyFrom(const cUI_Base& source);                                                // 35
    virtual cUI_Base* Clone() const { return nullptr; }                                           // 36
    cUI_Base& Assign(const cUI_Base& source);                                                     // 37
    virtual void ReleaseMembers();                                                                // 38
    virtual int32_t PropagateChanges(uint32_t changes, const Zmat4f* parent_matrix, const ZVec3f* parent_position,
                                     const ZVec3f* parent_scale, const ZVec3f* parent_rotation); // 39
    virtual int32_t Tick(int32_t) { return 1; }                                                   // 41
    uint32_t* GetBlendBytes() { return &blend; }                                                  // 42
    cUI_Base* GetMenu(bool skip_unfocusable) const;                                               // 44
    cUI_Base* GetParent() const { return parent; }                                                // 45
    virtual void SetParent(cUI_Base* new_parent, cUI_Scene* in_scene, bool keep_local);           // 46
    cID GetParentID() const { return parent_id; }                                                 // 47
    void SetParentID(cID value) { parent_id = value; }                                            // 48
    bool IsVisible() const { return (element_flags & EF_VISIBLE) != 0; }                          // 49
    int32_t SetVisible(int32_t on);                                                               // 50
    bool HasParent() const { return parent != nullptr; }                                          // 51
    bool HasAncestorID(cID ancestor) const;                                                       // 52
    bool IsUnder(cID ancestor) const;                                                             // 53
    const std::vector<cUI_Base*>& GetChildren() const { return children; }                        // 54
    // 55: the descendant with the ID and the element whose children hold it.
    bool FindChildNode(cID child_id, cUI_Base** found, cUI_Base** owner);
    cUI_Base* FindChildByName(const char* name);                                                  // 56
    cUI_Base* FindChildByFocusOrder(int16_t order);                                               // 57
    cUI_Base* FindChildByID(cID child_id);                                                        // 58
    cUI_Base* AddChild(cUI_Base* child, cUI_Scene* in_scene);                                     // 59
    int32_t DeleteChild(cID child_id);                                                            // 60
    cUI_Base* DetachChild(cID child_id);                                                          // 61
    virtual void UpdateTree(uint32_t changes, const Zmat4f* parent_matrix, const ZVec3f* parent_position,
                            const ZVec3f* parent_scale, const ZVec3f* parent_rotation);         // 62
    void SetVisibleRecursive(int32_t on);                                                         // 63
    virtual int32_t AdvanceTime(float time, float step, int32_t first, uint32_t state);           // 64
    cUI_Base* FindChildNodeByID(cID child_id) const;                                              // 65
    // 66: the initial focus among `list` and everything below it (see the .cpp); `best` is the candidate so far.
    static cUI_Base* FindDefaultFocus(const std::vector<cUI_Base*>& list, cUI_Base* best);
    virtual int32_t CanFocus() { return 1; }                                                      // 67
    virtual int32_t HitTest(float, float) { return 0; }                                           // 68
    virtual void SetActive(int32_t on);                                                           // 69
    const Zmat4f& GetMatrix() const { return matrix; }                                            // 70
    void ApplyRotation(float x, float y, float z);                                                // 71
    void SetMatrix(const Zmat4f& m);                                                              // 72
    virtual float GetScaledWidth() const { return static_cast<float>(width) * world_scale.x; }   // 74
    virtual float GetScaledHeight() const { return static_cast<float>(height) * world_scale.y; } // 75
    float GetWidth() const { return static_cast<float>(width); }                                  // 76
    float GetHeight() const { return static_cast<float>(height); }                                // 77
    void SetWidth(float value);                                                                   // 78
    void SetHeight(float value);                                                                  // 79
    uint32_t GetAnchor() const { return (element_flags & EF_ANCHOR_MASK) >> EF_ANCHOR_SHIFT; }   // 80, 82
    void SetAnchor(uint32_t code);                                                                // 81, 83
    void GetCornerColourF(float out[4], int32_t corner);                                          // 84
    void GetCornerColour(int32_t corner, uint8_t out[4]);                                         // 85
    void GetColours(cZE_QuadColours& out);                                                        // 86
    void SetPosition(const ZVec3f& p) { SetPositionEx(p, true); }                                 // 87
    ZVec3f GetPosition() const { return world_position; }                                         // 88, 146
    ZVec3f GetPositionEx(bool local) const { return local ? position : world_position; }          // 89
    ZVec3f GetWorldPosition() const;                                                              // 90
    void SetPositionF(float x, float y, float z) { SetPositionEx(ZVec3f{x, y, z}, true); }        // 91
    void SetPositionEx(const ZVec3f& p, bool screen);                                             // 92
    void AddPosition(const ZVec3f& d);                                                            // 93
    ZVec3f GetAlignedPosition() const;                                                            // 94
    ZVec3f GetWorldScale() const;                                                                 // 95
    ZVec3f GetScaleEx(bool local) const { return local ? scale : GetWorldScale(); }               // 96
    void SetScale(const ZVec3f& s);                                                               // 97
    ZVec3f GetRotation() const;                                                                   // 98
    void SetRotationF(float x, float y, float z) { SetRotation(ZVec3f{x, y, z}); }                // 99
    void SetRotation(const ZVec3f& r);                                                            // 100
    void AddRotation(const ZVec3f& d);                                                            // 101
    void AddRotationF(float x, float y, float z) { AddRotation(ZVec3f{x, y, z}); }                // 102
    ZVec3f GetWorldRotation() const;                                                              // 103
    bool IsOnScreen() const;                                                                      // 104
    int16_t GetFocusOrder() const { return focus_order; }                                         // 105
    void SetFocusOrder(int16_t order) { focus_order = order; }                                    // 106
    virtual void SetListData(int32_t index) { data_index = index; }                               // 108
    virtual int32_t RefreshNDS();                                                                 // 109
    cNDS_ID& GetNDSID() { return binding; }                                                       // 110
    void AssignBinding(const cNDS_ID& other) { binding.Assign(other); }                           // 111
    virtual cNDS_Store* GetStore() { return nullptr; }                                            // 112
    virtual int32_t* GetValuePtr() { return nullptr; }                                            // 113
    virtual const char* GetTextPtr() { return nullptr; }                                          // 114
    virtual int32_t AcceptsData() { return 1; }                                                   // 115
    virtual void SetDataText(const char*) {}                                                      // 116
    virtual void SetDataValue(int32_t) {}                                                         // 117
    virtual void SetDataValue2(int32_t) {}                                                        // 118
    void SetColour(uint32_t argb);                                                                // 119
    virtual int32_t OnSetBitmap(const cUI_Picture&) { return 1; }                                 // 120
    virtual int32_t AcceptsBitmap() { return 0; }                                                 // 121
    virtual int32_t GetPendingSelect() { return 0; }                                              // 122
    virtual void ClearPendingSelect() {}                                                          // 123
    virtual cID GetContextID(uint16_t type);                                                      // 125
    // The selected row a primer asks for; panels with a cursor answer it.
    virtual int32_t GetSelectedIndex() { return 0; }
    virtual int32_t Invalidate();                                                                 // 126
    int32_t InvalidateBuffers();                                                                  // 127
    int32_t SetRefreshUnbudgeted(int32_t on) { return SetStateBit(SF_UNBUDGETED, on); }          // 128
    bool IsRefreshUnbudgeted() const { return (state_flags & SF_UNBUDGETED) != 0; }              // 129
    bool DrivesLinked() const { return (state_flags & SF_DRIVES_LINKED) != 0; }                  // 131
    void SetDrivesLinked(int32_t on) { SetStateBit(SF_DRIVES_LINKED, on); }                      // 132
    virtual int32_t IsViewport() { return 0; }                                                    // 133
    cID GetLinkedField() const { return data_id; }                                                // 134
    void SetLinkedField(cID value) { data_id = value; }                                           // 135
    bool IsFocusable() const { return (element_flags & EF_FOCUSABLE) != 0; }                      // 136
    void SetFocusable(int32_t on) { SetElementBit(EF_FOCUSABLE, on); }                            // 137
    virtual int32_t IsNavigable() { return 1; }                                                   // 138
    bool GetOption24() const { return (element_flags & EF_OPTION24) != 0; }                       // 139
    void SetOption24(int32_t on) { SetElementBit(EF_OPTION24, on); }                              // 140
    bool IsFocused() const { return (element_flags & EF_FOCUSED) != 0; }                          // 141
    void SetFocused(int32_t on) { SetElementBit(EF_FOCUSED, on); }                                // 142
    float GetTop() const { return world_position.y - GetScaledHeight() / 2; }                    // 147
    float GetBottom() const { return world_position.y + GetScaledHeight() / 2; }                 // 148
    float GetLeft() const { return world_position.x - GetScaledWidth() / 2; }                    // 149
    float GetRight() const { return world_position.x + GetScaledWidth() / 2; }                   // 150
    // Two points (x, y) each: (left, top)-(left, bottom), (right, top)-(right, bottom), and so on.
    void GetLeftEdge(float out[4]) const { SetEdge(out, GetLeft(), GetTop(), GetLeft(), GetBottom()); }       // 151
    void GetRightEdge(float out[4]) const { SetEdge(out, GetRight(), GetTop(), GetRight(), GetBottom()); }    // 152
    void GetTopEdge(float out[4]) const { SetEdge(out, GetLeft(), GetTop(), GetRight(), GetTop()); }          // 153
    void GetBottomEdge(float out[4]) const { SetEdge(out, GetLeft(), GetBottom(), GetRight(), GetBottom()); } // 154
    virtual int32_t OnFocusGained();                                                              // 144
    virtual int32_t OnFocusLost();                                                                // 145
    // Key and pad handlers: non-zero when they took the input (state 1: the key went down).
    virtual int32_t OnHome(int32_t) { return 0; }                                                 // 155
    virtual int32_t OnEnd(int32_t) { return 0; }                                                  // 156
    virtual int32_t OnPageUp(int32_t) { return 0; }                                               // 157
    virtual int32_t OnPageDown(int32_t) { return 0; }                                             // 158
    virtual int32_t OnLeft(int32_t, float) { return 0; }                                          // 159
    virtual int32_t OnRight(int32_t, float) { return 0; }                                         // 160
    virtual int32_t OnUp(int32_t, float) { return 0; }                                            // 161
    virtual int32_t OnDown(int32_t, float) { return 0; }                                          // 162
    virtual int32_t OnAccept(int32_t state, float amount);                                        // 163
    virtual int32_t OnBack(int32_t) { return 0; }                                                 // 164
    virtual int32_t OnEdit(int32_t) { return 0; }                                                 // 165
    virtual int32_t OnInfo(int32_t, float) { return 0; }                                          // 166
    virtual int32_t OnPrevTabGroup(int32_t) { return 0; }                                         // 167
    virtual int32_t OnNextTabGroup(int32_t) { return 0; }                                         // 168
    virtual int32_t OnCancel(int32_t) { return 0; }                                               // 169
    virtual int32_t OnLineDown(int32_t, float) { return 0; }                                      // 170
    virtual int32_t OnLineUp(int32_t, float) { return 0; }                                        // 171
    virtual int32_t OnAuxInput(int32_t, float) { return 0; }                                      // 172
    virtual int32_t OnStart(int32_t, float) { return 0; }                                         // 173
    virtual int32_t OnClick(int32_t state, float, float y) { return OnAccept(state, y); }         // 176
    virtual int32_t OnAltClick(int32_t state, float x, float y);                                  // 177
    virtual int32_t OnPointer() { return 1; }                                                     // 178
    virtual int32_t OnMouseHover();                                                               // 179
    virtual int32_t OnDoubleClick() { return 1; }                                                 // 180
    virtual int32_t Activate();                                                                   // 181
    bool HasEvents() const { return event_system != nullptr; }                                    // 182
    virtual int32_t Exit();                                                                       // 183
    virtual int32_t Flow_Exit(int32_t plug);                                                      // 184
    virtual int32_t Flow_ExitException();                                                         // 185
    virtual int32_t FlowState();                                                                  // 186
    virtual void OnSceneEnter();                                                                  // 187
    virtual void ReplaceID(cID from, cID to);                                                     // 188
    virtual cZE_Primitive* GetTextPrimitive() { return nullptr; }                                 // 189
    bool IsClipping() const { return (state_flags & SF_CLIPPING) != 0; }                          // 192
    void SetClipping(int32_t on) { SetStateBit(SF_CLIPPING, on); }                                // 193
    virtual int32_t ApplyClip() { return 0; }                                                     // 194
    bool GetOption8() const { return (state_flags & SF_OPTION8) != 0; }                           // 195
    void SetOption8(int32_t on) { SetStateBit(SF_OPTION8, on); }                                  // 196
    // The second flags' bit 1, which the front end's conditions mark on an element.
    bool GetBit1() const { return (state_flags & SF_BIT1) != 0; }
    void SetBit1(int32_t on) { SetStateBit(SF_BIT1, on); }
    const float* GetOffset() const { return frame_offset; }                                       // 197
    void SetOffset(float a, float b) {                                                            // 198, 199
        frame_offset[0] = a;
        frame_offset[1] = b;
    }
    float GetFloat() const { return frame_factor; }                                               // 200
    void SetFloat(float value) { frame_factor = value; }                                          // 201
    virtual int32_t CollectTexts(cUI_TextList&) { return 0; }                                     // 202
    bool IsInFlaggedMenu() const;                                                                 // 203
    virtual void SetAspect(int32_t a, int32_t b);                                                 // 204

    // --- plain operations ---
    // Fills the element from its 176-byte node header; the scene supplies the callback-name strings. Returns 1.
    int32_t LoadBase(const uint8_t* node, cUI_Scene* in_scene);
    void SetInherit(int32_t index, int32_t on);
    bool GetInherit(int32_t index) const;
    bool IsTransparent();
    void SetLocalPositionIfChanged(const ZVec3f& p);
    void SetLocalScaleIfChanged(const ZVec3f& s);
    // All four corner colours at once, marked for the quad and as a colour change.
    void SetCornerColours(const cZE_QuadColours& c);
    void MarkForRefreshRecursive(bool needs_refresh, bool redraw);
    // The event block with the id, or null (no event system, id 0 or 1000 and more).
    cUI_EVB* FindEventBlock(int32_t block_id);
    int32_t IsEvent401Running();
    // The block's time to 0 and its running bit to `running`; 0 when the element has no such block.
    int32_t RestartEventBlock(int32_t block_id, int32_t running);
    // The same for the element and then every descendant, depth first.
    void RestartEventBlockRecursive(int32_t block_id, int32_t running);
    // The named screen callback of the element, or null.
    UI_ScreenCallback FindCallback() const;
    void CallEnterCallback();
    void CallLeaveCallback();
    void CallFrameCallback();
    static GLenum BlendFactor(uint32_t code);
    // Off its scene's 2D layers: 1, or 0 for null and for the open tool tip, which is deleted as well.
    static int32_t RemoveFromPlanes(cUI_Base* element);

    // Menu elements answer their menu flags and, when they clip, their clip rectangle (the menu class overrides both).
    virtual uint32_t GetMenuFlags() const { return 0; }
    virtual bool GetClipRect(cUI_ClipRect&) const { return false; }
    // A menu remembers the child that had the focus while it was the focus group (an ID, so a deleted child is none).
    virtual cID GetFocusMemory() const { return cID(); }
    virtual void SetFocusMemory(cID) {}
    // A menu drawing through a frame buffer of its own answers its own layer system; every other element null.
    virtual cZE_ZPlane_System* GetOwnLayerSystem() { return nullptr; }
    // The layer system the element's quads go to: its menu's own for an element drawn into a menu's frame buffer
    // (state flag 9), else its scene's; null without either.
    cZE_ZPlane_System* GetDrawingLayerSystem();
    // Panels with a panel flag word of their own answer it (the spreadsheet's bit 1 keeps a menu's bound value).
    virtual uint32_t GetPanelFlags() const { return 0; }
    // A scene-control element answers the first top-level element of the scene it hosts; null otherwise.
    virtual cUI_Base* GetHostedRoot() { return nullptr; }
    void SetEffectColours(const float first[4], const float second[4]) {
        for (int i = 0; i < 4; ++i) {
            effect_colour[0][i] = first[i];
            effect_colour[1][i] = second[i];
        }
    }
    // Drawn into a menu's own frame buffer rather than through the scene's layers (state flag 9).
    void SetKeepOutOfPlanes(int32_t on) { SetStateBit(SF_KEEP_OUT_OF_PLANES, on); }
    // The subtree leaves the menu layer system `own` it was drawn through: out of its batches, no quad slot left
    // naming them, state flag 9 cleared. Call while the subtree still sits under that menu.
    void LeaveOwnLayers(cZE_ZPlane_System* own);
    // The subtree joins its scene's layers, when those were already handed out (menus join by themselves).
    void JoinSceneLayers();

    cID GetElementID() const { return id; }
    void SetElementID(cID value) { id = value; }
    uint16_t GetKind() const { return id.GetTypeIndex(); }
    int32_t GetNameHash() const { return name_hash; }
    void SetNameHash(int32_t hash) { name_hash = hash; }
    cUI_Scene* GetScene() const { return scene; }
    void SetScene(cUI_Scene* value) { scene = value; }
    // Null when the element names no callback.
    const char* GetCallbackName() const { return callback_name.empty() ? nullptr : callback_name.c_str(); }
    void SetCallbackName(const char* name) { callback_name = name != nullptr ? name : ""; }
    int32_t GetCallbackCount() const { return callback_count; }
    void SetCallbackCount(int32_t value) { callback_count = value; }
    cUI_EventSystem* GetEventSystem() const { return event_system; }
    // Takes ownership; the old system is deleted.
    void SetEventSystem(cUI_EventSystem* system);
    bool IsActive() const { return (element_flags & EF_ACTIVE) != 0; }
    uint32_t GetElementFlags() const { return element_flags; }
    void SetElementFlags(uint32_t value) { element_flags = value; }
    uint32_t GetStateFlags() const { return state_flags; }
    uint32_t GetChangeFlags() const { return change_flags; }
    void SetChangeFlags(uint32_t value) { change_flags = value; }
    uint32_t GetAlignment() const { return (element_flags & EF_ALIGN_MASK) >> EF_ALIGN_SHIFT; }
    void SetAlignment(uint32_t a) { element_flags = (element_flags & ~EF_ALIGN_MASK) | ((a & 0xFu) << EF_ALIGN_SHIFT); }
    uint32_t GetBlendWord() const { return blend; }
    int16_t GetSecondOrder() const { return second_order; }
    cID GetResourceID() const { return resource_id; }
    uint32_t GetDataParameter() const { return data_parameter; }
    int32_t GetDataIndex() const { return data_index; }
    // The item count of the bound store, as its last refresh found it.
    int32_t GetDataResult() const { return data_result; }
    void SetDataResult(int32_t n) { data_result = n; }
    const cZE_QuadColours& GetColourBlock() const { return colours; }
    ZVec3f GetLocalPosition() const { return position; }
    ZVec3f GetLocalScale() const { return scale; }
    ZVec3f GetLocalRotation() const { return rotation; }
    ZVec3f GetWorldScaleField() const { return world_scale; }
    ZVec3f GetWorldRotationField() const { return world_rotation; }

protected:
    // SetParent's move itself, with the world placement the element had before.
    void MoveUnder(cUI_Base* new_parent, cUI_Scene* in_scene, bool keep_local, const ZVec3f& old_world_scale,
                   const ZVec3f& old_world_position);
    static void SetEdge(float out[4], float x0, float y0, float x1, float y1) {
        out[0] = x0;
        out[1] = y0;
        out[2] = x1;
        out[3] = y1;
    }
    int32_t SetStateBit(uint32_t bit, int32_t on);
    void SetElementBit(uint32_t bit, int32_t on);
    // The world matrix as the drawing transform, its translation in whole pixels less the drawing origin.
    void SetPixelTransform(float origin_x, float origin_y);
    // A quad w x h of the element's corner colours (quad order 0, 1, 3, 2) and clip data, without a texture.
    void FillQuad(cZE_ZPlane_Quad& quad, float w, float h);
    // A frame buffer's texture (drawn top down) as one quad of its size, the transform first rebuilt when `rebuild`;
    // the change flags it answered cleared. 1.
    int32_t DrawBufferQuad(cZE_Texture* buffer, float w, float h, bool rebuild);
    // The quad to the element's batch: a dynamic element restarts its dynamic list, a static one writes its
    // reserved slot. False without a batch.
    bool SubmitQuad(cZE_ZPlane_Quad& quad);
    // Unlinks the element from its parent's children or from the scene's top level; false when not found.
    bool Unlink(cUI_Scene* in_scene);
    void DeleteChildren();

    int16_t width = 0;
    int16_t height = 0;
    uint32_t element_flags = 0;
    uint32_t state_flags = 0;
    cID id;
    int32_t name_hash = 0;
    cUI_Scene* scene = nullptr;
    cUI_Base* parent = nullptr;
    cID parent_id;
    std::vector<cUI_Base*> children;
    cUI_EventSystem* event_system = nullptr;
    ZVec3f position;
    ZVec3f scale{1, 1, 1};
    Zmat4f matrix;
    ZVec3f rotation;
    int16_t focus_order = -1;
    int16_t second_order = -1;
    uint32_t blend = 0;
    std::string callback_name;  // empty: none
    int32_t callback_count = 0;
    cID resource_id;
    cZE_QuadColours colours;
    int32_t data_result = 0;
    int32_t data_index = 0;
    cNDS_ID binding;
    cID data_id;
    uint32_t data_parameter = 0;
    ZVec3f world_scale{1, 1, 1};
    ZVec3f world_position{1, 1, 1};
    ZVec3f world_rotation;
    float frame_offset[2] = {4, 4};
    float frame_factor = 1;
    uint32_t change_flags = CH_EVERYTHING;
};
