/*
 * Stands between the report objects and a query column, holding a plain pointer to the column. The
 * forwarding methods reach it through Column(), which throws when nothing is bound, while
 * FindInList, DeleteColumn and Serialize work on the pointer itself. Many methods are const
 * although they change the column: const covers the mediator's binding, not the column behind it.
 * A change made through one mediator is therefore seen by others bound to the same column.
 */
#include "ReportQColMediator.h"

#include "ArchiveMode.h"
#include "AtExpr.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "AtQuery.h"
#include "MFCArchive.h"
#include "QMedList.h"
#include "ReportQueryMediator.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

IMPLEMENT_SERIAL(ReportQColMediator, ZelObject, 0)

AtQCol& ReportQColMediator::Column() const {
    // The forwarders are for bound mediators only; an unbound one is a
    // caller's fault that must not read through null.
    if (m_pColumn == nullptr) AfxThrowInvalidArgException();
    return *m_pColumn;
}

// Returns a new mediator set to the column's query; BindQueryMediator does the same for one the
// caller already has.
ReportQueryMediator ReportQColMediator::GetQueryMediator() const {
    ReportQueryMediator mediator;
    mediator.SetQuery(Column().GetQuery());
    return mediator;
}

void ReportQColMediator::BindQueryMediator(ReportQueryMediator& mediator) const { mediator.SetQuery(Column().GetQuery()); }

// Moves the column itself to the other query; this mediator stays bound to the same column.
void ReportQColMediator::MoveToQueryOf(const ReportQueryMediator& mediator) const {
    Column().SetQuery(mediator.GetQuery());
}

// Makes a new object on each call and keeps no pointer to it, so the caller must take charge of
// it.
AtQRef* ReportQColMediator::CreateQueryReference() const { return new AtQRef(&Column()); }

AtExpr* ReportQColMediator::GetExpression() const { return Column().GetExpression(); }
BOOL ReportQColMediator::RefersTo(const AtValue* pValue) const { return Column().ExpressionUses(pValue); }

void ReportQColMediator::ReplaceInExpression(AtQCol* pOldColumn, AtQCol* pNewColumn) const {
    AtQCol& column = Column();
    // The query is invalidated before the expression changes, and also when the column has no
    // expression. A column without a query skips this step.
    if (AtQuery* pQuery = column.GetQuery()) pQuery->Invalidate(TRUE);
    if (AtExpr* pExpr = column.GetExpression()) pExpr->ReplaceColumnReference(pOldColumn, pNewColumn);
}

const BYTE* ReportQColMediator::GetValuePointer(DWORD dwRow, BOOL& rbNull, int nMode) const {
    return Column().GetValuePointer(dwRow, rbNull, nMode);
}
BOOL ReportQColMediator::IsNull(DWORD dwRow) const { return Column().IsNull(dwRow); }
void ReportQColMediator::GetValueText(DWORD dwRow, CString& text, const ISqlValueFormat& format) const {
    Column().GetValueText(dwRow, text, format);
}
void ReportQColMediator::FormatRawValue(const BYTE* pValue, BOOL bNull, CString& text,
                                        const ISqlValueFormat& format) const {
    Column().FormatRawValue(pValue, bNull, text, format);
}

// The group column is passed on through GetQCol, not Column(), so the check for a bound column is
// made here only for this mediator.
void ReportQColMediator::AddUse(int nKind, const ReportQColMediator& groupColumn) const {
    Column().AddPlacement(nKind, groupColumn.GetQCol());
}

const ObjectID& ReportQColMediator::GetColumnId() const { return Column().GetObjectID(); }
const ObjectID& ReportQColMediator::GetColumnQueryId() const { return Column().GetQueryId(); }

CString ReportQColMediator::GetName() const { return Column().GetName(); }
int ReportQColMediator::GetDataType() const { return Column().GetDataType(); }
int ReportQColMediator::GetSqlType() const { return Column().GetSqlType(); }
int ReportQColMediator::GetBufferSize() const { return Column().GetBufferLength(); }
int ReportQColMediator::GetDescribedType() const { return Column().GetDescribedType(); }
void ReportQColMediator::SetDescribedType(int nType) const { Column().SetDescribedType(nType); }

CString ReportQColMediator::GetDisplayName() const {
    CString text;
    Column().GetDisplayName(text);
    return text;
}

CString ReportQColMediator::GetDatabaseName() const { return Column().GetDatabaseName(); }
CString ReportQColMediator::GetAlias() const { return Column().GetAlias(); }
void ReportQColMediator::SetDatabaseName(const char* lpszName) const { Column().SetDatabaseName(lpszName); }
void ReportQColMediator::SetAlias(const char* lpszAlias) const { Column().SetAlias(lpszAlias); }
void ReportQColMediator::ClearNames() const { Column().ClearDescribedNames(); }
CString ReportQColMediator::GetPathText() const { return Column().GetPathText(); }

