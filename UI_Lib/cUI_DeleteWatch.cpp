/** @file cUI_DeleteWatch.cpp Notes the elements destroyed while a watch is open. */
#include "cUI_DeleteWatch.h"

#include <algorithm>

// Open watches form a chain from the innermost outwards, and a deletion is recorded in each of
// them.
cUI_DeleteWatch* cUI_DeleteWatch::innermost = nullptr;

cUI_DeleteWatch::cUI_DeleteWatch() : outer(innermost) { innermost = this; }

// Watches must close in the reverse order of opening, or the chain would lead to a destroyed one.
cUI_DeleteWatch::~cUI_DeleteWatch() { innermost = outer; }

bool cUI_DeleteWatch::WasDeleted(const cUI_Base* element) const {
    return std::find(deleted.begin(), deleted.end(), element) != deleted.end();
}

void cUI_DeleteWatch::NoteDeleted(const cUI_Base* element) {
    for (cUI_DeleteWatch* w = innermost; w != nullptr; w = w->outer) w->deleted.push_back(element);
}
