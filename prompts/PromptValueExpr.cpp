/*
 * Turns values chosen for a prompt into SQL conditions on a query column: a single value, a range,
 * null or blank, or null. Each BuildCondition first has FindColumn resolve the column and build
 * its SQL expression, which the pair and the null-or-blank condition may pass through ApplyTrim.
 * The expression is then joined with marker nodes that carry the item's name, data type and kind;
 * the value texts themselves do not enter the condition. CExprHolder keeps loose nodes until a
 * parent node takes them, so the order of Release calls matters. The chosen column is remembered
 * in the object and stored with it.
 */
#include "PromptValueExpr.h"

#include "AtExpr.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "CCondExpr.h"
#include "CExprFunction.h"
#include "CExprLiteral.h"
#include "CExprPromptMarker.h"
#include "CollLists.h"
#include "MFCArchive.h"
#include "StringUtils.h"
#include "catalog/catfile/CatFile.h"

// The base class has run-time type information only, while the four others can be created from an
// archive. Archives find classes by name, so renaming one breaks the reading of stored objects.
IMPLEMENT_DYNAMIC(PromptValueExpr, ZelObject)
IMPLEMENT_SERIAL(PromptValuePair, PromptValueExpr, 0)
IMPLEMENT_SERIAL(PromptValueRange, PromptValueExpr, 0)
IMPLEMENT_SERIAL(PromptValueNB, PromptValueExpr, 0)
IMPLEMENT_SERIAL(PromptValueNULL, PromptValueExpr, 0)

namespace {

// A query of typed-in SQL: its columns are never matched by values.
BOOL IsTypeInQuery(const AtQuery* query) {
    // Compares the name of the object's own class, so a class derived from it would not match. A
    // null query counts as not typed in.
    return query != nullptr && CString(query->GetRuntimeClass()->m_lpszClassName) == "AtTypeInQuery";
}

template <class Marker>
Marker* NewMarker(const CString& name, int dataType, int kind) {
    auto* marker = new Marker;
    marker->Set(name, dataType, kind);
    return marker;
}

CExpr* Comparison(CCondExprComparison* node, CExpr* left, CExpr* right) {
    node->Init(left, right);
    return node;
}

CExpr* NullTest(CExpr* value) {
    auto* node = new CCondExprNullPred;
    node->Init(value, FALSE);
    return node;
}

}  // namespace

PromptValueExpr::PromptValueExpr(int kind, const char* itemName, AtQCol* column)
    : m_itemName(itemName != nullptr ? itemName : ""), m_column(column), m_kind(kind) {}

// Compares kind and item name only; the column and the catalog identifier play no part. Classes
// with values of their own call this and then compare those too.
BOOL PromptValueExpr::IsSameValue(const PromptValueExpr& other) const {
    return other.m_kind == m_kind && other.m_itemName == m_itemName;
}

void PromptValueExpr::SetCatalogId(const CatListID* id) {
    // Null leaves the present identifier as it is; it does not clear it.
    if (id != nullptr) m_catalogId = *id;
}

BOOL PromptValueExpr::MatchesColumn(const AtQCol* column) const {
    if (column == nullptr) return FALSE;
    const AtExpr* expression = column->GetExpression();
    // Equal identifiers settle the match even when the names differ. If either identifier is null,
    // or the two differ, the trimmed names still decide.
    if (expression != nullptr && !expression->GetID().IsNull() && !m_catalogId.IsNull() &&
        expression->GetID() == m_catalogId) {
        return TRUE;
    }
    return StringsMatch(TrimWhiteSpace(m_itemName), TrimWhiteSpace(column->GetName()), FALSE);
}

// Resolves the column and builds a new SQL expression for it, which the caller must take into a
// holder at once. On failure it answers null, with columnExpr null and dataType 0, and the callers
// then build no condition.
AtQCol* PromptValueExpr::FindColumn(const CObList& columns, CExpr*& columnExpr, int& dataType) {
    columnExpr = nullptr;
    dataType = 0;
    // The list is searched only while no column is known; one given to the constructor, read from
    // an archive or found earlier is used even if it is not in columns. The first match wins.
    if (m_column == nullptr) {
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
            auto* column = DYNAMIC_DOWNCAST(AtQCol, columns.GetNext(pos));
            if (column != nullptr && MatchesColumn(column) && !IsTypeInQuery(column->GetQuery())) {
                m_column = column;
                break;
            }
        }
    }
    if (m_column == nullptr) return nullptr;
    columnExpr = m_column->BuildSqlExpression();
    dataType = m_column->GetDataType();
    return m_column;
}

