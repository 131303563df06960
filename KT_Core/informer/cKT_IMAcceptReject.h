/** @file cKT_IMAcceptReject.h A message in the inbox that the user accepts or rejects. */
#pragma once

#include "cKT_IMBase.h"

class cKT_IMAcceptReject : public cKT_IMBase {
public:
    // Does nothing: a message of a kind is emptied only by deleting it.
    void Clear() override {}
    bool Is_Accept_Reject() const override { return true; }
};
