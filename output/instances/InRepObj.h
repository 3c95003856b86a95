// InRepObj: the formatted form of one layout object (AtRepObj) for one page
// and one data row, and InFrame, an instance that holds other instances. A
// page is a tree of instances; the view draws and hit-tests it, printing
// and publishing walk it, and it is thrown away with its page.
//
// Units are the layout's 0.1 mm. An instance's own rectangle is its
// position and size in its parent's client coordinates; its client
// rectangle is that shrunk by the insets (the room its border takes), and
// its children are placed in client coordinates (origin at the client
// rectangle's top-left). Coordinates are plain int: nothing here wraps at
// 16 bits.
//
// An instance never owns its layout object, pattern or border: they stay
// in the layout, which outlives every instance. A frame instance owns its
// children.
//
// Stored form (Serialize): the layout object, pattern and border (object
// references; raw pointers in the in-memory copy mode), position and size
// (two 32-bit values each), key (32), insets (four 32-bit values), hidden
// and the repeated-value flag (16 bits each); a frame adds more down and
// more across (16 bits each). The layout must be read from the same archive
// first: an instance that would make its own layout object, pattern or
// border is refused. Loading clears the parent (the owning frame sets it).
//
// User-interface thread only.
#pragma once

#include "CString.h"
#include "Geometry.h"
#include "ZelObject.h"
#include "wintypes.h"

#include "layout/model/ReportRoot.h"

#include <ostream>
#include <string>
#include <vector>

class AtBorder;
class AtPattrn;
class AtRepObj;
class CDC;
class CObList;
class IReportViewState;
class MFCArchive;
class ReportQueryMediator;

// The view's selection as instances fill it: an instance selects its
// layout object for its row; related selection selects whole objects.
class IHtmlOutput;

class IInstanceSelection : public IReportSelection {
public:
    virtual void AddInstance(AtRepObj* pObject, DWORD dwKey) = 0;
    virtual bool IsEmpty() const = 0;
    // What is selected is whole rows of a list (its tracker then sizes the
    // rows' height).
    virtual void MarkRowSelection() = 0;
};

class InRepObj : public ZelObject {
    DECLARE_SERIAL(InRepObj)
public:
    // The fields cleared (reading from an archive).
    InRepObj();
    // Formatting: binds the instance through Init.
    InRepObj(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent);
    ~InRepObj() override;
    InRepObj(const InRepObj&) = delete;
    InRepObj& operator=(const InRepObj&) = delete;

    void Serialize(MFCArchive& ar) override;

    // ---- virtual operations ----
    // The client rectangle (own rectangle minus insets).
    virtual void GetRect(RECT& rect) const;
    // Background, interior, border and the hidden hatch; 0 when the own
    // rectangle is not visible on the DC (recordings are always drawn).
    virtual BOOL Draw(CDC* pDC);
    // This instance when both the layout object and the key match.
    virtual InRepObj* FindInstance(const AtRepObj* pObject, DWORD dwKey);
    virtual void CollectInstancesOf(const AtRepObj* pObject, std::vector<InRepObj*>& list);
    // The point in parent client coordinates: this instance when the point
    // lies in its rectangle, else null.
    virtual InRepObj* HitTest(const POINT& point);
    virtual void CollectInstances(std::vector<InRepObj*>& list);
    // A press of the mouse at the point (parent client coordinates): inside
    // the own rectangle the instance is selected (a list cell inside a form
    // through its object's related selection); TRUE when inside.
    virtual BOOL OnLButtonDown(IInstanceSelection& selection, const POINT& point);
    // Rubber-band selection: selected when the band meets the own rectangle
    // without lying wholly inside it; TRUE then.
    virtual BOOL OnSelect(IInstanceSelection& selection, const RECT& band);
    virtual void GetChildArray(std::vector<InRepObj*>& children);
    virtual BOOL IsInstanceOf(const AtRepObj* pObject) const { return pObject == m_pObject; }
    virtual int GetAscent() { return 0; }
    // Content kinds an instance can hand out (1 text, 2 and 8 pictures, 3
    // charts): none here; CopyText leaves the text untouched and answers
    // FALSE; DrawContent draws nothing (charts play their picture).
    virtual BOOL SupportsContentKind(WORD) { return FALSE; }
    virtual BOOL CopyText(CString&) { return FALSE; }
    virtual void DrawContent(CDC*) {}
    // Lets a frame shift a child's position (list rows); nothing here.
    virtual void MapChildPosition(const InRepObj* pChild, POINT& point) const;
    virtual BOOL ContainsPoint(const POINT& point);
    // Whether the point (parent client coordinates) lies in the instance,
    // and the cursor it asks for there: rnCursor is left as it is where the
    // instance has no cursor of its own (a list's selection zones have).
    virtual BOOL GetPointCursor(const POINT& point, UINT& rnCursor);
    virtual int GetWidth() const { return m_size.cx; }
    virtual int GetHeight() const { return m_size.cy; }
    // The instance as an HTML table of one cell (nothing without a width or
    // a height), and as that one cell: a plain instance is an empty cell of
    // its width and background.
    virtual void WriteHtml(IHtmlOutput& writer);
    virtual void WriteHtmlCell(IHtmlOutput& writer);
    // Binds the instance to its layout object (see the .cpp).
    virtual void Init(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent);
    // The layout object's instance hook; kinds with content draw it.
    virtual void DrawInterior(CDC* pDC);
    // The pattern over the own rectangle, brush origin at the viewport origin.
    virtual void DrawBackground(CDC* pDC);
    virtual void DrawBorder(CDC* pDC);
    // Whether this is a frame instance (InFrame answers itself).
    virtual class InFrame* AsFrame() { return nullptr; }
    // Whether this is a form instance (form instances answer TRUE).
    virtual BOOL IsFormInstance() const { return FALSE; }

