// AtRepObj: the base of every object of a report layout (rectangles, lines,
// column spacers, pictures, OLE objects, charts and all frames). A layout is
// a tree rooted in the report frame; every object knows its parent frame,
// which owns it.
//
// What every kind shares: a name, the parent link, a fill pattern and a
// border (owned, always present), an alignment, conditional formats (owned,
// in the user's order), its own query mediator (owned; most objects leave it
// without a query and use the nearest binding up the tree), a size with a
// size mode per direction, hidden flags for screen and page layout,
// suppression by page position, a crosstab format role and the stored form
// of all of these.
//
// Size modes, per direction: 0 fixed; 1 the room of the parent; 2 the
// instance grows to its content; 3 the size follows the content, measured
// over up to sample-rows rows (a size of 0 means still to be measured); 4
// (horizontal) the parent's client width or a list's content width. The
// base allows 0 and 1 only; kinds that allow more say so.
//
// The virtual operations are the interface through which views, dialogs,
// the instance builder, publishing and automation treat every kind alike;
// each kind overrides what it changes. Operations that walk up the tree stop
// at a missing parent with their neutral answer (null, FALSE, 0).
//
// Stored form: see Serialize. Reading refuses a damaged stream with the
// archive's error and leaves the object as it was.
//
// User-interface thread only.
#pragma once

#include "CString.h"
#include "CollLists.h"
#include "Geometry.h"
#include "ZelObject.h"
#include "wintypes.h"

#include "layout/model/ReportConditionalFormat.h"
#include "layout/props/AtAlign.h"
#include "query/mediators/QueryMediatorHost.h"

class AtBorder;
class AtFont;
class AtQuery;
class AtFrame;
class AtPattrn;
class BiDirReportObjectIter;
class BMPLib;
class CDC;
class InRepObj;
class IReportRoot;
class IReportSelection;
class IReportViewState;
class MFCArchive;
class QMedList;
class ReportObjectVisitor;
class ReportQColMediator;
class ReportQueryMediator;
class ZVStyle;

// Size modes of a direction.
enum ReportSizeMode {
    SIZE_MODE_FIXED = 0,
    SIZE_MODE_PARENT = 1,
    SIZE_MODE_GROW = 2,
    SIZE_MODE_CONTENT = 3,
    SIZE_MODE_CLIENT_WIDTH = 4,
};

// Page-position suppression bits (down and across).
constexpr WORD SUPPRESS_FIRST = 1;
constexpr WORD SUPPRESS_MIDDLE = 2;
constexpr WORD SUPPRESS_LAST = 4;

// The highest format role under which frames keep default formats.
constexpr BYTE MAX_FORMAT_ROLE = 10;

// The size an object measures itself to when its content measures 0.
constexpr int DEFAULT_MEASURED_WIDTH = 100;
constexpr int DEFAULT_MEASURED_HEIGHT = 50;

class AtRepObj : public ZelObject, public IQueryMediatorHost {
    DECLARE_SERIAL(AtRepObj)
public:
    AtRepObj();
    ~AtRepObj() override;
    AtRepObj(const AtRepObj&) = delete;
    AtRepObj& operator=(const AtRepObj&) = delete;

    // The stored form, in order (an item "from build N" is in files of build
    // N or later; the writer always writes the newest form):
    //   pattern and border inline (before build 15152 only), alignment,
    //   conditional formats (count, then object records), pattern and border
    //   as object records (from 15152), name, width and height (32-bit each;
    //   16-bit before 15890), size modes (two 16-bit values from 15131; one
    //   flag word before), kind code and group flag (16-bit, from 15879),
    //   hidden on screen and on page (16-bit), sample rows (32-bit), down and
    //   across suppression (16-bit), format role (byte, from 15881), the
    //   query mediator's own form (from 15872). Kinds append after it.
    // The mediator names this object by reference, so an object is written
    // through the archive's object writer, never by calling this directly.
    void Serialize(MFCArchive& ar) override;

