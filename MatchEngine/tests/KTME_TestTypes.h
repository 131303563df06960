/** @file KTME_TestTypes.h The built-in types registered once, so the type-index variables hold their indexes. */
#pragma once

#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"

namespace ktme_test {

inline void RegisterTypes() {
    static const bool done = [] {
        BPC_System().GetTypes().Initialise();
        return true;
    }();
    (void)done;
}

}  // namespace ktme_test