    // ---- plain members ----
    InRepObj* GetParent() const { return m_pParent; }
    void SetParent(InRepObj* pParent) { m_pParent = pParent; }
    AtRepObj* GetLayoutObject() const { return m_pObject; }
    const POINT& GetPosition() const { return m_position; }
    void SetPosition(const POINT& position) { m_position = position; }
    const SIZE& GetSize() const { return m_size; }
    void SetSize(const SIZE& size) { m_size = size; }
    DWORD GetKey() const { return m_dwKey; }
    void SetKey(DWORD dwKey) { m_dwKey = dwKey; }
    // Kinds that bind without Init (spacers) name their object here.
    void SetLayoutObject(AtRepObj* pObject) { m_pObject = pObject; }
    const AtPattrn* GetPattern() const { return m_pPattern; }
    const AtBorder* GetBorder() const { return m_pBorder; }
    BOOL IsHidden() const { return m_bHidden; }
    void SetHidden(BOOL bHidden) { m_bHidden = bHidden; }
    const RECT& GetInsets() const { return m_insets; }
    BOOL IsRepeatedValue() const { return m_bRepeatedValue; }
    void SetRepeatedValue(BOOL b) { m_bRepeatedValue = b; }

    // The label of the object's frame outline: its name, after a prefix for
    // the report's data frame.
    CString GetOutlineLabel() const;
    IReportViewState* GetReportView() const;
    ReportQueryMediator* FindQueryMediator() const;

    // ---- geometry and mapping ----
    // The own rectangle (parent client coordinates), without the insets.
    RECT GetBounds() const;
    POINT GetClientOrigin() const;
    SIZE GetClientSize() const;
    // A point of this instance's client coordinates into the parent's.
    void AddClientOrigin(POINT& point) const;
    void OffsetByClientOrigin(RECT& rect) const;
    // The position in page coordinates: up the parent chain each parent's
    // client origin is added and its MapChildPosition applied.
    POINT GetPagePosition() const;
    // Page position and size; the same minus insets; that intersected with
    // every ancestor's clipped rectangle.
    RECT GetPageRect() const;
    RECT GetPageClientRect() const;
    RECT GetClippedRect() const;
    // A point of this instance's client coordinates into page coordinates.
    void ToPagePoint(POINT& point) const;
    // The own rectangle, its position passed through the parent's
    // MapChildPosition.
    RECT GetAbsoluteRect() const;
    // The rectangle's size kept, its origin through ToPagePoint.
    void MapRectOrigin(RECT& rect) const;
    // The parent of the nearest ancestor (this one included) formed from
    // pObject; null when none.
    InRepObj* FindOwnerAbove(const AtRepObj* pObject) const;
    // Walks up from this instance adding each level's client origin to
    // rOffset and answers the first level formed from one of the objects.
    InRepObj* FindAncestorOf(const std::vector<const AtRepObj*>& objects, POINT& rOffset);

    // ---- HTML attributes ----
    // " width=" in pixels for horizontal size mode 0, the quoted "100%" for
    // modes 1 and 4; other modes write nothing (false).
    bool WriteHtmlWidth(std::ostream& out) const;
    bool AppendHtmlWidth(std::string& out) const;
    // The border's and the pattern's attributes; false without one.
    bool WriteHtmlBorder(std::ostream& out) const;
    bool WriteHtmlBackground(std::ostream& out) const;
    bool AppendHtmlBackground(std::string& out) const;

