#include "query/snapshot/AtXtabSnapshotTable.h"

#include "AtExpr.h"
#include "AtExprReferenceTokens.h"
#include "AtExprStructuralTokens.h"
#include "AtExprTokenFactory.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "ExprEnvironment.h"
#include "ExprTokenIds.h"
#include "ArchiveMode.h"
#include "BrnTypes.h"
#include "Cloning.h"
#include "CollLists.h"
#include "DetailSpec.h"
#include "NotBuilt.h"
#include "ProcessController.h"
#include "QueryPlainValueFormat.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "data/memory/TableBuffer.h"
#include "data/snapfile/SnapshotFileReader.h"
#include "data/snapfile/TypedValue.h"
#include "query/snapshot/SnapshotQueryRows.h"
#include "query/snapshot/XtabPlainCells.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

IMPLEMENT_SERIAL(AtXtabSnapshotTable, AtLocalSnapShotTable, 0)

namespace {

// Cell columns of a subtotal (a partial combination) carry this bit in
// their level byte, on top of 127 + the cell's index.
constexpr BYTE kSubtotalBit = QCOL_XTAB_CELL;
constexpr int kSubtotalBase = 127;
// Groups written between two status updates.
constexpr DWORD kGroupsPerStatus = 10;

int SortDirection(const AtQCol& column) {
    switch (column.GetSortOrder()) {
        case QColSort::Ascending: return 1;
        case QColSort::Descending: return -1;
        default: return 0;
    }
}

BOOL RowExists(AtQuery& query, DWORD dwRow) { return query.GetRowAddress(dwRow, CTableBuffer::kRead) != nullptr; }

// A copy of the column's value in the row, as the layer delivered it.
TypedValue ReadValue(const AtQCol& column, DWORD dwRow) {
    BOOL bNull = TRUE;
    const BYTE* pValue = SnapshotQueryRows::GetValue(column, dwRow, bNull);
    TypedValue view;
    view.Set(const_cast<BYTE*>(pValue), static_cast<WORD>(column.GetBufferLength()), bNull || pValue == nullptr,
             column.GetSqlType(), FALSE);
    TypedValue copy;
    copy.CopyFrom(view);
    return copy;
}

BOOL IsLongSqlType(int nSqlType) { return nSqlType == BRN_TYPE_BLOB || nSqlType == BRN_TYPE_LONGTEXT; }

std::vector<AtQCol*> ToVector(const CObList& list) {
    std::vector<AtQCol*> columns;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) columns.push_back(static_cast<AtQCol*>(list.GetNext(pos)));
    return columns;
}

const DetailSpec* FindSpec(const CObList& specs, const AtQCol* pColumn) {
    for (POSITION pos = specs.GetHeadPosition(); pos != nullptr;) {
        const auto* pSpec = dynamic_cast<const DetailSpec*>(specs.GetNext(pos));
        if (pSpec != nullptr && pSpec->GetColumn() == pColumn) return pSpec;
    }
    return nullptr;
}

// The label of the first level a combination does not reach.
UINT SummaryLabel(const DetailSpec* pSpec) {
    const int nKind = pSpec != nullptr ? pSpec->GetAggregateKind() : 0;
    if (nKind >= 1 && nKind <= 5) return IDS_CROSSTAB_LABEL_SUM + static_cast<UINT>(nKind - 1);
    if (nKind >= 6 && nKind <= 8) return IDS_CROSSTAB_LABEL_PERCENT;
    if (nKind >= 9 && nKind <= 11) return IDS_CROSSTAB_LABEL_RATIO;
    return IDS_CROSSTAB_LABEL_TOTAL;
}

// A clone of an inner column for the output: a new id, associated with the
// column it came from, unsorted and nullable.
AtQCol* CloneOutputColumn(AtQCol& source) {
    auto* pClone = dynamic_cast<AtQCol*>(Clone(&source, ZEL_ARCHIVE_QUERY_COPY));
    if (pClone == nullptr) AfxThrowMemoryException();
    pClone->AssignNewId();
    // The copy carries no expression: it takes the name the source shows
    // (its expression's), not the result column's name the source's last
    // run described ("c2"), so that the heading reads as the item.
    pClone->SetName(CString(source.GetName()));
    pClone->SetAssociatedColumn(&source);
    pClone->SetSort(QColSort::None, 0);
    pClone->SetNullableOverride(TRUE);
    return pClone;
}

// Expression data type of numbers.
constexpr int kNumberType = 2;

using xtabcells::IsAverageOverSecondColumn;

// aggregate ( detail cell ) for row-edge columns of the detail table.
AtExpr* MakeSubtotalExpression(const AtQCol& column, const DetailSpec* pSpec, AtSnapShotColumn& detailCell,
                               const CObList& detailRowColumns, BOOL bStoredAverages = FALSE) {
    AtExprToken* pAggregate = pSpec != nullptr ? pSpec->CreateAggregateToken() : nullptr;
    // The subtotal of an average over a second column sums the amounts up:
    // divided by the second column's subtotal it is the average of the
    // whole row. The pivot's own counts of plain values add up too.
    const AtQCol* pInner = column.GetAssociatedColumn();
    const BOOL bCountedByPivot = pInner != nullptr && pSpec != nullptr &&
                                 xtabcells::PlainAggregateKind(pSpec, *pInner) == XtabAggregate::Count;
    // An average sums its cells' shares of the rows it covers
    // (XtabPlainCells.h); a table a build wrote before the cells held
    // shares holds the cells' own averages, which only average.
    const BOOL bAveragedByPivot = pInner != nullptr && xtabcells::TotalAveragesRows(pSpec, *pInner) && !bStoredAverages;
    if (pAggregate == nullptr || pSpec->GetAggregateKind() == XtabAggregate::Percentage ||
        IsAverageOverSecondColumn(*pSpec) || bCountedByPivot || bAveragedByPivot) {
        delete pAggregate;
        pAggregate = CreateExprToken(column.GetDataType() == kNumberType || bCountedByPivot || bAveragedByPivot
                                         ? TokId::Sum
                                         : TokId::Count);
    }
    auto* pExpr = new AtExpr(AtExpr::KindCalculation);
    pExpr->SetName(column.GetName());
    pExpr->AddToken(pAggregate);
    pExpr->AddToken(new AtExprLeftParenthesis);
    pExpr->AddToken(new AtExprAtColumnMeta(&detailCell));
    pExpr->AddToken(new AtExprRightParenthesis);
    if (!detailRowColumns.IsEmpty()) {
        pExpr->AddToken(new AtExprBreakFor);
        for (POSITION pos = detailRowColumns.GetHeadPosition(); pos != nullptr;) {
            if (pos != detailRowColumns.GetHeadPosition()) pExpr->AddToken(new AtExprComma);
            // A group of the for list is a value: the column's expression.
            auto* pRow = static_cast<AtSnapShotColumn*>(detailRowColumns.GetNext(pos));
            pExpr->AddToken(new AtExprAtValue(new AtExpr(pRow, nullptr, pRow->GetName(), 0)));
        }
    }
    pExpr->Parse();
    return pExpr;
}

