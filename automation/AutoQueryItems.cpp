/*
 * Serves a report's query items and selected frames to automation clients as wrapper objects and
 * as collections of them. A collection is a snapshot of raw model pointers taken when it is made,
 * and ReportListMech walks it with a cursor. The wrappers own none of the model objects, so each
 * access collects the report's present items or objects again and looks for the pointer there
 * before using it. Rebinding an item to another catalog value swaps the reference in the report's
 * queries and then in the list that wrapper and collection share.
 */
#include "AutoQueryItems.h"

#include <algorithm>
#include <map>

#include "AppAuto.h"
#include "AutoErrors.h"
#include "AutoFolders.h"
#include "AutoReport.h"
#include "AutoTables.h"
#include "AutoVariant.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/ReportDocument.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtTable.h"
#include "expr/AtExpr.h"
#include "expr/AtExprToken.h"
#include "expr/ExprTokenIds.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepObj.h"
#include "query/AtQRef.h"
#include "query/AtQuery.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQueryMediator.h"

// ---- the adapters ------------------------------------------------------------------

void QueryItem::GetName(CString& text) const { text = m_pValue->GetName(); }

// Narrowed to 16 bits because the property reaches the client as an I2 variant.
short QueryItem::GetType() const { return static_cast<short>(m_pValue->GetDataType()); }

namespace {

// The wrapper of a metadata column with a reference for the caller.
IDispatch* ColumnDispatch(AtColumn* pColumn) {
    // GetIDispatch(FALSE) adds no reference, so the AddRef below makes the one the caller must
    // release. A null column, or one without a wrapper, gives null.
    CBaseAutoObject* pObject = pColumn != nullptr ? GetColumnAutoObject(pColumn) : nullptr;
    if (pObject == nullptr) return nullptr;
    IDispatch* pDispatch = pObject->GetIDispatch(FALSE);
    pDispatch->AddRef();
    return pDispatch;
}

// The one database column a value is based on, or null.
AtColumn* SingleColumnOf(AtValue* pValue) {
    // Exactly one collected column counts. A value computed from two columns, or a constant with
    // none, gives null, and the metadata properties then come out empty.
    CObList columns;
    if (pValue != nullptr) pValue->CollectColumns(columns);
    return columns.GetCount() == 1 ? static_cast<AtColumn*>(columns.GetHead()) : nullptr;
}

}  // namespace

IDispatch* QueryDbCol::GetMetaDataItem() const { return ColumnDispatch(static_cast<AtDbCol*>(m_pValue)->GetMetaColumn()); }

void QueryDbCol::GetMetaDataPath(CString& text) const {
    text.Empty();
    if (AtColumn* pColumn = static_cast<AtDbCol*>(m_pValue)->GetMetaColumn()) pColumn->GetName(text);
}

IDispatch* QueryQCatRef::GetFolderItem() const {
    AtValue* pTarget = static_cast<AtQCatRef*>(m_pValue)->GetValue();
    // Null when the reference finds no catalog value, so the client gets an empty object instead
    // of an error. Otherwise the caller owns the reference added below.
    CBaseAutoObject* pObject = pTarget != nullptr ? GetFolderItemAutoObject(pTarget) : nullptr;
    if (pObject == nullptr) return nullptr;
    IDispatch* pDispatch = pObject->GetIDispatch(FALSE);
    pDispatch->AddRef();
    return pDispatch;
}

void QueryQCatRef::GetFolderPath(CString& text) const {
    auto* pReference = static_cast<AtQCatRef*>(m_pValue);
    // Looked up in the catalog first, so that a moved item shows its path now.
    pReference->GetValue();
    text.Empty();
    pReference->GetPath(text);
}

// A catalog reference has no column of its own, so the one its value rests on stands in.
// GetMetaDataPath follows the same rule and leaves the text empty where this returns null.
IDispatch* QueryQCatRef::GetMetaDataItem() const { return ColumnDispatch(SingleColumnOf(m_pValue)); }

