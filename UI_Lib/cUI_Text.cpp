/** @file cUI_Text.cpp The text element: reset, text and font, typing and the on-screen keyboard, loading, copy, drawing. */
#include "cUI_Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "UI_TypeIDs.h"
#include "cBPC_CharMap.h"
#include "cBPC_Reader.h"
#include "cUI_ElementKinds.h"
#include "cUI_FlowLink.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cUI_TextList.h"
#include "cUIP_Title.h"
#include "cZE_Display.h"
#include "cZE_Font.h"
#include "cZE_FontManager.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

namespace {
// Draw writes this into effect_code on each full pass and ReleaseMembers restores it, so a
// different value set elsewhere lasts only until the next one.
constexpr int32_t kTextEffectCode = 13;
constexpr uint16_t kTextAcceptSound = 14002;
constexpr int32_t kPlaceholderString = 328;
constexpr const char* kTextNotLocalised = "Not Localised";
// Draw raises this bit while the element has focus and clears it once the text is submitted.
constexpr uint32_t kChangeBit21 = 1u << 21;
constexpr size_t kTickerLimit = 1023;
// Wrapped texts are measured in a box this high.
constexpr float kMeasureHeight = 1000;

// An ID counts as a link only when both its type and its item are non-zero. OnAccept, OnSceneEnter
// and IsNavigable rely on this, so zeroing the item alone is enough to switch a link off.
bool Text_Complete(cID id) { return id.GetTypeIndex() != 0 && id.GetItemIndex() != 0; }

// Null until UI_SetGameStringFinder is called; OnChar then falls back to a fixed placeholder text.
UI_GameStringFinder g_strings = nullptr;

// Upper-cased through the character map.
std::string Upper(std::string s) {
    if (!s.empty()) cBPC_CharMap::MakeUpper(s.data());
    return s;
}

// The smaller font that narrow screens use instead, by font number; 0 keeps the font.
uint16_t NarrowFont(uint16_t number) {
    // Each case is a single step, not a chain: 14 gives 13, although 13 would itself give 12.
    // Fonts 11 and 15 share font 7.
    switch (number) {
        case 6: return 5;
        case 7: return 6;
        case 11:
        case 15: return 7;
        case 12: return 10;
        case 13: return 12;
        case 14: return 13;
        default: return 0;
    }
}
}  // namespace

void UI_SetGameStringFinder(UI_GameStringFinder finder) { g_strings = finder; }

cUI_Text::cUI_Text() { cUI_Text::ReleaseMembers(); }

// During construction and destruction a virtual call would reach this class's version anyway; the
// qualified name makes that plain. The base part releases itself afterwards in its own destructor.
cUI_Text::~cUI_Text() { cUI_Text::ReleaseMembers(); }

// The element owns its title. This drops it without asking for a layer rebuild, which suits
// ReleaseMembers; DeleteTitle adds the rebuild for a live element.
void cUI_Text::DropTitle() {
    if (title == nullptr) return;
    // Off the layers first: their batches must not keep a deleted title.
    if (scene != nullptr) scene->GetLayerSystem().RemovePrimitive(title);
    delete title;
    title = nullptr;
}

cZE_Primitive* cUI_Text::GetTextPrimitive() { return title; }

cUIP_Title* cUI_Text::GetTitle() {
    if (title != nullptr) return title;
    title = new cUIP_Title();
    title->SetOwner(this);
    title->SetLayer(layer);
    // The new title has no place in a batch yet, so the static layers are rebuilt, and
    // BeforeAttach can then assign it one.
    if (scene != nullptr) scene->MarkStaticLayersForRebuild();
    return title;
}

void cUI_Text::DeleteTitle() {
    DropTitle();
    if (scene != nullptr) scene->MarkStaticLayersForRebuild();
}

void cUI_Text::BeforeAttach(cZE_ZPlane_Texture*) {
    // The caption draws from the default font's page, not the text's: it joins a batch of its own.
    if (title == nullptr) return;
    if (cZE_ZPlane_System* layers = GetDrawingLayerSystem()) layers->AssignBatch(title);
}

void cUI_Text::DetachFromPlanes(cZE_ZPlane_System* layers) {
    if (title != nullptr && layers != nullptr) layers->RemovePrimitive(title);
}

// Asking has a side effect: an open tool tip is closed, so this is not a plain query.
int32_t cUI_Text::CanFocus() {
    tool_tip.Close();
    return 1;
}

int32_t cUI_Text::OnLeft(int32_t state, float amount) {
    cUI_Base* tip = tool_tip.Get();
    if (state == 0 || tip == nullptr) return 0;
    // An open tip gets the first chance at the key. When it answers 0 the tip closes, and the key
    // still counts as handled.
    if (tip->OnLeft(state, amount) == 0) tool_tip.Close();
    return 1;
}

int32_t cUI_Text::OnRight(int32_t state, float amount) {
    cUI_Base* tip = tool_tip.Get();
    return state != 0 && tip != nullptr ? tip->OnRight(state, amount) : 0;
}

