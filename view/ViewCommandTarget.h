// What a command of the report view acts on: the view of the active report
// window, its selection, its undo stack and its document. The window layer
// (app/frames) makes one for the active report window and passes it to the
// windowless command handlers, which keep no state between calls; tests make
// one over a headless view.
//
// User-interface thread only.
#pragma once

#include "wintypes.h"

#include "view/InstanceSelection.h"
#include "view/ReportView.h"
#include "view/UndoStack.h"

#include <vector>

class AtRepObj;

class ViewCommandTarget {
public:
    ViewCommandTarget(ReportView& view, InstanceSelection& selection, Undo& undo, IReportViewDocument& document,
                      bool bCtrlDown = false)
        : m_view(view), m_selection(selection), m_undo(undo), m_document(document), m_bCtrlDown(bCtrlDown) {}

    ReportView& View() const { return m_view; }
    AtRepFr& Report() const { return m_view.Report(); }
    InstanceSelection& Selection() const { return m_selection; }
    Undo& UndoSteps() const { return m_undo; }
    IReportViewDocument& Document() const { return m_document; }
    // Whether Ctrl was held when the command arrived (several commands open
    // their dialog instead of acting directly).
    bool IsCtrlDown() const { return m_bCtrlDown; }

    // The selected layout objects in selection order; empty when nothing is
    // selected.
    std::vector<AtRepObj*> SelectedObjects() const;
    bool HasSelection() const { return !SelectedObjects().empty(); }
    // Records the present state as one undo step under the text id before a
    // change.
    void PushUndo(UINT nTextId, BOOL bClearRedo = TRUE) const { m_undo.PushEvent(nTextId, bClearRedo); }
    // After a change: the document is marked changed and every view of it
    // gets the hint.
    void UpdateAllViews(int nHint = kHintRebuild) const;

private:
    ReportView& m_view;
    InstanceSelection& m_selection;
    Undo& m_undo;
    IReportViewDocument& m_document;
    bool m_bCtrlDown;
};

// The undo stack as the recording interface that sheets and tools push
// their steps through.
class UndoRecorder : public IReportViewUndo {
public:
    explicit UndoRecorder(Undo& undo) : m_undo(undo) {}
    void PushUndo(UINT nTextId, BOOL bClearRedo) override { m_undo.PushEvent(nTextId, bClearRedo); }

private:
    Undo& m_undo;
};