void QueryQCatRef::GetMetaDataPath(CString& text) const {
    text.Empty();
    if (AtColumn* pColumn = SingleColumnOf(m_pValue)) pColumn->GetName(text);
}

std::unique_ptr<QueryItem> MakeQueryItem(AtValue* pValue) {
    // The dynamic type chooses the adapter, whose static casts rely on this choice. Null and
    // values of other kinds give null, which MakeWrapper uses to pass an element over.
    if (dynamic_cast<AtDbCol*>(pValue) != nullptr) return std::make_unique<QueryDbCol>(pValue);
    if (dynamic_cast<AtQCatRef*>(pValue) != nullptr) return std::make_unique<QueryQCatRef>(pValue);
    return nullptr;
}

// ---- the report's queries -------------------------------------------------------------

namespace {

// The queries of the report's objects, in layout order.
std::vector<AtQuery*> ReportQueries(CZelDoc& document) {
    std::vector<AtQuery*> queries;
    // A document without a report has no layout queries and gives an empty list. Entries whose
    // query is null are dropped below, so callers need not test the pointers.
    if (document.GetReport() == nullptr) return queries;
    QueryNameList users;
    ReportQueryMediator::CollectQueriesBelow(document.GetReport(), users);
    for (const auto& entry : users)
        if (entry.second != nullptr) queries.push_back(entry.second);
    return queries;
}

}  // namespace

// Appends to the caller's list without emptying it or removing duplicates: first the document's
// own query, then the layout queries. This list decides whether an item still exists, so a value
// absent from it is treated as gone by AutoQueryItem and IsCurrent.
void CollectReportQueryItems(CZelDoc& document, std::vector<AtValue*>& items) {
    if (AtQuery* pQuery = document.GetQuery()) pQuery->CollectBaseColumns(items);
    for (AtQuery* pQuery : ReportQueries(document)) {
        std::vector<AtValue*> more;
        pQuery->CollectBaseColumns(more);
        items.insert(items.end(), more.begin(), more.end());
    }
}

int ReplaceReportQueryItems(CZelDoc& document, const std::map<AtValue*, AtValue*>& map) {
    // Stays 1 only if each query reports a replacement. Answers of 1, 0, 1 give 0, and so do 0, 1,
    // 1. Without layout queries it is 1 although nothing was replaced, so it does not prove that a
    // value was taken.
    int nResult = 1;
    for (AtQuery* pQuery : ReportQueries(document)) {
        const int n = pQuery->ReplaceBaseValues(map) ? 1 : 0;
        // The SQL built from the old items goes with them.
        pQuery->Invalidate(TRUE);
        if (n < 0) return n;
        if (nResult == 1) nResult = n;
    }
    return nResult;
}

// ---- the query item ------------------------------------------------------------------------

AutoQueryItem::AutoQueryItem(AutoReportDocument& document, AtValue* pValue,
                             std::shared_ptr<std::vector<AtValue*>> pItems)
    : m_document(document), m_pValue(pValue), m_pAdapter(MakeQueryItem(pValue)), m_pItems(std::move(pItems)) {
    // Keeps the document wrapper alive as long as this item, since m_document is a plain
    // reference. The destructor gives the reference back.
    m_document.AddRef();
}

AutoQueryItem::~AutoQueryItem() { m_document.Release(); }

