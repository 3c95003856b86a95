/*
 * Defines how query errors are stored, turned into text and compared. The base class handles
 * arguments, code, message number, severity and query id; derived classes with a member of their
 * own call the base Serialize first and append that member, so storing and loading follow the same
 * order. IsSame starts from code and query id, and the overrides add the class and then the
 * arguments, the status or the subject pointer. The error lists use that answer to drop
 * duplicates, so a change to an IsSame changes which errors the user gets to see.
 */
#include "data/errors/QueryExeError.h"

#include "CollLists.h"
#include "MFCArchive.h"
#include "ZelTextIds.h"
#include "TextUtils.h"
#include "ZelStrings.h"

// The DYNAMIC form gives a class only the run-time type that IsKindOf needs and is used for the
// three base classes. The SERIAL form also lets an archive create the object, which needs the
// default constructor.
IMPLEMENT_DYNAMIC(QueryExeError, ZelObject)
IMPLEMENT_SERIAL(BadSqlError, QueryExeError, 0)
IMPLEMENT_SERIAL(RunTimeError, QueryExeError, 0)
IMPLEMENT_SERIAL(SubQueryError, QueryExeError, 0)
IMPLEMENT_SERIAL(SqlOverflowError, QueryExeError, 0)
IMPLEMENT_SERIAL(XtabQueryError, QueryExeError, 0)
IMPLEMENT_SERIAL(QueryBrnError, QueryExeError, 0)
IMPLEMENT_DYNAMIC(CatalogReportSyncErr, QueryExeError)
IMPLEMENT_SERIAL(LostCatalogColumnErr, CatalogReportSyncErr, 0)
IMPLEMENT_SERIAL(LostCatalogReferenceErr, CatalogReportSyncErr, 0)
IMPLEMENT_SERIAL(InvalidQueryExprErr, CatalogReportSyncErr, 0)
IMPLEMENT_DYNAMIC(GovernorViolationErr, QueryExeError)
IMPLEMENT_SERIAL(GovLimitErr, GovernorViolationErr, 0)
IMPLEMENT_SERIAL(GovPermissionErr, GovernorViolationErr, 0)
IMPLEMENT_SERIAL(GovDeniedColumnErr, GovernorViolationErr, 0)

namespace {

// A 16-bit word of the stored form, read back sign-extended.
void SerializeWord(MFCArchive& ar, int& nValue) {
    // Holds -32768 to 32767. A message number such as 65293 would come back as -243, so the
    // message number does not go through here.
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<SHORT>(nValue));
    } else {
        SHORT w = 0;
        ar.ReadWord(w);
        nValue = w;
    }
}

// The other error as the class of this one, or null when it is not.
template <class T>
const T* SameClass(const QueryExeError& other) {
    // IsKindOf also accepts classes derived from T, for which the cast is valid too.
    return other.IsKindOf(T::GetThisClass()) ? static_cast<const T*>(&other) : nullptr;
}

}  // namespace

// ---- QueryExeError ---------------------------------------------------------------

QueryExeError::QueryExeError(const ObjectID& queryId, int nCode, int nMessageId, int nSeverity)
    : m_nCode(nCode), m_nMessageId(nMessageId), m_nSeverity(nSeverity), m_queryId(queryId) {}

// Both directions run through this one function, so a field added or moved must change in the
// storing and the loading branch alike.
void QueryExeError::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    CallSerialize(ar, m_arguments);
    SerializeWord(ar, m_nCode);
    // Message numbers run to 65535: read back zero-extended, so that a copy
    // still finds its text.
    if (ar.IsStoring())
        ar.WriteUInt16(static_cast<UINT>(m_nMessageId));
    else
        m_nMessageId = static_cast<int>(ar.ReadUInt16());
    SerializeWord(ar, m_nSeverity);
    if (ar.IsStoring())
        m_queryId.Write(ar);
    else
        m_queryId.Read(ar);
}