    // Renders the instance into a PNG picture at the path at the screen's
    // resolution (white ground, the client size in 0.1 mm); false when the
    // file cannot be written.
    bool SaveAsImage(const std::string& path);

protected:
    void SerializeInstance(MFCArchive& ar);
    // Binds the instance as Init does, for an object whose border, pattern
    // and visibility do not change from row to row and whose parent does
    // not size it (no conditional formats, shown): the border and pattern
    // are the ones Init would look up, and the insets are measured only
    // when the border has a width on the DC (bBorderWidth).
    void BindUnconditioned(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent,
                           const AtBorder* pBorder, const AtPattrn* pPattern, bool bBorderWidth);

private:
    void LoadReferences(MFCArchive& ar);

    InRepObj* m_pParent = nullptr;
    AtRepObj* m_pObject = nullptr;
    POINT m_position{0, 0};
    SIZE m_size{0, 0};
    DWORD m_dwKey = 0;
    const AtPattrn* m_pPattern = nullptr;
    const AtBorder* m_pBorder = nullptr;
    BOOL m_bHidden = FALSE;
    RECT m_insets{0, 0, 0, 0};
    BOOL m_bRepeatedValue = FALSE;
};

// An instance that holds other instances (owned, in drawing order) and
// whose content may continue on the next page down or across.
class InFrame : public InRepObj {
    DECLARE_SERIAL(InFrame)
public:
    InFrame() = default;
    InFrame(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent)
        : InRepObj(pDC, pObject, position, dwKey, pParent) {}
    ~InFrame() override;

    void Serialize(MFCArchive& ar) override;

    InFrame* AsFrame() override { return this; }
    InRepObj* FindInstance(const AtRepObj* pObject, DWORD dwKey) override;
    void CollectInstancesOf(const AtRepObj* pObject, std::vector<InRepObj*>& list) override;
    // The topmost child under the point (the last drawn first), else this
    // frame when the point lies in its rectangle.
    InRepObj* HitTest(const POINT& point) override;
    void CollectInstances(std::vector<InRepObj*>& list) override;
    void GetChildArray(std::vector<InRepObj*>& children) override;
    // Whether the point (parent client coordinates) lies in a child.
    BOOL ContainsPoint(const POINT& point) override;
    // The first cursor a child under the point asks for.
    BOOL GetPointCursor(const POINT& point, UINT& rnCursor) override;
    // The children, each in this frame's client coordinates.
    void DrawInterior(CDC* pDC) override;

    // The frame (or null) and the point in its client coordinates, when the
    // point lies in its rectangle.
    virtual InFrame* LocateAt(const POINT& point, POINT& rClientPoint, BOOL bAdjust);
    // Sets the flag here and up to the page; answers the topmost frame.
    virtual InRepObj* SetMoreDown();
    virtual InRepObj* SetMoreAcross();
    // Lets a frame narrow a child's room (list instances); nothing here.
    virtual void AdjustClientRect(RECT& rect, const InRepObj* pChild);
    // Whether the frame takes the layout object as a child (text instances
    // only text frames, charts nothing).
    virtual BOOL AcceptsObjects(AtRepObj*) { return TRUE; }
    // Puts new or dropped layout objects into this frame at the point (its
    // client coordinates) less the grab offset. TRUE: the frame took every
    // object of the list (kept it or, merged into its own, deleted it);
    // FALSE: a plain frame takes none and the caller keeps them.
    virtual BOOL InsertObjectsAt(CDC*, CObList&, const POINT&, const SIZE&) { return FALSE; }
    // The row of the frame and the rows around it: asked of the parent
    // frame (form instances answer their own); FALSE at the top.
    virtual BOOL GetRowKey(DWORD& rdwKey);
    virtual BOOL GetRowAfter(DWORD dwKey, DWORD& rdwAfter);
    virtual BOOL GetRowBefore(DWORD dwKey, DWORD& rdwBefore);

    // Takes the child (appended; its parent set to this frame).
    void AddChild(InRepObj* pChild);
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    InRepObj* GetChild(int nIndex) const { return m_children[static_cast<size_t>(nIndex)]; }
    BOOL HasMore(int nDirection) const;
    BOOL IsMoreDown() const { return m_bMoreDown; }
    BOOL IsMoreAcross() const { return m_bMoreAcross; }

    // Parent client coordinates to this frame's client coordinates.
    void ToClientPoint(POINT& point) const;
    void ToClientRect(RECT& rect) const;
    // Page coordinates to this frame's client coordinates.
    void FromPagePoint(POINT& point) const;
    void FromPageRect(RECT& rect) const;

protected:
    // The children in drawing order, for kinds that reorder or read them.
    std::vector<InRepObj*>& ChildList() { return m_children; }

private:
    std::vector<InRepObj*> m_children;
    BOOL m_bMoreDown = FALSE;
    BOOL m_bMoreAcross = FALSE;
};