const DispatchMap& AutoQueryItem::ClassDispatchMap() {
    using C = AutoQueryItem;
    // Clients may bind to the numbers instead of the names, so a number must stay with its member.
    // The tables are static because the map keeps a pointer to them.
    static const DispatchMember kMembers[] = {
        {"Name", 1, DispatchKind::Get, &DispatchThunk<C, &C::GetName>, nullptr},
        {"Type", 2, DispatchKind::Get, &DispatchThunk<C, &C::GetType>, nullptr},
        {"FolderItem", 3, DispatchKind::GetPut, &DispatchThunk<C, &C::GetFolderItem>, &DispatchThunk<C, &C::SetFolderItem>},
        {"FolderPath", 4, DispatchKind::Get, &DispatchThunk<C, &C::GetFolderPath>, nullptr},
        {"MetaDataItem", 5, DispatchKind::Get, &DispatchThunk<C, &C::GetMetaDataItem>, nullptr},
        {"MetaDataPath", 6, DispatchKind::Get, &DispatchThunk<C, &C::GetMetaDataPath>, nullptr},
    };
    static const DispatchMap kMap{&CBaseAutoObject::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

const QueryItem& AutoQueryItem::Adapter() const {
    // Collected anew on each call, since the report may have changed since the last one. m_pValue
    // is only compared as an address here, so a deleted value is not touched before the error is
    // raised.
    std::vector<AtValue*> items;
    CollectReportQueryItems(m_document.Document(), items);
    if (m_pAdapter == nullptr || std::find(items.begin(), items.end(), m_pValue) == items.end())
        ThrowAutomationError(IDS_AUTO_QUERY_ITEM_GONE);
    return *m_pAdapter;
}

void AutoQueryItem::GetName(DispatchCall& call) {
    CString text;
    Adapter().GetName(text);
    call.result = VARIANT::Bstr(text);
}

void AutoQueryItem::GetType(DispatchCall& call) { call.result = VARIANT::I2(Adapter().GetType()); }

// The adapter has already added the caller's reference, so FALSE hands it over without adding
// another.
void AutoQueryItem::GetFolderItem(DispatchCall& call) { call.result = VARIANT::Dispatch(Adapter().GetFolderItem(), FALSE); }

void AutoQueryItem::GetFolderPath(DispatchCall& call) {
    CString text;
    Adapter().GetFolderPath(text);
    call.result = VARIANT::Bstr(text);
}

void AutoQueryItem::GetMetaDataItem(DispatchCall& call) {
    call.result = VARIANT::Dispatch(Adapter().GetMetaDataItem(), FALSE);
}

void AutoQueryItem::GetMetaDataPath(DispatchCall& call) {
    CString text;
    Adapter().GetMetaDataPath(text);
    call.result = VARIANT::Bstr(text);
}

void AutoQueryItem::SetFolderItem(DispatchCall& call) {
    IDispatch* pDispatch = nullptr;
    VariantGetDispatch(CopyArgumentShallow(call.Arg(0)), pDispatch);
    // The cast yields null for objects of other classes, which the test below turns into an
    // argument error.
    auto* pFolderItem = dynamic_cast<AutoFolderItem*>(CDispatchTarget::FromIDispatch(pDispatch));
    AtValue* pCatalogValue = pFolderItem != nullptr ? dynamic_cast<AtValue*>(pFolderItem->GetModel()) : nullptr;
    // The order matters: pFolderItem may be null, and the second test reads it only after the
    // first has found a value. Folders are refused because a query item needs a value to refer to.
    if (pCatalogValue == nullptr || dynamic_cast<AtFolder*>(pFolderItem->GetModel()) != nullptr)
        ThrowAutomationArgumentError(1);
    CZelDoc* pDocument = m_document.GetDocument();
    if (pDocument == nullptr) ThrowAutomationError(IDS_AUTO_QUERY_ITEM_NO_REPORT);
    // Builds 15105 and 15106 kept query items in a form that cannot be rebound.
    const WORD wBuild = pDocument->GetFileBuild();
    if (wBuild == 15105 || wBuild == 15106) ThrowAutomationError(IDS_AUTO_QUERY_ITEM_EARLY_BUILD);
    // Called only for its check: an item that has left the report raises its error here, before
    // any query is changed.
    Adapter();

    // The maker's reference: each token that takes the new reference adds
    // its own, so the reference dies here when no query took it.
    auto* pReference = new AtQCatRef(pCatalogValue);
    pReference->AddRef();
    ReplaceReportQueryItems(*pDocument, {{m_pValue, pReference}});
    // Success is judged by finding the new reference among the report's items, not by the result
    // of the replacement.
    std::vector<AtValue*> items;
    CollectReportQueryItems(*pDocument, items);
    // Must be settled before the Release below. If no query took the reference, that call may
    // delete it, and from then on only this flag may be used.
    const BOOL bTaken = std::find(items.begin(), items.end(), pReference) != items.end();
    pReference->Release();
    // A replacement that no query took is the client's error, not silence.
    if (!bTaken) ThrowAutomationError(IDS_AUTO_QUERY_ITEM_NOT_REBOUND);

    // The list is shared with the collection. Without this update the collection would keep the
    // old value, which IsCurrent no longer finds, and the rebound item would vanish from it. Other
    // wrappers made earlier for the same value are not updated and report the item as gone.
    auto it = std::find(m_pItems->begin(), m_pItems->end(), m_pValue);
    if (it == m_pItems->end()) return;
    *it = pReference;
    m_pValue = pReference;
    m_pAdapter = MakeQueryItem(pReference);
}

// ---- the selected frame --------------------------------------------------------------------

namespace {

// The object with everything inside it.
std::vector<AtRepObj*> ObjectsOf(AtRepObj* pRoot) {
    std::vector<AtRepObj*> objects;
    if (pRoot == nullptr) return objects;
    CObList list;
    pRoot->CollectObjects(list);
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        objects.push_back(static_cast<AtRepObj*>(list.GetNext(pos)));
    return objects;
}

BOOL IsReportObject(CZelDoc& document, const AtRepObj* pObject) {
    // Compares addresses only, so pObject may point to an object already deleted. Without a report
    // the list is empty and the answer is FALSE.
    const std::vector<AtRepObj*> objects = ObjectsOf(document.GetReport());
    return std::find(objects.begin(), objects.end(), pObject) != objects.end();
}

// The frame expression: none for form and list frames, else the expression
// of the first column the object itself refers to.
AtExpr* FrameExpression(AtRepObj& object, QMedList& mediators) {
    if (dynamic_cast<AtFormFr*>(&object) != nullptr || dynamic_cast<AtListFr*>(&object) != nullptr) return nullptr;
    // The caller supplies the mediator list, so the mediators are still there while it reads the
    // returned expression. An object that refers to no column gives null.
    object.CollectColumnMediators(mediators, FALSE, 0);
    if (mediators.IsEmpty()) return nullptr;
    return static_cast<ReportQColMediator*>(mediators.GetHead())->GetExpression();
}

}  // namespace

AutoSelectFrame::AutoSelectFrame(AutoReportDocument& document, AtRepObj* pObject)
    : m_document(document), m_pObject(pObject) {
    // Held until the destructor, because Object() asks the document wrapper on each access whether
    // the frame still exists.
    m_document.AddRef();
}

AutoSelectFrame::~AutoSelectFrame() { m_document.Release(); }

const DispatchMap& AutoSelectFrame::ClassDispatchMap() {
    using C = AutoSelectFrame;
    static const DispatchMember kMembers[] = {
        {"Name", 1, DispatchKind::Get, &DispatchThunk<C, &C::GetName>, nullptr},
        {"Formula", 2, DispatchKind::Get, &DispatchThunk<C, &C::GetFormula>, nullptr},
        {"DatabaseItem", 3, DispatchKind::Get, &DispatchThunk<C, &C::GetDatabaseItem>, nullptr},
        {"QueryItem", 4, DispatchKind::Get, &DispatchThunk<C, &C::GetQueryItem>, nullptr},
    };
    static const DispatchMap kMap{&CBaseAutoObject::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

AtRepObj& AutoSelectFrame::Object() const {
    // Every property goes through this check before the frame is read, because the user may have
    // deleted it since the wrapper was made.
    if (!IsReportObject(m_document.Document(), m_pObject)) ThrowAutomationError(IDS_AUTO_SELECTED_FRAME_GONE);
    return *m_pObject;
}

void AutoSelectFrame::GetName(DispatchCall& call) { call.result = VARIANT::Bstr(Object().GetName()); }

void AutoSelectFrame::GetFormula(DispatchCall& call) {
    QMedList mediators;
    CString text;
    // A frame without an expression gives an empty text, not an error.
    if (AtExpr* pExpr = FrameExpression(Object(), mediators)) pExpr->GetDisplayText(text);
    call.result = VARIANT::Bstr(text);
}

void AutoSelectFrame::GetDatabaseItem(DispatchCall& call) {
    QMedList mediators;
    CString text;
    if (AtExpr* pExpr = FrameExpression(Object(), mediators)) {
        std::vector<AtValue*> values;
        const AtExprToken* pFirst = nullptr;
        for (AtExprToken* pToken : pExpr->GetTokens()) {
            if (pToken->GetId() != TokId::AtValue) continue;
            if (pFirst == nullptr) pFirst = pToken;
            AtValue* pValue = pToken->GetReferencedValue();
            // Counts distinct values, not tokens. An expression using column A twice leaves one
            // value and returns the text of its first token; one using A and B leaves two and
            // returns an empty text.
            if (std::find(values.begin(), values.end(), pValue) == values.end()) values.push_back(pValue);
        }
        if (values.size() == 1) pFirst->GetDisplayText(text);
    }
    call.result = VARIANT::Bstr(text);
}

void AutoSelectFrame::GetQueryItem(DispatchCall& call) {
    AtRepObj& object = Object();
    CString text;
    // The same choice of column as in FrameExpression, but the answer is the column's name in the
    // query, not its expression.
    if (dynamic_cast<AtFormFr*>(&object) == nullptr && dynamic_cast<AtListFr*>(&object) == nullptr) {
        QMedList mediators;
        object.CollectColumnMediators(mediators, FALSE, 0);
        if (!mediators.IsEmpty()) text = static_cast<ReportQColMediator*>(mediators.GetHead())->GetName();
    }
    call.result = VARIANT::Bstr(text);
}

// ---- the strategies ----------------------------------------------------------------------

template <class T>
ReportListMech<T>::ReportListMech(AutoReportDocument& document, std::vector<T*> list)
    : m_document(document), m_pList(std::make_shared<std::vector<T*>>(std::move(list))) {
    m_document.AddRef();
}

template <class T>
ReportListMech<T>::~ReportListMech() {
    m_document.Release();
}

// Compares addresses against freshly collected items, so a stale element is recognised without
// being read. A closed document, seen as null, makes each element stale instead of raising an
// error.
template <>
BOOL ReportListMech<AtValue>::IsCurrent(AtValue* pElement) const {
    CZelDoc* pDocument = m_document.GetDocument();
    if (pDocument == nullptr) return FALSE;
    std::vector<AtValue*> items;
    CollectReportQueryItems(*pDocument, items);
    return std::find(items.begin(), items.end(), pElement) != items.end();
}

template <>
BOOL ReportListMech<AtRepObj>::IsCurrent(AtRepObj* pElement) const {
    CZelDoc* pDocument = m_document.GetDocument();
    return pDocument != nullptr && IsReportObject(*pDocument, pElement);
}

template <>
CBaseAutoObject* ReportListMech<AtValue>::MakeWrapper(AtValue* pElement) {
    // An item of another kind has no adapter: it is passed over as absent.
    if (MakeQueryItem(pElement) == nullptr) return nullptr;
    return new AutoQueryItem(m_document, pElement, m_pList);
}

template <>
CBaseAutoObject* ReportListMech<AtRepObj>::MakeWrapper(AtRepObj* pElement) {
    return new AutoSelectFrame(m_document, pElement);
}

// Query items can be reached by number only. Any string gets the same error as an index of a wrong
// kind.
template <>
CBaseAutoObject* ReportListMech<AtValue>::ItemByName(const CString&) {
    ThrowAutomationError(IDS_AUTO_BAD_INDEX_KIND);
}

template <>
CBaseAutoObject* ReportListMech<AtRepObj>::ItemByName(const CString& name) {
    // IsCurrent must come first, because GetName on a deleted object would read freed memory. Case
    // is ignored, the first match in list order wins, and no match gives null.
    for (AtRepObj* pObject : *m_pList)
        if (IsCurrent(pObject) && pObject->GetName().CompareNoCase(name) == 0) return MakeWrapper(pObject);
    return nullptr;
}

template <class T>
CBaseAutoObject* ReportListMech<T>::GetCurrent() {
    // Null means either that the cursor is past the end or that the element has left the report;
    // the cursor stays where it is in both cases.
    if (m_nCursor >= m_pList->size()) return nullptr;
    T* pElement = (*m_pList)[m_nCursor];
    return IsCurrent(pElement) ? MakeWrapper(pElement) : nullptr;
}

template <class T>
BOOL ReportListMech<T>::MoveNext() {
    // The cursor stops one past the last element. With three elements, a move from 2 goes to 3 and
    // returns FALSE, and further calls change nothing.
    if (m_nCursor >= m_pList->size()) return FALSE;
    ++m_nCursor;
    return m_nCursor < m_pList->size();
}

template <class T>
CBaseAutoObject* ReportListMech<T>::Item(const VARIANT& index) {
    // A string is looked up by name and leaves the cursor alone, unlike a number.
    if (VariantIsString(index)) {
        CString name;
        VariantToString(index, name);
        return ItemByName(name);
    }
    // A missing index counts as 1.
    long n = 1;
    if (!VariantIsMissing(index)) {
        if (!VariantIsInteger(index)) ThrowAutomationError(IDS_AUTO_BAD_INDEX_KIND);
        if (!VariantToLong(index, n)) ThrowAutomationError(IDS_AUTO_UC_INDEX_NOT_NUMBER);
    }
    if (n < 1 || n > GetCount()) ThrowAutomationError(IDS_AUTO_BAD_INDEX);
    // Clients count from 1 and the cursor from 0, so index 3 sets it to 2. It stays on the element
    // found, but goes back if that element is gone or has no wrapper, so a failed lookup does not
    // disturb an enumeration.
    const size_t nBefore = m_nCursor;
    m_nCursor = static_cast<size_t>(n - 1);
    CBaseAutoObject* pElement = GetCurrent();
    if (pElement == nullptr) m_nCursor = nBefore;
    return pElement;
}

template <class T>
CCollectionMech* ReportListMech<T>::Clone() {
    // The clone gets its own copy of the list, so rebinding an item reached through one does not
    // alter the other. The cursor position is not passed on.
    return new ReportListMech<T>(m_document, *m_pList);
}

// The template bodies are in a source file, so both element types must be instantiated here for
// other sources to link. The specialisations above have to come before these lines.
template class ReportListMech<AtValue>;
template class ReportListMech<AtRepObj>;

// ---- the collections ---------------------------------------------------------------------

IDispatch* MakeQueryItemCollection(AutoReportDocument& document) {
    // The items are fixed at this moment. Items added to the report later do not appear, and those
    // removed are found by IsCurrent when they are asked for.
    std::vector<AtValue*> items;
    CollectReportQueryItems(document.Document(), items);
    auto* pCollection = new ReportListCollection<AtValue>(new QueryItemMech(document, std::move(items)));
    return pCollection->GiveCreationReference();
}

IDispatch* MakeSelectedFrameCollection(AutoReportDocument& document, BOOL bAll) {
    CZelDoc& doc = document.Document();
    std::vector<AtRepObj*> selected;
    doc.GetSelectedObjects(selected);
    std::vector<AtRepObj*> objects;
    // Without bAll only the selected objects themselves are listed, in the order the document
    // gives them.
    if (!bAll) {
        objects = selected;
    } else {
        // Every selected object collects itself and what it holds; the
        // collected list is then read backwards.
        CObList collected;
        for (AtRepObj* pObject : selected) pObject->CollectObjects(collected);
        // A collected list of X, Y, Z becomes Z, Y, X, and client indexes follow that order.
        // Duplicates are not filtered here.
        for (POSITION pos = collected.GetTailPosition(); pos != nullptr;)
            objects.push_back(static_cast<AtRepObj*>(collected.GetPrev(pos)));
    }
    auto* pCollection = new ReportListCollection<AtRepObj>(new SelectFrameMech(document, std::move(objects)));
    return pCollection->GiveCreationReference();
}