void QueryExeError::GetMessageText(CString& text) const {
    // Clears what the caller passed in, so that the early returns below leave no old text behind.
    text.Empty();
    if (m_nMessageId == 0) {
        // Number 0: the first argument is the message.
        if (m_arguments.GetSize() > 0) text = m_arguments[0];
        return;
    }
    const UINT nId = static_cast<UINT>(m_nMessageId);
    if (m_arguments.GetSize() == 0) {
        // A number without a string in the resource leaves the text empty.
        if (ZelHasString(nId)) text = ZelGetString(nId);
        return;
    }
    // FormatStrings takes a list, so the array is copied in order and argument 0 becomes %1. For
    // code 109 with arguments 12 and 10, the message names 12 tables and a limit of 10.
    CStringList inserts;
    for (INT_PTR i = 0; i < m_arguments.GetSize(); ++i) inserts.AddTail(m_arguments[i]);
    FormatStrings(text, nId, inserts);
}

BOOL QueryExeError::IsSame(const QueryExeError& other) const {
    // Class, severity and arguments do not count here: two RunTimeError objects of code 500 for
    // one query are the same even with different failure texts, and a list keeps the first.
    return m_nCode == other.m_nCode && m_queryId == other.m_queryId;
}

BOOL QueryExeError::HasSameArguments(const QueryExeError& other) const {
    // Equal sizes make each index of the loop valid in both arrays.
    if (m_arguments.GetSize() != other.m_arguments.GetSize()) return FALSE;
    for (INT_PTR i = 0; i < m_arguments.GetSize(); ++i)
        if (m_arguments[i] != other.m_arguments[i]) return FALSE;
    return TRUE;
}

// ---- classes with fixed codes ---------------------------------------------------------

SqlOverflowError::SqlOverflowError(const ObjectID& queryId)
    : QueryExeError(queryId, QueryErrorCode::SqlOverflow, IDS_QUERY_SQL_OVERFLOW, QueryErrorSeverity::Error) {
}

BOOL XtabQueryError::IsSame(const QueryExeError& other) const {
    // The arguments count here because one query can fail the same check for different items: 307
    // with A and B is not 307 with A and C.
    return QueryExeError::IsSame(other) && SameClass<XtabQueryError>(other) != nullptr && HasSameArguments(other);
}

QueryBrnError::QueryBrnError(LONG nStatus, const CString& shortText, const CString& fullText)
    : QueryExeError(ObjectID::GetNull(), QueryErrorCode::DatabaseLayer, 0, QueryErrorSeverity::DatabaseError),
      m_nStatus(nStatus) {
    // The short text must come first, because GetMessageText shows argument 0; the full text is
    // reached only through GetArguments.
    AddArgument(shortText);
    AddArgument(fullText);
}

void QueryBrnError::Serialize(MFCArchive& ar) {
    // The base part comes first, then the status as a double word, in both directions.
    QueryExeError::Serialize(ar);
    if (ar.IsStoring())
        ar.WriteDWord(m_nStatus);
    else
        ar.ReadDWord(m_nStatus);
}

void QueryBrnError::GetMessageText(CString& text) const {
    text.Empty();
    // Takes the first argument whatever the message number is, and leaves the text empty when
    // there is none, as in a default-constructed error.
    if (GetArgumentCount() > 0) text = GetArguments()[0];
}

BOOL QueryBrnError::IsSame(const QueryExeError& other) const {
    const QueryBrnError* pOther = SameClass<QueryBrnError>(other);
    // The constructor gives the same code and the null query id each time, so the status is what
    // tells two of these errors apart. Different texts with an equal status still count as the
    // same.
    return QueryExeError::IsSame(other) && pOther != nullptr && pOther->m_nStatus == m_nStatus;
}

// ---- errors about one object ----------------------------------------------------------

void ObjectKeyedErrorPart::SerializeSubject(MFCArchive& ar) {
    // Only the address is stored, not the object, so a copy made through an in-memory archive has
    // the same subject as its original and IsSame still holds between them.
    if (ar.IsStoring())
        ar.WriteRawPointer(m_pSubject);
    else
        m_pSubject = ar.ReadRawPointer();
}

LostCatalogColumnErr::LostCatalogColumnErr(const ObjectID& queryId, const CObject* pItem,
                                           const CString& itemPath, const CString& columnAddress)
    : CatalogReportSyncErr(queryId, QueryErrorCode::LostCatalogColumn, IDS_QUERY_LOST_CATALOG_COLUMN,
                           QueryErrorSeverity::Error) {
    SetSubject(pItem);
    // Without an item there are no inserts to fill, and GetMessageText then returns the plain
    // message text.
    if (pItem != nullptr) {
        AddArgument(itemPath);
        AddArgument(columnAddress);
    }
}