int32_t cUI_Text::OnUp(int32_t state, float amount) {
    // State 0 is reported as handled even with no tip open, unlike OnLeft and OnRight, which
    // return 0 for it.
    if (state == 0) return 1;
    cUI_Base* tip = tool_tip.Get();
    return tip != nullptr ? tip->OnUp(state, amount) : 0;
}

int32_t cUI_Text::OnDown(int32_t state, float amount) {
    if (state == 0) return 1;
    cUI_Base* tip = tool_tip.Get();
    return tip != nullptr ? tip->OnDown(state, amount) : 0;
}

int32_t cUI_Text::OnBack(int32_t state) {
    // The closing happens on state 0; other states are only claimed. With no tip open, state 0
    // returns 0, so the caller learns that nothing here used it.
    if (state != 0) return 1;
    if (tool_tip.Get() == nullptr) return 0;
    tool_tip.Close();
    return 1;
}

int32_t cUI_Text::OnInfo(int32_t state, float) {
    if (state != 0) return 1;
    // The tip is placed from the translation that Draw last left in transform, so it follows the
    // aligned or scrolled origin of the text and not the element's centre.
    return tool_tip.Toggle(*this, transform[12], transform[13]);
}

void cUI_Text::ReleaseMembers() {
    // The tip and the title go before the base reset, because DropTitle still needs the scene
    // pointer to take the title off the layers. In the constructor both are empty and this does
    // nothing.
    tool_tip.Close();
    DropTitle();
    text.clear();
    options &= ~TXO_UPPER;
    font_id.Clear();
    cUI_Base::ReleaseMembers();
    SetWidth(200);
    SetHeight(30);
    options &= ~(TXO_EDITED | TXO_BIT22);
    flags_text &= ~(TXF_ALIGN_MASK | TXF_MODE_MASK);
    flags_text |= static_cast<uint32_t>(MODE_NORMAL) << TXF_MODE_SHIFT;
    factors[0] = factors[1] = 1;
    option_bytes[0] = 255;
    option_bytes[1] = option_bytes[2] = option_bytes[3] = 0;
    font = nullptr;
    flags_text &= ~((1u << 16) | (0xFFu << 8) | TXF_EDITABLE | TXF_BOX | (0xFFu << 17));
    flags_text |= TXF_COLOUR_REDRAWS;
    // Bits 18 and 19 are the top two of the ten-bit maximum length. Clearing them here and setting
    // the lower eight on the next line makes the default maximum 255, whatever the field held
    // before.
    options &= ~(0xFFu | TXO_PENDING | (3u << 18) | TXO_BIT24);
    options |= (0xFFu << TXO_MAX_SHIFT) | TXO_CARET;
    scroll_speed = 1;
    scroll_offset = scroll_position = 0;
    scroll_start = 0;
    ticker.clear();
    linked_text.Clear();
    line_height = 23;
    measured_height = 0;
    text_width = 0;
    effect_code = kTextEffectCode;
}

// Blanks need no quad. "A B" counts 2; a focusable element adds one, focused or not, and the box
// flag adds another, so the same text can need 4. SetText passes this count to AllocQuads, so it
// has to agree with what Submit lays out.
int32_t cUI_Text::GetQuadCount() {
    int32_t n = 0;
    for (char c : text)
        if (c != ' ') ++n;
    if (IsFocusable()) ++n;
    if ((flags_text & TXF_BOX) != 0) ++n;
    return n;
}

void cUI_Text::Measure() {
    text_width = 0;
    // With no font resolved yet the width stays 0. SetFontID measures again once it has one, so
    // text and font may be set in either order.
    if (font != nullptr && !text.empty()) text_width = font->GetTextWidth(text.c_str(), -1.0f, 0);
}

int32_t cUI_Text::SetText(const char* t) {
    if (t == nullptr) return 0;
    // The copy is taken first, so a pointer into this element's own text, such as GetTextPtr
    // returns, stays usable while text is replaced. The comparison below sees the raw input: "abc"
    // given to an upper-casing element that shows "ABC" counts as new and is laid out again.
    std::string next = t;
    // No text yet differs from every text, the empty one included.
    if (!text.empty() && next == text) return 1;
    // Zero means "not measured" to GetTextHeight, so the next query in wrapped mode lays the new
    // text out.
    measured_height = 0;
    if (next.empty()) next = " ";
    // Upper-casing depends on the option at this moment. Load and CopyFrom therefore set the
    // options before they call SetText.
    if ((options & TXO_UPPER) != 0) next = Upper(next);
    text = next;
    scroll_start = 0;
    Measure();
    // A ticker's text enters from the right.
    if (font != nullptr && GetTextMode() == MODE_TICKER) scroll_offset = GetScaledWidth();
    change_flags |= CH_REDRAW;
    // A new count of glyphs has new slots with no place in a batch yet: the layers lay the text out again first
    // (else its glyphs go nowhere, or over another element's).
    if (AllocQuads(static_cast<uint32_t>(GetQuadCount())) != 0 && IsDynamic() == 0 && scene != nullptr) {
        // Only static text gets here, since dynamic glyphs gather in the batch and do not use the
        // element's slots. An element kept out of the planes asks for a rebuild of the static
        // layers instead of a new submission.
        if ((state_flags & SF_KEEP_OUT_OF_PLANES) != 0) {
            scene->MarkStaticLayersForRebuild();
        } else {
            scene->MarkLayersForSubmission();
        }
    }
    return 1;
}

