/*
 * Finds the report's linked OLE objects by walking its object tree and carries out the Links
 * dialog's commands on them. No list is kept between calls: each operation walks the tree again
 * and picks its object by number. Update, change and break first obtain a complete new storage and
 * hand it to Apply, which swaps it in and marks the document; when no storage comes back, the
 * report stays as it was and rWhy is left to the caller.
 */
#include "ReportOleLinks.h"

#include "AppToolCommands.h"
#include "ContainerItem.h"
#include "OleFileItem.h"
#include "ReportDocument.h"
#include "layout/model/AtOleObject.h"
#include "layout/model/ReportObjectTreeIter.h"
#include "view/ReportView.h"

#include <memory>

namespace {

std::vector<AtOleObject*> LinkedObjects(AtRepObj* pReport) {
    std::vector<AtOleObject*> found;
    PreOrderReportObjectIter it(pReport);
    for (it.First(); !it.IsDone(); it.Next()) {
        auto* pObject = dynamic_cast<AtOleObject*>(it.CurrentItem());
        const OleItemPicturePtr pPicture = pObject != nullptr ? pObject->GetItemPicture() : nullptr;
        // An object gets into the list only with a picture and an item storage, which is why the
        // methods below use GetItemPicture()->pItemStorage without testing for null.
        if (pPicture != nullptr && pPicture->pItemStorage != nullptr && IsLinkedOleFileItem(*pPicture->pItemStorage))
            found.push_back(pObject);
    }
    return found;
}

}  // namespace

bool ReportHoldsLinkedItems(const CZelDoc& doc) { return !LinkedObjects(doc.GetReport()).empty(); }

// The document and the starter are held by reference and must outlive this object; save may be
// empty.
ReportOleLinks::ReportOleLinks(CZelDoc& doc, IProgramStarter& starter, std::function<bool()> save)
    : m_doc(doc), m_starter(starter), m_save(std::move(save)) {}

std::vector<AtOleObject*> ReportOleLinks::Linked() const { return LinkedObjects(m_doc.GetReport()); }

AtOleObject* ReportOleLinks::At(size_t nRow, std::string& rWhy) const {
    const std::vector<AtOleObject*> linked = Linked();
    // The report may have changed since the dialog got its rows, so a number past the current end
    // is an expected case and gives null with a reason.
    if (nRow < linked.size()) return linked[nRow];
    rWhy = "The linked object is no longer in the report.";
    return nullptr;
}

std::vector<LinkedItemRow> ReportOleLinks::Rows() const {
    std::vector<LinkedItemRow> rows;
    for (AtOleObject* pObject : Linked()) {
        OleFileItem item;
        if (ReadOleFileItem(*pObject->GetItemPicture()->pItemStorage, item) != OleFileItemRead::ok) continue;
        LinkedItemRow row;
        row.source = item.linkPath;
        row.type = item.contentType;
        // Links follow their files whenever the report opens and whenever
        // the program comes back to the front.
        row.bAutomatic = true;
        rows.push_back(std::move(row));
    }
    return rows;
}

namespace {

// The object's (and its item's) storage replaced; the report changed.
void Apply(CZelDoc& doc, AtOleObject& object, std::shared_ptr<StorageSnapshot> pStorage) {
    // Fetched before anything is replaced: the old picture is what identifies the document's item.
    const OleItemPicturePtr pOld = object.GetItemPicture();
    CZelCntrItem* pItem = nullptr;
    for (const auto& pCandidate : doc.GetOleItems())
        if (pCandidate->GetOwner() == &object && pCandidate->GetPicture() == pOld) pItem = pCandidate.get();
    // With a matching item the new storage goes through the item; an object without one gets a new
    // picture made from the storage.
    if (pItem != nullptr) pItem->ReplaceStorage(std::move(pStorage));
    else object.SetItemPicture(PictureOfItemStorage(std::move(pStorage)));
    doc.SetModifiedFlag(TRUE);
    doc.UpdateAllViews(kHintRebuild);
}

}  // namespace

bool ReportOleLinks::UpdateNow(size_t nRow, std::string& rWhy) {
    AtOleObject* pObject = At(nRow, rWhy);
    if (pObject == nullptr) return false;
    std::shared_ptr<StorageSnapshot> pNow = UpdateLinkedOleFileItem(*pObject->GetItemPicture()->pItemStorage, rWhy);
    if (pNow == nullptr) return false;
    Apply(m_doc, *pObject, std::move(pNow));
    return true;
}

bool ReportOleLinks::ChangeSource(size_t nRow, const std::string& path, std::string& rWhy) {
    AtOleObject* pObject = At(nRow, rWhy);
    if (pObject == nullptr) return false;
    std::shared_ptr<StorageSnapshot> pNow = RelinkOleFileItem(*pObject->GetItemPicture()->pItemStorage, path, rWhy);
    if (pNow == nullptr) return false;
    Apply(m_doc, *pObject, std::move(pNow));
    return true;
}

bool ReportOleLinks::OpenSource(size_t nRow, std::string& rWhy) {
    AtOleObject* pObject = At(nRow, rWhy);
    if (pObject == nullptr) return false;
    // The path is read from the stored item at the moment of the call, and the report is not
    // changed by opening its source.
    OleFileItem item;
    if (ReadOleFileItem(*pObject->GetItemPicture()->pItemStorage, item) != OleFileItemRead::ok) {
        rWhy = "The object's stored data is damaged.";
        return false;
    }
    if (m_starter.OpenDocument(item.linkPath)) return true;
    rWhy = "No program could be started to open " + item.linkPath + ".";
    return false;
}

bool ReportOleLinks::BreakLink(size_t nRow, std::string& rWhy) {
    AtOleObject* pObject = At(nRow, rWhy);
    if (pObject == nullptr) return false;
    std::shared_ptr<StorageSnapshot> pNow = EmbedLinkedOleFileItem(*pObject->GetItemPicture()->pItemStorage, rWhy);
    if (pNow == nullptr) return false;
    Apply(m_doc, *pObject, std::move(pNow));
    // Runs after the link is already broken, and a failed save does not undo that: the answer is
    // false although the report now holds the embedded item. With no save function the break
    // counts as done without saving.
    if (m_save && !m_save()) {
        rWhy = "The link was broken, but the report could not be saved; save it to keep the change.";
        return false;
    }
    return true;
}