CString ReportQColMediator::MakeExportName(BOOL bKeepCase, BOOL bIdentifier) const {
    CString name = Column().GetName();
    // The default name passes through the same steps below as a real one, so it too may be put in
    // upper case and have characters replaced.
    if (name.IsEmpty()) name = ZelGetString(IDS_DEFAULT_COLUMN_IDENTIFIER);
    if (!bKeepCase) name.MakeUpper();
    if (bIdentifier) {
        // With bKeepCase off, "Order no." becomes "ORDER_NO_". Replacement is one for one, so
        // different names can end up equal: "a-b" and "a b" both give "a_b".
        for (int i = 0; i < name.GetLength(); ++i) {
            // Where char is signed, bytes from 0x80 up would be negative without this cast, fail
            // the next test and be replaced.
            const unsigned char ch = static_cast<unsigned char>(name[i]);
            // Bytes of multi-byte characters stay as they are.
            if (ch >= 0x80) continue;
            // Plain ASCII ranges keep the result independent of the current locale, which isalnum
            // would not.
            const BOOL bLetterOrDigit = (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
            if (!bLetterOrDigit) name.SetAt(i, '_');
        }
    }
    return name;
}

int ReportQColMediator::GetLevelMode() const { return Column().GetGroupingKind(); }
int ReportQColMediator::GetLevel() const { return Column().GetLevel(); }
BYTE ReportQColMediator::GetFlags() const { return Column().GetFlags(); }
// Rebinds the caller's mediator, so what it was bound to before is lost.
void ReportQColMediator::GetAssociatedColumn(ReportQColMediator& out) const {
    out.SetQCol(Column().GetAssociatedColumn());
}
void ReportQColMediator::ResetGrouping() const { Column().ClearGrouping(); }
void ReportQColMediator::ClearAssociation() const { Column().ClearAssociatedColumn(); }
BOOL ReportQColMediator::IsAssociatedInCrosstab(const ReportQueryMediator& mediator) const {
    return Column().IsXtabCellOfListQuery(mediator.GetQuery());
}
int ReportQColMediator::GetSortOrder() const { return Column().GetSortOrder(); }
int ReportQColMediator::GetSortPosition() const { return Column().GetSortPosition(); }
void ReportQColMediator::SetSort(int nOrder, int nPosition) const { Column().SetSort(nOrder, nPosition); }
BOOL ReportQColMediator::IsSummary() const { return Column().IsSummary(); }
BOOL ReportQColMediator::IsDescribedColumn() const { return Column().IsDescribedColumn(); }
BOOL ReportQColMediator::IsMarkedForRemoval() const { return Column().GetRemovalMark(); }
// The column keeps its mark as a number; any value but zero counts as marked.
BOOL ReportQColMediator::IsMarked() const { return Column().GetMarkWord() != 0; }

void ReportQColMediator::GetKeyColumns(QMedList& list) const {
    // Each key column gets a new mediator at the tail of the caller's list, and entries already
    // there stay. The cast below relies on GetKeyColumns putting nothing but AtQCol objects into
    // this list.
    CObList columns;
    Column().GetKeyColumns(columns);
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
        list.AddQCol(static_cast<AtQCol*>(columns.GetNext(pos)));
}

void ReportQColMediator::GetKeyValues(CPtrList& list) const {
    // Only the pData pointers are handed on. Neither the records nor their data are copied or
    // deleted here, so the caller's list does not own what it points to.
    CPtrList records;
    Column().GetKeyValues(records);
    for (POSITION pos = records.GetHeadPosition(); pos != nullptr;)
        list.AddTail(static_cast<AtQColKeyValue*>(records.GetNext(pos))->pData);
}

// Deletes the column itself, not just the binding. Here only this mediator's pointer is cleared;
// others bound to the same column must not be used for it afterwards. Without a column the call
// does nothing.
void ReportQColMediator::DeleteColumn() {
    delete m_pColumn;
    m_pColumn = nullptr;
}

// Takes lists that hold mediators, columns or a mixture of both, and returns the position of the
// first entry for this column.
POSITION ReportQColMediator::FindInList(const CObList& list) const {
    int nIndex = 0;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr; ++nIndex) {
        const POSITION here = pos;
        CObject* pEntry = list.GetNext(pos);
        const AtQCol* pColumn = nullptr;
        if (auto* pMediator = DYNAMIC_DOWNCAST(ReportQColMediator, pEntry))
            pColumn = pMediator->m_pColumn;
        else
            pColumn = DYNAMIC_DOWNCAST(AtQCol, pEntry);
        // Compares addresses, not identifiers, so a copy of the column does not match. The null
        // test keeps an unbound mediator from matching unbound entries or objects of another
        // class.
        if (pColumn != nullptr && pColumn == m_pColumn) return here;
    }
    return nullptr;
}

// Leaves the comparison to the equality operator of the mediators, whereas FindInList compares
// column pointers itself.
POSITION ReportQColMediator::FindInMediatorList(const QMedList& list) const { return list.Find(*this); }

void ReportQColMediator::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    const int nMode = GetArchiveMode();
    // In these two modes the archive holds the column's address instead of the column. Such data
    // is usable only within the same process and while the column lives, and it must be read in a
    // raw mode too, as the two forms differ.
    const BOOL bRaw = nMode == ZEL_ARCHIVE_COPY_SHARED_REFS || nMode == ZEL_ARCHIVE_REPORT_OBJECT_COPY;
    if (ar.IsStoring()) {
        if (bRaw)
            ar.WriteRawPointer(m_pColumn);
        else
            ar.WriteObject(m_pColumn);
    } else {
        // The loaded mediator shares the column of the one that was stored; the other branch reads
        // a column object from the archive.
        if (bRaw)
            ar.ReadRawPointer(m_pColumn);
        else
            m_pColumn = ReadQColObject(ar);
    }
}
