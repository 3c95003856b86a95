// The sample crosstab report that the instance and publisher tests share:
// the revenue (sum of quantity times unit price) by region code (rows) and
// by order year and product line (two column levels), run through the
// crosstab query, in a list frame of one row-heading column and one cell
// column per year and line (cells right-aligned with "#,##0.00"); and the
// plain SQL pivot it must show. The instance layer is installed for each
// test.
#pragma once

#include "EngineQueryFixture.h"

#include "output/instances/InListFr.h"
#include "output/instances/InTextFr.h"
#include "output/instances/InstanceServices.h"

#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "layout/model/AtXColTitles.h"
#include "layout/model/AtXTitle.h"
#include "layout/model/ReportInstanceFactory.h"
#include "layout/format/DisplayValueFormat.h"
#include "layout/props/AtFont.h"
#include "query/mediators/ReportQueryMediator.h"

#include "DetailSpec.h"
#include "GdiDC.h"
#include "query/xtab/AtXtabQuery.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace insttest {

class XtabSampleTest : public sqlq::EngineQueryTest {
protected:
    static constexpr int kHeadingWidth = 240;
    static constexpr int kCellWidth = 190;
    static constexpr const char* kCellPattern = "#,##0.00";

    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_pPreviousFactory = SetTextInstanceFactory(nullptr);
        InstallInstanceServices();
    }
    void TearDown() override {
        SetTextInstanceFactory(m_pPreviousFactory);
        EngineQueryTest::TearDown();
    }

    // Revenue by region, then by (year, line): the plain SQL's sums.
    using Pivot = std::map<std::string, std::map<std::pair<std::string, std::string>, std::string>>;

    // The crosstab list in the font, its query run; null (with a failure)
    // when the crosstab cannot be made or run. rnCells: its cell columns.
    std::unique_ptr<AtListFr> MakeRevenueCrosstab(const AtFont& font, int& rnCells) {
        using namespace sqlq;
        auto* pList = new AtPowerQuery;
        pList->SetOptionB(1);
        AtExpr* pYearExpr = MakeExpr(AtExpr::KindCalculation, {Tok(TokId::Year), Tok(TokId::LeftParen),
                                                               ItemToken(Item("Orders", "Order Date")),
                                                               Tok(TokId::RightParen)});
        pYearExpr->SetName("Year");
        auto* pYear = new AtQCol(pYearExpr);
        pYear->SetName("Year");
        pList->AddColumn(pYear, -1, FALSE, FALSE);
        pYear->AddPlacement(0, nullptr);
        Group(*pList, pYear);
        AtQCol* pRegion = AddColumn(*pList, "Customers", "Region Code");
        Group(*pList, pRegion);
        AtQCol* pLine = AddColumn(*pList, "Product Lines", "Line Name");
        Group(*pList, pLine);
        pList->SetColumnSort(pYear, 1, QColSort::Ascending);
        pList->SetColumnSort(pRegion, 2, QColSort::Ascending);
        pList->SetColumnSort(pLine, 3, QColSort::Ascending);
        AtQCol* pRevenue = AddRevenue(*pList, {pYear, pRegion, pLine});
        CObList marked;
        marked.AddTail(pRevenue);
        pList->MarkColumns(marked);
        CObList rows, columnItems, cells;
        rows.AddTail(pRegion);
        columnItems.AddTail(pYear);
        columnItems.AddTail(pLine);
        // Summed up at the region's and the line's levels only: no totals
        // across the years or lines.
        cells.AddTail(new DetailSpec(pRevenue, {0, 1, 1}, 0, XtabAggregate::Sum, FALSE, FALSE, nullptr, 0));
        const CrosstabMakeResult made = AtXtabQuery::MakeCrosstab(pList, rows, columnItems, cells);
        if (!made.bMade) {
            ADD_FAILURE() << ::testing::PrintToString(Codes(*made.pQuery));
            return nullptr;
        }
        AtQuery* pCrosstab = made.pQuery;
        if (!pCrosstab->Execute(FALSE, TRUE)) {
            ADD_FAILURE() << ::testing::PrintToString(Codes(*pCrosstab));
            delete pCrosstab;
            return nullptr;
        }
        CObList columns;
        pCrosstab->GetReportColumns(columns);
        rnCells = static_cast<int>(columns.GetCount()) - 1;
        auto list = std::make_unique<AtListFr>(SIZE{kHeadingWidth + kCellWidth * rnCells + 120, 1200});
        list->BindQuery(pCrosstab);
        CObList bodies;
        BOOL bHeading = TRUE;
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr; bHeading = FALSE) {
            auto* pColumn = static_cast<AtQCol*>(columns.GetNext(pos));
            auto* pText = new AtTextFr(SIZE{bHeading ? kHeadingWidth : kCellWidth, 40}, ReportQColMediator(pColumn),
                                       FALSE);
            pText->SetFont(font);
            pText->SetKindCode(1);
            // As every list column the program makes: the cell grows to
            // its text's height, whatever a layout unit is on the device.
            pText->SetVerticalMode(SIZE_MODE_GROW);
            if (!bHeading) {
                pText->SetFormatRole(1);
                pText->SetText(kCellPattern);
                pText->SetAlignment(2);
            }
            bodies.AddTail(pText);
        }
        list->InsertObjects(bodies, FALSE);
        // The row heading's title, as a user names it.
        list->GetColumnAt(0)->SetNameAndFixed("Region", TRUE);
        return list;
    }

    // The (year, line) heading each cell column of the list, from its leaf
    // title and the leaf's outer title; empty (with a failure) without them.
    static std::vector<std::pair<std::string, std::string>> CellHeads(AtListFr& list) {
        std::vector<std::pair<std::string, std::string>> heads;
        auto* pBand = dynamic_cast<AtXColumnTitles*>(list.GetTitleBand());
        if (pBand == nullptr) {
            ADD_FAILURE() << "a crosstab list gets the crosstab band";
            return heads;
        }
        for (int n = 1; n < list.GetColumnCount(); ++n) {
            auto* pLeaf = static_cast<AtXTitleFr*>(pBand->FindTitleEntry(list.GetColumnAt(n)));
            if (pLeaf == nullptr || pLeaf->GetOuterTitle() == nullptr) {
                ADD_FAILURE() << "no year over the title of cell " << n;
                return {};
            }
            heads.emplace_back(pLeaf->GetOuterTitle()->GetHeading().GetString(), pLeaf->GetHeading().GetString());
        }
        return heads;
    }

    // Every cell of the list's rows shows its whole text: its text
    // rectangle holds one line of its font as the device measures it, and
    // the cell lies inside its row.
    static void ExpectCellTextsWhole(InListFr& list, CDC& dc) {
        int nRows = 0;
        for (size_t n = 0; n < list.GetBandCount(); ++n) {
            auto* pRow = dynamic_cast<RowInst*>(list.GetBand(n));
            if (pRow == nullptr) continue;
            ++nRows;
            for (InRepObj* pCell : pRow->GetCells()) {
                auto* pText = dynamic_cast<InTextFr*>(pCell);
                if (pText == nullptr) continue;
                const CFont* pOld = dc.SelectObject(pText->GetRowFont(&dc));
                TEXTMETRIC metrics{};
                dc.GetTextMetrics(&metrics);
                dc.SelectObject(pOld);
                const RECT text = pText->GetTextRect();
                EXPECT_GE(text.bottom - text.top, metrics.tmHeight)
                    << "row " << pRow->GetKey() << ", cell \"" << pText->GetText().GetString() << "\"";
                EXPECT_LE(pCell->GetPosition().y + pCell->GetHeight(), pRow->GetTop() + pRow->GetHeight())
                    << "row " << pRow->GetKey();
            }
        }
        EXPECT_GT(nRows, 0);
    }

    Pivot PlainPivot() {
        const auto rows = m_oracle.Rows(
            "SELECT c.region_code, CAST(EXTRACT(YEAR FROM o.order_date) AS INTEGER) AS y, pl.line_name, "
            "SUM(ol.quantity * p.unit_price) FROM order_lines ol JOIN orders o ON o.order_id = ol.order_id "
            "JOIN products p ON p.product_id = ol.product_id JOIN product_lines pl ON pl.line_id = p.line_id "
            "JOIN customers c ON c.customer_id = o.customer_id GROUP BY c.region_code, y, pl.line_name");
        Pivot pivot;
        for (const auto& row : rows) {
            std::string region = row[0];
            region.erase(region.find_last_not_of(' ') + 1);
            pivot[region][{row[1], row[2]}] = row[3];
        }
        return pivot;
    }

    // The plain sum as the list's cells format it ("" for a missing one).
    static std::string FormattedCell(const AtListFr& list, const Pivot::mapped_type& byHead,
                                     const std::pair<std::string, std::string>& head) {
        const auto it = byHead.find(head);
        if (it == byHead.end()) return std::string();
        auto* pFirstCell = static_cast<AtTextFr*>(list.GetColumnAt(1)->GetBody());
        const AtDataFormat& format = static_cast<AtTextVal*>(pFirstCell->GetSegments().GetHead())->GetFormat();
        const int nSqlType = pFirstCell->GetSoleColumnMediator().GetSqlType();
        return std::string(DisplayValueFormat(format).FormatFloatText(it->second.c_str(), nSqlType, 0));
    }