cZE_Font* cUI_Text::Get_Font() {
    // Only a font that was found is cached. A failed look-up is tried again, and reported again,
    // on each call, so a font that becomes available later is picked up. Number 0 is not looked up
    // at all.
    if (font != nullptr) return font;
    cZE_FontManager* fonts = cZE_FontManager::GetCurrent();
    const uint16_t number = font_id.GetItemIndex();
    font = fonts != nullptr && number != 0 ? fonts->GetFont(number) : nullptr;
    if (font == nullptr) BPC_Printf("Missing Font in CUI_Text::Get_Font [%d]\n", number);
    return font;
}

void cUI_Text::SetFontID(cID id) {
    if (id != font_id) change_flags |= CH_REDRAW;
    font_id = id;
    // The cached pointer belongs to the old ID and must go before Get_Font, which would otherwise
    // return it unchanged.
    font = nullptr;
    if (Get_Font() == nullptr) {
        BPC_Printf("Missing Font in cUIText_SetFontID\n");
    } else {
        Measure();
        // A table without a positive line height leaves the previous value in place.
        if (font->GetTable().line_height > 0) line_height = font->GetTable().line_height;
        texture = font->GetTexture();
    }
    flags |= FLAG_VERTICES_DIRTY;
}

void cUI_Text::SetTextMode(int32_t mode) {
    if (mode == GetTextMode()) return;
    flags_text = (flags_text & ~TXF_MODE_MASK) | ((static_cast<uint32_t>(mode) & 7u) << TXF_MODE_SHIFT);
}

// This decides how glyphs travel. Static text keeps its quads in the element's own slots; a
// ticker, a focusable text, a bound text or one with update_mode above 1 is gathered and flushed
// on each draw. SetText and Submit both ask here and must get the same answer for one text.
int32_t cUI_Text::IsDynamic() {
    if (GetTextMode() == MODE_TICKER || IsFocusable() || binding.HasContextOrField()) return 1;
    return update_mode > 1 ? 1 : 0;
}

void cUI_Text::SetCornerColour(int32_t corner, uint32_t argb) {
    // The lowest byte goes to index 0: 0x11223344 stores 0x44 as alpha, then 0x33, 0x22 and 0x11
    // as red, green and blue. The corner number wraps at 4.
    for (int i = 0; i < 4; ++i) colours.corner[corner & 3][i] = static_cast<uint8_t>(argb >> (8 * i));
    colours.flags |= cZE_QuadColours::CHANGED;
    change_flags |= CH_COLOUR;
    if ((flags_text & TXF_COLOUR_REDRAWS) != 0) change_flags |= CH_REDRAW;
}

float cUI_Text::GetTextHeight() {
    cZE_Font* f = Get_Font();
    if (f == nullptr) return 0;
    if (GetTextMode() != MODE_WRAP) return f->GetTable().line_height;
    // The stored height serves until SetText clears it; Submit also refreshes it when it draws
    // wrapped text.
    if (measured_height != 0) return measured_height;
    f->SetBox(0, 0, GetWidth(), GetHeight());
    measured_height = f->SubmitTextBlock(text.c_str(), nullptr, 0, GetAlignmentMode(), nullptr, nullptr, nullptr, false, true);
    return measured_height;
}

float cUI_Text::MeasureText() {
    cZE_Font* f = Get_Font();
    if (f == nullptr) return 0;
    if (GetTextMode() != MODE_WRAP) return f->GetTable().line_height;
    // Unlike GetTextHeight, this uses a tall box instead of the element's own height and stores
    // nothing, so each call lays the text out again.
    f->SetBox(0, 0, GetWidth(), kMeasureHeight);
    return f->SubmitTextBlock(text.c_str(), nullptr, 0, GetAlignmentMode(), nullptr, nullptr, nullptr, false, true);
}

int32_t cUI_Text::FitsWidth(const char* t) {
    cZE_Font* f = t != nullptr ? Get_Font() : nullptr;
    if (f == nullptr) return 1;
    const std::string shown = (options & TXO_UPPER) != 0 ? Upper(t) : std::string(t);
    return f->GetTextWidth(shown.c_str(), -1.0f, 0) <= GetScaledWidth() ? 1 : 0;
}

