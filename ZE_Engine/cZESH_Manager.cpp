/** @file cZESH_Manager.cpp Shader manager start: remembers its folder. */
#include "cZESH_Manager.h"

#include "cBPC_Error.h"

int32_t cZESH_Manager::Start(const char* shader_folder) {
    folder.Set(shader_folder ? shader_folder : "");
    return BPC_Error().GetCurrent();
}
