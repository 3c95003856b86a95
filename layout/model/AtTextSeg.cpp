/*
 * Turns each kind of text segment into the text it adds to its frame: literals, column values,
 * column titles and prompt answers or names. GetValueText is the common entry; it gets the row key
 * and the conditional style, of which a segment uses what it needs, and most kinds also tell the
 * editor whether their text may be typed over. Serialize runs the base class first and then the
 * segment's own fields, in the same order for writing and reading. Value segments hold a column
 * mediator of their own and keep their format in step with the column's type when they are
 * formatted.
 */
#include "layout/model/AtTextSeg.h"

#include "AtPickListPrompt.h"
#include "AtQCol.h"
#include "layout/format/DefaultDataFormats.h"
#include "layout/format/DisplayValueFormat.h"
#include "layout/model/ColumnMediatorArchive.h"
#include "layout/model/OwnedObList.h"
#include "layout/props/ZVStyle.h"

#include "ArchiveMode.h"
#include "BuildGates.h"
#include "BuildNumbers.h"
#include "MFCArchive.h"

#include <memory>

IMPLEMENT_DYNAMIC(AtTitledEntry, ZelObject)
IMPLEMENT_SERIAL(AtTextSeg, ZelObject, 0)
IMPLEMENT_SERIAL(AtTextTxt, AtTextSeg, 0)
IMPLEMENT_SERIAL(AtTextVal, AtTextSeg, 0)
IMPLEMENT_SERIAL(AtTextXVal, AtTextVal, 0)
IMPLEMENT_SERIAL(AtSharedFormat, ZelObject, 0)
IMPLEMENT_SERIAL(AtTextColTitle, AtTextSeg, 0)
IMPLEMENT_SERIAL(AtTextLbl, AtTextSeg, 0)
IMPLEMENT_SERIAL(AtTextPromptSeg, AtTextSeg, 0)
IMPLEMENT_SERIAL(AtTextPrompt, AtTextPromptSeg, 0)
IMPLEMENT_SERIAL(AtTextPromptName, AtTextPromptSeg, 0)

namespace {

// The query's data type of strings.
constexpr int kStringDataType = 3;

// The pattern is looked up by the query's data type, but the format stores the format kind, which
// is a different numbering; the two must not be exchanged.
AtDataFormat DefaultFormatOfType(int nDataType) {
    CString pattern;
    PrefGetDefaultFormatText(nDataType, pattern);
    return AtDataFormat(DataTypeToFormatType(nDataType), FALSE, pattern);
}

}  // namespace

// ---------------------------------------------------------------- AtTextSeg

void AtTextSeg::Serialize(MFCArchive& ar) { ZelObject::Serialize(ar); }

// The base class gives neutral answers, so a derived segment overrides just what concerns it.
// rbEditable is not written here and keeps the caller's value.
void AtTextSeg::GetValueText(CString& out, BOOL&, DWORD, InRepObj*, AtTextFr*, const ZVStyle*) { out.Empty(); }
void AtTextSeg::RemapReferences(ReportColumnRemap&) {}
BOOL AtTextSeg::RefersToPrompt(const AtPromptHolder&) { return FALSE; }
// The cast picks the overload of Assign that takes a prompt pointer; the result is a holder
// without a prompt.
void AtTextSeg::GetPromptHolder(AtPromptHolder& out) { out.Assign(static_cast<AtPrompt*>(nullptr)); }
void AtTextSeg::SetPrompt(AtPrompt*) {}
BOOL AtTextSeg::RefersToDeleted(const CObList&) { return FALSE; }

// ---------------------------------------------------------------- AtTextTxt

void AtTextTxt::Serialize(MFCArchive& ar) {
    AtTextSeg::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_text);
        return;
    }
    // Read into a local first, so that a failed read leaves the present text alone.
    CString text;
    ar.ReadString(text);
    m_text = text;
}

void AtTextTxt::GetValueText(CString& out, BOOL& rbEditable, DWORD, InRepObj*, AtTextFr*, const ZVStyle*) {
    // A literal is its own source, so the editor may change it in place.
    out = m_text;
    rbEditable = TRUE;
}

// ---------------------------------------------------------------- AtTextVal

AtTextVal::AtTextVal() : m_pColumn(new ReportQColMediator), m_format(PrefGetDefaultFormat(kStringDataType)) {}