void cUI_Text::TickerStep() {
    if (GetTextMode() != MODE_TICKER) {
        scroll_position = 0;
        return;
    }
    const cUI_System* ui = cUI_System::Get();
    const cUI_FlowLink* flow = ui != nullptr ? ui->GetFlow() : nullptr;
    // The ticker holds still during a scene transition and keeps its offset, so it resumes where
    // it stopped.
    if (text.empty() || (flow != nullptr && flow->IsInTransition())) return;
    cZE_Font* f = Get_Font();
    if (f == nullptr) return;
    const cZE_Display* display = cZE_Display::GetCurrent();
    const float scale = display != nullptr ? display->GetFrameTimeScale() : 1.0f;
    // The step is one unit scaled by the frame time, which keeps the pace even across frame rates.
    // A scale outside 0 to 5, as after a long stall, counts as 1 so the text does not jump. Any
    // earlier scroll_speed is replaced here.
    scroll_speed = scale > 0 && scale < 5 ? scale : 1.0f;
    if (scroll_start >= text.size()) scroll_start = 0;
    const auto width_of = [f](char c) {
        const char one[2] = {c, '\0'};
        return f->GetTextWidth(one, -1.0f, 0);
    };
    const float first = std::round(width_of(text[scroll_start]));
    // A character that has scrolled out on the left is dropped; after the last one the text starts again.
    if (-scroll_offset >= first) {
        // Adding the width back keeps the remaining characters where they are. With a first
        // character 12 wide and an offset of -12.5, the offset becomes -0.5 and the next character
        // leads.
        scroll_offset += first;
        if (++scroll_start >= text.size()) {
            scroll_start = 0;
            scroll_offset = GetScaledWidth() - first;
        }
    }
    // Only a text wider than its box moves.
    if (text_width > GetWidth() || (options & TXO_BIT23) != 0) {
        scroll_offset -= scroll_speed;
        if (scroll_offset < -text_width) scroll_offset = GetScaledWidth();
        scroll_position = scroll_offset;
    } else {
        scroll_offset = scroll_position = 0;
    }
    ticker.clear();
    // The room shrinks while the text is still to the right and grows as it leaves on the left. In
    // a box 200 wide with a first character of 12, an offset of 200 gives -12, so nothing shows
    // yet; an offset of -5 gives 193, and characters are added while their widths sum to no more
    // than that.
    const float room = GetScaledWidth() - first - scroll_offset;
    float used = 0;
    for (size_t i = scroll_start; i < text.size() && ticker.size() < kTickerLimit; ++i) {
        used += width_of(text[i]);
        if (used > room) break;
        ticker.push_back(text[i]);
    }
    change_flags |= CH_REDRAW;
}

int32_t cUI_Text::IsNavigable() {
    if (!IsFocusable()) return 0;
    // This option makes a focusable text navigable even when it is inactive, hidden or without a
    // complete data ID.
    if (GetOption24()) return 1;
    return IsActive() && IsVisible() && Text_Complete(data_id) ? 1 : 0;
}

int32_t cUI_Text::OnFocusGained() {
    const int32_t result = cUI_Base::OnFocusGained();
    change_flags |= CH_REDRAW;
    return result;
}

int32_t cUI_Text::OnFocusLost() {
    const int32_t result = cUI_Base::OnFocusLost();
    change_flags |= CH_REDRAW;
    return result;
}

char cUI_Text::FilterChar(int32_t code) {
    if (code == 8 || code == 13) return static_cast<char>(code);
    // "?" is refused together with control codes and anything above one byte. Backspace and Enter
    // have already passed above, because OnChar treats them as commands.
    if (code < 32 || code > 255 || code == '?') return 0;
    // The byte is the page's already: it is held when it reads back as itself through the page's character.
    const char byte[2] = {static_cast<char>(code), '\0'};
    const cBPC_String back = cBPC_CharMap::FromUTF8(cBPC_CharMap::ToUTF8(byte).c_str());
    // The comparison goes through uint8_t because char may be signed: a byte of 0xE9 would
    // otherwise read as -23 and not match 233.
    return static_cast<uint8_t>(back.c_str()[0]) == code ? static_cast<char>(code) : 0;
}

