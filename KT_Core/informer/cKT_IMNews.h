/** @file cKT_IMNews.h A news item in the inbox. */
#pragma once

#include "cKT_IMBase.h"

class cKT_IMNews : public cKT_IMBase {
public:
    // Does nothing: a message of a kind is emptied only by deleting it.
    void Clear() override {}
    bool Is_News() const override { return true; }
};
