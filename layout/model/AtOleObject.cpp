#include "layout/model/AtOleObject.h"

#include "layout/model/AtPictureInstances.h"
#include "layout/model/ReportLayoutServices.h"
#include "layout/model/ReportObjectIter.h"
#include "layout/model/ReportRoot.h"
#include "layout/props/ReportObjectVisitor.h"

#include "ArchiveMode.h"
#include "MFCArchive.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

IMPLEMENT_SERIAL(AtOleObject, AtRepObj, 0)

AtOleObject::AtOleObject(const SIZE& size) {
    SetSize(size);
    SetName(ZelGetString(IDS_OLE_OBJECT_NAME));
    SetBorder(GetReportLayoutServices()->GetDefaultOleObjectBorder());
}

void AtOleObject::Serialize(MFCArchive& ar) {
    AtRepObj::Serialize(ar);
    // The picture belongs to the document's item: a copy in memory (undo, a
    // copy, the clipboard inside this program) finds it again by its key;
    // a file holds the item's storage instead. The picture also holds the
    // item's storage, so a copy pasted into another report of this program
    // gets an item of its own there when that report is saved. Another
    // program finds no picture under the key.
    const BOOL bInMemory = GetArchiveMode() != ZEL_ARCHIVE_FILE;
    if (ar.IsStoring()) {
        ar.WriteDWord(m_dwItemNumber);
        if (bInMemory) ar.WriteDWord(GetOleItemPictureKey(m_pPicture));
        return;
    }
    m_dwItemNumber = ar.ReadDWord();
    if (bInMemory) m_pPicture = FindOleItemPicture(ar.ReadDWord());
}

InRepObj* AtOleObject::CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int, int) {
    // room is where the parent places the instance (a form's child offset).
    return PictureInstanceFactoryService::Get().CreateOleInstance(pDC, this, POINT{room.cx, room.cy},
                                                                  pRow != nullptr ? *pRow : 0, pParent);
}

BOOL AtOleObject::PromptForQuery(IReportViewState* pView, const RECT& rect, AtFrame*) {
    // The item is a file the user chooses in the view's Insert Object
    // dialog, embedded or linked; the object shows its picture at once and
    // the document stores the item with the report's next save.
    if (pView == nullptr) return FALSE;
    return pView->InsertOleObject(this, rect);
}

BOOL AtOleObject::RemoveDeleted(const CObList& deleted) {
    // A container item would be marked deleted here; there are none.
    return AtRepObj::RemoveDeleted(deleted);
}

void AtOleObject::Accept(ReportObjectVisitor& visitor) { visitor.VisitOleObject(*this); }

BiDirReportObjectIter* AtOleObject::CreateChildIterator() { return new NullBiDirReportObjectIter; }

void AtOleObject::ResetBorder() { SetBorder(GetReportLayoutServices()->GetDefaultOleObjectBorder()); }
