/** @file cFS_Searchable.cpp Base of everything a filter form can search. */
#include "cFS_Searchable.h"

cFS_Searchable::~cFS_Searchable() = default;

int32_t cFS_Searchable::FS_Search(cFS_Form* /*form*/) {
    return 1;
}