// A reference to another column of the crosstab query.
AtExprToken* ColumnReference(AtQCol* pColumn) {
    return new AtExprAtValue(GetExprEnvironment().CreateQueryColumnReference(pColumn));
}

// ( tokens of the expression )
void AppendParenthesized(AtExpr& into, const AtExpr& expression) {
    into.AddToken(new AtExprLeftParenthesis);
    into.AppendTokenCopies(expression.GetTokens());
    into.AddToken(new AtExprRightParenthesis);
}

// A new calculation named like the cell: ( the cell's expression ) / ; the
// divisor follows.
AtExpr* NewQuotientOf(const AtQCol& cell) {
    auto* pQuotient = new AtExpr(AtExpr::KindCalculation);
    pQuotient->SetName(cell.GetName());
    AppendParenthesized(*pQuotient, *cell.GetExpression());
    pQuotient->AddToken(CreateExprToken(TokId::Divide));
    return pQuotient;
}

BOOL HasNoEdges(const AtQCol& column) {
    CObList keys;
    column.GetKeyColumns(keys);
    return keys.IsEmpty();
}

}  // namespace

// ---- the pivot of one build ---------------------------------------------------------------

struct AtXtabSnapshotTable::Pivot {
    // An inner row of a row group and the cell slot of its combination.
    struct RowRecord {
        DWORD dwRow;
        size_t nSlot;
    };
    // A node of a value tree: children ordered by the level's direction.
    struct Node {
        TypedValue value;
        std::vector<std::unique_ptr<Node>> children;
        int nSlot = -1;               // column tree leaf: its cell slot
        std::vector<RowRecord> rows;  // row tree leaf
    };
    // What the writer needs of a generated column.
    struct Output {
        Output(AtQCol* pOut, AtQCol* pFrom, int nCellIndex = -1) : pColumn(pOut), pSource(pFrom), nCell(nCellIndex) {}
        AtQCol* pColumn;
        AtQCol* pSource;                // the inner column it stands for
        int nCell;                      // a full combination's cell index
        std::vector<TypedValue> combo;  // a subtotal's combination
        bool bSubtotal = false;
        int nPlainKind = 0;  // the aggregate the pivot computes (XtabPlainCells.h)
        bool bAverageShare = false;  // a subtotal of an average: the rows' shares
    };

    AtQuery& inner;
    std::vector<AtQCol*> rows, columns;
    const CObList& specs;
    std::vector<AtQCol*> groupColumns;  // of the inner query, by level
    Node rowRoot, columnRoot;
    std::vector<int> slots;                       // cell index of each slot
    std::vector<std::vector<TypedValue>> combos;  // values of each cell index
    std::vector<std::vector<RowRecord>> groups;
    std::vector<Output> outputs;
    std::vector<AtQCol*> candidates;
    CObList extras;  // the extra output columns
    // Cell columns are named after the column-edge values in plain text.
    QueryPlainValueFormat nameFormat;
    // Some cells aggregate plain values: every inner row is read, not only
    // the first of each group.
    bool bReadsEveryRow = false;

    Pivot(AtQuery& query, const CObList& rowEdges, const CObList& columnEdges, const CObList& cellSpecs)
        : inner(query), rows(ToVector(rowEdges)), columns(ToVector(columnEdges)), specs(cellSpecs) {
        query.GetGroupColumnsByLevel(groupColumns);
        groupColumns.erase(std::remove(groupColumns.begin(), groupColumns.end(), nullptr), groupColumns.end());
        for (POSITION pos = specs.GetHeadPosition(); pos != nullptr && !bReadsEveryRow;) {
            const auto* pSpec = dynamic_cast<const DetailSpec*>(specs.GetNext(pos));
            bReadsEveryRow = pSpec != nullptr && pSpec->GetColumn() != nullptr && pSpec->GetColumn()->IsDetailColumn() &&
                             (xtabcells::PlainAggregateKind(pSpec, *pSpec->GetColumn()) != 0 ||
                              xtabcells::TotalAveragesRows(pSpec, *pSpec->GetColumn()));
        }
    }

    static Node* Insert(Node& parent, TypedValue&& value, int nDirection) {
        const int nSign = nDirection == 0 ? 1 : nDirection;
        auto it = parent.children.begin();
        for (; it != parent.children.end(); ++it) {
            const int nOrder = (*it)->value.Compare(value) * nSign;
            if (nOrder == 0) return it->get();
            if (nOrder > 0) break;
        }
        auto pNode = std::make_unique<Node>();
        pNode->value = std::move(value);
        return parent.children.insert(it, std::move(pNode))->get();
    }

    BOOL SameGroup(DWORD dwRow, DWORD dwOther) const {
        for (AtQCol* pColumn : groupColumns)
            if (ReadValue(*pColumn, dwRow).Compare(ReadValue(*pColumn, dwOther)) != 0) return FALSE;
        return TRUE;
    }

    // The next inner row that starts a group at the deepest level.
    DWORD NextGroupStart(DWORD dwRow) const {
        DWORD dwNext = dwRow + 1;
        if (groupColumns.empty()) return dwNext;
        while (RowExists(inner, dwNext) && SameGroup(dwRow, dwNext)) ++dwNext;
        return dwNext;
    }