private:
    TextInstanceFactory* m_pPreviousFactory = nullptr;

    // sum ( quantity * unit price ) for the year, the region and the line.
    AtQCol* AddRevenue(AtPowerQuery& query, const std::vector<AtQCol*>& groups) {
        using namespace sqlq;
        std::vector<AtExprToken*> tokens{Tok(TokId::Sum), Tok(TokId::LeftParen),
                                         ItemToken(Item("Order Lines", "Quantity")), Tok(TokId::Multiply),
                                         ItemToken(Item("Products", "Unit Price")), Tok(TokId::RightParen),
                                         Tok(TokId::BreakFor)};
        for (AtQCol* pGroup : groups) {
            if (pGroup != groups.front()) tokens.push_back(Tok(TokId::Comma));
            tokens.push_back(ColumnToken(pGroup));
        }
        auto* pExpr = new AtExpr(AtExpr::KindCalculation);
        for (AtExprToken* pToken : tokens) pExpr->AddToken(pToken);
        pExpr->Parse();
        pExpr->SetName("Revenue");
        auto* pColumn = new AtQCol(pExpr);
        pColumn->SetName("Revenue");
        query.AddColumn(pColumn, -1, FALSE, FALSE);
        pColumn->AddPlacement(0, nullptr);
        return pColumn;
    }
};

}  // namespace insttest
