/*
 * Holds the values of a pick list and the answer chosen from them, sorts the values and turns the
 * answer into SQL. A load empties the lists, adds values or pairs, sets the comparison type and
 * calls FinishLoading, which leaves the use and display values in two arrays with matching
 * positions. The answer lives apart from the lists, as selected texts and selected positions,
 * together with a flag that tells a deliberately empty answer from none. Most changes to the
 * answer end in SetValueText, which keeps at least one selected text and updates that flag.
 */
#include "AtPickListPrompt.h"

#include <algorithm>
#include <memory>
#include <new>

#include "AtDataSetPrompt.h"
#include "AtPromptHolder.h"
#include "AtPromptVisitor.h"
#include "AtQCol.h"
#include "BuildGates.h"
#include "CExpr.h"
#include "MFCArchive.h"
#include "Mbcs.h"
#include "BuildNumbers.h"
#include "PromptServices.h"
#include "CExprStructural.h"
#include "PromptStrings.h"
#include "StringUtils.h"
#include "TextUtils.h"

IMPLEMENT_DYNAMIC(AtPickListPrompt, AtPrompt)

namespace {

// Per thread: the loader sets it just before it sorts, on its own thread.
thread_local int g_comparisonType = 0;

// The numbers of a date, time, date-time or interval text in order (a
// leading minus makes the first one negative), which compare as the values
// do for the forms the program writes (year first, hours before minutes).
std::vector<long long> NumbersOf(const CString& text) {
    // 2024-03-09 gives 2024, 3, 9, and -5 12:30 gives -5, 12, 30. Only a minus at the start counts
    // as a sign; later ones are separators.
    std::vector<long long> numbers;
    const char* p = text;
    bool negative = false;
    while (*p == ' ') ++p;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    while (*p != '\0') {
        if (*p >= '0' && *p <= '9') {
            long long n = 0;
            while (*p >= '0' && *p <= '9') {
                // Once the number has reached the bound, further digits are passed over without
                // being added, so a long run of digits cannot overflow.
                if (n < 100000000000LL) n = n * 10 + (*p - '0');
                ++p;
            }
            numbers.push_back(numbers.empty() && negative ? -n : n);
        } else {
            ++p;
        }
    }
    return numbers;
}

int Sign(long long d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

void CopyArray(CStringArray& to, const CStringArray& from) { to.Copy(from); }

}  // namespace

void SetPickValueComparisonType(int dataType) { g_comparisonType = dataType; }
int GetPickValueComparisonType() { return g_comparisonType; }

int ComparePickValues(const CString& a, const CString& b) {
    switch (g_comparisonType) {
        // Widened before the subtraction, which could overflow an int: -2147483648 against 1 gives
        // -2147483649 and so -1.
        case PromptType::Number: return Sign(static_cast<long long>(atoi(a)) - atoi(b));
        case PromptType::String: return Sign(a.CompareNoCase(b));
        case PromptType::Date:
        case PromptType::Time:
        case PromptType::DateTime:
        case PromptType::Interval: {
            const std::vector<long long> x = NumbersOf(a);
            const std::vector<long long> y = NumbersOf(b);
            // Compares number by number, and a text that runs out first is the smaller one: 2024,
            // 3 comes before 2024, 3, 9, and a text without numbers comes before both.
            return x < y ? -1 : (y < x ? 1 : 0);
        }
        // Values of other types all count as equal, so the stable sort leaves them in the order
        // they were loaded.
        default: return 0;
    }
}

// Rows are ordered by what the user sees; the use value only settles ties. Both are compared by
// the same type.
int ComparePickValues(const PicklistPair& a, const PicklistPair& b) {
    const int byDisplay = ComparePickValues(a.display, b.display);
    return byDisplay != 0 ? byDisplay : ComparePickValues(a.use, b.use);
}

// The selection starts with one empty text, so the answer has a slot from the beginning.
AtPickListPrompt::AtPickListPrompt() { m_selectedValues.Add(CString()); }

// Copies the options only: the answer, the loaded values and their flag are left behind, unlike in
// the assignment below.
AtPickListPrompt::AtPickListPrompt(const AtPickListPrompt& other) : AtPrompt(other) {
    m_selectedValues.Add(CString());
    m_displayDataType = other.m_displayDataType;
    m_useValuesApart = other.m_useValuesApart;
    m_sortValues = other.m_sortValues;
}

AtPickListPrompt& AtPickListPrompt::operator=(const AtPickListPrompt& other) {
    if (&other == this) return *this;
    AtPrompt::operator=(other);
    m_displayDataType = other.m_displayDataType;
    m_useValuesApart = other.m_useValuesApart;
    m_valuesLoaded = other.m_valuesLoaded;
    m_sortValues = other.m_sortValues;
    CopyArray(m_selectedValues, other.m_selectedValues);
    CopyArray(m_pickValues, other.m_pickValues);
    CopyArray(m_displayValues, other.m_displayValues);
    m_selectedIndexes.Copy(other.m_selectedIndexes);
    return *this;
}

AtPickListPrompt::~AtPickListPrompt() = default;

void AtPickListPrompt::ResetOptions() {
    AtPrompt::ResetOptions();
    m_displayDataType = 0;
    m_useValuesApart = FALSE;
    ClearPickValues();
    EmptyLists();
    m_selectedValues.RemoveAll();
    m_selectedValues.Add(CString());
    m_selectedIndexes.RemoveAll();
}

// The loaded flag takes part but the values do not, so a loaded list differs from an unloaded one
// with the same options.
BOOL AtPickListPrompt::PickFieldsEqual(const AtPickListPrompt& other) const {
    return m_useValuesApart == other.m_useValuesApart && m_displayDataType == other.m_displayDataType &&
           m_valuesLoaded == other.m_valuesLoaded;
}

BOOL AtPickListPrompt::IsEqual(const AtPrompt* other) const {
    const AtPickListPrompt* p = other != nullptr ? other->AsPickList() : nullptr;
    return p != nullptr && AtPrompt::IsEqual(other) && PickFieldsEqual(*p);
}

BOOL AtPickListPrompt::IsIncompatible(const AtPrompt* other) const {
    const AtPickListPrompt* p = other != nullptr ? other->AsPickList() : nullptr;
    return p == nullptr || AtPrompt::IsIncompatible(other) || !PickFieldsEqual(*p);
}

CString AtPickListPrompt::GetValueText() const {
    // Comes before the selection is read, as in the other getters of the answer and in
    // CreateValueExpr.
    TakeOverLinkedValue();
    return m_selectedValues.IsEmpty() ? CString() : m_selectedValues[0];
}

// On a multi-select prompt this cuts the selection down to the one text. An empty text is recorded
// as a deliberate empty answer, which makes HasValue return TRUE for a prompt without a link.
void AtPickListPrompt::SetValueText(const CString& text) {
    if (IsMultiSelect() || m_selectedValues.IsEmpty()) m_selectedValues.SetSize(1);
    m_selectedValues[0] = text;
    SetEmptyAnswer(text.IsEmpty());
}

void AtPickListPrompt::CopyValueFrom(const AtPromptHolder& source) {
    AtPrompt* from = SourceOf(source);
    if (from == nullptr || from == this) return;
    const AtPickListPrompt* pick = from->AsPickList();
    // With A and B selected in the source, a multi-select prompt takes both and a single-select
    // prompt only A. A single-select source falls through to the plain text copy at the end.
    if (pick != nullptr && pick->IsMultiSelect()) {
        if (IsMultiSelect()) {
            SetSelectedValues(pick->GetSelectedValues());
        } else {
            SetValueText(pick->GetValueText());
        }
        return;
    }
    if (from->IsMultiSelect() && from->IsDataSetPrompt()) {
        SetSelectedValues(static_cast<AtDataSetPrompt*>(from)->GetValues());
        return;
    }
    SetValueText(from->GetValueText());
}

void AtPickListPrompt::ClearValue() {
    m_selectedValues.RemoveAll();
    m_selectedIndexes.RemoveAll();
    SetValueText(CString());
    // Must follow SetValueText, which has just marked the empty text as an answer; otherwise a
    // cleared prompt would still count as answered.
    SetEmptyAnswer(FALSE);
}

BOOL AtPickListPrompt::HasValue() const {
    if (HasLinkedPrompt()) return LinkedHasValue();
    if (m_selectedValues.IsEmpty()) return FALSE;
    return !m_selectedValues[0].IsEmpty() || IsEmptyAnswer();
}

CExpr* AtPickListPrompt::CreateValueExpr() {
    TakeOverLinkedValue();
    BOOL markerTaken = FALSE;
    // Several selected values rule out the single marker and need the list built below.
    CExpr* marker = CreateMarkerExpr(!IsMultiSelect() || m_selectedValues.GetSize() <= 1, markerTaken);
    if (markerTaken) return marker;
    if (GetDataType() == PromptType::None) return nullptr;
    CExprHolder list(new CExprColList);
    // The literals are owned here until all of them exist, so a null one halfway frees those made
    // before it.
    std::vector<std::unique_ptr<CExpr>> literals;
    for (INT_PTR i = 0; i < m_selectedValues.GetSize(); ++i) {
        std::unique_ptr<CExpr> literal(CreateLiteral(GetDataType(), m_selectedValues[i]));
        // A type without literals gives no list at all, never a shorter one.
        if (literal == nullptr) return nullptr;
        literals.push_back(std::move(literal));
    }
    // Filled while the literals still have their owners, so a failure in AddTail loses none of
    // them; ownership is given up only afterwards.
    CObList items;
    for (const std::unique_ptr<CExpr>& literal : literals) items.AddTail(literal.get());
    // The list takes the literals over.
    for (std::unique_ptr<CExpr>& literal : literals) literal.release();
    static_cast<CExprColList*>(list.Get())->SetItems(items);
    return list.Release();
}

int AtPickListPrompt::Accept(AtPromptVisitor& visitor) { return visitor.VisitPickList(*this); }
int AtPickListPrompt::Accept(AtPromptTask& task) { return task.VisitPickList(*this); }

const CStringArray& AtPickListPrompt::GetSelectedValues() const {
    TakeOverLinkedValue();
    return m_selectedValues;
}

CString AtPickListPrompt::GetSelectedValue(INT_PTR index) const {
    TakeOverLinkedValue();
    return index >= 0 && index < m_selectedValues.GetSize() ? m_selectedValues[index] : CString();
}

void AtPickListPrompt::SetSelectedValues(const CStringArray& values) {
    // The caller may pass the array that GetSelectedValues returned, which must not be copied onto
    // itself.
    if (&values != &m_selectedValues) m_selectedValues.Copy(values);
    // An empty selection becomes one empty text, marked as an empty answer.
    if (m_selectedValues.IsEmpty()) SetValueText(CString());
    for (INT_PTR i = 0; i < m_selectedValues.GetSize(); ++i) {
        if (m_selectedValues[i].IsEmpty()) SetEmptyAnswer(TRUE);
    }
}

void AtPickListPrompt::SetSelectedIndexes(const CUIntArray& indexes) {
    if (&indexes != &m_selectedIndexes) m_selectedIndexes.Copy(indexes);
    if (m_selectedIndexes.IsEmpty()) SetValueText(CString());
}

// Works out list positions from the selected texts, ignoring trailing white space and taking the
// first match. With A, B, C shown and C, X, A selected the result is 2, 0: X is skipped, so
// positions in the two arrays need not correspond.
void AtPickListPrompt::SyncSelectedIndexes() {
    const CStringArray& shown = GetShownValues();
    CUIntArray found;
    for (INT_PTR i = 0; i < m_selectedValues.GetSize(); ++i) {
        CString value = m_useValuesApart ? DisplayForUseValue(m_selectedValues[i]) : m_selectedValues[i];
        value = TrimTrailingWhiteSpace(value);
        for (INT_PTR k = 0; k < shown.GetSize(); ++k) {
            if (StringsMatch(TrimTrailingWhiteSpace(shown[k]), value, TRUE)) {
                found.Add(static_cast<UINT>(k));
                break;
            }
        }
    }
    // When nothing matches, the old indexes stay. Passing on an empty array would make
    // SetSelectedIndexes overwrite the answer with an empty text.
    if (!found.IsEmpty()) SetSelectedIndexes(found);
}

const CStringArray& AtPickListPrompt::GetShownValues() const {
    return m_useValuesApart ? m_displayValues : m_pickValues;
}

CString AtPickListPrompt::GetValueAt(INT_PTR index) const {
    return index >= 0 && index < m_pickValues.GetSize() ? m_pickValues[index] : CString();
}

CString AtPickListPrompt::GetDisplayValueAt(INT_PTR index) const {
    return index >= 0 && index < m_displayValues.GetSize() ? m_displayValues[index] : CString();
}

// The first match wins, so of two rows shown alike the use value of the earlier one is returned.
// An empty result can mean no match or an empty use value.
CString AtPickListPrompt::UseValueForDisplay(const CString& text) const {
    const CStringArray& shown = GetShownValues();
    for (INT_PTR i = 0; i < shown.GetSize(); ++i) {
        if (StringsMatch(shown[i], text, TRUE)) return GetValueAt(i);
    }
    return CString();
}

CString AtPickListPrompt::DisplayForUseValue(const CString& text) const {
    for (INT_PTR i = 0; i < m_pickValues.GetSize(); ++i) {
        if (StringsMatch(m_pickValues[i], text, TRUE)) return GetDisplayValueAt(i);
    }
    return CString();
}

// Entry i of both arrays forms one row. An empty use list also resets the answer.
void AtPickListPrompt::SetPickValues(const CStringArray& displayValues, const CStringArray& useValues) {
    m_displayValues.Copy(displayValues);
    m_pickValues.Copy(useValues);
    if (useValues.IsEmpty()) SetValueText(CString());
    for (INT_PTR i = 0; i < useValues.GetSize(); ++i) {
        if (i >= displayValues.GetSize() || displayValues[i].IsEmpty()) SetEmptyAnswer(TRUE);
    }
}

void AtPickListPrompt::ClearPickValues() {
    // Lets the next load read the source again instead of returning early.
    m_valuesLoaded = FALSE;
    EmptyLists();
    ClearValue();
}

// Pairs wait in the pending list so that sorting moves use and display values together, and are
// split into the two arrays afterwards. Single values are already in place and are sorted through
// a copy. Numbers 10, 9 become 9, 10, while the same values compared as text keep their order. The
// comparison type must be set beforehand.
void AtPickListPrompt::FinishLoading(BOOL pairs) {
    auto less = [](const auto& a, const auto& b) { return ComparePickValues(a, b) < 0; };
    if (pairs) {
        if (m_pendingPairs.empty()) return;
        if (m_sortValues) std::stable_sort(m_pendingPairs.begin(), m_pendingPairs.end(), less);
        for (const PicklistPair& pair : m_pendingPairs) {
            m_pickValues.Add(pair.use);
            m_displayValues.Add(pair.display);
        }
        m_pendingPairs.clear();
        return;
    }
    if (m_pickValues.IsEmpty() || !m_sortValues) return;
    std::vector<CString> values(m_pickValues.GetData(), m_pickValues.GetData() + m_pickValues.GetSize());
    std::stable_sort(values.begin(), values.end(), less);
    for (size_t i = 0; i < values.size(); ++i) m_pickValues[static_cast<INT_PTR>(i)] = values[i];
}

// Unlike ClearPickValues this keeps the answer, so loading the values does not lose what was
// selected.
void AtPickListPrompt::BeginLoading() { EmptyLists(); }

BOOL AtPickListPrompt::LoadQueryRows(AtQuery& query, AtQCol& use, AtQCol* display, int maxValues) {
    std::vector<PicklistPair> rows;
    // On failure nothing has been added yet. The loaded flag is not set here in either case.
    if (!GetPromptServices().FetchPickListRows(query, use, display, maxValues, rows)) return FALSE;
    // However many rows the services give, the list keeps to the limit.
    const size_t limit = static_cast<size_t>(std::max(maxValues, 0));
    // A negative maximum counts as 0 and leaves no rows; cast directly it would become a huge
    // limit.
    if (rows.size() > limit) rows.resize(limit);
    // A list that keeps its use values apart but lost its display column
    // shows the use values: its display values are never left empty.
    const BOOL pairs = display != nullptr || HasUseValues();
    for (const PicklistPair& row : rows) {
        if (pairs) {
            AddLoadedPair(display != nullptr ? row.display : row.use, row.use);
        } else {
            AddLoadedValue(row.use);
        }
    }
    // Rows are sorted by what is shown first, so the display column's type is used when there is
    // one.
    SetPickValueComparisonType(display != nullptr ? display->GetDataType() : use.GetDataType());
    FinishLoading(pairs);
    return TRUE;
}

void AtPickListPrompt::EmptyLists() {
    m_pickValues.RemoveAll();
    m_displayValues.RemoveAll();
    // Pairs left from a broken load would otherwise be added to the lists by the next
    // FinishLoading.
    m_pendingPairs.clear();
}

CString AtPickListPrompt::SortWordField() const { return "," + FlagWord(m_sortValues == TRUE); }

void AtPickListPrompt::Serialize(MFCArchive& ar) {
    AtPrompt::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteBool(m_useValuesApart);
        ar.WriteWord(static_cast<SHORT>(m_displayDataType));
        ar.WriteBool(m_sortValues);
        // Reading stops at the same point; both sides must agree, or whatever a subclass stores
        // next would be read from the wrong position.
        if (!ArchiveKeepsAnswers()) return;
        CallSerialize(ar, m_selectedValues);
        CallSerialize(ar, m_pickValues);
        CallSerialize(ar, m_displayValues);
        ar.WriteBool(m_valuesLoaded);
        SerializeUIntArray(ar, m_selectedIndexes);
        return;
    }
    // Older files hold their flags as words, newer ones as single bytes, so the file's build
    // decides how many bytes each flag takes.
    const BOOL wordFlags = IsFileBuildOlderThan(ar, ZEL_BUILD_BYTE_FLAGS);
    auto readFlag = [&]() -> BOOL { return wordFlags ? ar.ReadWord() != 0 : ar.ReadBool(); };
    m_useValuesApart = readFlag();
    // The cast restores the sign: -1 is stored as the word 65535 and comes back as -1.
    m_displayDataType = static_cast<SHORT>(ar.ReadWord());
    // Files from before this flag have nothing to read here, and their lists count as sorted.
    m_sortValues = IsFileBuildOlderThan(ar, ZEL_BUILD_PICK_LIST_SORT_FLAG) ? TRUE : readFlag();
    if (!ArchiveKeepsAnswers()) return;
    CallSerialize(ar, m_selectedValues);
    // Restores the one slot that the constructor and SetValueText provide.
    if (m_selectedValues.IsEmpty()) m_selectedValues.Add(CString());
    CallSerialize(ar, m_pickValues);
    CallSerialize(ar, m_displayValues);
    m_valuesLoaded = readFlag();
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_SELECTED_INDEXES)) {
        // Older files hold no positions, so any left from earlier use of this object are dropped.
        m_selectedIndexes.RemoveAll();
    } else {
        SerializeUIntArray(ar, m_selectedIndexes);
    }
}