    // The row and column trees; FALSE when the user stopped.
    BOOL Scan() {
        for (DWORD dwRow = 0; RowExists(inner, dwRow); dwRow = bReadsEveryRow ? dwRow + 1 : NextGroupStart(dwRow)) {
            Node* pColumnNode = &columnRoot;
            for (AtQCol* pColumn : columns) pColumnNode = Insert(*pColumnNode, ReadValue(*pColumn, dwRow), SortDirection(*pColumn));
            if (pColumnNode->nSlot < 0) {
                pColumnNode->nSlot = static_cast<int>(slots.size());
                slots.push_back(-1);
            }
            Node* pRowNode = &rowRoot;
            for (AtQCol* pColumn : rows) pRowNode = Insert(*pRowNode, ReadValue(*pColumn, dwRow), SortDirection(*pColumn));
            pRowNode->rows.push_back({dwRow, static_cast<size_t>(pColumnNode->nSlot)});
            if (!ContinueProcess()) {
                ShowProcessStatusId(IDS_STATUS_CANCELLING_QUERY);
                return FALSE;
            }
        }
        CollectGroups(rowRoot);
        return TRUE;
    }

    void CollectGroups(Node& node) {
        if (node.children.empty()) {
            if (!node.rows.empty()) groups.push_back(std::move(node.rows));
            return;
        }
        for (auto& pChild : node.children) CollectGroups(*pChild);
    }

    int RowLevelCount() const {
        int nLevels = 0;
        for (AtQCol* pColumn : rows) nLevels = std::max(nLevels, pColumn->GetLevel());
        return nLevels + 1;
    }

    void Add(CObList& list, Output output, BOOL bByLevel) {
        if (bByLevel) {
            InsertByLevel(list, output.pColumn);
        } else {
            list.AddTail(output.pColumn);
        }
        outputs.push_back(std::move(output));
    }

    // Row-edge columns, extra columns, then the cell columns of every
    // combination.
    void GenerateColumns(CObList& list) {
        CObList rowList;
        for (AtQCol* pColumn : rows) rowList.AddTail(pColumn);
        const int nLevels = RowLevelCount();
        for (POSITION pos = inner.GetColumnList().GetHeadPosition(); pos != nullptr;) {
            auto* pColumn = static_cast<AtQCol*>(inner.GetColumnList().GetNext(pos));
            // A column associated with a row edge's level is a row heading
            // beside it, unless it is a cell: the query sheet associates the
            // cells with the innermost level, which may be a row edge's.
            if (IsRowEdgeColumn(*pColumn, nLevels, rowList) && FindSpec(specs, pColumn) == nullptr) {
                Add(list, Output(CloneOutputColumn(*pColumn), pColumn), TRUE);
            } else if (pColumn->IsDetailColumn()) {
                candidates.push_back(pColumn);
            }
        }
        for (POSITION pos = inner.GetExtraColumns().GetHeadPosition(); pos != nullptr;) {
            auto* pExtra = static_cast<AtQCol*>(inner.GetExtraColumns().GetNext(pos));
            const auto refers = [pExtra](AtQCol* pColumn) { return pColumn->RefersToColumn(pExtra) != FALSE; };
            if (std::any_of(candidates.begin(), candidates.end(), refers) ||
                std::any_of(columns.begin(), columns.end(), refers))
                continue;
            AtQCol* pClone = CloneOutputColumn(*pExtra);
            pClone->SetLevelMode(QColGrouping::Grouped, inner.GetMaxGroupLevel(), FALSE);
            extras.AddTail(pClone);
            Add(list, Output(pClone, pExtra), TRUE);
        }
        std::vector<const TypedValue*> path;
        int nNextCell = 0;
        const int nDepth = static_cast<int>(columns.size());
        std::function<void(Node&, int)> walk = [&](Node& node, int nAt) {
            if (nAt == nDepth) {
                if (node.nSlot < 0) return;
                slots[static_cast<size_t>(node.nSlot)] = nNextCell;
                std::vector<TypedValue> values;
                for (const TypedValue* pValue : path) values.push_back(*pValue);
                combos.push_back(std::move(values));
                MakeCells(list, path, nNextCell++);
                return;
            }
            for (auto& pChild : node.children) {
                path.push_back(&pChild->value);
                walk(*pChild, nAt + 1);
                path.pop_back();
            }
            if (nAt > 0) MakeCells(list, path, -1);
        };
        walk(columnRoot, 0);
        if (nDepth > 0) MakeCells(list, path, -1);
    }

    CString EdgeValueText(const TypedValue& value, const AtQCol& edge) const {
        if (IsLongSqlType(edge.GetSqlType())) return edge.GetName();
        if (value.IsNull()) return "NULL";
        CString text;
        SqlValueToText(text, static_cast<SHORT>(value.GetSqlType()), value.GetLength(),
                       static_cast<SHORT>(edge.GetScale()), static_cast<SHORT>(edge.GetPrecision()), value.GetData(),
                       nameFormat);
        return text;
    }

