/** @file cKTE_Records.h What the browse tree and the property grid show of the world, and the name edits, without
 * the windows: the tree as a list of items, a record's two groups of names and facts, and an edit written into the
 * overlay with the record's name linked to it. Texts are UTF-8. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cID.h"

// One item of the browse tree, listed depth first: its level (1 for the root), label and record (0 for the root and
// the groups).
struct cKTE_TreeItem {
    int32_t level = 0;
    std::string label;
    cID id;
};

// The whole tree: the root, the people without a club, then the countries with league football. Empty without a
// core.
std::vector<cKTE_TreeItem> KTE_BuildTree();

// The whole-number rating the free managers are ordered by: int(sin(experience / 1,000,000 x 90 degrees) x 100).
int32_t KTE_ExperienceRating(float experience);

// One row of the grid: its label and value; an editable row names the overlay kind it writes (0 for a fact).
struct cKTE_GridRow {
    std::string label;
    std::string value;
    int32_t kind = 0;
};

// A record's layout: the edit group (shown first) and the read-only group below it.
struct cKTE_GridLayout {
    std::string edit_caption;
    std::vector<cKTE_GridRow> edit;
    std::string read_caption;
    std::vector<cKTE_GridRow> read_only;
};

// The layout of a manager, player, club or league; false (nothing written) for any other ID or one that does not
// resolve.
bool KTE_MakeLayout(cID id, cKTE_GridLayout* layout);

// The longest text an overlay kind (1-7) accepts, in code-page characters; 0 for another kind.
int32_t KTE_NameLimit(int32_t kind);

enum class cKTE_EditResult {
    ACCEPTED,       // written into the overlay (or its entry removed) and the record linked
    TOO_LONG,       // refused: longer than the kind's limit
    BAD_CHARACTER,  // refused: holds a character the language's code page cannot hold
    NO_RECORD,      // the record (or the club's stadium) does not resolve, or the kind is not the record's
};

// Writes the name of `kind` of the shown record `record` (for a stadium name, the club) into the overlay: converted
// to the language's code page and checked against the kind's limit first. An empty text removes the entry, and
// every other renamed record is linked again to its moved entry. A refusal sets `message` to what the user is told.
cKTE_EditResult KTE_EditName(cID record, int32_t kind, const std::string& utf8_text, std::string* message);

// The tree label of the record after an edit of `kind` ("" when the tree shows no label for it, as for a stadium).
std::string KTE_LabelAfterEdit(cID record, int32_t kind);

// Core string 529 with the limit in place of its one "%d" (any other percent sign is left as it stands).
std::string KTE_TooLongMessage(int32_t limit);
