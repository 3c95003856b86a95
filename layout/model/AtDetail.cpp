/*
 * Holds one list column: its body object, its title text and a title set aside for later use. The
 * central rule is ownership of the body: an ordinary column deletes its body, a repeat copy
 * borrows that of its source, and destructor, MakeRepeatCopyOf and Serialize all go by
 * m_bRepeatCopy. The name follows the body's query columns until m_bFixedName is set.
 */
#include "layout/model/AtDetail.h"

#include "layout/model/AtRect.h"
#include "layout/model/AtRepObj.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/OwnedObList.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"

#include "BuildGates.h"
#include "BuildNumbers.h"
#include "MFCArchive.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <memory>

IMPLEMENT_SERIAL(AtDetail, AtTitledEntry, 0)

AtDetail::AtDetail(AtRepObj* pBody, WORD wColumnWord) : m_wColumnWord(wColumnWord) {
    // The body must be set first, because IsDataColumn examines it. A column without query data,
    // such as a spacer, gets a fixed name, so RefreshName leaves it alone.
    SetBody(pBody);
    m_bFixedName = !IsDataColumn();
}

AtDetail::~AtDetail() {
    if (!m_bRepeatCopy) delete m_pBody;
    delete m_pStashedTitle;
}

void AtDetail::Serialize(MFCArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteObject(m_pBody);
        ar.InsertWord(m_wColumnWord);
        ar.WriteString(m_name);
        ar.WriteUInt16(m_bFixedName ? 1u : 0u);
        ar.WriteUInt16(m_bRepeatCopy ? 1u : 0u);
        ar.WriteObject(m_pRepeatSource);
        return;
    }
    // A repeat copy's body is its source's: the copy does not own it.
    // Whether the body is owned is known only at the end, so it is claimed
    // then; a read that fails frees it unless something else claimed it.
    const size_t nMark = ar.GetLoadMark();
    CObject* pBody = ar.ReadObjectOfKind(AtRepObj::GetThisClass());
    WORD wWord = 0;
    CString name;
    // Files from before the flag keep the name they stored, as RefreshName skips fixed names.
    UINT nFixed = 1;
    UINT nRepeat = 0;
    AtDetail* pSource = nullptr;
    try {
        ar.ExtractWord(wWord);
        name = ar.ReadString();
        if (!IsFileBuildOlderThan(ar, ZEL_BUILD_DETAIL_FIXED_NAME)) nFixed = ar.ReadUInt16();
        if (!IsFileBuildOlderThan(ar, ZEL_BUILD_DETAIL_REPEAT_COPY)) {
            nRepeat = ar.ReadUInt16();
            pSource = ReadTypedObject<AtDetail>(ar);
        }
        // A copy shares the body of its source, a column read before it.
        if (nRepeat != 0 && (pSource == nullptr || pSource->m_pBody != pBody || pSource->m_bRepeatCopy))
            RefuseDamagedStream(ar, CArchiveException::badIndex);
        if (nRepeat == 0) ar.ClaimOwnership(pBody);
    } catch (...) {
        FreeUnclaimedSince(ar, nMark, pBody);
        throw;
    }
    // Members change only after the whole record has been read and checked.
    m_pBody = static_cast<AtRepObj*>(pBody);
    m_wColumnWord = wWord;
    m_name = name;
    m_bFixedName = nFixed != 0;
    m_bRepeatCopy = nRepeat != 0;
    m_pRepeatSource = pSource;
}

// Without bUserSet an earlier fixed flag stays, and a name that is not fixed lasts until the next
// RefreshName.
void AtDetail::SetTitleText(const CString& text, BOOL bUserSet) {
    m_name = text;
    if (bUserSet) m_bFixedName = TRUE;
}

// Renames the column even if its name is fixed; a null body keeps the old name. The former body is
// not deleted here.
void AtDetail::SetBody(AtRepObj* pBody) {
    m_pBody = pBody;
    if (pBody == nullptr) return;
    if (auto* pText = dynamic_cast<AtTextFr*>(pBody)) {
        const ReportQColMediator column = pText->GetSoleColumnMediator();
        if (column.IsBound()) {
            m_name = column.GetName();
            return;
        }
    }
    m_name = ZelGetString(pBody->IsKindOf(AtColumnSpacer::GetThisClass()) ? IDS_SPACER_COLUMN_TITLE
                                                                           : IDS_DATA_COLUMN_TITLE);
}

AtRepObj* AtDetail::ReleaseBody() {
    AtRepObj* p = m_pBody;
    m_pBody = nullptr;
    return p;
}

BOOL AtDetail::IsDataColumn() const {
    // Form and list frames are ruled out before collecting, whatever columns they contain.
    if (m_pBody == nullptr || m_pBody->IsFormFrame() || m_pBody->IsListFrame()) return FALSE;
    QMedList columns;
    m_pBody->CollectColumnMediators(columns, FALSE, 0);
    return !columns.IsEmpty();
}

// A body with the columns City and Zip gives City and Zip on two lines; one without columns gives
// an empty name.
void AtDetail::RefreshName() {
    if (m_bFixedName || m_pBody == nullptr) return;
    QMedList columns;
    m_pBody->CollectColumnMediators(columns, FALSE, 0);
    CString joined;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        const ReportQColMediator* pColumn = columns.MediatorAt(pos);
        columns.GetNext(pos);
        if (!joined.IsEmpty()) joined += "\r\n";
        joined += pColumn->GetName();
    }
    m_name = joined;
}

// The source must be another column, since this one's own body is deleted first. It must also be
// an original: Serialize refuses a copy whose source is itself a copy.
void AtDetail::MakeRepeatCopyOf(AtDetail& source) {
    if (!m_bRepeatCopy) delete m_pBody;
    m_pBody = source.m_pBody;
    m_name = source.m_name;
    m_bFixedName = source.m_bFixedName;
    m_bRepeatCopy = TRUE;
    m_pRepeatSource = &source;
}

void AtDetail::SetStashedTitle(AtRepObj* pTitle) {
    // Without this test, stashing the same title again would delete it and keep its address.
    if (pTitle == m_pStashedTitle) return;
    delete m_pStashedTitle;
    m_pStashedTitle = pTitle;
}

// Deletes nothing: the title passes to the caller, which is how SyncWithColumns takes it over.
AtRepObj* AtDetail::ClearStashedTitle() {
    AtRepObj* p = m_pStashedTitle;
    m_pStashedTitle = nullptr;
    return p;
}