    // ---- virtual operations of every kind ----
    virtual void SetKindCode(int nCode) { m_nKindCode = nCode; }
    virtual int GetKindCode() { return m_nKindCode; }
    virtual void SetDefaultDataFrame(AtFrame* pFrame);
    virtual AtRepObj* SetDataFrame(AtFrame* pFrame);
    virtual AtFrame* GetDataFrame();
    virtual AtFrame* GetInsertTarget();
    virtual BOOL HasBackground() { return TRUE; }
    virtual void AdjustInstance(CDC* pDC, const POINT& position, const SIZE& size, DWORD dwRow);
    // The instance factory: rectangles, lines and spacers make plain
    // instances (ReportInstanceFactory.h); the other kinds are not built yet.
    virtual InRepObj* CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int nPagingMode,
                                     int nExtra);
    // The current size; kinds measure their content for the row.
    virtual void GetExtent(CDC* pDC, DWORD dwRow, BOOL bMeasureWidth, BOOL bMeasureHeight, SIZE& rSize);
    virtual int GetSampleRows() { return m_nSampleRows; }
    virtual void SetSampleRows(int nRows) { m_nSampleRows = nRows; }
    virtual BOOL IsPicture() { return FALSE; }
    virtual int GetPictureMode() { return 0; }
    virtual void SetPictureMode(int) {}
    virtual int GetPictureOption() { return 0; }
    virtual void SetPictureOption(int) {}
    virtual BOOL IsSelectable(IReportViewState*) { return TRUE; }
    virtual BOOL PromptForQuery(IReportViewState*, const RECT&, AtFrame*) { return TRUE; }
    virtual void DrawBackground(CDC* pDC, const RECT& rect);
    virtual void DrawBorder(CDC* pDC, const RECT& rect);
    virtual void SetOrientation(int) {}
    virtual void CollectFrames(CObList&) {}
    virtual void CollectObjects(CObList& list) { list.AddHead(this); }
    virtual BOOL IsFormFrame() { return FALSE; }
    virtual BOOL HasChildrenFor(AtRepObj*) { return FALSE; }
    virtual BOOL AcceptsKindCode(int) { return FALSE; }
    virtual BOOL IsNestedElsewhere();
    // The report frame's answer: the parent's; at the top this object when
    // it is the report frame, else the active report's frame (null without).
    virtual AtRepObj* GetReportFrame();
    // This object as the report's root, null when it is none (the report
    // frame answers without a cross cast: formatting asks for the root of
    // every cell).
    virtual IReportRoot* AsReportRoot();
    virtual void CollectValueSegments(CObList&) {}
    // Text frames write the text of their literal and title segments.
    virtual void CopyLiteralText(CString&) {}
    virtual void CollectSystemSegments(CObList&) {}
    virtual void FindColumnContext(BOOL& rbFound, ReportQColMediator& rColumn);
    virtual BOOL IsDataBound() { return FALSE; }
    virtual BOOL IsInRepeatingArea();
    // Asked by a child: whether the child lies in a repeating area.
    virtual BOOL IsInRepeatingAreaFor(AtRepObj* pChild);
    virtual int GetValueType() { return 6; }
    virtual CString GetText() { return CString(); }
    virtual BOOL RemoveDeleted(const CObList& deleted);
    virtual BOOL RemoveColumnReferences(const QMedList&, CObList&, BOOL) { return FALSE; }
    // With bConditions: one mediator per conditional format whose condition
    // column can be found, each column once.
    virtual void CollectColumnMediators(QMedList& list, BOOL bConditions, int nReserved);
    virtual void Accept(ReportObjectVisitor&) {}
    // Null: no child iterator (kinds without children answer an empty one).
    // The caller owns the iterator.
    virtual BiDirReportObjectIter* CreateChildIterator() { return nullptr; }
    virtual void SetHidden(BOOL bHidden);
    virtual BOOL IsHidden();
    virtual void ResetDataFormats() {}
    virtual void ResetFont() {}
    virtual void ResetBorder();
    virtual void ResetPattern();
    virtual void SetText(const CString&) {}
    virtual void CopyFormat(AtRepObj& other);
    virtual void ApplyStyleFormats(const ZVStyle&) {}
    virtual void ApplyStyleFont(const ZVStyle&) {}
    virtual void ApplyStyleBorder(const ZVStyle& style);
    virtual void ApplyStylePattern(const ZVStyle& style);
    virtual void AdaptToParent(CDC* pDC, AtFrame* pNewParent);
    virtual void SetGroupAssociation(BOOL bLevel, const ReportQColMediator& column);
    virtual void SetColumnAssociation(int, int) {}
    virtual AtFrame* FindGroupFrame();
    // Asked by a child.
    virtual AtFrame* FindGroupFrameFor(AtRepObj* pChild);
    virtual AtFrame* FindBand(AtRepObj*& rpBand, BOOL& rbRepeating, AtRepObj* pObject);
    virtual void RefreshChildren() { ResetAutoSize(); }
    virtual void RemapReferences(ReportColumnRemap& map, BOOL bFlag);
    virtual void RemapReferencesDeep(ReportColumnRemap& map) { RemapReferences(map, FALSE); }
    // With bUseConditions: the first holding conditional format whose style
    // has a border (a pattern) gives it; else the own one.
    virtual const AtBorder& GetBorder(DWORD* pRow, BOOL bUseConditions);
    virtual const AtPattrn& GetPattern(DWORD* pRow, BOOL bUseConditions);
    virtual const AtAlign& GetAlign() { return m_align; }
    virtual void SetBorder(const AtBorder& border);
    virtual void SetPattern(const AtPattrn& pattern);
    virtual void SelectRelated(IReportSelection& selection, BOOL bCtrlDown);
    virtual BOOL HasNoFormatRole() { return m_byFormatRole == 0 || m_byFormatRole > MAX_FORMAT_ROLE; }
    virtual void SetAlign(const AtAlign& align);
    virtual BOOL IsStretchable() { return TRUE; }
    virtual AtRepObj* GetAnchorObject() { return this; }
    virtual BOOL IsHorizontalModeAllowed(int nMode);
    virtual BOOL IsVerticalModeAllowed(int nMode);
    virtual AtRepObj* GetTitleOwner() { return this; }
    virtual BOOL CanAcceptDrop(AtRepObj* pDragged);
    virtual BOOL HasReportValueSegment() { return FALSE; }
    virtual void RemapColumnsForQuery(ReportColumnFanOut& map, int nReserved);
    // Moving to another query, as a frame's child: text frames and pictures
    // of a column give way to copies that show the new columns (appended to
    // copies; the frame places them and drops this object); every other
    // object remaps in place and gives none.
    virtual void MakeCopiesForQuery(ReportColumnFanOut& map, CObList& copies);
    virtual BOOL ValidateQueryBinding(void* pWindow);
    virtual BOOL MoveToQuery(ReportQueryMediator& newMediator, ReportQueryMediator& oldMediator,
                             ReportColumnRemap& columns);
    virtual AtFrame* GetEnclosingBand();
    virtual void RebindPromptSegments(AtQuery* pQuery);
    virtual AtFrame* GetOwningFrame() { return GetDataFrame(); }
    // Whether the object is a frame (AtFrame answers itself).
    virtual AtFrame* AsFrame() { return nullptr; }
    // Whether the object is a list frame holding columns (list frames).
    virtual BOOL IsListFrame() { return FALSE; }
    virtual int GetColumnCount() { return 0; }
    // What the default-format table reads and sets beyond the base members:
    // crosstab titles key their entries by nesting level; text frames have a
    // font and a flag word. The base has neither: no font, flags 0, and
    // setting them does nothing.
    virtual BOOL IsCrosstabTitle() { return FALSE; }
    virtual int GetNestingLevel() { return 0; }
    virtual const AtFont* GetOwnFont() { return nullptr; }
    virtual void SetFont(const AtFont&) {}
    virtual DWORD GetTextFlags() { return 0; }
    // The two lowest bits replaced by those of dwFlags, its other bits added.
    virtual void SetAlignment(DWORD) {}

    // ---- following the columns of its query (ReportQueryColumns.cpp) ----
    // A column list holds column mediators or query columns. Text frames
    // for the columns go into the target (else the data frame), a frame of
    // the reuse list that showed a related column serving as their model.
    void AddColumnFrames(const CObList& columns, AtFrame* pTarget, const CString& pattern, CObList* pReuse,
                         BOOL bInsertFlag);
    // This text frame of a list frame anchors text frames for the columns in
    // the list's group footers (the group of the grouping list's column at
    // the same position), else in its footer object.
    void InsertListColumns(const CObList& columns, const CObList* pGrouping, const CString& pattern);
    void RemoveQueryColumns(const CObList& columns);
    // After the mediator's query changed: objects follow columns that kept
    // their identity, objects of columns that are gone go, new columns get
    // text frames.
    void SyncWithQueryColumns(ReportQueryMediator& mediator, const QMedList& oldColumns);
    // Pivots the columns into a crosstab of the object's query (an empty
    // list turns a crosstab back into its inner query).
    void InsertQueryColumns(const CObList& columns, const CObList* pDetailItems, const CObList* pGrouping,
                            BYTE byAddedLevel, BYTE byKeptLevel, BOOL bInnerQuery);
    // The own query was edited; previous: its columns before.
    void ReplaceQueryColumns(const CObList& previous);

    // ---- IQueryMediatorHost: the object as its mediator sees it ----
    ReportQueryMediator& GetOwnQueryMediator() override { return *m_pQueryMediator; }
    IQueryMediatorHost* GetParentHost() override;
    IQueryMediatorHost* GetReportFrameHost() override;
    CString GetObjectName() override { return m_name; }
    BOOL IsReportFrame() override;
    void GetChildHosts(std::vector<IQueryMediatorHost*>& children) override;
    void CollectColumnMediators(QMedList& list) final { CollectColumnMediators(list, FALSE, 0); }
    void RebindLayoutColumns(ReportQueryMediator& mediator, const QMedList& before) override;

    // ---- plain members ----
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    AtFrame* GetParent() const { return m_pParent; }
    void SetParent(AtFrame* pParent) { m_pParent = pParent; }
    // A new object being placed asks its query (or opens its sheet) as if it
    // were under the target frame already: the link is set for the time of
    // that step and the old one put back whatever the outcome.
    class TemporaryParent {
    public:
        TemporaryParent(AtRepObj& object, AtFrame* pParent) : m_object(object), m_pOld(object.GetParent()) {
            object.SetParent(pParent);
        }
        ~TemporaryParent() { m_object.SetParent(m_pOld); }
        TemporaryParent(const TemporaryParent&) = delete;
        TemporaryParent& operator=(const TemporaryParent&) = delete;

    private:
        AtRepObj& m_object;
        AtFrame* m_pOld;
    };
    BYTE GetFormatRole() const { return m_byFormatRole; }
    void SetFormatRole(BYTE byRole) { m_byFormatRole = byRole; }
    ReportQueryMediator* GetQueryMediator() const { return m_pQueryMediator; }
    AtQuery* GetQueryOfMediator() const;
    ReportQueryMediator* FindQueryMediator();
    int GetGroupLevel();
    BOOL IsCrosstabBound();
    BOOL IsScreenLayout();
    IReportViewState* GetReportView();
    // The report's bitmap library; null for an object outside any report.
    BMPLib* GetBitmapLibrary();
    IReportRoot* GetReportRoot();

    int GetGroupFlag() const { return m_nGroupFlag; }
    void SetGroupFlag(int nFlag) { m_nGroupFlag = nFlag; }
    BOOL IsHiddenOnScreen() const { return m_bHiddenOnScreen; }
    BOOL IsHiddenOnPage() const { return m_bHiddenOnPage; }
    WORD GetDownSuppression() const { return m_wDownSuppression; }
    WORD GetAcrossSuppression() const { return m_wAcrossSuppression; }
    void SetDownSuppression(WORD wBits) { m_wDownSuppression = wBits; }
    void SetAcrossSuppression(WORD wBits) { m_wAcrossSuppression = wBits; }
    BOOL IsSingleSelection() const { return m_bSingleSelection; }
    void SetSingleSelection(BOOL b) { m_bSingleSelection = b; }
    BOOL IsDefaultFormatLinked() const { return m_bDefaultFormatLink; }
    void SetDefaultFormatLink(BOOL b) { m_bDefaultFormatLink = b; }

    // ---- geometry ----
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    SIZE GetSize() const { return SIZE{m_nWidth, m_nHeight}; }
    int GetHorizontalMode() const { return m_nHorizontalMode; }
    int GetVerticalMode() const { return m_nVerticalMode; }
    void SetSize(const SIZE& size);
    void SetWidth(int nWidth);
    void SetHeight(int nHeight);
    void SetHorizontalMode(int nMode);
    void SetVerticalMode(int nMode);
    void SetWidthOnly(int nWidth);
    void SetHeightOnly(int nHeight);
    void ClearFixedModes();
    void ResetAutoSize();
    BOOL NeedsAutoSize() const;
    BOOL ResetAutoSizeForPrint();
    void ComputeAutoSize(CDC* pDC, CDC* pSecondDC);
    int MeasureRows(CDC* pDC, BOOL bMeasureWidth, BOOL bMeasureHeight, DWORD& rdwRow, SIZE& rMax, int nRows,
                    CDC* pSecondDC);

    // ---- visibility ----
    BOOL IsConditionallyHidden(DWORD* pRow);

    // ---- names ----
    CString MakeUniqueName(const CString& base, const CString& kind);
    const CString& SetUniqueName(const CString& base, const CString& kind);
    const CString& SetUniqueNameFromString(UINT nStringId, const CString& kind);
    const CString& RenewUniqueName();
    void ReplaceInName(const CString& from, const CString& to);

    // ---- conditional formats (IReportConditionalFormat objects, owned) ----
    const CObList& GetConditionalFormats() const { return m_conditionalFormats; }
    BOOL HasConditionalFormats() const { return !m_conditionalFormats.IsEmpty(); }
    void ClearConditionalFormats();
    // Takes the format (appended).
    void AddConditionalFormat(CObject* pFormat);
    void SetConditionalFormats(const CObList& formats);
    void DropConditionsOutsideQuery(const ReportQueryMediator& mediator);
    void RemoveConditionalFormatsNamed(const CString& conditionName);
    void ApplyStyleByName(const CString& name);

    // ---- tree queries ----
    BOOL HasAncestor(const AtFrame* pFrame) const;
    BOOL HasNoDataBoundObjects();
    void RemovePromptSegments(const CObList& prompts);

    // ---- query binding ----
    void BindQuery(AtQuery* pQuery);
    void BindQueryOf(const ReportQueryMediator& other);

