// AtColumnTitles: the column-title band of a list frame, one title frame
// (AtTitleFr) per list column from left to right. It sits in the list
// frame's title slot, or inside the header object, footer object or a group
// band of a list frame, and belongs to the nearest list frame above it (its
// parent or grandparent). Before every page the list frame synchronises the
// titles with its columns (SyncWithColumns).
//
// Repeat copies of a column (see AtListFr.h) reuse their source's title:
// the same title object stands once more in the list, its repeat mark set.
//
// Stored form: the AtFrame form; the titles as an object list; the level
// formats of crosstab bands as an object list (read from build 15889 on).
//
// User-interface thread only.
#pragma once

#include "layout/model/AtFrame.h"

class AtDetail;
class AtListFr;
class AtTitleFr;

class AtColumnTitles : public AtFrame {
    DECLARE_SERIAL(AtColumnTitles)
public:
    // Archive reading.
    AtColumnTitles() = default;
    // With bDefaults: sized to its parent across, grown to its titles down,
    // the default name, no border and no pattern.
    explicit AtColumnTitles(BOOL bDefaults);
    ~AtColumnTitles() override;
    AtColumnTitles(const AtColumnTitles&) = delete;
    AtColumnTitles& operator=(const AtColumnTitles&) = delete;

    void Serialize(MFCArchive& ar) override;

    // ---- AtRepObj and AtFrame operations the band changes ----
    // The title instances at the list instance's columns (LayOutTitles of
    // ListInstanceLayout.h).
    InRepObj* CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int nPagingMode,
                             int nExtra) override;
    void CollectObjects(CObList& list) override;
    void Accept(ReportObjectVisitor& visitor) override;
    BiDirReportObjectIter* CreateChildIterator() override;
    void ResetBorder() override;
    void ResetPattern() override;
    void AdaptToParent(CDC*, AtFrame*) override {}
    BOOL IsHorizontalModeAllowed(int nMode) override { return nMode == SIZE_MODE_PARENT; }
    BOOL IsVerticalModeAllowed(int nMode) override { return nMode == SIZE_MODE_GROW; }
    BOOL CanAcceptDrop(AtRepObj* pObject) override;
    void GetChildren(CObList& list) override;

    // ---- what the band adds ----
    // Rebuilds the titles from the list frame's columns, keeping the title
    // objects of columns that remain.
    virtual void SyncWithColumns(AtListFr& list, int nPagingMode, DWORD dwRow);
    // The titles of the columns, in the list's order, before the target
    // column's title (appended without a target).
    virtual void MoveTitlesBefore(const CObList& columns, AtDetail* pTarget);
    virtual AtTitleFr* FindTitleEntry(const AtDetail* pColumn) const;
    virtual POSITION FindTitlePosition(const AtDetail* pColumn) const;
    virtual void DeleteAllTitles();
    virtual AtTitleFr* GetTitleAt(int nIndex) const;
    // The crosstab band (AtXColumnTitles).
    virtual BOOL IsCrosstabBand() const { return FALSE; }

    // The parent when it is a list frame, else the grandparent when it is
    // one, else null.
    AtListFr* GetOwningList() const;
    const CObList& GetTitles() const { return m_titles; }
    void CollectTitles(CObList& list) const { list.AddTail(const_cast<CObList*>(&m_titles)); }
    // One copy of the column's title per new column, retargeted to it,
    // before the column's title in the new columns' order.
    void CloneTitleFor(const AtDetail* pColumn, const CObList& newColumns);
    int GetInsertionLevel() const { return m_nInsertionLevel; }
    void SetInsertionLevel(int nLevel) { m_nInsertionLevel = nLevel; }

protected:
    // The two lists as the crosstab band uses them: its top-level titles,
    // and its level formats.
    CObList& TitleList() { return m_titles; }
    CObList& LevelFormatList() { return m_levelFormats; }

private:
    CObList m_titles{10};        // AtTitleFr*, owned (one may stand several times)
    CObList m_levelFormats{10};  // XtabDefaultFormat*, owned
    int m_nInsertionLevel = 0;
};
