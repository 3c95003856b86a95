#include "layout/model/RepRemovePromptVisitor.h"

#include "NotBuilt.h"

// Text frames and their segments are not built yet.
void RepRemovePromptVisitor::VisitTextFrame(AtTextFr&) {
    if (m_prompts.IsEmpty()) return;
    ZEL_NOT_BUILT();
}

void RepRebindPromptVisitor::VisitTextFrame(AtTextFr&) { ZEL_NOT_BUILT(); }
