// The formatted form of a list frame on one page: InListFr holds the
// instance of the list's header object and its column-title band
// (InColumnTitles) at its top and, below them, the bands of the page: row
// bands (RowInst, one cell instance per shown column) and group header and
// footer bands (HFInst, the instance of a group frame or of the list's
// footer object). A band is not an instance: it knows its top and the gap
// kept above its content for a grid line, and forwards drawing to what it
// holds.
//
// Band space: a band whose top is t lies t below the top of the list's
// body, which starts below the header band and the column-title band.
// Tops, gaps and heights are 32-bit.
//
// User-interface thread only.
#pragma once

#include "output/instances/InRepObj.h"

#include <memory>
#include <vector>

class AtDetail;
class AtFormFr;
class AtListFr;
class IHtmlOutput;
class InListFr;

class ListInst {
public:
    ListInst(int nTop, int nGap) : m_nTop(nTop), m_nGap(nGap) {}
    virtual ~ListInst() = default;
    ListInst(const ListInst&) = delete;
    ListInst& operator=(const ListInst&) = delete;

    int GetTop() const { return m_nTop; }
    int GetGap() const { return m_nGap; }
    // Moves the band and what it holds down by the offset.
    virtual void OffsetY(int nOffset) { m_nTop += nOffset; }
    virtual int GetHeight() const = 0;
    virtual DWORD GetKey() const = 0;
    virtual void Draw(CDC* pDC) = 0;
    virtual void CollectInstances(std::vector<InRepObj*>& list) = 0;
    virtual BOOL IsRow() const { return FALSE; }
    // The band as rows of the list's HTML table (InListFrHtml.cpp).
    virtual void WriteHtml(IHtmlOutput& writer, InListFr& list) = 0;

private:
    int m_nTop;
    int m_nGap;
};

class RowInst : public ListInst {
public:
    RowInst(DWORD dwKey, int nTop, int nGap) : ListInst(nTop, nGap), m_dwKey(dwKey) {}
    ~RowInst() override;

    int GetHeight() const override { return m_nCellHeight + GetGap(); }
    DWORD GetKey() const override { return m_dwKey; }
    void Draw(CDC* pDC) override;
    void CollectInstances(std::vector<InRepObj*>& list) override;
    BOOL IsRow() const override { return TRUE; }
    void OffsetY(int nOffset) override;
    // One table row of the cells.
    void WriteHtml(IHtmlOutput& writer, InListFr& list) override;

    // Takes the cell (appended).
    void AddCell(InRepObj* pCell) { m_cells.push_back(pCell); }
    const std::vector<InRepObj*>& GetCells() const { return m_cells; }
    // The cells on one baseline: each moves down by the difference between
    // the largest ascent and its own; the row's height is the tallest cell.
    void AlignCells();

private:
    DWORD m_dwKey;
    std::vector<InRepObj*> m_cells;  // owned
    int m_nCellHeight = 0;
};

class HFInst : public ListInst {
public:
    // Takes the band instance (null for a placeholder).
    HFInst(InRepObj* pBand, int nTop, int nKind, int nLevel, int nGap);
    ~HFInst() override;

    int GetHeight() const override { return (m_pBand != nullptr ? m_pBand->GetHeight() : 0) + GetGap(); }
    DWORD GetKey() const override { return m_pBand != nullptr ? m_pBand->GetKey() : 0; }
    void Draw(CDC* pDC) override;
    void CollectInstances(std::vector<InRepObj*>& list) override;
    void OffsetY(int nOffset) override;
    // Rows of the children aligned to list columns, each in the cell of its
    // column, then one row spanning the columns for the other children.
    void WriteHtml(IHtmlOutput& writer, InListFr& list) override;

    // 1 for a group header band, 0 for a footer band.
    int GetKind() const { return m_nKind; }
    BOOL IsHeader() const { return m_nKind == 1; }
    int GetLevel() const { return m_nLevel; }
    InRepObj* GetBand() const { return m_pBand; }
    // The group frame or footer object the band shows.
    AtFormFr* GetBandFrame() const;

private:
    InRepObj* m_pBand;  // owned
    int m_nKind;
    int m_nLevel;
};

// The column-title band of one page: the title instances at the columns
// the list instance shows.
class InColumnTitles : public InFrame {
    DECLARE_SERIAL(InColumnTitles)
public:
    InColumnTitles() = default;
    InColumnTitles(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent)
        : InFrame(pDC, pObject, position, dwKey, pParent) {}

