// Drag and drop on the report view, without a window: the drag of selected
// report objects out of the view, and the view as a drop target for report
// objects, text and pictures.
//
// A drag starts from the selection tool (IViewDragSource): the dragged
// objects are remembered, their data rendered as a copy renders it, and the
// window runs the toolkit's drag (IViewDragHost::RunDrag). While it runs,
// the window of whichever view the mouse is over turns the toolkit's
// drag-over, leave and drop calls into the calls below, with the data's
// formats (ClipboardData) and the key state.
//
// Effects: copy 1, move 2, link 4, and the view's own bits: 16 (the target
// drew its own feedback), 21 (a list shows a column insertion: 16 with copy
// and link; the drag shows the column cursor) and the right-button mark
// 0x40000000, which only travels from the drag-over to the drop of this
// view and makes the drop ask through the drop menu.
//
// A drag within one view moves the objects (Ctrl copies); from elsewhere it
// copies. Dropped report objects arrive as copies read from the data and
// bound to the target's query (DropRebind.h); a move deletes them and moves
// the dragged objects themselves. Only a drop that brings something records
// the undo step.
//
// User-interface thread only.
#pragma once

#include "ClipboardData.h"
#include "Geometry.h"
#include "wintypes.h"

#include "view/ClipboardCommands.h"
#include "view/ReportViewInput.h"

#include <functional>
#include <vector>

class AtListFr;
class AtRepObj;
class CDC;
struct ColumnMove;
class InFrame;
class InListFr;
class InRepObj;

constexpr DWORD kDropEffectNone = 0;
constexpr DWORD kDropEffectCopy = 1;
constexpr DWORD kDropEffectMove = 2;
constexpr DWORD kDropEffectLink = 4;
constexpr DWORD kDropEffectOwnFeedback = 0x10;
constexpr DWORD kDropEffectColumnInsert = 0x15;
constexpr DWORD kDropEffectRightButton = 0x40000000;
// What a drag out of the view allows: copy, move, link and the own bit.
constexpr DWORD kDragAllowedEffects = 23;

// Key and button states of a drag-over.
constexpr UINT kDragKeyLButton = 0x01;
constexpr UINT kDragKeyRButton = 0x02;
constexpr UINT kDragKeyShift = 0x04;
constexpr UINT kDragKeyControl = 0x08;
constexpr UINT kDragKeyAlt = 0x20;

// The drop menu's commands.
constexpr UINT kCommandDropMove = 40613;
constexpr UINT kCommandDropCopy = 40614;
constexpr UINT kCommandDropCopyAlt = 40615;
constexpr UINT kCommandDropCancel = 40616;
// The usage feature of the drop menu's commands.
constexpr int kFeatureDragAndDrop = 31;
// The cursor a drag shows over a column insertion.
constexpr UINT kCursorColumnInsert = 1025;
// The band along the view's edges where a drag scrolls it (device pixels).
constexpr int kDragScrollInset = 11;

// What the drag and drop asks of the window layer.
class IViewDragHost {
public:
    virtual ~IViewDragHost() = default;
    // The data of the dragged objects, as a copy of them renders it;
    // FALSE when nothing could be rendered.
    virtual BOOL RenderDragData(const std::vector<AtRepObj*>& objects, ClipboardData& data) = 0;
    // Runs the toolkit's drag of the data (start rectangle and grab offset
    // in device units); the effect it ended with, 0 when cancelled.
    virtual DWORD RunDrag(const ClipboardData& data, const CRect& start, CSize offset, DWORD dwAllowed) = 0;
    // The objects another report view of this program is dragging; empty
    // when no view of this process started the drag.
    virtual std::vector<AtRepObj*> ObjectsDraggedElsewhere() = 0;
    // The main window and this view's report window come to the front.
    virtual void ActivateForDrop() {}
    // The drop menu at the screen point: the command chosen, 0 when it was
    // closed without a choice.
    virtual UINT TrackDropMenu(CPoint screen) = 0;
};

class ViewDragDrop : public IViewDragSource {
public:
    ViewDragDrop(ReportViewInput& input, IViewDragHost& host);
    ~ViewDragDrop() override;
    ViewDragDrop(const ViewDragDrop&) = delete;
    ViewDragDrop& operator=(const ViewDragDrop&) = delete;

    // ---- the drag out of this view ----
    // Every instance's object (a title standing for its owner) may be
    // dragged, and all share one parent instance.
    bool CanDragInstances(const std::vector<InRepObj*>& instances) override;
    // point: client device units.
    void DragInstances(const std::vector<InRepObj*>& instances, CPoint point) override;
    // The objects this view is dragging (empty when none).
    const std::vector<AtRepObj*>& DraggedObjects() const { return m_dragged; }
    bool IsColumnDrag() const { return m_bColumnDrag; }