protected:
    // The stored form of the base part alone (kinds call it through
    // Serialize).
    void SerializeBase(MFCArchive& ar);

private:
    void StoreBase(MFCArchive& ar);
    void LoadBase(MFCArchive& ar);
    void LoadBaseInto(MFCArchive& ar, AtAlign& align);
    // Walks the holding conditional formats in order; the first whose
    // matched style answers non-null through pick gives the answer.
    template <class Pick>
    auto FirstMatch(DWORD* pRow, Pick pick) -> decltype(pick(static_cast<ZVStyle*>(nullptr)));

    CString m_name;
    AtFrame* m_pParent = nullptr;  // not owned, never stored
    AtPattrn* m_pPattern = nullptr;
    AtBorder* m_pBorder = nullptr;
    AtAlign m_align;
    CObList m_conditionalFormats{10};
    BYTE m_byFormatRole = 0;
    BOOL m_bHiddenOnScreen = FALSE;
    BOOL m_bHiddenOnPage = FALSE;
    int m_nSampleRows = 20;
    ReportQueryMediator* m_pQueryMediator = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nHorizontalMode = SIZE_MODE_FIXED;
    int m_nVerticalMode = SIZE_MODE_FIXED;
    int m_nKindCode = 0;
    int m_nGroupFlag = 0;
    WORD m_wDownSuppression = 0;
    WORD m_wAcrossSuppression = 0;
    BOOL m_bSingleSelection = FALSE;
    BOOL m_bDefaultFormatLink = FALSE;
};

// The objects leave the report of inReport and are deleted; the list is
// emptied. The report frame unlinks them from every frame (and from the
// alignments naming them); outside a report each leaves its parent.
void DeleteFromReport(AtRepObj& inReport, CObList& objects);
// The report frame of inReport names every object again and enters it in
// its name index (copies that took the places of objects are entered under
// their own names); nothing outside a report frame.
void RebuildReportNames(AtRepObj& inReport);