    // One table row: every title's cell in band order.
    void WriteHtmlCell(IHtmlOutput& writer) override;
};

class InListFr : public InFrame {
    DECLARE_SERIAL(InListFr)
public:
    InListFr() = default;
    InListFr(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent);
    ~InListFr() override;

    void Init(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent) override;
    void DrawInterior(CDC* pDC) override;
    void CollectInstances(std::vector<InRepObj*>& list) override;
    void GetChildArray(std::vector<InRepObj*>& children) override;
    // A table of the list's border, width and background holding the table
    // of the grid (frame= and rules= from the grid flags): the header band
    // across the fitting columns, the title row, then every band's rows.
    void WriteHtml(IHtmlOutput& writer) override;

    AtListFr& GetListFrame() const;
    // ---- bands ----
    // Takes the band (appended).
    void AddBand(ListInst* pBand) { m_bands.emplace_back(pBand); }
    // Removes the last n bands and deletes them.
    void DropLastBands(size_t n);
    size_t GetBandCount() const { return m_bands.size(); }
    ListInst* GetBand(size_t n) const { return m_bands[n].get(); }
    ListInst* GetFirstBand() const { return m_bands.empty() ? nullptr : m_bands.front().get(); }
    ListInst* GetLastBand() const { return m_bands.empty() ? nullptr : m_bands.back().get(); }
    // Keep-with-next: the group headers at the end of the page go to the
    // next page (unless they are all the page holds).
    void DropTrailingHeaders();
    // Keep-together, after a group footer did not fit: the bands that go
    // with it to the next page (unless they are all the page holds).
    void DropOrphanBands();
    BOOL IsAtEnd() const { return m_bAtEnd; }
    void SetAtEnd(BOOL b) { m_bAtEnd = b; }

    // ---- fixed bands (owned) ----
    void SetHeaderBand(InRepObj* pBand);
    void SetTitleBand(InRepObj* pBand);
    void DeleteTitleBand() { SetTitleBand(nullptr); }
    InRepObj* GetHeaderBand() const { return m_pHeader.get(); }
    InRepObj* GetTitleBand() const { return m_pTitles.get(); }
    // The heights of the header band and the column-title band.
    int GetHeaderHeight() const;
    // From (0, header height) to the client size.
    RECT GetBodyRect() const;

    // ---- columns ----
    AtDetail* GetFirstColumn() const { return m_pFirstColumn; }
    void SetFirstColumn(AtDetail* pColumn);
    int GetRowGap() const { return m_nRowGap; }
    int GetColumnGap() const { return m_nColumnGap; }
    // The column's width plus the column gap when column lines are on; 0
    // for a hidden column unless the view shows hidden objects.
    int GetColumnWidth(AtDetail& column) const;
    int GetUsedWidth() const { return m_nUsedWidth; }
    // In page layout some shown column does not fit the instance's width.
    BOOL NeedsNextPanel() const;
    // The columns from the first one on whose widths (with the frame's and
    // the column lines' gaps) stay within the list's width; the first is
    // always taken, hidden ones are passed over unless the view shows them.
    void CollectFittingColumns(std::vector<AtDetail*>& columns) const;

    // The grid lines over the bands (band space): lines between and beside
    // the columns, and above rows and group bands.
    void DrawGridLines(CDC* pDC);

protected:
    // The vertical grid lines in band space (the crosstab list adds the
    // separators of its title levels).
    virtual void DrawColumnLines(CDC* pDC, const RECT& clip);
    // The column lines run up through the column-title band.
    virtual BOOL ColumnLinesCrossTitles() const { return TRUE; }

private:
    void ComputeUsedWidth();
    void DrawRowLines(CDC* pDC);
    void DrawRowLine(CDC* pDC, int y, DWORD dwKey, BOOL bForced);

    std::vector<std::unique_ptr<ListInst>> m_bands;
    std::unique_ptr<InRepObj> m_pHeader;
    std::unique_ptr<InRepObj> m_pTitles;
    AtDetail* m_pFirstColumn = nullptr;
    int m_nRowGap = 0;
    int m_nColumnGap = 0;
    int m_nUsedWidth = 0;
    BOOL m_bAtEnd = FALSE;
    BOOL m_bStoppedShort = FALSE;  // a shown column did not fit (page layout)
};
