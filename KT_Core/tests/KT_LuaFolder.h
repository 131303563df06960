/** @file KT_LuaFolder.h The program's Lua VM started in a test folder, as the entity runtime's tests start it. */
#pragma once

#include "../../EventSystem/tests/ESYS_LuaSession.h"

namespace kt_test {

using LuaFolder = esys_test::LuaSession;

}  // namespace kt_test
