// The placing tools: an insert command makes the new layout objects, hands
// them to a ROHdlr and makes it the view's tool; the user then clicks a
// point or drags a rectangle on the page, and the tool has the view place
// them in the frame there (ReportViewInput::PlaceObjects) when they may go
// into it. Where they cannot go the cursor says so, and a press there (or
// outside the view) returns to the selection tool, discarding them.
//
// The tool owns its objects until it hands them over; whatever it still
// holds goes with it.
//
// User-interface thread only.
#pragma once

#include "view/MouseHandlers.h"

#include <memory>
#include <vector>

class AtQCol;
class AtRepObj;

// The insert text id of a paste.
constexpr UINT kInsertPaste = 34460;
// Cursors of placing.
constexpr UINT kCursorPaste = 1017;
// The data tool's placeholder until the items are chosen, and the frames
// of the chosen columns.
constexpr UINT kCursorDataItems = 1018;
constexpr UINT kCursorColumnFrame = 1007;

class ROHdlr : public RatHdlr {
    DECLARE_DYNAMIC(ROHdlr)
public:
    // nCursorId: the cursor shown while the first object can be placed.
    ROHdlr(ReportViewInput& view, UINT nInsertTextId, std::vector<std::unique_ptr<AtRepObj>> objects, UINT nCursorId);
    ~ROHdlr() override;

    int OnLButtonDown(ReportViewInput& view, UINT nFlags, CPoint point) override;
    int OnRButtonDown(ReportViewInput& view, UINT nFlags, CPoint point) override;
    int OnMouseMove(ReportViewInput& view, UINT nFlags, CPoint point) override;
    int OnSetCursor(ReportViewInput& view, CPoint point) override;
    void OnLeftClick(ReportViewInput& view, UINT nFlags) override;
    void OnLeftDragRect(ReportViewInput& view, UINT nFlags) override;
    void ComputeTrackRect() override;
    // Places the objects in their own sizes at the band's corner.
    virtual void PlaceObjects(ReportViewInput& view);

    UINT GetInsertTextId() const { return m_nInsertTextId; }
    int GetObjectCount() const { return static_cast<int>(m_objects.size()); }
    // The objects still to place (the tool keeps them).
    AtRepObj* GetObjectAt(int nIndex) const { return m_objects.at(static_cast<size_t>(nIndex)).get(); }
    // Whether the objects may go into the frame at the current point.
    bool CanPlaceAtCurrentPoint(ReportViewInput& view);

protected:
    // Before the objects are placed: the mouse goes back to the windows.
    static void ReleaseCaptureForDialogs(ReportViewInput& view);
    // The objects handed over (the view took them) or discarded.
    // The objects not handed over go; a paste's carry column copies that
    // only a placing would have given to a query, and they go with them.
    void LetGoOfObjects();

    UINT m_nInsertTextId;
    std::vector<std::unique_ptr<AtRepObj>> m_objects;
    UINT m_nCursorId;
    ReportViewInput* m_pView;
};

// A placing tool that shows, while no button is down, which frame would
// take the objects: its outline is feedback over the page.
class DropHdlr : public ROHdlr {
    DECLARE_DYNAMIC(DropHdlr)
public:
    using ROHdlr::ROHdlr;
    ~DropHdlr() override = default;

    int OnMouseMove(ReportViewInput& view, UINT nFlags, CPoint point) override;
    void OnLeftClick(ReportViewInput& view, UINT nFlags) override;
    void OnLeftDragRect(ReportViewInput& view, UINT nFlags) override;

    // The frame under the cursor that shows the feedback.
    AtRepObj* GetTarget() const { return m_pTarget; }
    DWORD GetTargetKey() const { return m_dwTargetKey; }
    CPoint GetHoverPoint() const { return m_hover; }
    // The target's page rectangle while it shows the feedback.
    bool GetTargetRect(ReportViewInput& view, CRect& rRect) const;
    void ReleaseTarget(ReportViewInput& view);

private:
    AtRepObj* m_pTarget = nullptr;
    DWORD m_dwTargetKey = 0;
    CPoint m_hover;
};

// The calculation tool: where the user clicks (or drags, placed like a
// click) the expression editor asks for the calculation; OK makes it a new
// column of the query there and places a text frame showing it. The column
// and the frame are one undo step, recorded before the query changes, so
// that Edit > Undo leaves the query as it was. A cancel places nothing.
class CalcHdlr : public DropHdlr {
    DECLARE_DYNAMIC(CalcHdlr)
public:
    using DropHdlr::DropHdlr;
    ~CalcHdlr() override = default;

    void OnLeftClick(ReportViewInput& view, UINT nFlags) override;
    void OnLeftDragRect(ReportViewInput& view, UINT nFlags) override;

private:
    // The calculation asked for, its column added and the frame to place
    // bound to it; false when cancelled or nowhere to go (nothing changed).
    bool AskCalculation(ReportViewInput& view);
};

// The data tool (Insert Data): where the user clicks or drags, it asks for
// the data items of the query there. A list or grouped query gets new
// columns through the query dialog; another query (typed-in SQL, a
// stored procedure) offers the columns it has. Each chosen column becomes
// a text frame placed at the point, all in one undo step; a cancel places
// nothing and leaves the query as it was.
class DataHdlr : public DropHdlr {
    DECLARE_DYNAMIC(DataHdlr)
public:
    DataHdlr(ReportViewInput& view, UINT nInsertTextId);
    ~DataHdlr() override = default;

    void OnLeftClick(ReportViewInput& view, UINT nFlags) override;
    void OnLeftDragRect(ReportViewInput& view, UINT nFlags) override;

protected:
    // The frames of the chosen items become the objects to place; false
    // when cancelled or nothing was chosen.
    virtual bool ChooseItems(ReportViewInput& view);
    // The chosen columns as frames of 100 by 100 (with bReportValue, the
    // frames show the report-level value of the column).
    void MakeColumnFrames(const std::vector<AtQCol*>& columns, BOOL bReportValue);

    // Whether the placement records the undo step: choosing columns the
    // query has changes no query, so the placement's step is the only one;
    // a query dialog that added columns recorded the step itself.
    bool m_bPlacementRecordsUndo = true;

private:
    void ChooseAndPlace(ReportViewInput& view, bool bSizeFromBand);
};

// The report data tool: the report query's number columns, chosen from a
// list, placed as frames of their report-level values.
class RPTDataHdlr : public DataHdlr {
    DECLARE_DYNAMIC(RPTDataHdlr)
public:
    using DataHdlr::DataHdlr;
    ~RPTDataHdlr() override = default;

protected:
    bool ChooseItems(ReportViewInput& view) override;
};