// Wraps the column expression in a trim for the listed database codes, provided the column's
// expression can be pushed down. Mode 0 means nothing applied, 1 means trimmed, and 2 tells
// PromptValueNB that the null test alone is enough. The pointer is passed by reference because the
// wrapping node replaces it and takes over the old one.
void PromptValueExpr::ApplyTrim(CExpr*& columnExpr, CString& databaseCode, int& mode) const {
    mode = 0;
    databaseCode.Empty();
    CatFile* catalog = GetCurrentCatFile();
    if (catalog != nullptr && catalog->IsOpen()) databaseCode = catalog->GetDatabaseCode();
    const BOOL padded = databaseCode == "OD" || databaseCode == "O6" || databaseCode == "SB" ||
                        (databaseCode == "OR" && m_column != nullptr && m_column->GetSqlType() != 1);
    const AtExpr* expression = m_column != nullptr ? m_column->GetExpression() : nullptr;
    if (!padded || expression == nullptr || !expression->CanBePushedDown() || columnExpr == nullptr) return;
    // An expression that is a trim already is not wrapped twice, but still gets a mode below.
    if (!columnExpr->IsKindOf(RUNTIME_CLASS(CExprFnTrim))) {
        auto* trim = new CExprFnTrim;
        trim->Init(columnExpr);
        columnExpr = trim;
    }
    // The conditional covers the whole test before it: a null-or-blank value gives 2 with code O6
    // and 1 with code SB, and a value of another kind gives 1 with either.
    mode = m_kind == PromptValueKind::NullOrBlank && (databaseCode == "O6" || databaseCode == "OR") ? 2 : 1;
}

// Reading must follow the writing order exactly, since the archive holds no field names. Derived
// classes call this before handling their own fields, in both directions.
void PromptValueExpr::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_itemName);
        ar.WriteObject(m_column);
        ar.WriteWord(static_cast<SHORT>(m_kind));
        ar.WriteWord(static_cast<SHORT>(m_used));
        m_catalogId.Write(ar);
        return;
    }
    ar.ReadString(m_itemName);
    m_column = ReadTypedObject<AtQCol>(ar);
    // The cast through SHORT restores the sign: -1 travels as the word 0xFFFF and comes back as
    // -1, not 65535.
    m_kind = static_cast<SHORT>(ar.ReadWord());
    m_used = static_cast<SHORT>(ar.ReadWord());
    m_catalogId = CatListID();
    m_catalogId.Read(ar);
}

// ---------------------------------------------------------------- pair

PromptValuePair::PromptValuePair(const char* itemName, const char* value, BOOL trim, AtQCol* column)
    : PromptValueExpr(PromptValueKind::Pair, itemName, column), m_value(value != nullptr ? value : ""),
      m_trim(trim ? 1 : 0) {}

void PromptValuePair::GetText(CString& text) const { text = GetItemName() + " = " + m_value; }

BOOL PromptValuePair::IsSameValue(const PromptValueExpr& other) const {
    // An object of another class gives null here and so is never the same value.
    const auto* pair = DYNAMIC_DOWNCAST(PromptValuePair, const_cast<PromptValueExpr*>(&other));
    return pair != nullptr && PromptValueExpr::IsSameValue(other) && pair->m_value == m_value;
}

// Builds marker = column, with the marker as the left operand. Null means that no column matched,
// and markers is then untouched.
CExpr* PromptValuePair::BuildCondition(CObList& markers, const CObList& columns) {
    CExpr* column = nullptr;
    int dataType = 0;
    if (FindColumn(columns, column, dataType) == nullptr) return nullptr;
    CExprHolder keep(column);
    if (m_trim != 0) {
        CString code;
        int mode = 0;
        // The holder gives the node up before the call, because ApplyTrim may put it under a new
        // trim node. Holding both would leave the column expression with two owners.
        CExpr* adjusted = keep.Release();
        ApplyTrim(adjusted, code, mode);
        keep.Reset(adjusted);
    }
    auto* marker = NewMarker<CExprPromptValueMarker>(GetItemName(), dataType, PromptValueKind::Pair);
    // The list refers to the same node that the condition holds, not to a copy, so the entry is
    // usable only while the condition lives.
    markers.AddTail(marker);
    return Comparison(new CCondExprCmpEqual, marker, keep.Release());
}

void PromptValuePair::Serialize(MFCArchive& ar) {
    PromptValueExpr::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_value);
        ar.WriteWord(static_cast<WORD>(m_trim));
    } else {
        ar.ReadString(m_value);
        m_trim = ar.ReadWord();
    }
}

// ---------------------------------------------------------------- range

PromptValueRange::PromptValueRange(const char* itemName, const char* start, const char* end, AtQCol* column)
    : PromptValueExpr(PromptValueKind::Range, itemName, column), m_start(start != nullptr ? start : ""),
      m_end(end != nullptr ? end : "") {}