// The segment gets its own copy of the mediator, which it deletes. An unbound column has no data
// type to go by, so the string format stands in.
AtTextVal::AtTextVal(const ReportQColMediator& column)
    : m_pColumn(new ReportQColMediator(column)),
      m_format(column.IsBound() ? DefaultFormatOfType(column.GetDataType()) : PrefGetDefaultFormat(kStringDataType)) {}

AtTextVal::~AtTextVal() { delete m_pColumn; }

// Unbound, the segment has no column type and falls back on the kind its format already has.
int AtTextVal::ColumnFormatKind() const {
    return m_pColumn->IsBound() ? DataTypeToFormatType(m_pColumn->GetDataType()) : m_format.GetDataType();
}

void AtTextVal::Serialize(MFCArchive& ar) {
    AtTextSeg::Serialize(ar);
    if (ar.IsStoring()) {
        WriteColumnMediator(ar, m_pColumn);
        m_format.Serialize(ar);
        return;
    }
    // The segment takes what it read only once all of it is read.
    const size_t nMark = ar.GetLoadMark();
    // The mark above is taken before this read, so that the failure path can tell which columns
    // the record itself brought in.
    std::unique_ptr<ReportQColMediator> pRead = ReadColumnMediator(ar, ZEL_BUILD_TEXT_VALUE_MEDIATOR);
    try {
        AtDataFormat format;
        if (IsFileBuildOlderThan(ar, ZEL_BUILD_TEXT_VALUE_FORMAT)) {
            CString pattern;
            ar.ReadString(pattern);
            // The older form holds a bare pattern with no kind. The kind comes from the column
            // just read, since m_pColumn is still the old one here.
            const int nKind = pRead->IsBound() ? DataTypeToFormatType(pRead->GetDataType()) : m_format.GetDataType();
            format.SetPattern(nKind, FALSE, pattern);
        } else {
            format.Serialize(ar);
        }
        m_format = format;
    } catch (...) {
        // A column that this record made belongs to the query that would
        // have listed it later in the stream; the stream ends here.
        FreeUnclaimedSince(ar, nMark, pRead->GetQCol());
        // pRead is freed as the exception leaves, so the archive must drop its pointer to it
        // first. The segment still has its old column and format.
        ar.ForgetObject(pRead.get());
        throw;
    }
    // The archive forgets the old mediator before it is deleted, for the same reason.
    ar.ForgetObject(m_pColumn);
    delete m_pColumn;
    m_pColumn = pRead.release();
}

// Brings the format back in step after the column was replaced by one of another type, as
// RemapReferences can do. Kinds are compared, not data types: when the new type maps to the same
// kind, a pattern the user set survives; otherwise the default pattern of the new type replaces
// it.
void AtTextVal::SyncFormatType() {
    if (!m_pColumn->IsBound()) return;
    const int nType = m_pColumn->GetDataType();
    const int nKind = DataTypeToFormatType(nType);
    if (nKind == m_format.GetDataType()) return;
    CString pattern;
    PrefGetDefaultFormatText(nType, pattern);
    m_format.SetPattern(nKind, FALSE, pattern);
}

// A style that has any format wins, and the segment's own format is then neither used nor brought
// in step. The result may refer to m_format, so it must not outlive the segment.
const AtDataFormat& AtTextVal::FormatFor(const ZVStyle* pStyle) {
    if (pStyle != nullptr && pStyle->HasAnyFormat()) return pStyle->GetFormat(ColumnFormatKind());
    SyncFormatType();
    return m_format;
}

// The column is a parameter because a derived segment may show another one than m_pColumn; the
// report-value segment passes its hidden summary column.
void AtTextVal::FormatColumnValue(const ReportQColMediator& column, DWORD dwKey, const AtDataFormat& format,
                                  CString& out) const {
    out.Empty();
    // An unbound column contributes nothing.
    if (!column.IsBound()) return;
    // The segment's format stays as it is while its value is formatted.
    column.GetValueText(dwKey, out, DisplayValueFormatRef(format));
}

void AtTextVal::GetValueText(CString& out, BOOL& rbEditable, DWORD dwKey, InRepObj*, AtTextFr*,
                             const ZVStyle* pStyle) {
    FormatColumnValue(*m_pColumn, dwKey, FormatFor(pStyle), out);
    rbEditable = FALSE;
}

