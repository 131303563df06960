/** @file cBPC_AssetFile.cpp The shared data-file layout: the header's count checked against the bytes. */
#include "cBPC_AssetFile.h"

#include "cBPC_File.h"

// Returns the object to its state after construction: no bytes, no records, no error. Load and
// Open both start here, so one object can be used for several files in turn, and a refused file
// leaves nothing of the one before it.
void cBPC_AssetFile::Reset() {
    // `data` may point into this buffer, so the two are dropped together; after a plain Open the
    // buffer is already empty and the caller's bytes are left untouched.
    owned.clear();
    data = nullptr;
    size = 0;
    record_size = 0;
    count = 0;
    missing = false;
    why.clear();
}

// Reads the file into a local buffer, lets Open do all the layout checks on it, and takes
// ownership of the buffer only when they pass. On failure the object holds no records, and Why()
// gives either the read error or the message set by Open.
bool cBPC_AssetFile::Load(const char* path, size_t each) {
    Reset();
    // The bytes stay in a local until Open has returned, because Open calls Reset, which clears
    // `owned`. Reading straight into `owned` would have Open empty the very buffer it is about to
    // check.
    std::vector<uint8_t> bytes;
    if (!BPC_LoadFileBytes(path, bytes)) {
        // Set only on this path and after the Reset above, so IsMissing() is true just for a
        // failed read. A file that was read but has a bad header or count leaves it false.
        missing = true;
        // A null path is shown as an empty name, since appending a null char pointer to a
        // std::string is undefined behaviour.
        why = std::string("cannot read \"") + (path ? path : "") + "\"";
        return false;
    }
    // Open has already set `why` and left `data` null, so the local buffer can be freed on return
    // without leaving a pointer into it.
    if (!Open(bytes.data(), bytes.size(), each)) return false;
    owned.swap(bytes);  // the buffer moves with its bytes, so `data` still points into it
    return true;
}

// Checks the header and the record count against the bytes, then stores a view of them without
// copying. The fields are filled in only after the last check, so a refusal at any point leaves
// the count at 0 and `data` null. Nothing inside the records is looked at here; their content is
// up to the caller.
bool cBPC_AssetFile::Open(const uint8_t* bytes, size_t byte_count, size_t each) {
    Reset();
    // The size check below divides by this value, so 0 has to be turned away first.
    if (each == 0) {
        why = "a record size of 0";
        return false;
    }
    cBPC_Reader header(bytes, byte_count);
    // The three reads walk the whole header: 8 bytes skipped, 4 read as the count, then 16 - 8 - 4
    // = 4 skipped. The last skip looks idle but makes a file of 12 to 15 bytes fail, although its
    // count could be read.
    header.Skip("header", COUNT_OFFSET);
    const uint32_t n = header.U32("record count");
    header.Skip("header", HEADER_SIZE - COUNT_OFFSET - 4);
    // One test after all three reads is enough, as the reader keeps its failure. It has to come
    // before `n` is used and before the subtraction below, which is unsigned and would wrap to a
    // huge value for a file shorter than 16 bytes.
    if (header.Failed()) {
        why = header.Why();
        return false;
    }
    const size_t left = byte_count - HEADER_SIZE;
    // Dividing the space instead of multiplying the count keeps a huge count from overflowing the
    // product. With a 100-byte file and 8-byte records, 84 bytes are left and 84 / 8 = 10: a count
    // of 10 passes with 4 spare bytes, 11 is refused. A file of just the 16-byte header with a
    // count of 0 passes as well and simply has no records.
    if (n > left / each) {
        // "byte 8" is written out in the text, so it has to follow COUNT_OFFSET if that changes. A
        // count of 11 in the example above reads: 11 records of 8 bytes do not fit in the 84 bytes
        // after the header.
        why = "\"record count\" at byte 8: " + std::to_string(n) + " records of " + std::to_string(each) +
              " bytes do not fit in the " + std::to_string(left) + " bytes after the header";
        return false;
    }
    // From here the file is accepted, and for each index below the count the record lies wholly
    // inside `size`. Record relies on this and does no size check of its own.
    data = bytes;
    size = byte_count;
    record_size = each;
    count = n;
    return true;
}

// Builds a new reader over the whole file on each call and cuts the record out of it, so calls are
// independent and may come in any order. Starting from the whole file rather than from the
// record's address is what keeps byte numbers in error messages relative to the file.
cBPC_Reader cBPC_AssetFile::Record(uint32_t index) const {
    cBPC_Reader file(data, size);
    // This also covers an object with nothing loaded or a refused file: the count is then 0, so
    // index 0 already ends up here. The caller gets a failed reader and not a crash, and can find
    // the mistake through the reader's own error state.
    if (index >= count) {
        const std::string text = std::to_string(index) + " is not below the count " + std::to_string(count);
        // The failure is recorded before Sub is called, so that the reader handed back carries
        // this message, for example that 10 is not below the count 10.
        file.Fail("record", text.c_str());
        return file.Sub("record", record_size);  // empty and failed, with that message
    }
    // The offset is computed in size_t, so a large index times the record size is not cut to 32
    // bits on a 64-bit build. Record 3 of 8 bytes starts at 16 + 3 * 8 = 40 and covers bytes 40 to
    // 47.
    file.Skip("records", HEADER_SIZE + static_cast<size_t>(index) * record_size);
    return file.Sub("record", record_size);
}
