/** @file cKT_IMText.h A plain message in the inbox. */
#pragma once

#include "cKT_IMBase.h"

class cKT_IMText : public cKT_IMBase {
public:
    // Does nothing: a message of a kind is emptied only by deleting it.
    void Clear() override {}
};
