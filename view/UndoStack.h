// The report view's undo stack. A step is a snapshot of the document's
// whole report layout taken before a change (the screen-layout word and the
// report frame, written in the undo-snapshot archive mode into a memory
// stream); Undo and Redo exchange the document's report for the one of a
// step and have the views format it again. A step carries only the text id
// that names its operation in the Edit menu (its redo text is the id plus
// 100).
//
// Ten steps are kept on each side. The step that was restored last stays as
// the current state, so that the next push or Undo reuses its snapshot
// instead of writing a new one. While the oldest step was never dropped, an
// undo list that becomes empty means the document is as it was when the
// stack began (its modified mark is cleared when it has a path).
//
// User-interface thread only; the archive mode is held at the snapshot mode
// for the duration of each write or read.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <deque>
#include <memory>
#include <vector>

class AtRepFr;
#include "CFile.h"

// What the stack asks of its document.
class IUndoDocument {
public:
    virtual ~IUndoDocument() = default;
    virtual BOOL GetScreenMode() const = 0;
    virtual void SetScreenReport(BOOL bScreen) = 0;
    virtual AtRepFr* GetReport() = 0;
    // The document takes the report in place of its own (which it deletes).
    virtual void SetReport(AtRepFr* pReport) = 0;
    virtual void SetModifiedFlag(BOOL bModified) = 0;
    virtual BOOL HasPathName() const = 0;
    virtual BOOL IsLayoutEditAllowed() const = 0;
    // After a restore: the views drop their pages and, when the layout
    // changed, apply the layout mode again; then they are updated with the
    // hint (2 when the data must come again, else 5).
    virtual void ViewsAfterRestore(bool bLayoutChanged, int nHint) = 0;
    // A snapshot that could not be read: the document is emptied.
    virtual void DeleteContents() = 0;
};

class UndoEvent {
public:
    explicit UndoEvent(UINT nTextId) : m_nTextId(nTextId) {}
    ~UndoEvent();
    UndoEvent(const UndoEvent&) = delete;
    UndoEvent& operator=(const UndoEvent&) = delete;

    UINT GetTextId() const { return m_nTextId; }
    void SetTextId(UINT nTextId) { m_nTextId = nTextId; }
    bool HasSnapshot() const { return m_pStream != nullptr && m_bReformat; }
    BOOL GetReformat() const { return m_bReformat; }
    DWORD GetRequery() const { return m_dwRequery; }
    void MarkRequery(DWORD dwBits) {
        m_bReformat = TRUE;
        m_dwRequery |= dwBits;
    }

    // Writes the document's report; a failure leaves the step without a
    // snapshot (and its re-format flag clear).
    void TakeSnapshot(IUndoDocument& document);
    // The document takes the step's report; the stack's flags and the
    // step's are merged both ways.
    void RestoreSnapshot(BOOL& rbStackReformat, DWORD& rdwStackRequery);

private:
    UINT m_nTextId;
    BOOL m_bReformat = FALSE;
    DWORD m_dwRequery = 0;
    std::unique_ptr<CMemFile> m_pStream;
    IUndoDocument* m_pDocument = nullptr;
};

class Undo {
public:
    static constexpr int kCapacity = 10;

    Undo() = default;
    virtual ~Undo();
    Undo(const Undo&) = delete;
    Undo& operator=(const Undo&) = delete;

    void SetDocument(IUndoDocument* pDocument) { m_pDocument = pDocument; }
    // Records the present state under the text id (0: the default text)
    // before a change; bClearRedo drops the redo steps.
    void PushEvent(UINT nTextId, BOOL bClearRedo);
    // The caller checks CanUndo / CanRedo first.
    void UndoLastStep();
    void RedoLastStep();
    // Takes back the newest step without a redo step.
    void RevertLastStep();
    // The present state no longer matches the current-state step.
    void DiscardCurrentState();
    // The newest step must format (and, with bits, fetch) again.
    void MarkLastStep(DWORD dwRequeryBits);
    void Clear();

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    int UndoCount() const { return static_cast<int>(m_undo.size()); }
    int RedoCount() const { return static_cast<int>(m_redo.size()); }
    bool HasCurrentState() const { return m_pCurrent != nullptr; }
    bool IsClean() const { return m_bClean; }
    UINT GetUndoTextId() const;
    UINT GetRedoTextId() const;
    CString GetUndoText() const;
    CString GetRedoText() const;
    // How many snapshots were written (a reused step writes none).
    int SnapshotsWritten() const { return m_nSnapshots; }

private:
    std::unique_ptr<UndoEvent> TakeCurrentState(UINT nTextId);
    void AfterRestoreClean();

    IUndoDocument* m_pDocument = nullptr;
    std::deque<std::unique_ptr<UndoEvent>> m_undo;  // newest first
    std::deque<std::unique_ptr<UndoEvent>> m_redo;  // newest first
    std::unique_ptr<UndoEvent> m_pCurrent;
    BOOL m_bReformat = FALSE;
    DWORD m_dwRequery = 0;
    bool m_bClean = true;
    int m_nSnapshots = 0;
};
