/** @file KT_MessageFolder.h Small messages.bin, messages.sof and messages.sin files written for the inbox's tests. */
#pragma once

#include <string>
#include <vector>

#include "KT_MessageFiles.h"
#include "TestFolder.h"
#include "TextFixtures.h"

namespace informer_test {

using kt_assets::Message_Record;
using kt_assets::MessageRecord;
using kt_assets::Messages_Bin;

// Writes the three files into `folder`'s sub-folder `name`; returns that sub-folder's path.
inline std::string Write_Message_Files(const TestFolder& folder, const std::string& name, const std::string& bin,
                                       const std::vector<std::string>& texts) {
    const auto [text, offsets] = fixtures::StringTable(texts);
    folder.Write(name + "/messages.bin", bin);
    folder.Write(name + "/messages.sof", offsets);
    folder.Write(name + "/messages.sin", text);
    return folder.Path(name);
}

}  // namespace informer_test