    // The cell columns of one combination: a full one (nCell its index) or
    // a partial one (nCell -1; an empty path is the grand total).
    void MakeCells(CObList& list, const std::vector<const TypedValue*>& path, int nCell) {
        const int nDepth = static_cast<int>(path.size());
        const int nEdges = static_cast<int>(columns.size());
        const CString separator = ZelGetString(IDS_TITLE_SEPARATORS);
        int nIndex = 0;
        for (AtQCol* pCandidate : candidates) {
            ++nIndex;
            const DetailSpec* pSpec = FindSpec(specs, pCandidate);
            if (pSpec != nullptr && nDepth < nEdges) {
                if (nDepth > 0 && !pSpec->GetLevelFlag(columns[static_cast<size_t>(nDepth - 1)]->GetLevel() - 1)) continue;
                const int nCode = pSpec->GetTotalFunction();
                if (nDepth == 0 && !pSpec->GetColumnOverall() && nCode != 6 && nCode != 8 && nCode != 9 && nCode != 11)
                    continue;
            }
            CString longName, shortName;
            auto append = [&](const CString& part) {
                longName += longName.IsEmpty() ? part : separator + part;
                shortName += shortName.IsEmpty() ? part : CString(" ") + part;
            };
            for (int j = 0; j < nDepth; ++j) append(EdgeValueText(*path[static_cast<size_t>(j)], *columns[static_cast<size_t>(j)]));
            if (nDepth < nEdges) append(ZelGetString(SummaryLabel(pSpec)));
            if (candidates.size() > 1) append(pCandidate->GetName());
            int nLevelByte = nIndex;
            if (pSpec != nullptr && pSpec->GetOptionWord() == 1 && pSpec->GetTotalFunction() == 5 &&
                pSpec->GetAggregateKind() == 1)
                ++nLevelByte;
            const bool bSubtotal = nCell < 0;
            if (bSubtotal) nLevelByte += kSubtotalBase;
            AtQCol* pClone = CloneOutputColumn(*pCandidate);
            pClone->SetName(shortName);
            pClone->SetPathText(longName);
            pClone->SetFlags(static_cast<BYTE>(nLevelByte));
            Output output(pClone, pCandidate, nCell);
            output.bSubtotal = bSubtotal;
            output.nPlainKind = xtabcells::PlainAggregateKind(pSpec, *pCandidate);
            output.bAverageShare = bSubtotal && xtabcells::TotalAveragesRows(pSpec, *pCandidate);
            if (output.nPlainKind != 0)
                xtabcells::TypeAsResult(*pClone, output.nPlainKind);
            else if (output.bAverageShare)
                xtabcells::TypeAsResult(*pClone, XtabAggregate::Average);
            for (int j = 0; j < nDepth; ++j) {
                pClone->AddKeyColumn(columns[static_cast<size_t>(j)]);
                const TypedValue& value = *path[static_cast<size_t>(j)];
                auto* pKey = new AtQColKeyValue;
                pKey->nLength = value.GetLength();
                pKey->pData = new BYTE[std::max<size_t>(1, value.GetLength())]();
                if (value.GetData() != nullptr) std::memcpy(pKey->pData, value.GetData(), value.GetLength());
                pKey->bNull = value.IsNull();
                pKey->nSqlType = value.GetSqlType();
                pKey->bOwnsData = TRUE;
                pClone->AddKeyValue(pKey);
                if (bSubtotal) output.combo.push_back(value);
            }
            Add(list, std::move(output), FALSE);
        }
    }

    const Output* Find(const AtQCol* pColumn) const {
        for (const Output& output : outputs)
            if (output.pColumn == pColumn) return &output;
        return nullptr;
    }

    // The subtotal's combination leads the full combination of the cell.
    bool Covers(const Output& subtotal, int nCell) const {
        const std::vector<TypedValue>& full = combos[static_cast<size_t>(nCell)];
        for (size_t j = 0; j < subtotal.combo.size(); ++j)
            if (j >= full.size() || subtotal.combo[j].Compare(full[j]) != 0) return false;
        return true;
    }
};

// ---- stored rows ---------------------------------------------------------------------------

namespace {

// A stored cell's bytes, none when it is null.
std::optional<std::vector<BYTE>> StoredCell(const std::vector<BYTE>& row, const SnapshotColumnList& columns, size_t nColumn) {
    size_t nOffset = 0;
    for (size_t i = 0; i < nColumn; ++i) nOffset += columns[i].GetCellBytes();
    const SnapshotColumnEntry& entry = columns[nColumn];
    if (nOffset + entry.GetCellBytes() > row.size()) return std::nullopt;
    if (entry.IsNullable() && row[nOffset + entry.dwWidth] != 0) return std::nullopt;
    return std::vector<BYTE>(row.begin() + static_cast<long>(nOffset),
                             row.begin() + static_cast<long>(nOffset + entry.dwWidth));
}

LONG StoredRowId(const std::vector<BYTE>& row, const SnapshotColumnList& columns) {
    const std::optional<std::vector<BYTE>> id = StoredCell(row, columns, 0);
    if (!id || id->size() != 4) return -1;
    LONG nId = 0;
    std::memcpy(&nId, id->data(), 4);
    return nId;
}

// The detail columns (by index among the subtotals) whose stored values are
// the cells' own averages: tables a build wrote before an average's total
// summed its cells' shares of the rows it covers. Their values are those of
// the main row's cells of the same inner column, where shares are not;
// where a total covers a single cell the two agree and the values read the
// same either way.
std::vector<bool> StoredCellAverages(const CString& path, const CString& detailPath, size_t nRowId,
                                     const std::vector<AtQCol*>& plain, const std::vector<AtQCol*>& subtotals,
                                     size_t nDetailRows, const CObList& cellSpecs) {
    std::vector<bool> averages(subtotals.size(), false);
    std::vector<size_t> averaging;
    for (size_t i = 0; i < subtotals.size(); ++i) {
        const AtQCol* pInner = subtotals[i]->GetAssociatedColumn();
        if (pInner != nullptr && xtabcells::TotalAveragesRows(FindSpec(cellSpecs, pInner), *pInner)) averaging.push_back(i);
    }
    if (averaging.empty() || nRowId == 0) return averages;
    SnapshotFileReader main, detail;
    if (!main.Open(path) || !detail.Open(detailPath)) return averages;
    const SnapshotColumnList& mainColumns = main.GetLayout().columns;
    const SnapshotColumnList& detailColumns = detail.GetLayout().columns;
    // Each main row's cells by row id.
    std::map<LONG, std::vector<BYTE>> mainRows;
    std::vector<BYTE> row;
    for (ULONGLONG n = 0; n < main.GetLayout().nRowsPresent && main.ReadRow(n, row); ++n)
        mainRows[StoredRowId(row, mainColumns)] = row;
    for (size_t i : averaging) {
        const AtQCol* pInner = subtotals[i]->GetAssociatedColumn();
        const size_t nDetail = 1 + nDetailRows + i;
        bool bAllCells = true;
        std::map<LONG, int> valuesOfRow;
        for (ULONGLONG n = 0; bAllCells && n < detail.GetLayout().nRowsPresent && detail.ReadRow(n, row); ++n) {
            const std::optional<std::vector<BYTE>> value = StoredCell(row, detailColumns, nDetail);
            if (!value) continue;
            const LONG nId = StoredRowId(row, detailColumns);
            ++valuesOfRow[nId];
            const auto found = mainRows.find(nId);
            bool bCell = false;
            for (size_t j = 0; found != mainRows.end() && !bCell && j < plain.size(); ++j) {
                if (plain[j]->GetAssociatedColumn() != pInner || plain[j]->GetFlags() == 0) continue;
                const std::optional<std::vector<BYTE>> cell = StoredCell(found->second, mainColumns, j + nRowId);
                bCell = cell && *cell == *value;
            }
            bAllCells = bCell;
        }
        const bool bSeveral = std::any_of(valuesOfRow.begin(), valuesOfRow.end(), [](const auto& e) { return e.second > 1; });
        averages[i] = bAllCells && bSeveral;
    }
    return averages;
}

}  // namespace

