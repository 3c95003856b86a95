#include "layout/model/ReportInstanceFactory.h"

#include "NotBuilt.h"

namespace {

PlainInstanceFactory g_pPlainInstanceFactory = nullptr;

}  // namespace

PlainInstanceFactory GetPlainInstanceFactory() { return g_pPlainInstanceFactory; }

PlainInstanceFactory SetPlainInstanceFactory(PlainInstanceFactory pFactory) {
    PlainInstanceFactory pPrevious = g_pPlainInstanceFactory;
    g_pPlainInstanceFactory = pFactory;
    return pPrevious;
}

InRepObj* CreatePlainInstance(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD* pRow, InRepObj* pParent) {
    if (g_pPlainInstanceFactory == nullptr) ZEL_NOT_BUILT();
    return g_pPlainInstanceFactory(pDC, pObject, position, pRow != nullptr ? *pRow : 0, pParent);
}
