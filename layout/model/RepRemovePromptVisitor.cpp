/*
 * Hands each visited text frame the prompts to replace, or the query whose prompts its segments
 * bind to.
 */
#include "layout/model/RepRemovePromptVisitor.h"

#include "layout/model/AtTextFr.h"
#include "query/mediators/ReportQueryMediator.h"

void RepRemovePromptVisitor::VisitTextFrame(AtTextFr& frame) {
    if (m_prompts.IsEmpty()) return;
    frame.ReplacePromptSegments(m_prompts);
}

void RepRebindPromptVisitor::VisitTextFrame(AtTextFr& frame) {
    if (m_pQuery != nullptr) {
        frame.RebindPromptsTo(m_pQuery);
        return;
    }
    // A frame without a query mediator is still rebound, with a null query.
    ReportQueryMediator* pMediator = frame.FindQueryMediator();
    frame.RebindPromptsTo(pMediator != nullptr ? pMediator->GetQuery() : nullptr);
}