// ---- the table ---------------------------------------------------------------------------

AtXtabSnapshotTable::AtXtabSnapshotTable() = default;

AtXtabSnapshotTable::~AtXtabSnapshotTable() {
    DeleteOutputColumns();
}

void AtXtabSnapshotTable::DeleteOutputColumns() {
    m_extraOutputColumns.RemoveAll();
    m_mainColumns.RemoveAll();
    m_detailColumns.RemoveAll();
    for (POSITION pos = m_outputColumns.GetHeadPosition(); pos != nullptr;) delete m_outputColumns.GetNext(pos);
    m_outputColumns.RemoveAll();
    delete m_pRowIdColumn;
    m_pRowIdColumn = nullptr;
}

void AtXtabSnapshotTable::MakeDetailTable() { m_pDetailTable = std::make_unique<AtLocalSnapShotTable>(); }

BOOL AtXtabSnapshotTable::Build(const CObList& rowEdges, const CObList& columnEdges, const CObList& cellSpecs) {
    AtQuery* pInner = GetQuery();
    if (rowEdges.IsEmpty() || pInner == nullptr) {
        ClearHasData();
        return FALSE;
    }
    if (!SnapshotQueryRows::Execute(*pInner, nullptr, TRUE) || !SnapshotQueryRows::PrepareLocalCrosstab(*pInner)) {
        ClearHasData();
        return FALSE;
    }
    ShowProcessStatusId(IDS_STATUS_BUILDING_CROSSTAB);
    return BuildFromFetchedRows(rowEdges, columnEdges, cellSpecs);
}