void PromptValueRange::GetText(CString& text) const {
    text = GetItemName() + " = ( " + m_start + ", " + m_end + " )";
}

BOOL PromptValueRange::IsSameValue(const PromptValueExpr& other) const {
    const auto* range = DYNAMIC_DOWNCAST(PromptValueRange, const_cast<PromptValueExpr*>(&other));
    return range != nullptr && PromptValueExpr::IsSameValue(other) && range->m_start == m_start &&
           range->m_end == m_end;
}

// Builds start <= column AND column <= end, so both ends belong to the range: with 10 and 20, the
// values 10 and 20 match. The column expression is not trimmed here.
CExpr* PromptValueRange::BuildCondition(CObList& markers, const CObList& columns) {
    CExpr* column = nullptr;
    int dataType = 0;
    if (FindColumn(columns, column, dataType) == nullptr) return nullptr;
    CExprHolder keep(column);
    auto* start = NewMarker<CExprPromptStartValueMarker>(GetItemName(), dataType, PromptValueKind::Range);
    markers.AddTail(start);
    // The column stands in both comparisons and a node can have only one parent, so the first gets
    // a deep copy and the second the original.
    CExprHolder first(Comparison(new CCondExprCmpLe, start, keep->DeepCopy()));
    auto* end = NewMarker<CExprPromptEndValueMarker>(GetItemName(), dataType, PromptValueKind::Range);
    CExpr* second = Comparison(new CCondExprCmpLe, keep.Release(), end);
    auto* both = new CCondExprAnd;
    both->Init(first.Release(), second);
    return both;
}

void PromptValueRange::Serialize(MFCArchive& ar) {
    PromptValueExpr::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_start);
        ar.WriteString(m_end);
    } else {
        ar.ReadString(m_start);
        ar.ReadString(m_end);
    }
}

// ---------------------------------------------------------------- NB and NULL

void PromptValueNB::GetText(CString& text) const { text = GetItemName() + " is NB"; }

// Builds a null test on the column, joined by OR with a comparison to a blank literal unless
// ApplyTrim answered mode 2.
CExpr* PromptValueNB::BuildCondition(CObList& markers, const CObList& columns) {
    CExpr* column = nullptr;
    int dataType = 0;
    if (FindColumn(columns, column, dataType) == nullptr) return nullptr;
    CExprHolder keep(column);
    // No condition is built on an aggregate; the holder frees the expression, and markers has not
    // been touched yet.
    if (column->ContainsAggregate()) return nullptr;
    CString code;
    int mode = 0;
    CExpr* adjusted = keep.Release();
    ApplyTrim(adjusted, code, mode);
    keep.Reset(adjusted);
    // The copy must be made before the first marker takes the original as its operand. It already
    // includes a trim, if one was added, and its holder frees it when the null test alone is
    // returned.
    CExprHolder copy(keep->DeepCopy());
    auto* marker = NewMarker<CExprPromptExprMarker>(GetItemName(), dataType, PromptValueKind::NullOrBlank);
    marker->InitOperand(keep.Release());
    markers.AddTail(marker);
    CExprHolder isNull(NullTest(marker));
    if (mode == 2) return isNull.Release();
    auto* second = NewMarker<CExprPromptExprMarker>(GetItemName(), dataType, PromptValueKind::NullOrBlank);
    second->InitOperand(copy.Release());
    auto* blank = new CExprCharLiteral;
    CExprHolder keepBlank(blank);
    // The literal depends on the database code; for SB it is a single blank.
    blank->SetCharValue(code == "SB" ? " " : "");
    CExpr* isBlank = Comparison(new CCondExprCmpEqual, second, keepBlank.Release());
    auto* either = new CCondExprOr;
    either->Init(isNull.Release(), isBlank);
    return either;
}

void PromptValueNULL::GetText(CString& text) const { text = GetItemName() + " is NULL"; }

// Builds a null test alone, over a marker that takes the untrimmed column expression as its
// operand. Without a matching column, or with an aggregate, it answers null and leaves markers
// unchanged.
CExpr* PromptValueNULL::BuildCondition(CObList& markers, const CObList& columns) {
    CExpr* column = nullptr;
    int dataType = 0;
    if (FindColumn(columns, column, dataType) == nullptr) return nullptr;
    CExprHolder keep(column);
    if (column->ContainsAggregate()) return nullptr;
    auto* marker = NewMarker<CExprPromptExprMarker>(GetItemName(), dataType, PromptValueKind::Null);
    marker->InitOperand(keep.Release());
    markers.AddTail(marker);
    return NullTest(marker);
}