void LostCatalogColumnErr::Serialize(MFCArchive& ar) {
    CatalogReportSyncErr::Serialize(ar);
    SerializeSubject(ar);
}

BOOL LostCatalogColumnErr::IsSame(const QueryExeError& other) const {
    const LostCatalogColumnErr* pOther = SameClass<LostCatalogColumnErr>(other);
    // Two lost columns of one query share code and query id, so only the subject separates them.
    // Errors without an item all have a null subject and are the same within a query.
    return QueryExeError::IsSame(other) && pOther != nullptr && pOther->GetSubject() == GetSubject();
}

LostCatalogReferenceErr::LostCatalogReferenceErr(const ObjectID& queryId, const CObject* pReference,
                                                 const CString& text)
    : CatalogReportSyncErr(queryId, QueryErrorCode::LostCatalogReference, IDS_QUERY_LOST_CATALOG_REFERENCE,
                           QueryErrorSeverity::Error) {
    SetSubject(pReference);
    // Added for a null reference too, unlike the arguments of LostCatalogColumnErr.
    AddArgument(text);
}

void LostCatalogReferenceErr::Serialize(MFCArchive& ar) {
    CatalogReportSyncErr::Serialize(ar);
    SerializeSubject(ar);
}

BOOL LostCatalogReferenceErr::IsSame(const QueryExeError& other) const {
    const LostCatalogReferenceErr* pOther = SameClass<LostCatalogReferenceErr>(other);
    // The subject decides and the text is not compared.
    return QueryExeError::IsSame(other) && pOther != nullptr && pOther->GetSubject() == GetSubject();
}

InvalidQueryExprErr::InvalidQueryExprErr(const ObjectID& queryId, int nKind, int nMessageId,
                                         const CObject* pExpression)
    : CatalogReportSyncErr(queryId, QueryErrorCode::InvalidExpression, nMessageId, QueryErrorSeverity::Error),
      m_nKind(nKind) {
    // No arguments are added here; the creator does that, as MakeInvalidQueryExprError does with
    // the path and the function text.
    SetSubject(pExpression);
}

void InvalidQueryExprErr::Serialize(MFCArchive& ar) {
    CatalogReportSyncErr::Serialize(ar);
    SerializeSubject(ar);
    // The kind follows the subject in the stored form, and loading relies on that order.
    SerializeWord(ar, m_nKind);
}

BOOL InvalidQueryExprErr::IsSame(const QueryExeError& other) const {
    const InvalidQueryExprErr* pOther = SameClass<InvalidQueryExprErr>(other);
    if (!QueryExeError::IsSame(other) || pOther == nullptr) return FALSE;
    if (pOther->GetSubject() != GetSubject() || pOther->m_nKind != m_nKind) return FALSE;
    // A known expression is enough to identify the error, even if its path text has changed. With
    // a null subject on both sides the texts decide: kind 2 errors naming functions F and G stay
    // two errors.
    return GetSubject() != nullptr || HasSameArguments(other);
}

GovDeniedColumnErr::GovDeniedColumnErr(const ObjectID& queryId, const CObject* pItem, const CString& itemName)
    : GovernorViolationErr(queryId, QueryErrorCode::DeniedCatalogColumn, IDS_QUERY_DENIED_CATALOG_COLUMN,
                           QueryErrorSeverity::Error) {
    SetSubject(pItem);
    // The name fills %1 of the message; without an item the plain text is shown.
    if (pItem != nullptr) AddArgument(itemName);
}

void GovDeniedColumnErr::Serialize(MFCArchive& ar) {
    GovernorViolationErr::Serialize(ar);
    SerializeSubject(ar);
}

BOOL GovDeniedColumnErr::IsSame(const QueryExeError& other) const {
    const GovDeniedColumnErr* pOther = SameClass<GovDeniedColumnErr>(other);
    // Each denied column of a query gives the same code 103 and query id, so the subject is what
    // keeps one error per column in the list.
    return QueryExeError::IsSame(other) && pOther != nullptr && pOther->GetSubject() == GetSubject();
}
