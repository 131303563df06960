/** @file cUI_Ani_Set_Char.cpp The set-char command. */
#include "cUI_Ani_Set_Char.h"

#include "cBPC_Reader.h"
#include "cUI_Text.h"

// Applies one edit to a text element: wipe it, drop its last character, or append a resolved
// string. Read unpacks the mode flags and text index from one word, and Run picks a single edit,
// with clear ahead of delete_last and appending last. If menus are not running or the target is no
// text element, Run leaves the clock alone.
void cUI_Ani_Set_Char::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    CopyTarget(other);
    if (const auto* set = dynamic_cast<const cUI_Ani_Set_Char*>(&other)) {
        text = set->text;
        has_text = set->has_text;
        delete_last = set->delete_last;
        clear = set->clear;
    }
}

void cUI_Ani_Set_Char::Reset() {
    cUI_Ani::Reset();
    target = cID();
    text.clear();
    has_text = delete_last = clear = false;
}

void cUI_Ani_Set_Char::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    target = cID::FromValue(payload.U32("text ID"));
    // One word holds three values: 0x00020005 gives clear = true, delete_last = false and text
    // index 5.
    const uint32_t word = payload.U32("set char word");
    delete_last = ((word >> 16) & 1u) != 0;
    clear = ((word >> 17) & 1u) != 0;
    ResolveText(word & 0xFFFFu, text, has_text);
}

int32_t cUI_Ani_Set_Char::Run(float, float) {
    if (!MenusRun() || target.GetTypeIndex() != UILIB_TYPEID::Text) return RESULT_GO_ON;
    auto* e = dynamic_cast<cUI_Text*>(FindTarget(target));
    if (e == nullptr) return RESULT_GO_ON;
    std::string current = e->GetText().substr(0, BUFFER - 1);
    if (clear) {
        e->SetText("");
    } else if (delete_last) {
        if (!current.empty()) {
            current.pop_back();
            e->SetText(current.c_str());
        }
    } else if (has_text) {
        // A missing text appends nothing.
        if (current.empty()) {
            e->SetText(text.substr(0, BUFFER - 1).c_str());
        } else {
            current += text;
            // The limit covers old and new text together: "ABCDEF" plus "GHI" becomes "ABCDEFGH".
            e->SetText(current.substr(0, APPEND_LIMIT).c_str());
        }
    }
    ApplyInstant();
    return RESULT_GO_ON;
}
