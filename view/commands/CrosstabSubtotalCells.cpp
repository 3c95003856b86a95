#include "view/commands/CrosstabSubtotalCells.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "AtExpr.h"
#include "AtExprToken.h"
#include "AtQCol.h"
#include "CrosstabQueryColumns.h"
#include "DetailSpec.h"
#include "GdiDefs.h"
#include "layout/model/AtDetail.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/props/AtAlign.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/xtab/AtXtabQuery.h"
#include "view/commands/SelectionSummaryLayout.h"

namespace {

// What the crosstab's summaries cover already, for each column the pivot
// made of a cell (a heading value's column or one of its total columns):
// for each group level (index n - level, so index 0 is the innermost
// level) whether a summary of that column sits there, and whether its grand
// total exists. Kept per pivot column, so that a total column the pivot
// made since the last edit gets its summaries beside those of the heading
// columns before it.
// The size of a total under a column whose list was never drawn.
constexpr SIZE kUndrawnTotal{400, 50};

struct SummaryCoverage {
    std::vector<BYTE> byLevel;
    bool bGrandTotal = false;
};
using ExistingSummaries = std::map<const AtQCol*, SummaryCoverage>;

// Nothing summed yet, but the innermost level, which is one pivot row and
// never summed.
SummaryCoverage NoSummaries(size_t nLevels) {
    SummaryCoverage none;
    none.byLevel.assign(nLevels, 0);
    if (nLevels > 0) none.byLevel[0] = 1;
    return none;
}

ExistingSummaries ReadExistingSummaries(AtXtabQuery& crosstab, size_t nLevels) {
    std::vector<const AtQCol*> cells;
    CObList& specs = crosstab.GetCellSpecs();
    for (POSITION pos = specs.GetHeadPosition(); pos != nullptr;)
        cells.push_back(static_cast<DetailSpec*>(specs.GetNext(pos))->GetColumn());
    ExistingSummaries existing;
    for (AtQCol* pSummary : CrosstabSummaryColumns(crosstab)) {
        const long nIndex = static_cast<long>(nLevels) - pSummary->GetLevel();
        std::vector<AtQCol*> values;
        if (pSummary->GetExpression() != nullptr) pSummary->GetExpression()->CollectReferencedValues(values);
        for (const AtQCol* pValue : values) {
            if (std::find(cells.begin(), cells.end(), pValue->GetAssociatedColumn()) == cells.end()) continue;
            auto [at, bNew] = existing.try_emplace(pValue, NoSummaries(nLevels));
            if (nIndex == static_cast<long>(nLevels))
                at->second.bGrandTotal = true;
            else if (nIndex >= 0 && nIndex < static_cast<long>(nLevels))
                at->second.byLevel[static_cast<size_t>(nIndex)] = 1;
        }
    }
    return existing;
}

// The list's column bodies that show a column the pivot made of the cell
// (a cell of one heading value, or one of the pivot's own total columns).
std::vector<std::pair<AtTextFr*, AtQCol*>> BodiesOfCell(AtListFr& list, AtXtabQuery& crosstab, const AtQCol* pCell) {
    std::vector<std::pair<AtTextFr*, AtQCol*>> bodies;
    CObList objects;
    list.CollectColumnBodies(objects, TRUE);
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
        auto* pText = dynamic_cast<AtTextFr*>(static_cast<CObject*>(objects.GetNext(pos)));
        if (pText == nullptr) continue;
        AtQCol* pColumn = pText->GetSoleColumnMediator().GetQCol();
        if (pColumn == nullptr || pColumn == pCell || pColumn->GetAssociatedColumn() != pCell) continue;
        if (pColumn->IsAggregate() || crosstab.GetColumnList().Find(pColumn) == nullptr) continue;
        bodies.emplace_back(pText, pColumn);
    }
    return bodies;
}

// Places each new summary in its band (a group's footer, made when
// missing; the list's footer for the grand total) right-aligned under the
// column it sums, so that it follows the column wherever its width puts
// it; each sums at the level of its band.
class SubtotalCellLayout : public IQuerySummaryLayout {
public:
    SubtotalCellLayout(AtListFr& list, AtTextFr& body, AtQCol* pColumn)
        : m_list(list), m_body(body), m_placed(body, ReportQColMediator(pColumn)) {}

