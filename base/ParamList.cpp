/*
 * Deletes the owned elements, then empties the list of their pointers.
 */
#include "ParamList.h"

CParamList::~CParamList() { RemoveListAll(); }

void CParamList::RemoveListAll() {
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) delete GetNext(pos);
    RemoveAll();
}