    // ---- the view as drop target (client device units) ----
    DWORD OnDragEnter(const ClipboardData& data, UINT nKeys, CPoint point);
    DWORD OnDragOver(const ClipboardData& data, UINT nKeys, CPoint point);
    void OnDragLeave();
    // A drag held along an edge of the view, within kDragScrollInset of it,
    // scrolls the view a line that way (the windows call it on each move
    // and on a timer while the pointer rests there); true when it scrolled.
    // The next drag-over finds its target anew.
    bool OnDragScroll(CPoint point);
    // TRUE always: the toolkit's drop is taken.
    BOOL OnDrop(const ClipboardData& data, DWORD dwEffect, CPoint point);

    // ---- the drop menu's commands ----
    void OnDropMove();
    void OnDropCopy();
    // bMenuCommand: chosen in the menu (or the menu closed); the copies read
    // are deleted as nobody took them.
    void OnDropCancel(bool bMenuCommand = true);
    void RunDropMenuCommand(UINT nCommand);
    bool HasPendingDrop() const { return m_bDropPending; }

    // List columns of one query that the query lets move: their drop
    // re-orders the list's columns.
    bool CanReorderListColumns(const std::vector<AtRepObj*>& objects) const;
    // 2 when the dragged objects carry columns of one query that may go
    // across a list of it (its own columns, or text frames of them
    // elsewhere in it), else 1.
    BOOL GetColumnDropMode(const std::vector<AtRepObj*>& objects) const;

    // ---- feedback ----
    // The drop feedback's outline over the page, device units; false when
    // none is shown.
    bool GetFeedbackRect(CRect& rect) const;
    void DrawFeedback(CDC& dc) const;

private:
    // The frame instance at the client point of the current page (the
    // point in its client coordinates), escaped from the dragged objects.
    InFrame* LocateTarget(CPoint logical, BOOL nMode, POINT& rClient) const;
    InFrame* EscapeDragged(InFrame* pTarget, CPoint logical, POINT& rClient) const;
    // The feedback for the target: its answer (0 refuses, 16, 21).
    DWORD ShowFeedback(InFrame& target, CPoint device, const POINT& client, BOOL nMode,
                       const std::vector<AtRepObj*>& sources);
    // The list instance a drop on the instance lands in (a column title's
    // list), else null.
    static InListFr* DropList(InFrame* pInstance);
    // The pending drop's point in the list's client coordinates.
    POINT PointInList(InListFr& list) const;
    void EraseFeedback();
    bool TargetAccepts(InFrame& target, const std::vector<AtRepObj*>& sources) const;
    void DeleteDroppedCopies();
    // The dragged objects are all columns of the list, or titles of its
    // crosstab band.
    bool AreColumnsOf(AtListFr& list) const;
    bool AllComeFromForms() const;
    // The list's instances on every formatted page follow the move in
    // place (the pages formatted again when they cannot).
    void FollowColumnMove(AtListFr& list, const ColumnMove& move);
    // The drop instance refuses one of the objects: its message shown.
    bool RefusedByTarget(const std::vector<AtRepObj*>& objects) const;
    // The dragged objects leave their frames and go into the drop instance.
    void MoveIntoTarget();
    // The objects a drop in a list's zones takes as they stand: this view's
    // dragged objects, or those another view of the same report drags
    // (objects of this very report); none for another report or program,
    // whose copies read go in as new columns instead.
    std::vector<AtRepObj*> ZoneSources() const;
    // Columns of a query dragged onto a list's top strip or column titles
    // go across it (a crosstab over them); false when the drop lands
    // elsewhere.
    bool DropAcrossList();
    // Crosstab titles dragged onto the row headings of their list take
    // their levels down into its rows; false when the drop lands elsewhere.
    bool RegroupOnTitleLevel();
    // The drop instance's list changed by the drop when the drop point lies
    // in the zone (ColumnAt with the mode and titles flags); false, and
    // nothing done, elsewhere. The change runs the step it is given before
    // it changes anything.
    using ListChange = std::function<BOOL(InListFr&, const POINT&, const std::function<void()>&)>;
    bool ChangeListAtZone(int nZone, BOOL bDropMode, BOOL bTitles, const ListChange& change);
    // The dropped copies' columns bound to the drop instance's query (after
    // the drop's step was recorded).
    void BindDroppedCopies();

    ReportViewInput& m_input;
    IViewDragHost& m_host;

    CPoint m_lastDragPoint{0, 0};
    CPoint m_dragOrigin{0, 0};  // logical, the drag rectangle's top-left
    CSize m_dragSize{0, 0};     // device
    CSize m_dragOffset{0, 0};   // device
    DWORD m_dwLastDropEffect = 0;
    std::vector<AtRepObj*> m_dragged;  // not owned
    // The pending drop's ZoneSources (not owned).
    std::vector<AtRepObj*> m_zoneSources;
    bool m_bColumnDrag = false;
    bool m_bHasFeedback = false;
    CRect m_feedback;  // device
    InFrame* m_pDropInstance = nullptr;
    NewObjects m_dropped;
    // The dropped copies still carry their column copies, unbound.
    bool m_bDroppedNeedBinding = false;
    bool m_bDropPending = false;
    // The dragged objects are query columns that may go across a list.
    bool m_bQueryColumnDrop = false;
    POINT m_dropPoint{0, 0};
};