    CString GetFirstFormatPattern() override { return m_placed.GetFirstFormatPattern(); }
    BOOL IsInListFrame() override { return TRUE; }
    void AddSummaryFrames(const CObList& columns, const std::vector<AtQCol*>& levels, const CString& pattern) override {
        size_t i = 0;
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr; ++i) {
            auto* pSummary = static_cast<AtQCol*>(columns.GetNext(pos));
            AtQCol* pLevel = i < levels.size() ? levels[i] : nullptr;
            AtFormFr* pBand = nullptr;
            if (pLevel == nullptr) {
                pSummary->SetReportLevelSummary(TRUE, TRUE);
                if (m_list.GetFooterObject() == nullptr) m_list.CreateFooterBand();
                pBand = m_list.GetFooterObject();
            } else {
                pSummary->SetLevelMode(QColGrouping::Associated, pLevel->GetLevel(), FALSE);
                const ReportQColMediator level(pLevel);
                if (m_list.FindGroupFrameFor(level, FALSE) == nullptr) m_list.AddGroupFrame(level, FALSE);
                pBand = m_list.FindGroupFrameFor(level, FALSE);
            }
            if (pBand == nullptr) continue;
            auto* pTotal = new AtTextFr(TotalSize(), ReportQColMediator(pSummary), FALSE);
            if (!pattern.IsEmpty()) pTotal->SetText(pattern);
            pTotal->SetAlignment(DT_RIGHT);
            AtAlign align;
            align.Set(ALIGN_HORZ_RIGHT, ALIGN_REF_OBJECT, &m_body, 0, 0);
            pTotal->SetAlign(align);
            pBand->AddChild(pTotal, SIZE{BodyOffset(), 0});
        }
    }
    void AddColumnFrames(const CObList& columns, const CString& pattern) override {
        m_placed.AddColumnFrames(columns, pattern);
    }

private:
    // The body's size. A column the pivot has just made (its total column)
    // is sized only when it is first drawn, and a total of no size would
    // never show: it takes the column's width and the height of the list's
    // other bodies then (it is right-aligned under the column anyway).
    SIZE TotalSize() const {
        SIZE size = m_body.GetSize();
        for (POSITION pos = m_list.GetColumns().GetHeadPosition(); pos != nullptr;) {
            auto* pColumn = static_cast<AtDetail*>(m_list.GetColumns().GetNext(pos));
            const AtRepObj* pBody = pColumn->GetBody();
            if (pBody == &m_body && size.cx <= 0) size.cx = m_list.GetColumnWidth(*pColumn, nullptr);
            if (pBody == nullptr || pBody == &m_body) continue;
            if (size.cy <= 0) size.cy = pBody->GetHeight();
            if (size.cx <= 0) size.cx = pBody->GetWidth();
        }
        // A list none of whose columns was drawn yet (a report just built,
        // never shown): a total a line high, as wide as a sum needs.
        if (size.cx <= 0) size.cx = kUndrawnTotal.cx;
        if (size.cy <= 0) size.cy = kUndrawnTotal.cy;
        return size;
    }
    // Where the body's column starts in the list: the band starts its
    // total there, beside the totals of the columns before it.
    int BodyOffset() const {
        CObList columns;
        m_list.CollectColumns(columns, FALSE);
        int x = 0;
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
            auto* pColumn = static_cast<AtDetail*>(columns.GetNext(pos));
            if (pColumn->GetBody() == &m_body) return x;
            x += m_list.GetColumnWidth(*pColumn, nullptr);
        }
        return 0;
    }

    AtListFr& m_list;
    AtTextFr& m_body;
    SelectionSummaryLayout m_placed;  // its format pattern and column frames
};

}  // namespace

int RebuildCrosstabSubtotalCells(AtListFr& list, AtXtabQuery& crosstab) {
    std::vector<AtQCol*> groups;
    crosstab.GetGroupColumnsByLevel(groups);
    const size_t n = groups.size();
    const ExistingSummaries existing = ReadExistingSummaries(crosstab, n);
    const INT_PTR nBefore = crosstab.GetColumnList().GetCount();

    // The cells' definitions (`DetailSpec`) first, as a list of their own:
    // adding summaries changes the crosstab's columns, never its cells.
    std::vector<DetailSpec*> specs;
    for (POSITION pos = crosstab.GetCellSpecs().GetHeadPosition(); pos != nullptr;)
        specs.push_back(static_cast<DetailSpec*>(crosstab.GetCellSpecs().GetNext(pos)));
    for (DetailSpec* pSpec : specs) {
        std::unique_ptr<AtExprToken> pAggregate(pSpec->CreateAggregateToken());
        if (!pAggregate) continue;
        for (auto [pBody, pColumn] : BodiesOfCell(list, crosstab, pSpec->GetColumn())) {
            const auto found = existing.find(pColumn);
            const SummaryCoverage covered = found != existing.end() ? found->second : NoSummaries(n);
            // The group levels the cell is summed at where this column has
            // no summary yet, outermost first.
            std::vector<AtQCol*> levels;
            for (size_t k = 0; k < n; ++k)
                if (pSpec->GetLevelFlag(static_cast<int>(k)) && covered.byLevel[n - 1 - k] == 0)
                    levels.push_back(groups[k]);
            const BOOL bGrandTotal = pSpec->GetRowOverall() && !covered.bGrandTotal;
            if (levels.empty() && !bGrandTotal) continue;
            SubtotalCellLayout layout(list, *pBody, pColumn);
            crosstab.AddSummaryColumnsAtLevels(layout, pColumn, pAggregate.get(), levels, bGrandTotal);
        }
    }
    const int nAdded = static_cast<int>(crosstab.GetColumnList().GetCount() - nBefore);
    if (nAdded > 0) crosstab.Invalidate(FALSE);
    return nAdded;
}