void AtTextVal::RemapReferences(ReportColumnRemap& map) {
    ReportQColMediator* pNew = nullptr;
    // Just the column inside the mediator changes. A column that is not in the map, or maps to
    // nothing, stays as it is; the format follows at the next formatting.
    if (m_pColumn->FindInMap(map, pNew) && pNew != nullptr) m_pColumn->SetQCol(pNew->GetQCol());
}

int AtTextVal::GetValueType() { return ColumnFormatKind(); }

CString AtTextVal::GetText() {
    // Without this the pattern returned could still belong to the type of an earlier column.
    SyncFormatType();
    return m_format.GetPatternText(FALSE);
}

void AtTextVal::SetText(const CString& pattern) { m_format.SetPattern(ColumnFormatKind(), FALSE, pattern); }

// ---------------------------------------------------------------- AtSharedFormat

void AtSharedFormat::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        m_format.Serialize(ar);
        return;
    }
    AtDataFormat format;
    format.Serialize(ar);
    m_format = format;
}

// ---------------------------------------------------------------- AtTextXVal

AtTextXVal::AtTextXVal(const ReportQColMediator& column, AtSharedFormat* pShared) : AtTextVal(column) {
    HoldShared(pShared, TRUE);
}

AtTextXVal::~AtTextXVal() { HoldShared(nullptr, FALSE); }

// The new reference is taken before the old one is dropped. Handing in the format already held,
// with a count of 1, goes 1, 2, 1; the other order would reach 0 and free it while still in use.
void AtTextXVal::HoldShared(AtSharedFormat* pShared, BOOL bTakeReference) {
    if (pShared != nullptr && bTakeReference) pShared->AddRef();
    if (m_pShared != nullptr) m_pShared->Release();
    m_pShared = pShared;
}

void AtTextXVal::Serialize(MFCArchive& ar) {
    AtTextVal::Serialize(ar);
    if (ar.IsStoring()) {
        // In this mode the stream carries the bare address, which means something only in this
        // process and while the format lives. The reading segment adds its own reference to it.
        if (GetArchiveMode() == ZEL_ARCHIVE_COPY_SHARED_REFS)
            ar.WriteRawPointer(m_pShared);
        else
            ar.WriteObject(m_pShared);
        return;
    }
    if (GetArchiveMode() == ZEL_ARCHIVE_COPY_SHARED_REFS) {
        HoldShared(static_cast<AtSharedFormat*>(ar.ReadRawPointer()), TRUE);
        return;
    }
    // A format read first here comes with the archive's reference, which
    // the segment takes over; one named again is shared.
    BOOL bCreated = FALSE;
    auto* pShared = static_cast<AtSharedFormat*>(ar.ReadSharedObject(AtSharedFormat::GetThisClass(), bCreated));
    HoldShared(pShared, !bCreated);
}

// The shared format is used as it stands: the row's style is ignored and the format is not
// adjusted to the column's type. Without a shared format the text is empty.
void AtTextXVal::GetValueText(CString& out, BOOL& rbEditable, DWORD dwKey, InRepObj*, AtTextFr*, const ZVStyle*) {
    out.Empty();
    rbEditable = FALSE;
    if (m_pShared == nullptr) return;
    FormatColumnValue(*m_pColumn, dwKey, m_pShared->GetFormat(), out);
}

CString AtTextXVal::GetText() { return m_pShared != nullptr ? m_pShared->GetFormat().GetPatternText(FALSE) : CString(); }

void AtTextXVal::SetText(const CString& pattern) {
    // The pattern changes for every segment that shares the format, with the kind taken from this
    // segment's column.
    if (m_pShared != nullptr) m_pShared->SetPattern(ColumnFormatKind(), pattern);
}

// ---------------------------------------------------------------- AtTextColTitle

void AtTextColTitle::Serialize(MFCArchive& ar) {
    AtTextSeg::Serialize(ar);
    // Writing and reading must run in the same archive mode, since a raw address and an object
    // record are different forms.
    const BOOL bRaw = GetArchiveMode() == ZEL_ARCHIVE_COPY_SHARED_REFS;
    if (ar.IsStoring()) {
        if (bRaw)
            ar.WriteRawPointer(m_pEntry);
        else
            ar.WriteObject(m_pEntry);
        return;
    }
    // The list frame that lists the entry owns it.
    m_pEntry = bRaw ? static_cast<AtTitledEntry*>(ar.ReadRawPointer()) : ReadTypedObject<AtTitledEntry>(ar);
}

