/** @file cZE_Animation.cpp Animation files read block by block into the drivers of their nodes; binding to nodes. */
#include "cZE_Animation.h"

#include <cstring>
#include <string>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cZE_AniDriver.h"
#include "cZE_File.h"
#include "cZE_Node.h"

namespace {
// A null or empty wanted name matches only a driver whose own name is empty.
bool SameName(const cBPC_String& have, const char* want) {
    if (want == nullptr || want[0] == '\0') return have.IsEmpty();
    return std::strcmp(have.c_str(), want) == 0;
}
}  // namespace

// Reset hands the drivers' indices back to the ID pool, so it has to run before the pool is freed.
cZE_Animation::~cZE_Animation() {
    Reset();
    ids.Free();
}

// Must succeed before anything is loaded, since AddDriver returns null while the ID pool is not
// initialised.
int32_t cZE_Animation::Initialise() {
    Reset();
    if (!ids.Initialise(MAX_DRIVERS + 1, false)) return BPC_Error().SetError(BPC_ERR_ANIM_ARRAYS, "cZE_Animation", 176);
    return BPC_Error().GetCurrent();
}

void cZE_Animation::Reset() {
    Clear();
    count = 0;
    if (ids.IsInitialised()) ids.Reset();
    length = 0.0f;
    resource = cID();
}

void cZE_Animation::Clear() {
    for (cZE_AniDriver*& driver : drivers) {
        // The low 16 bits of a driver's ID are its pool index, as put there by AddDriver. It must
        // be released before the delete, because it is read from the driver itself.
        if (driver != nullptr && ids.IsInitialised()) ids.Release(static_cast<int32_t>(driver->GetID().GetValue() & 0xFFFF));
        delete driver;
        driver = nullptr;
    }
    count = 0;
    length = 0.0f;
}

cZE_AniDriver* cZE_Animation::GetDriver(int32_t index) const {
    return index >= 0 && index < DRIVER_SLOTS ? drivers[index] : nullptr;
}

cZE_AniDriver* cZE_Animation::FindDriver(const char* name) const {
    for (cZE_AniDriver* driver : drivers)
        if (driver != nullptr && SameName(driver->GetName(), name)) return driver;
    return nullptr;
}

cZE_AniDriver* cZE_Animation::AddDriver(const char* name) {
    // Reusing the driver of a known name lets separate position, scale, rotation and matrix blocks
    // for one node end up together.
    if (cZE_AniDriver* found = FindDriver(name)) return found;
    if (!ids.IsInitialised()) return nullptr;
    const int32_t index = ids.Allocate();
    // The pool index doubles as the slot in the driver array, and slot 0 is not handed out.
    if (index <= 0 || index >= DRIVER_SLOTS) return nullptr;
    auto* driver = new cZE_AniDriver();
    driver->SetOwner(this);
    driver->SetID(cID(ZE_TYPEID_AniDriver, static_cast<uint16_t>(index)));
    driver->SetName(name);
    drivers[index] = driver;
    ++count;
    return driver;
}

// Drops all drivers, so a file refused midway leaves no partial animation behind. The detail may
// be empty but not null, as its first character is examined.
int32_t cZE_Animation::Refuse(int32_t line, const char* why, const char* detail) {
    BPC_WarningPrintf("Animation file refused: %s%s%s", why, detail[0] != '\0' ? ": " : "", detail);
    Clear();
    return BPC_Error().SetError(BPC_ERR_FILE_LOAD, "cZE_Animation", line);
}

int32_t cZE_Animation::LoadFile(const char* path) {
    cZE_File file;
    // An earlier error may still be the current one: the file's own outcome is whether data came.
    if (path != nullptr) file.LoadBinary(path);
    if (path == nullptr || file.GetData() == nullptr) {
        length = 0.0f;
        return BPC_Error().SetError(BPC_ERR_FILE_LOAD, "cZE_Animation", __LINE__);
    }
    // The bytes belong to the local file object, so they have to be parsed before this method
    // returns.
    return LoadBytes(reinterpret_cast<const uint8_t*>(file.GetData()), static_cast<size_t>(file.GetSize()));
}