int32_t cUI_Text::OnChar(int32_t code) {
    if ((flags_text & TXF_EDITABLE) == 0) return 0;
    const char c = FilterChar(code);
    if (c == 0) {
        typed_notice = TYPED_UNHELD;
        change_flags |= CH_REDRAW;
        return 0;
    }
    // A field showing its placeholder starts empty.
    const char* own = g_strings != nullptr ? g_strings(kPlaceholderString) : nullptr;
    // Upper-cased before the search, so the placeholder is recognised in a field that holds it in
    // capitals.
    const std::string placeholder = Upper(own != nullptr ? own : "***NOT LOCALISED***");
    std::string t = text;
    // Every occurrence is erased. The test for an empty placeholder is needed because find would
    // match an empty string at once each time and the loop would not end.
    for (size_t at; !placeholder.empty() && (at = t.find(placeholder)) != std::string::npos;) t.erase(at, placeholder.size());
    if (c == 13) {
        if (scene != nullptr) {
            // Enter sends its two messages in this order and leaves the stored text as it was; the
            // stripped copy in t is discarded.
            UI_GetSceneLink().SendMessageTo(*scene, *this, 537);
            UI_GetSceneLink().SendMessageTo(*scene, *this, 302);
        }
        return 1;
    }
    typed_notice = TYPED_TAKEN;
    if (c == 8) {
        if (!t.empty()) t.pop_back();
    } else if (t.size() < GetTypedLimit()) {
        t += c;
    } else {
        // A full field keeps its text but still reports the key as handled. Only the notice tells
        // the user why nothing was added.
        typed_notice = TYPED_FULL;
    }
    SetText(t.c_str());
    change_flags |= CH_REDRAW;
    return 1;
}

void cUI_Text::KeyPress() {
    cUI_Base* found = scene != nullptr ? scene->FindElementByID(linked_text) : nullptr;
    // The link may point to another kind of element or to none; the key then does nothing, though
    // OnAccept still reports it as handled.
    auto* target = found != nullptr && found->GetKind() == UILIB_TYPEID::Text ? dynamic_cast<cUI_Text*>(found) : nullptr;
    if (target == nullptr) return;
    const std::string& key = text;
    const bool space = strcasecmp(key.c_str(), "_") == 0;
    const bool back = strcasecmp(key.c_str(), "<<") == 0;
    std::string result;
    // The first key replaces the whole old text, so a default name disappears when typing starts.
    // With "PLAYER" shown, "A" gives "A"; the next key "B" finds TXO_EDITED set and gives "AB".
    if ((target->options & TXO_EDITED) == 0) {
        target->options |= TXO_EDITED;
        result = space ? " " : (back ? "" : key);
    } else {
        // The keyboard works on at most 1,023 characters of the old text.
        const std::string old = target->text.substr(0, KEYBOARD_LIMIT);
        if (space) {
            result = old.empty() ? " " : old + " ";
        } else if (back) {
            // Removing the last character gives an empty string, which SetText stores as a single
            // blank. The next branch therefore treats " " as empty, so the following key does not
            // end up behind a leading blank.
            result = old.empty() ? old : old.substr(0, old.size() - 1);
        } else if (old.empty() || old == " ") {
            result = key;
        } else {
            result = old + key;
        }
        // The limit comes from the target, not from the key. Old text "AB", key "C" and a maximum
        // of 10 give a cap of 3; with a maximum of 2 the result is cut back to "AB".
        const size_t cap = std::min(old.size() + key.size(), static_cast<size_t>(target->GetMaxLength()));
        if (result.size() > cap) result.resize(cap);
    }
    target->SetText(result.c_str());
    target->change_flags |= CH_REDRAW;
    // The scene is known to be non-null here, because a target can only have been found through
    // it.
    cUI_Base* above = scene->FindElementByID(target->GetParentID());
    auto* owner = above != nullptr && above->GetKind() == UILIB_TYPEID::Text ? dynamic_cast<cUI_Text*>(above) : nullptr;
    if (owner != nullptr) {
        // The parent text takes the string directly, without SetText's measuring or quad
        // allocation. The pending mark and the refresh flag are set before RefreshNDS, in the same
        // order as in OnAccept.
        owner->text = target->text;
        owner->options |= TXO_PENDING;
        owner->element_flags |= EF_NEEDS_REFRESH;
        owner->RefreshNDS();
        owner->change_flags |= CH_REDRAW;
    }
}

int32_t cUI_Text::OnAccept(int32_t state, float amount) {
    // The action belongs to state 0. From here the order decides: a keyboard key types, then an
    // open tool tip takes the accept, and only then does the element act on its own selection.
    if (state != 0) return 0;
    if (Text_Complete(linked_text)) {
        KeyPress();
        return 1;
    }
    if (tool_tip.Get() != nullptr) return tool_tip.Accept(amount);
    options |= TXO_PENDING;
    element_flags |= EF_NEEDS_REFRESH;
    RefreshNDS();
    cUI_SceneLink& link = UI_GetSceneLink();
    // When focus moves to a linked element, the accept sound and Exit are both skipped.
    if (scene != nullptr && link.FocusLinked(binding, *this) != 0) return 1;
    if (binding.Get_Offset() != 0 && (state_flags & SF_SILENT) == 0) link.PlaySound(cID(4, kTextAcceptSound));
    return Exit();
}

void cUI_Text::OnSceneEnter() {
    cUI_Base::OnSceneEnter();
    cUI_System* ui = cUI_System::Get();
    // A link above the highest element in the pool, or one with no UI system to check it against,
    // loses its item. Text_Complete then fails, and OnAccept treats the element as ordinary text
    // instead of a keyboard key.
    if (Text_Complete(linked_text) && (ui == nullptr || linked_text.GetItemIndex() > ui->GetElementPool().GetHighest()))
        linked_text.SetItemIndex(0);
}

