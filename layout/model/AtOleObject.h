// AtOleObject: an OLE object in a report layout. The item itself (embedded
// or linked) belongs to the report document's container items; the layout
// object keeps only that item's number, and whether placing it creates the
// item straight from the chart server's class.
//
// There is no OLE on this system: no item is drawn by its server. An OLE
// object read from a report keeps its item number (written back unchanged);
// its instance draws the item's cached picture, which the document hands
// over after reading the item, or a labelled placeholder when there is
// none. A new object gets a file as its item (embedded or linked, through
// the view's Insert Object dialog, app/OleFileItem.h): the object holds the
// item's picture with the item's storage until the document's save gives
// it an item number.
//
// Stored form (after the report-object part): the item number, 32 bits. The
// in-memory copies (undo, object copies, the program's own clipboard data)
// add the picture's key; the item itself stays with its document.
//
// User-interface thread only.
#pragma once

#include "layout/model/AtRepObj.h"
#include "layout/model/OleItemPicture.h"

class AtOleObject : public AtRepObj {
    DECLARE_SERIAL(AtOleObject)
public:
    AtOleObject() = default;
    // Placed by the user: the size, the OLE object's default name and the
    // preferences' OLE-object border.
    explicit AtOleObject(const SIZE& size);

    void Serialize(MFCArchive& ar) override;

    BOOL HasBackground() override { return FALSE; }
    void AdjustInstance(CDC*, const POINT&, const SIZE&, DWORD) override {}
    // The OLE object's instance, through the installed picture factory.
    InRepObj* CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int nPagingMode,
                             int nExtra) override;
    // Inserting an item through the view's Insert Object dialog.
    BOOL PromptForQuery(IReportViewState* pView, const RECT& rect, AtFrame* pParent) override;
    // What every object does (TRUE when the object is in the list); a
    // deleted OLE object's container item would be marked deleted (there are
    // none here).
    BOOL RemoveDeleted(const CObList& deleted) override;
    void Accept(ReportObjectVisitor& visitor) override;
    BiDirReportObjectIter* CreateChildIterator() override;
    void ResetBorder() override;
    void ResetPattern() override {}
    // The object keeps its size: mode 0 only, in both directions.
    BOOL IsHorizontalModeAllowed(int nMode) override { return nMode == SIZE_MODE_FIXED; }
    BOOL IsVerticalModeAllowed(int nMode) override { return nMode == SIZE_MODE_FIXED; }

    // The document's container item number (0: none).
    DWORD GetItemNumber() const { return m_dwItemNumber; }
    void SetItemNumber(DWORD dwNumber) { m_dwItemNumber = dwNumber; }
    BOOL IsCreateFromClass() const { return m_bCreateFromClass; }
    void SetCreateFromClass(BOOL bFromClass) { m_bCreateFromClass = bFromClass; }

    // The item's cached picture (null: none handed over).
    const OleItemPicturePtr& GetItemPicture() const { return m_pPicture; }
    void SetItemPicture(OleItemPicturePtr pPicture) { m_pPicture = std::move(pPicture); }

private:
    OleItemPicturePtr m_pPicture;
    BOOL m_bCreateFromClass = FALSE;
    DWORD m_dwItemNumber = 0;
};
