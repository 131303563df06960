/** @file cUI_DeleteWatch.h Tells code that holds elements across a callback which of them the callback deleted. */
#pragma once

#include <vector>

class cUI_Base;

// Open while a callback or a flow step runs that may delete elements the caller still holds: every element
// destroyed meanwhile is noted. Watches nest, each noting the deletions made while it is open.
class cUI_DeleteWatch {
public:
    cUI_DeleteWatch();
    ~cUI_DeleteWatch();
    cUI_DeleteWatch(const cUI_DeleteWatch&) = delete;
    cUI_DeleteWatch& operator=(const cUI_DeleteWatch&) = delete;

    // True when the element was destroyed while the watch was open.
    bool WasDeleted(const cUI_Base* element) const;
    // Every element calls this as it is destroyed.
    static void NoteDeleted(const cUI_Base* element);

private:
    cUI_DeleteWatch* outer;
    std::vector<const cUI_Base*> deleted;
    static cUI_DeleteWatch* innermost;
};