void cUI_Text::ReplaceID(cID from, cID to) {
    cUI_Base::ReplaceID(from, to);
    if (linked_text == from) linked_text = to;
}

int32_t cUI_Text::CollectTexts(cUI_TextList& list) {
    const int32_t titles = title != nullptr ? list.AddUnique(title->GetText().c_str()) : 0;
    return titles + list.AddUnique(text.c_str());
}

void cUI_Text::SetAspect(int32_t a, int32_t b) {
    cUI_Base::SetAspect(a, b);
    // Only the pair (1, 0) selects the smaller font, and only when the current font can be
    // resolved.
    if (a != 1 || b != 0 || Get_Font() == nullptr) return;
    const uint16_t smaller = NarrowFont(font_id.GetItemIndex());
    if (smaller != 0) SetFontID(cID(font_id.GetTypeIndex(), smaller));
}

cUI_Base* cUI_Text::Clone() const {
    auto* copy = new cUI_Text();
    copy->CopyFrom(*this);
    return copy;
}

void cUI_Text::CopyFrom(const cUI_Base& source) {
    if (&source == this) return;
    const auto* other = dynamic_cast<const cUI_Text*>(&source);
    if (other != nullptr) font_id = other->font_id;
    cUI_Base::CopyFrom(source);
    if (other == nullptr) return;
    // The old pointer belongs to the previous font ID; Get_Font resolves the copied one on first
    // use.
    font = nullptr;
    constexpr uint32_t kOptionsCopied = 0xFFu | TXO_UPPER | TXO_MAX_MASK | TXO_BIT23 | TXO_BIT24;
    // The pending, edited and caret bits are not copied, so the copy keeps its own editing state.
    // This must precede SetText, which reads the upper-case option.
    options = (options & ~kOptionsCopied) | (other->options & kOptionsCopied);
    SetText(other->text.c_str());
    if (GetAlignmentMode() != other->GetAlignmentMode()) {
        flags_text = (flags_text & ~TXF_ALIGN_MASK) | (other->flags_text & TXF_ALIGN_MASK);
        change_flags |= CH_REDRAW | CH_MATRIX;
    }
    SetTextMode(other->GetTextMode());
    scroll_speed = other->scroll_speed;
    constexpr uint32_t kFlagsCopied = TXF_EDITABLE | TXF_COLOUR_REDRAWS | TXF_BOX | (0xFFu << 8) | (0xFFu << 17);
    flags_text = (flags_text & ~kFlagsCopied) | (other->flags_text & kFlagsCopied);
    std::memcpy(factors, other->factors, sizeof factors);
    std::memcpy(option_bytes, other->option_bytes, sizeof option_bytes);
    // The measurements are copied after SetText, which cleared the height and, with no font
    // resolved yet, left the width at 0.
    measured_height = other->measured_height;
    text_width = other->text_width;
    line_height = other->line_height;
    if (other->title != nullptr) GetTitle()->CopyFrom(*other->title);
}

int32_t cUI_Text::Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file) {
    // The cast is unchecked: the element must be a cUI_Text, as Create makes.
    auto* e = static_cast<cUI_Text*>(element);
    e->LoadBase(node, scene);
    const uint8_t* block = node + NODE_HEADER_SIZE;
    e->scroll_speed = UI_NodeF32(file, "text scroll speed", block + 32);
    e->factors[0] = UI_NodeF32(file, "text first factor", block + 36);
    e->factors[1] = UI_NodeF32(file, "text second factor", block + 40);
    std::memcpy(e->option_bytes, block + 44, 4);
    e->linked_text = cID::FromValue(BPC_GetU32(block + 48));
    const uint32_t words = BPC_GetU32(block + 60);
    const uint32_t bits = BPC_GetU32(block + 64);
    e->flags_text = (e->flags_text & ~TXF_ALIGN_MASK) | BPC_Bits(bits, 8, 2);
    e->SetTextMode(static_cast<int32_t>(BPC_Bits(bits, 10, 3)));
    e->flags_text = BPC_PutBits(e->flags_text, 6, 1, BPC_Bits(bits, 13, 1));
    e->flags_text = BPC_PutBits(e->flags_text, 7, 1, BPC_Bits(bits, 14, 1));
    e->flags_text = BPC_PutBits(e->flags_text, 5, 1, BPC_Bits(bits, 15, 1));
    e->options = BPC_PutBits(e->options, 8, 1, BPC_Bits(bits, 16, 1));
    e->options = BPC_PutBits(e->options, 21, 1, BPC_Bits(bits, 17, 1));
    e->options = BPC_PutBits(e->options, 23, 1, BPC_Bits(bits, 18, 1));
    // The upper half of this word holds the maximum length and the lower half the string index:
    // 0x00140005 means at most 20 characters and string 5.
    e->options = BPC_PutBits(e->options, TXO_MAX_SHIFT, 10, BPC_Bits(words, 16, 10));
    // Font before text, so that SetText can measure and can start a ticker at the right edge. The
    // node's line height is read afterwards because SetFontID replaces it with the font's own.
    e->SetFontID(cID::FromValue(BPC_GetU32(block + 52)));
    e->line_height = UI_NodeF32(file, "text line height", block + 56);
    const uint32_t index = BPC_Bits(words, 0, 16);
    // Index 0 leaves the text as it is; an index that finds no string shows the fixed notice
    // instead.
    if (index != 0) {
        const char* s = scene != nullptr ? scene->GetString(index) : nullptr;
        e->SetText(s != nullptr ? s : kTextNotLocalised);
    }
    if (BPC_GetU16(block + 28) != 0) e->GetTitle()->Load(block, e, file);
    return UI_ReadEventBlocks(e, node, file);
}

