/** @file cUI_TextList.cpp A bounded list of distinct strings. */
#include "cUI_TextList.h"

// Both ways of adding search the held strings first, so none is stored twice.
bool cUI_TextList::Contains(const char* text) const {
    const std::string wanted = text != nullptr ? text : "";
    for (const std::string& t : texts)
        if (t == wanted) return true;
    return false;
}

int32_t cUI_TextList::Add(const char* text) {
    // Fullness is tested first, so a full list answers 0 even for a text it already holds.
    if (GetCount() >= capacity) return 0;
    if (!Contains(text)) texts.emplace_back(text != nullptr ? text : "");
    return 1;
}

int32_t cUI_TextList::AddUnique(const char* text) {
    if (text == nullptr || text[0] == '\0' || Contains(text) || GetCount() >= capacity) return 0;
    texts.emplace_back(text);
    return 1;
}
