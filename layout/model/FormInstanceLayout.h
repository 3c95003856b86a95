// The seam through which form frames build their instances: the instance
// layer lies above the layout model, so a form frame never names an
// instance class. The instance layer installs its IFormInstanceLayout at
// start-up (InstallInstanceServices); until then formatting a form frame
// raises the not-built error naming this service.
//
// Process-wide: there is one instance layer in the program.
// User-interface thread only.
#pragma once

#include "Geometry.h"
#include "wintypes.h"

class AtFormFr;
class CDC;
class InRepObj;

class IFormInstanceLayout {
public:
    virtual ~IFormInstanceLayout() = default;
    // The form frame's instance at the position for the row: the record
    // navigator and the grid of a repeating frame, then the frame's
    // CreateFormInstance. A repeating frame's cells go to the parent
    // instance and null is answered.
    virtual InRepObj* CreateInstance(AtFormFr& frame, CDC* pDC, const POINT& position, DWORD dwRow,
                                     InRepObj* pParent, int nPagingMode, InRepObj* pPrevious) = 0;
    // A new, empty form instance of the frame, bound for the row.
    virtual InRepObj* NewFormInstance(AtFormFr& frame, CDC* pDC, const POINT& position, DWORD dwRow,
                                      InRepObj* pParent) = 0;
    // The children's instances made, aligned and added to the form
    // instance; the aligned positions written back into the entries.
    virtual void LayOutChildren(AtFormFr& frame, CDC* pDC, InRepObj* pForm, int nPagingMode,
                                InRepObj* pPrevious) = 0;
    // Deletes an instance this layer made, with its children (a form whose
    // layout failed part way).
    virtual void DeleteInstance(InRepObj* pInstance) = 0;
};
