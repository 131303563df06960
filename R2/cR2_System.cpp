/** @file cR2_System.cpp Loading R2 file images: every offset and length is checked against the image. */
#include "cR2_System.h"

#include "BPC_Debug.h"
#include "BPC_Bytes.h"

// Loads an R2 image into a key table, a data table and a node store, and copies whole systems.
// Create must run before an image with content is loaded, as it makes the parts and sets their
// capacities. LoadFromMemory clears the old content, reads the five header words and passes each
// pair of neighbouring offsets to LoadPart, which checks and copies one part. Copies get clones of
// the parts.
void cR2_System::CopyTo(cR2_System& other) const {
    if (&other == this) return;
    other.key_stoc.reset(key_stoc ? key_stoc->Clone() : nullptr);
    other.data_stoc.reset(data_stoc ? data_stoc->Clone() : nullptr);
    other.store.reset(store ? store->Clone() : nullptr);
    // Clone leaves a table with the source's owner, so the new system takes over here.
    for (cR2_Stoc* s : {other.key_stoc.get(), other.data_stoc.get()})
        if (s) s->SetOwner(&other);
    if (other.store) other.store->SetOwner(&other);
    for (int i = 0; i < 5; ++i) other.header[i] = header[i];
}

cR2_System* cR2_System::Clone() const {
    auto* copy = new cR2_System;
    CopyTo(*copy);
    return copy;
}

void cR2_System::Assign(const cR2_System& other) {
    if (&other == this) return;
    Clear();
    other.CopyTo(*this);
}

// The parts themselves stay, so a system can load again without Create. The constructor calls this
// before there are parts, hence the null checks.
void cR2_System::Clear() {
    if (key_stoc) key_stoc->Clear();
    if (data_stoc) data_stoc->Clear();
    if (store) store->Clear();
    for (uint32_t& word : header) word = 0;
}

bool cR2_System::Create(int32_t store_capacity) {
    store = std::make_unique<cR2_Data>(this, store_capacity > 0 ? store_capacity : DEFAULT_STORE_CAPACITY);
    key_stoc = std::make_unique<cR2_Stoc>(this, STOC_CAPACITY);
    data_stoc = std::make_unique<cR2_Stoc>(this, STOC_CAPACITY);
    return true;
}

namespace {
// One part of the image: from `start` to `end` in the header's terms, read at `at` in the image.
enum class PartResult { EMPTY, TOO_BIG, BAD, OK };

// `at` moves on by each part's length, so the parts are read back to back after the header and the
// offsets serve only for their differences.
template <typename Part>
PartResult LoadPart(Part* part, uint32_t start, uint32_t end, const uint8_t* image, int64_t image_size, int64_t& at) {
    if (end < start) return PartResult::BAD;  // offsets out of order
    const int64_t n = static_cast<int64_t>(end) - start;
    if (n == 0) return PartResult::EMPTY;
    // Checked before the image's size, so a huge length gives TOO_BIG; it also keeps n small
    // enough for the cast to int32_t.
    if (part == nullptr || n > part->GetCapacity()) return PartResult::TOO_BIG;
    if (at + n > image_size) return PartResult::BAD;  // past the end of the file
    if (!part->SetData(static_cast<int32_t>(n), image + at)) return PartResult::BAD;
    at += n;
    return PartResult::OK;
}
}  // namespace

// Null arguments return before Clear and leave the earlier content alone; a later refusal keeps
// the parts already read.
bool cR2_System::LoadFromMemory(const void* data, int32_t size, const char* path) {
    if (data == nullptr || path == nullptr) return false;
    Clear();
    const auto* image = static_cast<const uint8_t*>(data);
    if (size < HEADER_SIZE) {
        BPC_WarningPrintf("Cant load header in file [ %s ]", path);
        return false;
    }
    for (int i = 0; i < 5; ++i) header[i] = BPC_GetU32(image + 4 * i);
    if (header[0] == 1) {
        BPC_WarningPrintf(
            "Loading a NON ALIGNED R2 File - [ %s ] [ Version %d ] [ Current Version %d ] - It needs resaving again", path,
            1, CURRENT_VERSION);
    }

    int64_t at = HEADER_SIZE;
    // Word 2 is both the key table's end and the data table's start, as word 3 is for the data
    // table and the store. An empty part takes the default branch and counts as loaded.
    switch (LoadPart(key_stoc.get(), header[1], header[2], image, size, at)) {
        case PartResult::TOO_BIG: BPC_WarningPrintf("Cant load key stoc in file - [ %s ] - Too Big!", path); return false;
        case PartResult::BAD: BPC_WarningPrintf("Cant load key stoc in file [ %s ]", path); return false;
        default: break;
    }
    switch (LoadPart(data_stoc.get(), header[2], header[3], image, size, at)) {
        case PartResult::TOO_BIG: BPC_WarningPrintf("Cant load data stoc in file - [ %s ] - Too Big!", path); return false;
        case PartResult::BAD: BPC_WarningPrintf("Cant load data stoc in file [ %s ]", path); return false;
        default: break;
    }
    switch (LoadPart(store.get(), header[3], header[4], image, size, at)) {
        case PartResult::TOO_BIG: BPC_WarningPrintf("Cant load Data Store in file - [ %s ] - Too Big!", path); return false;
        case PartResult::BAD: BPC_WarningPrintf("Cant load Data Store in file [ %s ]", path); return false;
        default: break;
    }
    return true;
}