BOOL AtXtabSnapshotTable::BuildFromFetchedRows(const CObList& rowEdges, const CObList& columnEdges,
                                               const CObList& cellSpecs) {
    AtQuery* pInner = GetQuery();
    if (rowEdges.IsEmpty() || pInner == nullptr) {
        ClearHasData();
        return FALSE;
    }
    DeleteOutputColumns();
    BOOL bWritten = FALSE;
    BOOL bDetail = FALSE;
    try {
        Pivot pivot(*pInner, rowEdges, columnEdges, cellSpecs);
        if (!pivot.Scan()) {
            Discard();
            ClearHasData();
            return FALSE;
        }
        pivot.GenerateColumns(m_outputColumns);
        m_extraOutputColumns.AddTail(&pivot.extras);
        for (POSITION pos = m_outputColumns.GetHeadPosition(); pos != nullptr;) {
            auto* pColumn = static_cast<AtQCol*>(m_outputColumns.GetNext(pos));
            const BOOL bSubtotal = (pColumn->GetFlags() & kSubtotalBit) != 0;
            // The main table: every column but the subtotals; the detail
            // table: the row edges and the subtotals.
            if (!bSubtotal) m_mainColumns.AddTail(pColumn);
            if (pColumn->GetGroupingKind() == QColGrouping::Grouped || bSubtotal) m_detailColumns.AddTail(pColumn);
            if (bSubtotal) bDetail = TRUE;
        }
        if (bDetail) {
            m_pRowIdColumn = new AtQCol(BRN_TYPE_INTEGER, kXtabRowIdColumnName, 4);
            m_mainColumns.AddHead(m_pRowIdColumn);
            m_detailColumns.AddHead(m_pRowIdColumn);
        } else {
            m_pDetailTable.reset();
        }

        Discard();
        TakeNewTempFile();
        bWritten = WriteHeader(&m_mainColumns, nullptr, TRUE, FALSE);
        if (bWritten && bDetail) {
            MakeDetailTable();
            m_pDetailTable->TakeNewTempFile();
            m_pDetailTable->SetStandingCorrelationNumber(2);
            bWritten = m_pDetailTable->WriteHeader(&m_detailColumns, nullptr, TRUE, FALSE);
        }

        // The rows: a main row per row group, a detail row per combination
        // of the group that has an inner row.
        for (DWORD dwGroup = 0; bWritten && dwGroup < pivot.groups.size(); ++dwGroup) {
            if (!ContinueProcess()) {
                ShowProcessStatusId(IDS_STATUS_CANCELLING_QUERY);
                bWritten = FALSE;
                break;
            }
            if (dwGroup != 0 && dwGroup % kGroupsPerStatus == 0) {
                ShowProcessStatus(CString(ZelGetString(IDS_STATUS_CROSSTAB_ROWS)) + CString(std::to_string(dwGroup).c_str()));
            }
            std::vector<LONG> rowOfCell(pivot.combos.size(), -1);
            // Every inner row of a cell, for the cells the pivot aggregates.
            std::vector<std::vector<DWORD>> rowsOfCell(pivot.bReadsEveryRow ? pivot.combos.size() : 0);
            for (const auto& record : pivot.groups[dwGroup]) {
                const int nCell = pivot.slots[record.nSlot];
                if (nCell < 0) continue;
                rowOfCell[static_cast<size_t>(nCell)] = static_cast<LONG>(record.dwRow);
                if (pivot.bReadsEveryRow) rowsOfCell[static_cast<size_t>(nCell)].push_back(record.dwRow);
            }
            LONG nRepresentative = -1;
            for (LONG nRow : rowOfCell) {
                if (nRow >= 0) {
                    nRepresentative = nRow;
                    break;
                }
            }
            if (nRepresentative < 0) continue;
            // One cell per column: the row id, else what fill gives for the
            // inner column the output column stands for.
            auto rowCells = [&](const CObList& columns, auto&& fill) {
                std::vector<Cell> cells;
                for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
                    auto* pColumn = static_cast<AtQCol*>(columns.GetNext(pos));
                    Cell cell;
                    if (pColumn == m_pRowIdColumn) {
                        cell.bNumber = TRUE;
                        cell.nNumber = static_cast<LONG>(dwGroup);
                    } else if (const auto* pOutput = pivot.Find(pColumn)) {
                        cell.pColumn = pOutput->pSource;
                        fill(*pOutput, cell);
                    }
                    cells.push_back(cell);
                }
                return cells;
            };
            // The cell of a full combination whose value the pivot works out
            // over its inner rows.
            const auto fillAggregate = [&](const Pivot::Output& output, size_t nCell, Cell& cell) {
                xtabcells::PlainResult result =
                    xtabcells::Aggregate(output.nPlainKind, *output.pSource, rowsOfCell[nCell], *output.pColumn);
                cell.bNull = result.bNull;
                if (result.nRow >= 0) cell.dwRow = static_cast<DWORD>(result.nRow);
                cell.value = std::move(result.bytes);
            };
            const std::vector<Cell> cells = rowCells(m_mainColumns, [&](const Pivot::Output& output, Cell& cell) {
                const LONG nRow = output.nCell >= 0 ? rowOfCell[static_cast<size_t>(output.nCell)] : nRepresentative;
                cell.bNull = nRow < 0;
                cell.dwRow = nRow < 0 ? 0 : static_cast<DWORD>(nRow);
                if (nRow >= 0 && output.nCell >= 0 && output.nPlainKind != 0)
                    fillAggregate(output, static_cast<size_t>(output.nCell), cell);
            });
            bWritten = WriteCells(cells);
            if (!bWritten || !bDetail) continue;
            // The values an average's total covers in this row, by total.
            std::map<const Pivot::Output*, std::int64_t> averageCounts;
            const auto coveredCount = [&](const Pivot::Output& output) {
                auto [it, bNew] = averageCounts.try_emplace(&output, 0);
                if (bNew)
                    for (size_t nCell = 0; nCell < rowOfCell.size(); ++nCell)
                        if (rowOfCell[nCell] >= 0 && pivot.Covers(output, static_cast<int>(nCell)))
                            it->second += xtabcells::CountValues(*output.pSource, rowsOfCell[nCell]);
                return it->second;
            };
            for (size_t nCell = 0; bWritten && nCell < rowOfCell.size(); ++nCell) {
                const LONG nRow = rowOfCell[nCell];
                if (nRow < 0) continue;
                const std::vector<Cell> detail = rowCells(m_detailColumns, [&](const Pivot::Output& output, Cell& cell) {
                    cell.dwRow = static_cast<DWORD>(nRow);
                    cell.bNull = output.bSubtotal && !pivot.Covers(output, static_cast<int>(nCell));
                    if (cell.bNull || !output.bSubtotal) return;
                    if (!output.bAverageShare) {
                        if (output.nPlainKind != 0) fillAggregate(output, nCell, cell);
                        return;
                    }
                    xtabcells::PlainResult share = xtabcells::AverageShare(*output.pSource, rowsOfCell[nCell],
                                                                           coveredCount(output), *output.pColumn);
                    cell.bNull = share.bNull;
                    cell.value = std::move(share.bytes);
                });
                bWritten = m_pDetailTable->WriteCells(detail);
            }
        }
        if (bWritten) bWritten = Close(FALSE);
        if (bWritten && bDetail) bWritten = m_pDetailTable->Close(FALSE);
    } catch (CException&) {
        bWritten = FALSE;
    } catch (std::exception&) {
        bWritten = FALSE;
    }
    if (!bWritten) {
        Discard();
        if (m_pDetailTable) m_pDetailTable->Discard();
        ClearHasData();
        if (m_pDetailTable) m_pDetailTable->ClearHasData();
        DeleteOutputColumns();
        return FALSE;
    }
    SetHasData(TRUE);
    if (m_pDetailTable) m_pDetailTable->SetHasData(TRUE);
    if (GetOwnerQuery() != nullptr && !HandOutputColumnsToOwner(rowEdges, columnEdges, cellSpecs)) {
        DeleteOutputColumns();
        return FALSE;
    }
    return TRUE;
}