int32_t cUI_Text::Draw() {
    // The ticker steps first because it raises CH_REDRAW, which the test below needs to see.
    TickerStep();
    // Taken before this method adds bits of its own. The CH_MATRIX raised below for a ticker thus
    // does not cause PlaceTitle to run on every frame.
    const uint32_t changes_before = change_flags;
    if (IsFocused()) change_flags |= CH_REDRAW | kChangeBit21;
    const bool changed = (change_flags & (CH_COLOUR | CH_REDRAW | CH_MATRIX)) != 0 || (flags & FLAG_VERTICES_DIRTY) != 0;
    // An inactive or hidden element keeps its change bits, so the pending change is drawn once it
    // shows again.
    if (!changed || !IsActive() || !IsVisible()) return 0;
    if (text.empty()) {
        change_flags &= ~(CH_COLOUR | CH_REDRAW);
        return 1;
    }
    InvalidateBuffers();
    if (title != nullptr && (change_flags & CH_MATRIX) != 0) title->SetTitleFlags(title->GetTitleFlags() | cUIP_Title::TF_MATRIX);
    // Without its font the element draws nothing and keeps its text.
    cZE_Font* f = Get_Font();
    if (f == nullptr) return 0;
    texture = f->GetTexture();
    effect_code = kTextEffectCode;
    std::memcpy(transform, matrix.m, sizeof transform);
    const float* m = matrix.m;
    const float w = GetWidth(), h = GetHeight();
    // These two values lead from the element's centre to the corner where layout starts. With an
    // unscaled, unrotated matrix, no translation in m[3] and m[7], and a box of 200 by 30, x is
    // 100 and y is -15, so without a draw offset the origin lies at m[12] - 99 and m[13] + 15.
    const float x = m[0] * (w / 2) + m[1] * (-h / 2) + m[3];
    const float y = m[4] * (w / 2) + m[5] * (-h / 2) + m[7];
    float ox = m[12] - (x - 1) - UI_DrawOffset[0];
    float oy = m[13] - y - UI_DrawOffset[1];
    const int32_t mode = GetTextMode();
    if (mode == MODE_TICKER) {
        change_flags |= CH_MATRIX;
        ox += scroll_offset;
    } else if (mode != MODE_WRAP) {
        // Wrapped text is aligned by SubmitTextBlock and a ticker is placed by its scroll offset,
        // so only the other modes shift the origin here.
        f->SetBox(0, 0, w, h);
        float d[2] = {0, 0};
        f->AlignOffset(GetAlignmentMode(), d, text.c_str(), GetScaledWidth(), line_height * world_scale.x,
                       (options & TXO_BIT24) != 0 ? 16u : 0u);
        ox -= d[0];
        oy += d[1];
    }
    // Whole-number positions keep glyphs from landing between pixels; a ticker therefore moves in
    // whole steps although its offset is fractional.
    transform[12] = std::trunc(ox);
    transform[13] = std::trunc(oy);
    transform[14] = 1;
    if (title != nullptr) title->SetFlags(title->GetFlags() | FLAG_VERTICES_DIRTY);
    uint8_t c[4];
    GetCornerColour(0, c);
    const uint32_t colour = static_cast<uint32_t>(c[0]) | (static_cast<uint32_t>(c[1]) << 8) |
                            (static_cast<uint32_t>(c[2]) << 16) | (static_cast<uint32_t>(c[3]) << 24);
    Submit(*f, colour);
    // Corner 0's alpha is passed on so that the title fades with the text.
    if (title != nullptr && (changes_before & (CH_COLOUR | CH_MATRIX)) != 0) PlaceTitle(c[0]);
    flags &= ~FLAG_VERTICES_DIRTY;
    change_flags &= ~(CH_COLOUR | CH_REDRAW | CH_MATRIX | kChangeBit21);
    return 1;
}