void AtTextColTitle::GetValueText(CString& out, BOOL& rbEditable, DWORD, InRepObj*, AtTextFr*, const ZVStyle*) {
    // The title is fetched from the entry at each call, so a changed title shows the next time the
    // text is built. It counts as editable although the segment stores no text: a title frame
    // passes the typed text on to the entry.
    out = m_pEntry != nullptr ? m_pEntry->GetTitleText() : CString();
    rbEditable = TRUE;
}

// The segment has no column of its own to check, so the entry's object answers. Without an entry
// or an object the answer is FALSE.
BOOL AtTextColTitle::RefersToDeleted(const CObList& deleted) {
    if (m_pEntry == nullptr) return FALSE;
    AtRepObj* pObject = m_pEntry->GetEntryObject();
    return pObject != nullptr && pObject->RemoveDeleted(deleted);
}

// ---------------------------------------------------------------- AtTextLbl

AtTextLbl::~AtTextLbl() { delete m_pObject; }

void AtTextLbl::Serialize(MFCArchive& ar) {
    AtTextSeg::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteObject(m_pObject);
        return;
    }
    // The new object is read before the old one is deleted, so a failed read leaves the label as
    // it was.
    CObject* pRead = ar.ReadOwnedObject(nullptr);
    ar.ForgetObject(m_pObject);
    delete m_pObject;
    m_pObject = pRead;
}

// ---------------------------------------------------------------- prompt segments

void AtTextPromptSeg::Serialize(MFCArchive& ar) {
    AtTextSeg::Serialize(ar);
    if (ar.IsStoring()) {
        m_holder.Serialize(ar);
        return;
    }
    // Files older than build 15970 hold the prompt itself as an object
    // record, which is what a holder's file form reads too: the holder
    // takes it with the archive's reference either way.
    AtPromptHolder holder;
    holder.Serialize(ar);
    m_holder = holder;
}

BOOL AtTextPromptSeg::RefersToPrompt(const AtPromptHolder& holder) {
    // Prompts are matched by identity, not by name: two prompts of the same name do not match. The
    // null test keeps an empty segment from matching an empty holder.
    return !m_holder.IsNull() && m_holder.Get() == holder.Get();
}

// Gives the answer as the user saw it. Prompts that are not pick lists give their plain value
// text; pick lists with separate use values give the display text instead, so that an internal
// code does not appear in the report.
CString PromptAnswerText(const AtPrompt& prompt) {
    const auto* pPick = prompt.IsPickList() ? dynamic_cast<const AtPickListPrompt*>(&prompt) : nullptr;
    if (pPick == nullptr) return prompt.GetValueText();
    const CUIntArray& indexes = pPick->GetSelectedIndexes();
    if (prompt.IsMultiSelect()) {
        CString text;
        const CStringArray& values = pPick->GetSelectedValues();
        // indexes[i] is a position in the pick list, while i is a position in the selection. With
        // indexes 2 and 0 and use values, the text is display value 2, then ", ", then display
        // value 0; without use values it is the first and second selected values.
        for (INT_PTR i = 0; i < indexes.GetSize(); ++i) {
            if (i > 0) text += ", ";
            if (pPick->HasUseValues())
                text += pPick->GetDisplayValueAt(static_cast<INT_PTR>(indexes[i]));
            else if (i < values.GetSize())
                text += values[i];
        }
        return text;
    }
    if (!pPick->HasUseValues()) return prompt.GetValueText();
    // A chosen position gives its display text directly. With a selected value but no position,
    // the display text is looked up from the value; with neither, nothing was answered and the
    // text is empty.
    if (indexes.GetSize() > 0) return pPick->GetDisplayValueAt(static_cast<INT_PTR>(indexes[0]));
    if (pPick->GetSelectedValues().GetSize() > 0) return pPick->DisplayForUseValue(prompt.GetValueText());
    return CString();
}

void AtTextPrompt::GetValueText(CString& out, BOOL& rbEditable, DWORD, InRepObj*, AtTextFr*, const ZVStyle*) {
    out = m_holder.IsNull() ? CString() : PromptAnswerText(*m_holder.Get());
    rbEditable = FALSE;
}

void AtTextPromptName::GetValueText(CString& out, BOOL& rbEditable, DWORD, InRepObj*, AtTextFr*, const ZVStyle*) {
    // Shows the name of the prompt rather than its answer, read from the prompt at each call; a
    // segment without a prompt gives empty text.
    out = m_holder.IsNull() ? CString() : m_holder.Get()->GetName();
    rbEditable = FALSE;
}