// Parses the header's four curve counts, then that many blocks of each kind, adding to the drivers
// already held, which are not cleared first. The length restarts at 0 and grows with the keys
// read.
int32_t cZE_Animation::LoadBytes(const uint8_t* data, size_t size) {
    length = 0.0f;
    cBPC_Reader r(data, size);
    uint32_t blocks[4];
    for (uint32_t& n : blocks) n = r.U32("curve count");
    // The four counts just read make up the 16 bytes subtracted.
    r.Skip("header", HEADER_SIZE - 16);
    if (r.Failed()) return Refuse(__LINE__, "short header", r.Why());
    // Blocks come in the order position, scale, rotation, matrix.
    const cZE_Transformer::Kind kinds[4] = {cZE_Transformer::Kind::Position, cZE_Transformer::Kind::Scale,
                                            cZE_Transformer::Kind::Rotation, cZE_Transformer::Kind::Matrix};
    for (int k = 0; k < 4; ++k) {
        for (uint32_t b = 0; b < blocks[k]; ++b) {
            // Name and axis are read through a copy, so the real reader still stands at the start
            // of the block when the channel's ReadKeys takes over.
            cBPC_Reader peek = r;
            std::string name = peek.Text("node name", NAME_SIZE);
            // A name that fills its field has no terminator: it is cut to 63 bytes.
            if (name.size() >= NAME_SIZE) name.resize(NAME_SIZE - 1);
            ZVec3f axis;
            // Only rotation blocks carry an axis after the name; for other kinds these bytes are
            // not read as one.
            if (kinds[k] == cZE_Transformer::Kind::Rotation) {
                axis.x = peek.F32("rotation axis");
                axis.y = peek.F32("rotation axis");
                axis.z = peek.F32("rotation axis");
            }
            if (peek.Failed()) return Refuse(__LINE__, "short block", peek.Why());
            cZE_AniDriver* driver = AddDriver(name.c_str());
            if (driver == nullptr) return Refuse(__LINE__, "more than 99 animated nodes", name.c_str());
            cZE_Transformer* channel = nullptr;
            switch (kinds[k]) {
                case cZE_Transformer::Kind::Position: channel = driver->GetPositionChannel(); break;
                case cZE_Transformer::Kind::Scale: channel = driver->GetScaleChannel(); break;
                case cZE_Transformer::Kind::Rotation: channel = driver->GetRotationChannel(axis); break;
                case cZE_Transformer::Kind::Matrix: channel = driver->GetMatrixChannel(); break;
            }
            if (channel == nullptr) {
                // No axis to turn about: the block's keys are passed over.
                r.Skip("rotation block header", 80 - 4);
                // The 76 bytes just skipped are the 64-byte name and the 12-byte axis, which puts
                // the reader on the key count.
                const uint32_t keys = r.CountOf("key count", cZE_AniKeyRotation::RECORD_SIZE);
                r.Skip("rotation keys", size_t{keys} * cZE_AniKeyRotation::RECORD_SIZE);
                if (r.Failed()) return Refuse(__LINE__, "keys beyond the file", r.Why());
                continue;
            }
            channel->ReadKeys(r);
            // This exit does not go through Refuse, so the error returned is the one already
            // current, not a general load error.
            if (BPC_ISFATAL()) {
                Clear();
                return BPC_Error().GetCurrent();
            }
            if (r.Failed()) return Refuse(__LINE__, "keys beyond the file", r.Why());
            // The length is the latest final key over all curves: curves ending at 2, 5 and 3 give
            // 5.
            if (const cZE_AniKey* last = channel->GetCurve().GetLastKey(); last != nullptr && last->time > length)
                length = last->time;
        }
    }
    // Reports this load's own result; a non-fatal error left current from earlier does not make it
    // fail.
    return BPC_ERR_OK;
}

// Siblings are walked in the loop and children by recursion, so call depth follows the depth of
// the tree. Nodes without a driver of their name are left alone, and the drivers stay owned by the
// animation.
void cZE_Animation::BindNodes(cZE_Node* first) const {
    for (cZE_Node* node = first; node != nullptr; node = node->GetNext()) {
        if (cZE_AniDriver* driver = FindDriver(node->GetName().c_str())) node->SetDriver(driver);
        BindNodes(node->GetFirstChild());
    }
}
