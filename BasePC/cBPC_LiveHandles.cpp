/** @file cBPC_LiveHandles.cpp The table of live script handles. */
#include "cBPC_LiveHandles.h"

// Maps each object's address to one kind under a mutex, so an address held by a script can be
// tested without being dereferenced. Enter overwrites the kind stored at an address, Leave erases
// it whatever its kind, and IsLive compares both.
void cBPC_LiveHandles::Enter(int32_t kind, const void* address) {
    if (address == nullptr || kind == BPC_HANDLE_NONE) return;
    const std::lock_guard<std::mutex> guard(mutex);
    kinds[address] = kind;
}

void cBPC_LiveHandles::Leave(const void* address) {
    if (address == nullptr) return;
    const std::lock_guard<std::mutex> guard(mutex);
    kinds.erase(address);
}

bool cBPC_LiveHandles::IsLive(int32_t kind, const void* address) const {
    if (address == nullptr || kind == BPC_HANDLE_NONE) return false;
    const std::lock_guard<std::mutex> guard(mutex);
    const auto found = kinds.find(address);
    // An address entered as kind 1 is not live when asked for as kind 2.
    return found != kinds.end() && found->second == kind;
}

int32_t cBPC_LiveHandles::GetCount() const {
    const std::lock_guard<std::mutex> guard(mutex);
    return static_cast<int32_t>(kinds.size());
}

cBPC_LiveHandles& BPC_LiveHandles() {
    // Never destroyed: objects that static destructors delete still leave the table.
    static cBPC_LiveHandles* const table = new cBPC_LiveHandles();
    return *table;
}
