#include "RenderingVisitor.h"

#include "output/instances/InFixedFr.h"
#include "output/instances/InFormFr.h"
#include "output/instances/InGraph.h"
#include "output/instances/InRepBMP.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InRepObj.h"
#include "output/instances/InTextFr.h"

void AcceptRenderingVisitor(InRepObj& instance, RenderingVisitor& visitor) {
    // Most derived kinds first: a page is a form, a title a text, a form a
    // fixed frame, and every frame a frame.
    if (auto* pPage = dynamic_cast<InRepFr*>(&instance)) return visitor.VisitPage(*pPage);
    if (auto* pTitle = dynamic_cast<InTitleFr*>(&instance)) return visitor.VisitTitle(*pTitle);
    if (auto* pForm = dynamic_cast<InFormFr*>(&instance)) return visitor.VisitForm(*pForm);
    if (auto* pText = dynamic_cast<InTextFr*>(&instance)) return visitor.VisitText(*pText);
    if (auto* pFixed = dynamic_cast<InFixedFr*>(&instance)) return visitor.VisitFixed(*pFixed);
    if (auto* pGraph = dynamic_cast<InGraph*>(&instance)) return visitor.VisitGraph(*pGraph);
    if (auto* pFrame = dynamic_cast<InFrame*>(&instance)) return visitor.VisitFrame(*pFrame);
    if (auto* pOle = dynamic_cast<InOleObject*>(&instance)) return visitor.VisitOleObject(*pOle);
    if (auto* pPicture = dynamic_cast<InRepBMP*>(&instance)) return visitor.VisitPicture(*pPicture);
    if (auto* pSpacer = dynamic_cast<InSpacer*>(&instance)) return visitor.VisitSpacer(*pSpacer);
    visitor.VisitInstance(instance);
}
