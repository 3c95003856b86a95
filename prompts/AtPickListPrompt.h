// A prompt answered by choosing from a list of values, which comes from a
// delimited data file, from a column of another report's query, or from
// catalog items (the three kinds below this class; each loads the list its
// own way).
//
// The list holds the use values (what goes into SQL) and, when the values
// come as pairs, the display values beside them (what the user sees). The
// answer is the selected use values: never fewer than one element, the
// first of them the prompt's value text.
#pragma once

#include <vector>

#include "AtPrompt.h"
#include "CollArrays.h"
#include "CollTemplates.h"

class AtQCol;
class AtQuery;
class CStringList;

// One loaded row before sorting: the display text, then the use text.
struct PicklistPair {
    CString display;
    CString use;
};

// How loaded values are compared for sorting (per thread, set by the
// loader just before it sorts on that thread): 2 whole numbers, 3 text ignoring case, 4
// dates, 5 times, 6 date-times, 7 intervals; any other type compares equal.
void SetPickValueComparisonType(int dataType);
int GetPickValueComparisonType();
// Negative, zero or positive as a sorts before, with or after b.
int ComparePickValues(const CString& a, const CString& b);
// Display texts first, then use texts.
int ComparePickValues(const PicklistPair& a, const PicklistPair& b);

class AtPickListPrompt : public AtPrompt {
    DECLARE_DYNAMIC(AtPickListPrompt)
public:
    AtPickListPrompt();
    AtPickListPrompt(const AtPickListPrompt& other);
    AtPickListPrompt& operator=(const AtPickListPrompt& other);
    ~AtPickListPrompt() override;

    // ---- slots ----
    // Unloads the list and drops the answer and the selection.
    void ResetOptions() override;
    BOOL IsPickList() const override { return TRUE; }
    const AtPickListPrompt* AsPickList() const override { return this; }
    AtPickListPrompt* AsPickList() override { return this; }
    BOOL IsEqual(const AtPrompt* other) const override;
    BOOL IsIncompatible(const AtPrompt* other) const override;
    // The first selected value.
    CString GetValueText() const override;
    // A multi-select prompt (or one without a selection) ends up with this
    // one selected value.
    void SetValueText(const CString& text) override;
    void CopyValueFrom(const AtPromptHolder& source) override;
    void ClearValue() override;
    BOOL HasValue() const override;
    // A list of the literals of the selected values (a marker while
    // markers are in use and at most one value is selected).
    CExpr* CreateValueExpr() override;
    int Accept(AtPromptVisitor& visitor) override;
    int Accept(AtPromptTask& task) override;
    // Fills the list from its source; TRUE when the list holds the values.
    // Only the report source uses the answer list and the position (its
    // report's own prompts consume answers first).
    virtual BOOL LoadPickValues(CStringList* answers, POSITION* position) = 0;

    // ---- flags ----
    BOOL HasUseValues() const { return m_useValuesApart; }
    int GetDisplayDataType() const { return m_displayDataType; }
    void SetDisplayDataType(int dataType) { m_displayDataType = dataType; }
    BOOL IsSortValues() const { return m_sortValues; }
    void SetSortValues(BOOL sort) { m_sortValues = sort ? TRUE : FALSE; }
    BOOL AreValuesLoaded() const { return m_valuesLoaded; }

    // ---- the answer ----
    // After taking over the linked prompt's answer.
    const CStringArray& GetSelectedValues() const;
    CString GetSelectedValue(INT_PTR index) const;
    // Empty elements set the empty-answer flag; an empty array leaves one
    // empty selected value.
    void SetSelectedValues(const CStringArray& values);
    const CUIntArray& GetSelectedIndexes() const { return m_selectedIndexes; }
    // An empty array also empties the value text.
    void SetSelectedIndexes(const CUIntArray& indexes);
    // The positions in the shown values of the selected values (by display
    // text when the values come in pairs, trailing blanks ignored); left as
    // they were when none is found.
    void SyncSelectedIndexes();

    // ---- the list ----
    // The display values when the values come in pairs, else the use values.
    const CStringArray& GetShownValues() const;
    const CStringArray& GetPickValues() const { return m_pickValues; }
    const CStringArray& GetDisplayValues() const { return m_displayValues; }
    // Empty beyond the end.
    CString GetValueAt(INT_PTR index) const;
    CString GetDisplayValueAt(INT_PTR index) const;
    // The use value shown as text (case matters); empty when none.
    CString UseValueForDisplay(const CString& text) const;
    // The display value of a use value; empty when none.
    CString DisplayForUseValue(const CString& text) const;
    // Batched answers: the display and use lists replace the list (same
    // lengths); an empty use list empties the value text.
    void SetPickValues(const CStringArray& displayValues, const CStringArray& useValues);
    // Unloaded, empty, no answer.
    void ClearPickValues();

    // The loaders' end: with pairs, sorts the pending pairs (when sorting)
    // and moves them into the list; without, sorts the use values.
    void FinishLoading(BOOL pairs);

    using AtPrompt::Serialize;
    void Serialize(MFCArchive& ar) override;

protected:
    // What the loaders fill.
    void BeginLoading();
    void AddLoadedValue(const CString& use) { m_pickValues.Add(use); }
    void AddLoadedPair(const CString& display, const CString& use) { m_pendingPairs.push_back({display, use}); }
    void SetUseValuesApart(BOOL apart) { m_useValuesApart = apart ? TRUE : FALSE; }
    void SetValuesLoaded(BOOL loaded) { m_valuesLoaded = loaded ? TRUE : FALSE; }
    // Empties the use and display values and the pending pairs.
    void EmptyLists();
    // The query sources' end: runs the query (its use column and, when
    // values come in pairs, its display column in place) through the
    // prompt services, takes at most maxValues rows and finishes loading,
    // sorted by the display column's data type when there is one, else by
    // the use column's. Without a display column a list that keeps its use
    // values apart shows the use values. FALSE when the query did not run.
    BOOL LoadQueryRows(AtQuery& query, AtQCol& use, AtQCol* display, int maxValues);
    // The common definition-text piece of the kinds: "," and the sort word.
    CString SortWordField() const;
    // The three fields that the kinds compare on top of the common ones.
    BOOL PickFieldsEqual(const AtPickListPrompt& other) const;

private:
    int m_displayDataType = 0;
    BOOL m_useValuesApart = FALSE;
    BOOL m_valuesLoaded = FALSE;
    BOOL m_sortValues = TRUE;
    CStringArray m_selectedValues;
    CStringArray m_pickValues;
    CStringArray m_displayValues;
    std::vector<PicklistPair> m_pendingPairs;
    CUIntArray m_selectedIndexes;
};
