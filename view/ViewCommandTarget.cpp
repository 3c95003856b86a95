/*
 * Reads the selection as layout objects, empty if the selection reports failure, and announces
 * changes to all views.
 */
#include "view/ViewCommandTarget.h"

std::vector<AtRepObj*> ViewCommandTarget::SelectedObjects() const {
    std::vector<AtRepObj*> objects;
    if (!m_selection.GetSelectedObjects(objects)) objects.clear();
    return objects;
}

void ViewCommandTarget::UpdateAllViews(int nHint) const {
    m_document.SetModifiedFlag(TRUE);
    m_document.UpdateAllViews(nHint);
}
