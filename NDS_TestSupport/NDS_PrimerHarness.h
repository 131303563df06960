/** @file NDS_PrimerHarness.h Runs one primer through a real data-store system on a record the test describes. */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cID.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"

class cUI_Base;
class cUI_System;

enum class NDS_HarnessMode { Display, Submission, Range };

// What the primer is given. A primer named by function is registered at HARNESS_CONTEXT/HARNESS_FIELD; one named
// by (context, field) is found through the installed registration steps.
struct NDS_HarnessCase {
    static constexpr uint32_t HARNESS_CONTEXT = 1, HARNESS_FIELD = 1;
    NDS_PrimerFunction primer = nullptr;
    uint32_t context = 0, field = 0;
    cID source;                 // the record's source ID (posted on the channel the binding listens to)
    int32_t store_kind = 0;     // 0: no store; else a cNDS_Base_Store kind
    std::vector<uint32_t> items;  // ID, INT and MEL stores: the items, as words; MREP: two words an item;
                                  // GS: five words a row (ID, then the four numbers)
    cID context_id;             // what the stand-in element answers for its context ID of that type
    bool with_element = true;   // a stand-in element of the type, or none
    uint16_t element_type = 6005;
    int32_t kind = 0;           // the display kind
    int32_t row = 0, step = 0;
    int32_t row_offset = -1;    // the binding's extra row offset; -1 is none
    uint32_t flags = 0;         // bit 0 is set in submission mode
    NDS_HarnessMode mode = NDS_HarnessMode::Display;
    bool primed = false;            // the element's binding was primed before (not its first priming)
    std::vector<cID> contexts;      // the element's context IDs, one per type (the first of a type answers)
    int32_t previous_value = cNDS_Prime::NO_PREVIOUS_VALUE;  // the element's Value before this priming
};

struct NDS_HarnessResult {
    int32_t result = 0;
    std::string text;
    int32_t value = 0, value_2 = 0;
    cID linked_id, source_id;
    uint8_t colour[4] = {};
    cUI_Picture picture;
    int32_t row = 0;
    uint32_t flags = 0;
    bool primed = false;                // the binding's primed bit
    int32_t store_count = 0;
    std::vector<uint32_t> store_items;  // GetAt of every item
    std::vector<uint32_t> store_words;  // MEL items as they are; MREP items as two words each
    std::vector<int32_t> store_ints;    // Get_Int of every item
};

// Owns a UI system (and so the data-store system): a test that uses it builds no other.
class NDS_PrimerHarness {
public:
    NDS_PrimerHarness();
    ~NDS_PrimerHarness();
    NDS_PrimerHarness(const NDS_PrimerHarness&) = delete;
    NDS_PrimerHarness& operator=(const NDS_PrimerHarness&) = delete;

    NDS_HarnessResult Run(const NDS_HarnessCase& c);
    cNDS_System& System();

    struct RegistrarReport {
        std::vector<std::pair<int32_t, int32_t>> slots;  // (context, field) filled, in table order
        std::vector<std::string> messages;              // what registering printed
    };
    // Runs the registrar alone on an empty table.
    RegistrarReport CheckRegistrar(NDS_StepRegistrar registrar);

private:
    std::unique_ptr<cUI_System> ui;
};
