// The visitors of report objects that this library brings:
//   RepRemovePromptVisitor   lets every text frame replace the segments that
//                            refer to one of the given prompts by literal
//                            segments (the report frame drops prompts that
//                            no object uses any longer before it stores);
//   RepRebindPromptVisitor   rebinds the prompt segments of text frames to
//                            the prompts of the frame's query (after objects
//                            moved to another query).
// Every other visit does nothing.
#pragma once

#include "CollLists.h"
#include "layout/props/ReportObjectVisitor.h"

class AtQuery;

class RepRemovePromptVisitor : public ReportObjectVisitor {
public:
    // The prompts being removed (not owned).
    explicit RepRemovePromptVisitor(const CObList& prompts) : m_prompts(prompts) {}
    void VisitTextFrame(AtTextFr& frame) override;

private:
    const CObList& m_prompts;
};

class RepRebindPromptVisitor : public ReportObjectVisitor {
public:
    // To the prompts of that query; null: of each frame's own query.
    explicit RepRebindPromptVisitor(AtQuery* pQuery = nullptr) : m_pQuery(pQuery) {}
    void VisitTextFrame(AtTextFr& frame) override;

private:
    AtQuery* m_pQuery;
};
