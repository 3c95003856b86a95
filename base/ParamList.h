// The parameter list of a stored-procedure call. The list owns its elements
// (objects with a virtual destructor); null elements are allowed and skipped.
#pragma once

#include "CollLists.h"

class CParamList : public CObList {
public:
    CParamList() = default;
    ~CParamList() override;
    // Deletes every element and empties the list.
    void RemoveListAll();
};