BOOL AtXtabSnapshotTable::HandOutputColumnsToOwner(const CObList& rowEdges, const CObList& columnEdges,
                                                   const CObList& cellSpecs) {
    auto* pOwner = dynamic_cast<AtPowerQuery*>(GetOwnerQuery());
    if (pOwner == nullptr) return FALSE;
    SetStandingCorrelationNumber(1);
    // The column edges' levels are no levels of the crosstab: the levels
    // below them move up.
    auto crosstabLevel = [&](int nLevel) {
        int nBelow = 0;
        for (POSITION pos = columnEdges.GetHeadPosition(); pos != nullptr;)
            if (static_cast<const AtQCol*>(columnEdges.GetNext(pos))->GetLevel() < nLevel) ++nBelow;
        return std::max(0, nLevel - nBelow);
    };
    int nRunning = 0;
    CObList subtotals;
    for (POSITION pos = m_outputColumns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(m_outputColumns.GetNext(pos));
        if ((pColumn->GetFlags() & kSubtotalBit) != 0) {
            subtotals.AddTail(pColumn);
            continue;
        }
        AtSnapShotColumn* pStored = FindColumnById(pColumn->GetObjectID());
        if (pStored == nullptr) return FALSE;
        pColumn->SetExpression(new AtExpr(pStored, nullptr, pColumn->GetName(), 0), TRUE);
        if (pColumn->GetFlags() != 0) {
            // A cell: one value per row of the crosstab.
            pColumn->SetLevelMode(QColGrouping::Associated, nRunning, FALSE);
        } else if (pColumn->GetGroupingKind() != QColGrouping::Detail) {
            const int nLevel = crosstabLevel(pColumn->GetLevel());
            pColumn->SetLevelMode(pColumn->GetGroupingKind(), nLevel, FALSE);
            if (pColumn->GetGroupingKind() == QColGrouping::Grouped) nRunning = std::max(nRunning, nLevel);
        }
    }
    // Subtotals sum the detail table's cells up over each crosstab row.
    if (!subtotals.IsEmpty()) {
        if (!m_pDetailTable) return FALSE;
        CObList rowColumns;
        for (POSITION pos = m_detailColumns.GetHeadPosition(); pos != nullptr;) {
            auto* pColumn = static_cast<AtQCol*>(m_detailColumns.GetNext(pos));
            if (pColumn->GetGroupingKind() != QColGrouping::Grouped) continue;
            AtSnapShotColumn* pStored = m_pDetailTable->FindColumnById(pColumn->GetObjectID());
            if (pStored == nullptr) return FALSE;
            rowColumns.AddTail(pStored);
        }
        for (POSITION pos = subtotals.GetHeadPosition(); pos != nullptr;) {
            auto* pColumn = static_cast<AtQCol*>(subtotals.GetNext(pos));
            AtSnapShotColumn* pStored = m_pDetailTable->FindColumnById(pColumn->GetObjectID());
            if (pStored == nullptr) return FALSE;
            const DetailSpec* pSpec = FindSpec(cellSpecs, pColumn->GetAssociatedColumn());
            pColumn->SetExpression(MakeSubtotalExpression(*pColumn, pSpec, *pStored, rowColumns), TRUE);
            pColumn->SetLevelMode(QColGrouping::Associated, nRunning, FALSE);
        }
    }
    BuildRatioColumns(m_outputColumns, cellSpecs);
    pOwner->Invalidate(TRUE);
    if (!pOwner->RebuildColumns(rowEdges, columnEdges, cellSpecs, m_outputColumns, m_extraOutputColumns)) return FALSE;
    // The crosstab query owns the columns now.
    m_outputColumns.RemoveAll();
    m_extraOutputColumns.RemoveAll();
    m_mainColumns.RemoveAll();
    m_detailColumns.RemoveAll();
    return TRUE;
}

BOOL AtXtabSnapshotTable::ReattachStoredRows(AtPowerQuery& crosstab, const CObList& cellSpecs, const CString& path,
                                             const CString& detailPath) {
    if (!crosstab.GetExtraColumns().IsEmpty()) return FALSE;
    // The crosstab's columns: the subtotals read the detail table, all
    // others the pivot's own columns.
    CObList columns;
    std::vector<AtQCol*> plain, subtotals;
    for (int i = 1; i <= crosstab.GetColumnCount(); ++i) {
        AtQCol* pColumn = crosstab.GetColumnAt(i);
        if (pColumn == nullptr) return FALSE;
        columns.AddTail(pColumn);
        ((pColumn->GetFlags() & kSubtotalBit) != 0 ? subtotals : plain).push_back(pColumn);
    }
    const size_t nRowId = subtotals.empty() ? 0 : 1;
    std::vector<AtSnapShotColumn*> stored;
    for (POSITION pos = GetChildList().GetHeadPosition(); pos != nullptr;)
        if (auto* pColumn = dynamic_cast<AtSnapShotColumn*>(GetChildList().GetNext(pos))) stored.push_back(pColumn);
    if (stored.size() != plain.size() + nRowId) return FALSE;
    if (nRowId != 0 && !(stored[0]->GetName() == kXtabRowIdColumnName)) return FALSE;
    for (size_t i = 0; i < plain.size(); ++i)
        if (!(plain[i]->GetName() == stored[i + nRowId]->GetName())) return FALSE;

    // The detail table: the row id, the row edges, then one column per
    // subtotal in the crosstab's order, as its file describes them.
    std::unique_ptr<AtLocalSnapShotTable> pDetail;
    std::vector<AtSnapShotColumn*> detailCells;
    CObList detailRows;
    if (!subtotals.empty()) {
        if (detailPath.IsEmpty()) return FALSE;
        SnapshotColumnList entries;
        {
            SnapshotFileReader reader;
            if (!reader.Open(detailPath)) return FALSE;
            entries = reader.GetLayout().columns;
        }
        if (entries.size() < 1 + subtotals.size() || !(entries[0].name == kXtabRowIdColumnName)) return FALSE;
        const size_t nRows = entries.size() - 1 - subtotals.size();
        for (size_t i = 0; i < subtotals.size(); ++i)
            if (!(entries[1 + nRows + i].name == subtotals[i]->GetName())) return FALSE;
        pDetail = std::make_unique<AtLocalSnapShotTable>();
        for (size_t i = 0; i < entries.size(); ++i) {
            const SnapshotColumnEntry& entry = entries[i];
            const BOOL bSubtotal = i > nRows;
            const ObjectID id = bSubtotal ? subtotals[i - 1 - nRows]->GetObjectID() : ObjectID();
            auto* pColumn = new AtSnapShotColumn(entry.name, pDetail.get(), id, static_cast<int>(entry.dwSqlType),
                                                 static_cast<WORD>(entry.dwWidth), entry.wPrecision, entry.wScale,
                                                 entry.IsNullable());
            if (bSubtotal)
                detailCells.push_back(pColumn);
            else if (i != 0)
                detailRows.AddTail(pColumn);
        }
        pDetail->AttachFile(detailPath);
        pDetail->SetStandingCorrelationNumber(2);
    }

    // The columns read the files as a build leaves them (the report's file
    // keeps neither the correlation names nor the bindings).
    AttachFile(path);
    SetStandingCorrelationNumber(1);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i]->SetExpression(new AtExpr(stored[i + nRowId], nullptr, plain[i]->GetName(), 0), TRUE);
    if (pDetail) m_pDetailTable = std::move(pDetail);
    // A table of an earlier build may hold the cells' averages where an
    // average's total now reads their shares: such a total averages what is
    // stored, as that build did, until the next build writes shares.
    const std::vector<bool> storedAverages =
        subtotals.empty() ? std::vector<bool>()
                          : StoredCellAverages(path, detailPath, nRowId, plain, subtotals,
                                               static_cast<size_t>(detailRows.GetCount()), cellSpecs);
    for (size_t i = 0; i < subtotals.size(); ++i) {
        const DetailSpec* pSpec = FindSpec(cellSpecs, subtotals[i]->GetAssociatedColumn());
        subtotals[i]->SetExpression(
            MakeSubtotalExpression(*subtotals[i], pSpec, *detailCells[i], detailRows, storedAverages[i] ? TRUE : FALSE),
            TRUE);
    }
    BuildRatioColumns(columns, cellSpecs);
    return TRUE;
}

