/*
 * Holds the installed plain factory in a file variable and the text factory in a service slot, and
 * routes instance making through them. MeasureTextInstance runs the whole life of a text instance:
 * create, size, read the size, delete.
 */
#include "layout/model/ReportInstanceFactory.h"

#include "layout/model/AtTextFr.h"

#include "NotBuilt.h"
#include "ZelService.h"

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
    // A null row pointer is passed on as row 0, so the factory cannot tell the two apart.
    return g_pPlainInstanceFactory(pDC, pObject, position, pRow != nullptr ? *pRow : 0, pParent);
}

TextInstanceFactory& GetTextInstanceFactory() { return ZelService<TextInstanceFactory>::Get(); }

TextInstanceFactory* SetTextInstanceFactory(TextInstanceFactory* pFactory) {
    return ZelService<TextInstanceFactory>::Install(pFactory);
}

SIZE MeasureTextInstance(CDC* pDC, AtTextFr& frame, DWORD dwKey, BOOL bGrowWidth, BOOL bGrowHeight,
                         const CString* pText) {
    TextInstanceFactory& factory = GetTextInstanceFactory();
    // The key pointer is the address of a parameter, good only until this call returns.
    InRepObj* pInstance = frame.CreateTextInstance(pDC, POINT{0, 0}, &dwKey, nullptr);
    // Deletes the instance on every way out, also when sizing throws; the returned size is taken
    // before the destructor runs.
    struct Delete {
        TextInstanceFactory& factory;
        InRepObj* pInstance;
        ~Delete() { factory.DeleteInstance(pInstance); }
    } deleteAfter{factory, pInstance};
    factory.InitTextInstance(*pInstance, pDC, bGrowWidth, bGrowHeight, pText);
    return factory.GetInstanceSize(*pInstance);
}
