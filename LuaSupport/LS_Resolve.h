/** @file LS_Resolve.h Game objects found from a script's ID with the type the binding forces. */
#pragma once

#include <cstdint>

#include "cBPC_TypeID_System.h"
#include "cESYS_Base.h"
#include "cID.h"

// The entity of class T that the ID names when read as `type`; null when it names none or another class.
template <typename T>
T* LS_Resolve_As(uint16_t type, cID id) {
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    if (types == nullptr) return nullptr;
    return dynamic_cast<T*>(static_cast<cESYS_Base*>(types->GetObject(type, &id)));
}
