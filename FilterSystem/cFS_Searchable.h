/** @file cFS_Searchable.h Base of everything a filter form can search. */
#pragma once

#include <cstdint>

class cFS_Form;

class cFS_Searchable {
public:
    cFS_Searchable() = default;
    virtual ~cFS_Searchable();

    // Tests this thing against the form and adds what passes to the form's result list.
    // The base has nothing to offer: it passes and adds nothing.
    virtual int32_t FS_Search(cFS_Form* form);
};