void AtXtabSnapshotTable::StandInForUnstoredSubtotals(AtPowerQuery& crosstab) const {
    if (m_pDetailTable && m_pDetailTable->HasData()) return;
    for (int i = 1; i <= crosstab.GetColumnCount(); ++i) {
        AtQCol* pColumn = crosstab.GetColumnAt(i);
        // Only the pivot's subtotals read the detail table; a summary the
        // report made of one (a total of the whole-edge total, which takes
        // that column's flags) stands for no inner column and reads the
        // crosstab's own columns.
        const AtQCol* pInner = pColumn != nullptr ? pColumn->GetAssociatedColumn() : nullptr;
        if (pColumn != nullptr && (pColumn->GetFlags() & kSubtotalBit) != 0 && pInner != nullptr && pInner != pColumn)
            pColumn->SetExpression(AtExpr::CreateNullExpression(pColumn->GetDataType(), pColumn->GetName()), TRUE);
    }
}

void AtXtabSnapshotTable::BuildRatioColumns(const CObList& columns, const CObList& cellSpecs) {
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pCell = static_cast<AtQCol*>(columns.GetNext(pos));
        const BYTE level = pCell->GetFlags();
        const DetailSpec* pSpec = level != 0 ? FindSpec(cellSpecs, pCell->GetAssociatedColumn()) : nullptr;
        if (pSpec == nullptr || pCell->GetExpression() == nullptr) continue;
        const BOOL bSubtotal = (level & kSubtotalBit) != 0;
        const int nCode = pSpec->GetTotalFunction();
        if (IsAverageOverSecondColumn(*pSpec)) {
            BuildAverageOverSecondColumn(columns, *pCell, *pSpec->GetSecondColumn(), pos);
            continue;
        }
        const int nRatioKind = bSubtotal ? pSpec->GetAggregateKind() : nCode;
        if (nRatioKind < 6 || nRatioKind > 11) continue;
        // The base: the cell itself, else the grand total of its
        // cell.
        AtQCol* pBase = nullptr;
        if (nCode == 7 || nCode == 10) {
            pBase = pCell;
        } else {
            const BYTE wanted = static_cast<BYTE>(bSubtotal ? level : level + kSubtotalBase);
            for (POSITION at = columns.GetHeadPosition(); pBase == nullptr && at != nullptr;) {
                auto* pOther = static_cast<AtQCol*>(columns.GetNext(at));
                if (pOther->GetFlags() == wanted && HasNoEdges(*pOther)) pBase = pOther;
            }
        }
        if (pBase == nullptr) continue;
        AtExpr* pRatio = NewQuotientOf(*pCell);
        pRatio->AddToken(new AtExprLeftParenthesis);
        const BOOL bOverReport = nCode != 6 && nCode != 9;
        if (bOverReport) {
            pRatio->AddToken(CreateExprToken(TokId::Sum));
            pRatio->AddToken(new AtExprLeftParenthesis);
        }
        if (pBase == pCell)
            pRatio->AppendTokenCopies(pCell->GetExpression()->GetTokens());
        else
            pRatio->AddToken(ColumnReference(pBase));
        if (bOverReport) {
            pRatio->AddToken(new AtExprRightParenthesis);
            pRatio->AddToken(new AtExprBreakFor);
            pRatio->AddToken(CreateExprToken(TokId::Report));
        }
        pRatio->AddToken(new AtExprRightParenthesis);
        pRatio->Parse();
        pCell->SetExpression(pRatio, TRUE);
    }
}

void AtXtabSnapshotTable::BuildAverageOverSecondColumn(const CObList& columns, AtQCol& cell, const AtQCol& second,
                                                       POSITION pos) {
    // The divisor: the nearest following cell of the same combination made
    // for the second column. It is there for the average alone.
    AtQCol* pDivisor = nullptr;
    while (pDivisor == nullptr && pos != nullptr) {
        auto* pOther = static_cast<AtQCol*>(columns.GetNext(pos));
        if (pOther->GetAssociatedColumn() == &second && pOther->GetExpression() != nullptr && pOther->HasSameKeys(cell))
            pDivisor = pOther;
    }
    if (pDivisor == nullptr) return;
    AtExpr* pRatio = NewQuotientOf(cell);
    AppendParenthesized(*pRatio, *pDivisor->GetExpression());
    pRatio->Parse();
    cell.SetExpression(pRatio, TRUE);
    pDivisor->SetRemovalMark(TRUE);
}

// ---- edge tests ---------------------------------------------------------------------------

BOOL IsRowEdgeColumn(const AtQCol& column, int nLevels, const CObList& rowEdges) {
    if (column.GetGroupingKind() == QColGrouping::Grouped)
        return rowEdges.Find(const_cast<AtQCol*>(&column)) != nullptr;
    if (column.GetGroupingKind() != QColGrouping::Associated || column.GetLevel() >= nLevels) return FALSE;
    for (POSITION pos = rowEdges.GetHeadPosition(); pos != nullptr;) {
        if (static_cast<const AtQCol*>(rowEdges.GetNext(pos))->GetLevel() == column.GetLevel()) return TRUE;
    }
    return FALSE;
}

BOOL IsBelowRowEdge(const AtQCol& column, int nLevels) {
    if (column.GetGroupingKind() == QColGrouping::Grouped) return FALSE;
    return !(column.GetGroupingKind() == QColGrouping::Associated && column.GetLevel() < nLevels);
}

void InsertByLevel(CObList& list, AtQCol* pColumn) {
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const POSITION at = pos;
        if (static_cast<const AtQCol*>(list.GetNext(pos))->GetLevel() > pColumn->GetLevel()) {
            list.InsertBefore(at, pColumn);
            return;
        }
    }
    list.AddTail(pColumn);
}
