// The seam through which pictures and OLE objects make their instances: the
// instance layer lies above the layout model, so the model never names an
// instance class. The instance library installs its factory at start-up
// (InstallInstanceServices); until then making an instance raises the
// not-built error naming this service.
//
// Process-wide because the factory is code, not state: one per program.
// User-interface thread only.
#pragma once

#include "ZelService.h"
#include "wintypes.h"

class AtOleObject;
class AtRepBMP;
class BMPEntry;
class BMPLib;
class CDC;
class InRepObj;

class IPictureInstanceFactory {
public:
    virtual ~IPictureInstanceFactory() = default;
    // A picture instance of the object for the row, at the position in the
    // parent's client area (a form's child at its offset) and of the
    // object's size, that shows the entry (null: no bitmap) of the library
    // (not owned; it outlives the instance). With pSize the instance takes
    // that size instead.
    virtual InRepObj* CreatePictureInstance(CDC* pDC, AtRepBMP* pPicture, const POINT& position, DWORD dwRow,
                                            InRepObj* pParent, BMPLib* pLibrary, BMPEntry* pEntry,
                                            const SIZE* pSize) = 0;
    // An OLE object's instance for the row, at the position in the parent's
    // client area.
    virtual InRepObj* CreateOleInstance(CDC* pDC, AtOleObject* pObject, const POINT& position, DWORD dwRow,
                                        InRepObj* pParent) = 0;
};

using PictureInstanceFactoryService = ZelService<IPictureInstanceFactory>;
