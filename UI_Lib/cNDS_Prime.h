/** @file cNDS_Prime.h The record a primer fills for one element: text, values, IDs, picture values, colour. */
#pragma once

#include <cstdint>
#include <string>

#include "cID.h"

class cNDS_Store;
class cUI_Base;

// The picture values a primer hands to an element's OnSetBitmap, one layout for every reader:
//   word 0  view mode: the texture page the rectangle `uv` cuts the icon from (0: none, the element shows IconID)
//   word 1  icon or texture-page resource (kind 3 in the type half), or a widget of the texture element
//   word 2  3D scene resource (kind 1) of a view port
//   word 3  3D animation resource (kind 2)
//   words 4-8  the five texture-page resources of the view port's scene
// and the texture rectangle (left u, top v, right u, bottom v).
struct cUI_Picture {
    enum : int32_t { VIEW_MODE = 0, ICON = 1, SCENE = 2, ANIMATION = 3, TEXTURES = 4, TEXTURE_COUNT = 5, WORDS = 9 };
    int32_t words[WORDS] = {};
    float uv[4] = {0, 0, 1, 1};

    int32_t ViewMode() const { return words[VIEW_MODE]; }
    cID IconID() const { return Word(ICON); }
    cID SceneID() const { return Word(SCENE); }
    cID AnimationID() const { return Word(ANIMATION); }
    // Texture slot 0-4; the null ID outside.
    cID TextureID(int32_t slot) const { return slot >= 0 && slot < TEXTURE_COUNT ? Word(TEXTURES + slot) : cID(); }
    void SetViewMode(int32_t mode) { words[VIEW_MODE] = mode; }
    void SetIconID(cID id) { SetWord(ICON, id); }
    void SetSceneID(cID id) { SetWord(SCENE, id); }
    void SetAnimationID(cID id) { SetWord(ANIMATION, id); }
    void SetTextureID(int32_t slot, cID id) {
        if (slot >= 0 && slot < TEXTURE_COUNT) SetWord(TEXTURES + slot, id);
    }

private:
    cID Word(int32_t n) const { return cID::FromValue(static_cast<uint32_t>(words[n])); }
    void SetWord(int32_t n, cID id) { words[n] = static_cast<int32_t>(id.GetValue()); }
};

class cNDS_Prime {
public:
    static constexpr int32_t NO_PREVIOUS_VALUE = -98765;
    // A value that is not a number: never formatted, and gauges show their empty form.
    static constexpr int32_t NO_NUMBER = 31268;
    static constexpr uint32_t FLAG_SUBMIT = 1u;
    // Step of select boxes and spinners.
    enum : int32_t { STEP_NONE = 0, STEP_BACK = 1, STEP_FORWARD = 2 };

    cNDS_Prime() { Reset(); }
    ~cNDS_Prime() { Reset(); }
    cNDS_Prime(const cNDS_Prime&) = delete;
    cNDS_Prime& operator=(const cNDS_Prime&) = delete;

    // Element and store null, text "-", values and IDs 0, texture rectangle (0, 0, 1, 1), colour white, step 0,
    // the submission bit of `flags` clear. The display kind, the other flag bits and the five texture IDs stay.
    void Reset();
    // The source ID when it has the type; else the element's context ID of that type; else the null ID.
    cID Get_Typed_ID(uint16_t type) const;
    // Keeps at most TEXT_LIMIT characters of `text`.
    void BoundText() {
        if (text.size() > TEXT_LIMIT) text.resize(TEXT_LIMIT);
    }
    bool IsSubmission() const { return (flags & FLAG_SUBMIT) != 0; }

    cUI_Base* element = nullptr;
    cNDS_Store* store = nullptr;
    std::string text;  // at most TEXT_LIMIT characters are kept
    int32_t sort_value = 0;
    int32_t second_value = 0;
    cID linked_id;
    cID source_id;
    cUI_Picture picture;
    int32_t selection_index = 0;  // a cell's row in; a range query's current position out
    int32_t step = STEP_NONE;
    uint8_t colour[4] = {255, 255, 255, 255};
    int32_t data_parameter = 0;  // the element's display kind: non-zero rebuilds `text` from `sort_value`
    uint32_t flags = 0;          // bit 0: submission, the user acted on the element
    // Handed in by the element's refresh.
    int32_t previous_value = NO_PREVIOUS_VALUE;
    std::string previous_text;

    static constexpr size_t TEXT_LIMIT = 1023;
};