void cUI_Text::PlaceTitle(uint8_t alpha) {
    float* m = title->GetTransform();
    std::memcpy(m, transform, sizeof transform);
    // The copied translation is the text's aligned or scrolled origin, so the title takes the
    // element's world position instead.
    m[12] = world_position.x;
    m[13] = world_position.y;
    m[14] = world_position.z;
    title->SetOwner(this);
    title->SetLayer(layer);
    uint8_t c[4];
    std::memcpy(c, title->GetColour(), sizeof c);
    // Only alpha follows the element; the title keeps its own red, green and blue.
    c[0] = alpha;
    title->SetColour(c);
}

void cUI_Text::Submit(cZE_Font& f, uint32_t colour) {
    cZE_ZPlane_Texture* batch = GetBatch();
    if (batch == nullptr) return;
    const bool dynamic = IsDynamic() != 0;
    cZE_FontManager* fonts = cZE_FontManager::GetCurrent();
    cZE_TextQuadSink* sink = fonts != nullptr ? fonts->GetQuadSink() : nullptr;
    // Static glyphs go into this element's quad slots; dynamic ones gather in the batch until the flush.
    if (dynamic) {
        batch->BeginDynamic();
    } else if (sink != nullptr) {
        sink->BeginStatic(*this);
    }
    // Exactly one of these two is non-null, which tells the font code where the glyphs go.
    cZE_ZPlane_Texture* static_batch = dynamic ? nullptr : batch;
    cZE_ZPlane_Texture* dynamic_batch = dynamic ? batch : nullptr;
    const int32_t mode = GetTextMode();
    if (mode == MODE_WRAP) {
        // The transform carries the text's origin: glyphs are laid out from (0, 0).
        f.SetBox(0, 0, GetWidth(), GetHeight());
        // The laid-out height is kept, so GetTextHeight need not measure this text again.
        measured_height =
            f.SubmitTextBlock(text.c_str(), static_batch, colour, GetAlignmentMode(), nullptr, dynamic_batch, nullptr, dynamic, false);
    } else {
        uint32_t layout = 0;
        // The caret is asked for only while the element has focus and its caret option is set.
        if (IsFocused() && (options & TXO_CARET) != 0) layout |= 2;
        if ((flags_text & TXF_BOX) != 0) layout |= 1;
        if ((options & TXO_BIT24) != 0) layout |= 0x10;
        f.SetBox(0, 0, GetWidth(), GetHeight());
        const char* shown = mode == MODE_TICKER ? ticker.c_str() : text.c_str();
        f.SubmitString(shown, 0, 0, static_batch, dynamic_batch, nullptr, dynamic, layout, colour, nullptr);
    }
    if (dynamic) {
        // The flush places the gathered glyphs with transform, so Draw must have set the origin
        // before it calls Submit.
        cZE_ZPlane_System::FlushDynamic(batch, transform, this);
    } else if (sink != nullptr) {
        sink->EndStatic();
    }
}

int32_t cUI_Text::ApplyClip() {
    const cUI_System* ui = cUI_System::Get();
    if (ui == nullptr || !ui->IsClippingEnabled()) return 0;
    cUI_SceneLink& link = UI_GetSceneLink();
    if (!IsClipping()) {
        // A text that does not clip takes the nearest answer up the parent chain; only at the top,
        // with no parent, is the scissor switched off.
        if (parent != nullptr) return parent->ApplyClip();
        link.ScissorOff();
        return 0;
    }
    // The box leaves room below the line for descenders.
    const float half_w = (GetScaledWidth() + 1) / 2;
    // With a scaled height of 30 and a line height of 23 the half height is (30 + 9.2) / 2 = 19.6
    // instead of 15.
    const float half_h = (GetScaledHeight() + 0.4f * line_height) / 2;
    float left = world_position.x - half_w, right = world_position.x + half_w;
    float top = world_position.y - half_h, bottom = world_position.y + half_h;
    if ((element_flags & EF_INHERIT_CLIPPING) != 0) {
        for (const cUI_Base* up = parent; up != nullptr; up = up->GetParent()) {
            if (!up->IsClipping()) continue;
            // The box can only shrink: each clipping ancestor is intersected with it, and
            // ancestors that do not clip are passed over.
            left = std::max(left, up->GetLeft());
            right = std::min(right, up->GetRight());
            top = std::max(top, up->GetTop());
            bottom = std::min(bottom, up->GetBottom());
        }
    }
    const float w = ui->GetWidth(), h = ui->GetHeight();
    left = std::clamp(left, 0.0f, w);
    right = std::clamp(right, 0.0f, w);
    top = std::clamp(top, 0.0f, h);
    bottom = std::clamp(bottom, 0.0f, h);
    // Nothing would be visible, so 2 is returned and the scissor is left as it was. Written as
    // negated comparisons, the test also catches a NaN edge.
    if (!(left < right) || !(top < bottom)) return 2;
    // The scissor counts from the opposite vertical edge, so top and bottom swap: on a height of
    // 720, a box from 100 to 140 becomes 580 to 620.
    link.SetScissor(left, h - bottom, right, h - top);
    return 1;
}
