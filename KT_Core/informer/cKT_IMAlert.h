/** @file cKT_IMAlert.h An alert in the inbox. */
#pragma once

#include "cKT_IMBase.h"

class cKT_IMAlert : public cKT_IMBase {
public:
    // Does nothing: a message of a kind is emptied only by deleting it.
    void Clear() override {}
    bool Is_Alert() const override { return true; }
};
