// The instance layer's side of form-frame formatting (the seam
// layout/model/FormInstanceLayout.h): the record navigator and the grid of
// cells of a repeating frame, making form instances, and laying out a
// form's children at their offsets with their alignment. Installed by
// InstallInstanceServices.
//
// User-interface thread only.
#pragma once

#include "layout/model/FormInstanceLayout.h"

class FormInstanceLayout : public IFormInstanceLayout {
public:
    InRepObj* CreateInstance(AtFormFr& frame, CDC* pDC, const POINT& position, DWORD dwRow, InRepObj* pParent,
                             int nPagingMode, InRepObj* pPrevious) override;
    InRepObj* NewFormInstance(AtFormFr& frame, CDC* pDC, const POINT& position, DWORD dwRow,
                              InRepObj* pParent) override;
    void LayOutChildren(AtFormFr& frame, CDC* pDC, InRepObj* pForm, int nPagingMode, InRepObj* pPrevious) override;
    void DeleteInstance(InRepObj* pInstance) override;
};
