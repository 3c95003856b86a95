/*
 * Turns the run-time kind of an instance or band into one call on the visitor. Accepting does not
 * go down the tree by itself: a visitor that wants the contents of a frame or list calls
 * AcceptRenderingVisitorForChildren, which accepts each child in turn. The visitor therefore
 * decides what happens before and after the contents, and whether they are visited at all.
 */
#include "RenderingVisitor.h"

#include "output/instances/InFixedFr.h"
#include "output/instances/InFormFr.h"
#include "output/instances/InGraph.h"
#include "output/instances/InListFr.h"
#include "output/instances/InRepBMP.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InRepObj.h"
#include "output/instances/InTextFr.h"

#include <vector>

// The first cast that succeeds returns, so an instance gets exactly one visit. A test for a new
// kind must stand above the tests for its base classes, or the base's visit takes it.
void AcceptRenderingVisitor(InRepObj& instance, RenderingVisitor& visitor) {
    // Most derived kinds first: a page is a form, a crosstab form a form, a
    // title a text, a form, a list or a column-title band a fixed frame, and
    // every frame a frame.
    if (auto* pPage = dynamic_cast<InRepFr*>(&instance)) return visitor.VisitPage(*pPage);
    if (auto* pCrosstab = dynamic_cast<InXFormFr*>(&instance)) return visitor.VisitCrosstabForm(*pCrosstab);
    if (auto* pTitle = dynamic_cast<InTitleFr*>(&instance)) return visitor.VisitTitle(*pTitle);
    if (auto* pForm = dynamic_cast<InFormFr*>(&instance)) return visitor.VisitForm(*pForm);
    if (auto* pTitles = dynamic_cast<InColumnTitles*>(&instance)) return visitor.VisitColumnTitles(*pTitles);
    if (auto* pText = dynamic_cast<InTextFr*>(&instance)) return visitor.VisitText(*pText);
    if (auto* pList = dynamic_cast<InListFr*>(&instance)) return visitor.VisitList(*pList);
    if (auto* pFixed = dynamic_cast<InFixedFr*>(&instance)) return visitor.VisitFixed(*pFixed);
    if (auto* pGraph = dynamic_cast<InGraph*>(&instance)) return visitor.VisitGraph(*pGraph);
    if (auto* pFrame = dynamic_cast<InFrame*>(&instance)) return visitor.VisitFrame(*pFrame);
    if (auto* pOle = dynamic_cast<InOleObject*>(&instance)) return visitor.VisitOleObject(*pOle);
    if (auto* pPicture = dynamic_cast<InRepBMP*>(&instance)) return visitor.VisitPicture(*pPicture);
    if (auto* pSpacer = dynamic_cast<InSpacer*>(&instance)) return visitor.VisitSpacer(*pSpacer);
    // Reached only when every cast above has failed.
    visitor.VisitInstance(instance);
}

// A ListInst reference selects this overload at compile time, even when the object is a row; the
// casts then find its real kind.
void AcceptRenderingVisitor(ListInst& band, RenderingVisitor& visitor) {
    if (auto* pRow = dynamic_cast<RowInst*>(&band)) return visitor.VisitRow(*pRow);
    if (auto* pGroup = dynamic_cast<HFInst*>(&band)) return visitor.VisitGroupBand(*pGroup);
    visitor.VisitBand(band);
}

void AcceptRenderingVisitorForChildren(InRepObj& instance, RenderingVisitor& visitor) {
    // Tested before AsFrame, since a list is a frame too: its bands are walked here and the return
    // keeps it out of the child loop below. The header and title bands may be absent.
    if (auto* pList = dynamic_cast<InListFr*>(&instance)) {
        if (InRepObj* pHeader = pList->GetHeaderBand()) AcceptRenderingVisitor(*pHeader, visitor);
        if (InRepObj* pTitles = pList->GetTitleBand()) AcceptRenderingVisitor(*pTitles, visitor);
        // The count is read again on each pass, and each index below it must hold a band, as the
        // pointer is used untested.
        for (size_t n = 0; n < pList->GetBandCount(); ++n) AcceptRenderingVisitor(*pList->GetBand(n), visitor);
        return;
    }
    InFrame* pFrame = instance.AsFrame();
    // An instance that is not a frame has no children, so the call does nothing.
    if (pFrame == nullptr) return;
    // A copy: a visit must not depend on the frame keeping its list.
    std::vector<InRepObj*> children;
    // Only the pointers are copied: a visit may change the frame's list, but must not destroy a
    // sibling still to be visited.
    for (int n = 0; n < pFrame->GetChildCount(); ++n) children.push_back(pFrame->GetChild(n));
    for (InRepObj* pChild : children)
        if (pChild != nullptr) AcceptRenderingVisitor(*pChild, visitor);
}
