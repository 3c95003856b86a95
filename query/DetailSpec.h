// DetailSpec: how one cell column of a crosstab's inner query is summed up
// in the crosstab - the cell column, the builder's optional second column
// and option word, the total function, the aggregate kind, the group levels
// the cell is also summed at (one flag per level of the inner query, index
// level - 1) and the two overall totals.
//
// The columns are not owned (they belong to the inner query).
#pragma once

#include "ZelObject.h"
#include "wintypes.h"

#include <vector>

class AtExprToken;
class AtQCol;
class CObList;
class MFCArchive;

// Aggregate kinds of a cell specification.
namespace XtabAggregate {
constexpr int None = 0;
constexpr int Sum = 1;
constexpr int Count = 2;
constexpr int Minimum = 3;
constexpr int Maximum = 4;
constexpr int Average = 5;
constexpr int Percentage = 6;
}  // namespace XtabAggregate

class DetailSpec : public ZelObject {
    DECLARE_SERIAL(DetailSpec)
public:
    // No columns, total function 1, sum, no level flags, no overall totals.
    DetailSpec() = default;
    DetailSpec(const DetailSpec& other) = default;
    DetailSpec& operator=(const DetailSpec& other) = default;
    DetailSpec(AtQCol* pColumn, const std::vector<BYTE>& levels, int nTotalFunction, int nAggregateKind,
               BOOL bRowOverall, BOOL bColumnOverall, AtQCol* pSecondColumn, int nOptionWord);

    // Columns as object references, then the 16-bit fields, the 32-bit count
    // of level flags and one 16-bit word per flag.
    void Serialize(MFCArchive& ar) override;

    AtQCol* GetColumn() const { return m_pColumn; }
    void SetColumn(AtQCol* pColumn) { m_pColumn = pColumn; }
    AtQCol* GetSecondColumn() const { return m_pSecondColumn; }
    void SetSecondColumn(AtQCol* pColumn) { m_pSecondColumn = pColumn; }
    int GetOptionWord() const { return m_nOptionWord; }
    void SetOptionWord(int n) { m_nOptionWord = n; }
    int GetTotalFunction() const { return m_nTotalFunction; }
    void SetTotalFunction(int n) { m_nTotalFunction = n; }
    int GetAggregateKind() const { return m_nAggregateKind; }
    void SetAggregateKind(int n) { m_nAggregateKind = n; }
    const std::vector<BYTE>& GetLevels() const { return m_levels; }
    void CopyLevels(const std::vector<BYTE>& levels) { m_levels = levels; }
    // The flag at the 0-based level index; 0 beyond the array.
    BOOL GetLevelFlag(int nIndex) const;
    // Grows the array as needed.
    void SetLevelFlag(int nIndex, BOOL bFlag);
    BOOL GetRowOverall() const { return m_bRowOverall; }
    void SetRowOverall(BOOL b) { m_bRowOverall = b; }
    BOOL GetColumnOverall() const { return m_bColumnOverall; }
    void SetColumnOverall(BOOL b) { m_bColumnOverall = b; }

    // Compares with the specification that replaces this one: TRUE when the
    // difference needs a new run (another column, second column, option
    // word, total function, number of levels, aggregate kind or row
    // overall, or another flag at a level that a row item has). Otherwise
    // the other flags and the column overall are taken over and FALSE is
    // answered.
    BOOL AbsorbChanges(const DetailSpec& newer, const CObList& rowItems);
    // The aggregate kind of the token's class (0 for any other token).
    void SetAggregateFrom(const AtExprToken* pToken);
    // A new token of the aggregate kind; null for kind 0 or a kind without
    // a token.
    AtExprToken* CreateAggregateToken() const;

private:
    AtQCol* m_pColumn = nullptr;
    AtQCol* m_pSecondColumn = nullptr;
    int m_nOptionWord = 0;
    int m_nTotalFunction = 1;
    int m_nAggregateKind = XtabAggregate::Sum;
    std::vector<BYTE> m_levels;
    BOOL m_bRowOverall = FALSE;
    BOOL m_bColumnOverall = FALSE;
};
