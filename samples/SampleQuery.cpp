/*
 * Builds queries over the sample catalog by putting expressions together token by token, answers
 * their prompts, and turns fetched rows into text that can be compared with the same figures from
 * plain SQL. The build functions look up the catalog items first, then add columns to the caller's
 * query, because grouping, sorts and "for" lists need the column pointers. PlainRevenueSql is the
 * counterpart of BuildRevenueQuery: SameRows compares by position, so both must keep the same
 * columns and the same row order. A build that fails midway leaves the columns added so far in the
 * query.
 */
#include "SampleQuery.h"

#include "AtExpr.h"
#include "AtExprConstantTokens.h"
#include "AtExprPromptToken.h"
#include "AtExprReferenceTokens.h"
#include "AtExprTokenFactory.h"
#include "AtPowerQuery.h"
#include "AtPromptHolder.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "AtTypeInPrompt.h"
#include "BrnTypes.h"
#include "ExprTokenIds.h"
#include "PromptManager.h"
#include "PromptValueCheck.h"
#include "PromptErrors.h"
#include "QueryPromptCollection.h"
#include "QueryPromptRun.h"
#include "QueryPlainValueFormat.h"
#include "ZelAtomicFile.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtFolder.h"
#include "data/memory/TableBuffer.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <sstream>

namespace {

AtExprToken* Tok(int nId) { return CreateExprToken(nId); }
// Refers to a column already in the query, as the "for" lists need it, while ItemToken refers to
// an item of the catalog.
AtExprToken* ColumnToken(AtQCol* pColumn) { return new AtExprAtValue(new AtQRef(pColumn)); }
AtExprToken* ItemToken(AtExpr* pItem) { return new AtExprAtValue(new AtQCatRef(pItem)); }

// A parsed expression of the kind over the tokens, named; null with the
// reason when it does not parse.
AtExpr* MakeExpr(int nKind, const char* lpszName, std::initializer_list<AtExprToken*> tokens, std::string& why) {
    // The tokens are added in the order of the list, so the list reads like the formula. Nothing
    // but a parsed expression leaves this function; one that fails is deleted here, and the
    // callers just pass the failure on.
    auto* pExpr = new AtExpr(nKind);
    for (AtExprToken* pToken : tokens) pExpr->AddToken(pToken);
    if (lpszName != nullptr) pExpr->SetName(lpszName);
    if (!pExpr->Parse()) {
        // A filter is made without a name, so the message needs other words for it.
        why = std::string("the expression ") + (lpszName != nullptr ? lpszName : "of the filter") + " does not parse";
        delete pExpr;
        return nullptr;
    }
    return pExpr;
}

// The pointer is returned so that the caller can group by the column, sort by it or name it in a
// later expression.
AtQCol* AddDetailColumn(AtPowerQuery& query, AtExpr* pExpr) {
    auto* pColumn = new AtQCol(pExpr);
    query.AddColumn(pColumn, -1, FALSE, FALSE);
    pColumn->AddPlacement(0, nullptr);
    return pColumn;
}

// The items the query is made of.
struct RevenueItems {
    AtExpr* pRegionName = nullptr;
    AtExpr* pLineName = nullptr;
    AtExpr* pQuantity = nullptr;
    AtExpr* pUnitPrice = nullptr;
    AtExpr* pDiscount = nullptr;
    AtExpr* pOrderId = nullptr;
    AtExpr* pOrderDate = nullptr;
};

// Walks a table of target pointer, folder and item name, and stops at the first item that is
// missing. All seven are required of every caller, so BuildOrderLinesQuery fails without Discount
// although it has no such column. A new item needs a field in RevenueItems and a row in this
// table.
bool FindItems(CatFile& catalog, RevenueItems& items, std::string& why) {
    const struct {
        AtExpr** ppItem;
        const char* lpszFolder;
        const char* lpszItem;
    } wanted[] = {
        {&items.pRegionName, "Regions", "Region Name"},    {&items.pLineName, "Product Lines", "Line Name"},
        {&items.pQuantity, "Order Lines", "Quantity"},     {&items.pUnitPrice, "Products", "Unit Price"},
        {&items.pDiscount, "Order Lines", "Discount"},     {&items.pOrderId, "Orders", "Order Id"},
        {&items.pOrderDate, "Orders", "Order Date"},
    };
    for (const auto& w : wanted) {
        *w.ppItem = FindSampleItem(catalog, w.lpszFolder, w.lpszItem);
        if (*w.ppItem == nullptr) {
            why = std::string("the catalog has no item ") + w.lpszFolder + " / " + w.lpszItem;
            return false;
        }
    }
    return true;
}

// The revenue of the order lines: quantity x unit price x (1 - discount),
// a missing discount counting as 0, summed for the columns given.
AtExpr* RevenueSum(const RevenueItems& items, const char* lpszName, std::initializer_list<AtQCol*> forColumns,
                   std::string& why) {
    // Quantity 2 at unit price 10 with discount 0.1 gives 2 x 10 x (1 - 0.1) = 18, and with no
    // discount recorded 20. PlainRevenueSql does the same with COALESCE. Of the four closing
    // brackets at the end the first closes the else branch, the others the conditional, the "1 -"
    // term and the sum.
    auto* pExpr = new AtExpr(AtExpr::KindCalculation);
    for (AtExprToken* pToken :
         {Tok(TokId::Sum), Tok(TokId::LeftParen), ItemToken(items.pQuantity), Tok(TokId::Multiply),
          ItemToken(items.pUnitPrice), Tok(TokId::Multiply), Tok(TokId::LeftParen),
          static_cast<AtExprToken*>(new AtExprNumberConstant("1")), Tok(TokId::Minus), Tok(TokId::LeftParen),
          // if ( Discount is missing ) then ( 0 ) else ( Discount )
          Tok(TokId::If), Tok(TokId::LeftParen), ItemToken(items.pDiscount), Tok(TokId::IsMissing),
          Tok(TokId::RightParen), Tok(TokId::Then), Tok(TokId::LeftParen),
          static_cast<AtExprToken*>(new AtExprNumberConstant("0")), Tok(TokId::RightParen), Tok(TokId::Else),
          Tok(TokId::LeftParen), ItemToken(items.pDiscount), Tok(TokId::RightParen), Tok(TokId::RightParen),
          Tok(TokId::RightParen), Tok(TokId::RightParen)})
        pExpr->AddToken(pToken);
    // Without columns the sum is over the whole report.
    if (forColumns.size() != 0) pExpr->AddToken(Tok(TokId::BreakFor));
    bool bFirst = true;
    // For the region and the line column this appends "for Region Name, Line Name", with a comma
    // before each column but the first.
    for (AtQCol* pColumn : forColumns) {
        if (!bFirst) pExpr->AddToken(Tok(TokId::Comma));
        pExpr->AddToken(ColumnToken(pColumn));
        bFirst = false;
    }
    pExpr->SetName(lpszName);
    if (!pExpr->Parse()) {
        why = std::string("the expression ") + lpszName + " does not parse";
        delete pExpr;
        return nullptr;
    }
    return pExpr;
}

// The whole text has to be a number: "12.5" and "1e3" are, "12a" and the empty text are not. A
// date such as 2024-05-01 is none either, because strtod stops at the first hyphen. The caller's
// value may be written even when the answer is false.
bool IsNumberText(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* pEnd = nullptr;
    value = std::strtod(text.c_str(), &pEnd);
    return *pEnd == '\0';
}

// Equal texts match at once, which covers names and empty values. Numbers may differ by a
// billionth of the larger one, so around 1250 by about 0.00000125; below 1 the allowance stays at
// 1e-9. An empty value matches nothing but another empty value, not 0.
bool SameValue(const std::string& a, const std::string& b) {
    if (a == b) return true;
    double x = 0, y = 0;
    if (!IsNumberText(a, x) || !IsNumberText(b, y)) return false;
    return std::fabs(x - y) <= 1e-9 * std::max({1.0, std::fabs(x), std::fabs(y)});
}

// A number as the program writes it: integers without a point, the others
// with up to the digits that tell them apart.
std::string PlainNumber(double value) {
    // 1250.0 becomes "1250". Below 1e15 a double holds whole numbers exactly and the text fits the
    // buffer with ease; larger ones take the other branch, which may write an exponent.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        return buffer;
    }
    char buffer[32];
    // Fifteen digits hide the rounding noise of binary sums: 0.1 + 0.2 comes out as "0.3".
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

}  // namespace

// Looks through the folders at the top of the catalog and the items directly in them; an item in a
// nested folder is not found. The first match wins. Null stands for a missing catalog list as well
// as for a missing folder or item, so callers cannot tell these apart.
AtExpr* FindSampleItem(CatFile& catalog, const char* lpszFolder, const char* lpszItem) {
    AtCatList* pList = catalog.GetCatList(CATFILE_LOAD_IF_MISSING);
    if (pList == nullptr) return nullptr;
    for (POSITION pos = pList->GetChildren().GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on before the child is looked at, so the continue below cannot loop
        // forever. The cast gives null for children of another kind, which are passed over.
        auto* pFolder = dynamic_cast<AtFolder*>(pList->GetChildren().GetNext(pos));
        if (pFolder == nullptr || pFolder->GetName() != lpszFolder) continue;
        for (POSITION p = pFolder->GetChildren().GetHeadPosition(); p != nullptr;) {
            auto* pItem = dynamic_cast<AtExpr*>(pFolder->GetChildren().GetNext(p));
            if (pItem != nullptr && pItem->GetName() == lpszItem) return pItem;
        }
    }
    return nullptr;
}

// Adds one revenue column per year beside the region. The year is tested inside the sum and not in
// a filter, so several years fit into one query: for the 2023 column an order line of 2024 adds 0.
// An empty list of years leaves the region column alone.
bool BuildRevenueByYearQuery(CatFile& catalog, AtPowerQuery& query, const std::vector<int>& years, std::string& why) {
    RevenueItems items;
    if (!FindItems(catalog, items, why)) return false;
    query.SetOptionB(1);
    auto* pRegionExpr = new AtExpr(new AtQCatRef(items.pRegionName), nullptr, "Region Name", 0);
    pRegionExpr->Parse();
    AtQCol* pRegion = AddDetailColumn(query, pRegionExpr);
    query.GroupColumn(pRegion, 0, TRUE);
    for (int nYear : years) {
        // The same text names the column and is the constant that the order's year is compared
        // with.
        const std::string name = std::to_string(nYear);
        // sum ( if ( year ( Order Date ) = Y ) then ( Quantity * Unit Price *
        // ( 1 - ( if ( Discount is missing ) then ( 0 ) else ( Discount ) ) ) )
        // else ( 0 ) ) for Region Name
        AtExpr* pExpr = MakeExpr(
            AtExpr::KindCalculation, name.c_str(),
            {Tok(TokId::Sum), Tok(TokId::LeftParen), Tok(TokId::If), Tok(TokId::LeftParen), Tok(TokId::Year),
             Tok(TokId::LeftParen), ItemToken(items.pOrderDate), Tok(TokId::RightParen), Tok(TokId::Equal),
             new AtExprNumberConstant(name.c_str()), Tok(TokId::RightParen), Tok(TokId::Then), Tok(TokId::LeftParen),
             ItemToken(items.pQuantity), Tok(TokId::Multiply), ItemToken(items.pUnitPrice), Tok(TokId::Multiply),
             Tok(TokId::LeftParen), new AtExprNumberConstant("1"), Tok(TokId::Minus), Tok(TokId::LeftParen),
             Tok(TokId::If), Tok(TokId::LeftParen), ItemToken(items.pDiscount), Tok(TokId::IsMissing),
             Tok(TokId::RightParen), Tok(TokId::Then), Tok(TokId::LeftParen), new AtExprNumberConstant("0"),
             Tok(TokId::RightParen), Tok(TokId::Else), Tok(TokId::LeftParen), ItemToken(items.pDiscount),
             Tok(TokId::RightParen), Tok(TokId::RightParen), Tok(TokId::RightParen), Tok(TokId::RightParen),
             Tok(TokId::Else), Tok(TokId::LeftParen), new AtExprNumberConstant("0"), Tok(TokId::RightParen),
             Tok(TokId::RightParen), Tok(TokId::BreakFor), ColumnToken(pRegion)},
            why);
        // The columns of the earlier years are in the query by now, so after a failure the caller
        // should not run it.
        if (pExpr == nullptr) return false;
        AddDetailColumn(query, pExpr);
    }
    query.SetColumnSort(pRegion, 1, 1);
    return true;
}

// Lists plain items without grouping, sums or a filter, sorted by order.
bool BuildOrderLinesQuery(CatFile& catalog, AtPowerQuery& query, std::string& why) {
    RevenueItems items;
    if (!FindItems(catalog, items, why)) return false;
    query.SetOptionB(1);
    const struct {
        AtExpr* pItem;
        const char* lpszName;
    } columns[] = {{items.pRegionName, "Region Name"}, {items.pLineName, "Line Name"},
                   {items.pOrderId, "Order Id"},       {items.pOrderDate, "Order Date"},
                   {items.pQuantity, "Quantity"},      {items.pUnitPrice, "Unit Price"}};
    AtQCol* pOrder = nullptr;
    for (const auto& c : columns) {
        auto* pExpr = new AtExpr(new AtQCatRef(c.pItem), nullptr, c.lpszName, 0);
        pExpr->Parse();
        AtQCol* pColumn = AddDetailColumn(query, pExpr);
        // The column is recognised by its catalog item, not by its name. The sort below relies on
        // Order Id being in the table, or pOrder would still be null.
        if (c.pItem == items.pOrderId) pOrder = pColumn;
    }
    query.SetColumnSort(pOrder, 1, 1);
    return true;
}

// A list of order lines grouped by region, with the region's revenue as an extra column. Unlike in
// BuildRevenueQuery the product line is not grouped.
bool BuildRevenueListQuery(CatFile& catalog, AtPowerQuery& query, std::string& why) {
    RevenueItems items;
    if (!FindItems(catalog, items, why)) return false;
    query.SetOptionB(1);
    const struct {
        AtExpr* pItem;
        const char* lpszName;
    } columns[] = {{items.pRegionName, "Region Name"},
                   {items.pLineName, "Line Name"},
                   {items.pOrderId, "Order Id"},
                   {items.pQuantity, "Quantity"},
                   {items.pUnitPrice, "Unit Price"}};
    AtQCol* pRegion = nullptr;
    AtQCol* pOrder = nullptr;
    for (const auto& c : columns) {
        auto* pExpr = new AtExpr(new AtQCatRef(c.pItem), nullptr, c.lpszName, 0);
        pExpr->Parse();
        AtQCol* pColumn = AddDetailColumn(query, pExpr);
        if (c.pItem == items.pRegionName) pRegion = pColumn;
        if (c.pItem == items.pOrderId) pOrder = pColumn;
    }
    query.GroupColumn(pRegion, 0, TRUE);
    query.SetColumnSort(pOrder, 1, 1);
    // This has to wait until the loop is done, because the "for" list refers to the region column
    // made there.
    AtExpr* pRegionRevenue = RevenueSum(items, "Region Revenue", {pRegion}, why);
    if (pRegionRevenue == nullptr) return false;
    AddDetailColumn(query, pRegionRevenue);
    return true;
}

bool BuildRevenueQuery(CatFile& catalog, AtPowerQuery& query, std::string& why) {
    RevenueItems items;
    if (!FindItems(catalog, items, why)) return false;
    // The job needs its rows whatever the new-query preference says: the
    // query is told to retrieve them.
    query.SetOptionB(1);

    // Wraps a catalog item in an expression of its own, so the column can carry a name without
    // touching the item in the catalog.
    auto column = [&](AtExpr* pItem, const char* lpszName) {
        auto* pExpr = new AtExpr(new AtQCatRef(pItem), nullptr, lpszName, 0);
        pExpr->Parse();
        return AddDetailColumn(query, pExpr);
    };
    AtQCol* pRegion = column(items.pRegionName, "Region Name");
    AtQCol* pLine = column(items.pLineName, "Line Name");
    // The region is grouped before the line, the same order as in the GROUP BY of PlainRevenueSql.
    query.GroupColumn(pRegion, 0, TRUE);
    query.GroupColumn(pLine, 0, TRUE);

    // Summed for region and line together, so each pair gets its own figure; Region Revenue
    // further down names the region alone.
    AtExpr* pRevenue = RevenueSum(items, "Revenue", {pRegion, pLine}, why);
    if (pRevenue == nullptr) return false;
    AtQCol* pRevenueColumn = AddDetailColumn(query, pRevenue);

    // Distinct counts an order once per region and line: an order with three lines of one product
    // line adds 1, not 3.
    AtExpr* pOrders = MakeExpr(AtExpr::KindCalculation, "Orders",
                               {Tok(TokId::Count), Tok(TokId::LeftParen), Tok(TokId::Distinct), ItemToken(items.pOrderId),
                                Tok(TokId::RightParen), Tok(TokId::BreakFor), ColumnToken(pRegion), Tok(TokId::Comma),
                                ColumnToken(pLine)},
                               why);
    if (pOrders == nullptr) return false;
    AddDetailColumn(query, pOrders);

    AtExpr* pRegionRevenue = RevenueSum(items, "Region Revenue", {pRegion}, why);
    if (pRegionRevenue == nullptr) return false;
    AddDetailColumn(query, pRegionRevenue);

    query.SetColumnSort(pRegion, 1, 1);
    // The second argument gives the direction, 1 upwards and 2 downwards, and the third the rank.
    // Together the two sorts match "ORDER BY r.region_name, revenue DESC" in PlainRevenueSql,
    // which SameRows depends on.
    query.SetColumnSort(pRevenueColumn, 2, 2);

    // year ( Order Date ) = ?Order Year?
    AtPromptHolder year(new AtTypeInPrompt);
    year->SetName(SAMPLE_YEAR_PROMPT);
    year->SetMessage(ZelGetString(IDS_SAMPLE_YEAR_PROMPT_MESSAGE));
    year->SetDataType(2);
    // A year is a whole number: bound as one, a fraction is refused rather
    // than rounded to another year.
    year->SetParameterType(BRN_TYPE_INTEGER);
    // The prompt token takes the place of a constant, so the year stays open until
    // AnswerSampleQuery or the run supplies it.
    AtExpr* pFilter = MakeExpr(AtExpr::KindFilter, nullptr,
                               {Tok(TokId::Year), Tok(TokId::LeftParen), ItemToken(items.pOrderDate),
                                Tok(TokId::RightParen), Tok(TokId::Equal), new AtExprPromptToken(year)},
                               why);
    if (pFilter == nullptr) return false;
    // The run collects the prompt from the filter and asks it.
    query.SetDetailFilter(pFilter, TRUE);
    return true;
}

// Adds order counts and revenue for wider scopes to a query that already holds pRegion. The order
// counts are made afresh because the finer ones cannot be added up: an order with two product
// lines counts 1 in each, which would make 2, yet it is one order of the region.
bool AddRevenueTotals(CatFile& catalog, AtPowerQuery& query, AtQCol* pRegion, std::string& why) {
    RevenueItems items;
    if (!FindItems(catalog, items, why)) return false;
    AtExpr* pRegionOrders = MakeExpr(AtExpr::KindCalculation, "Region Orders",
                                     {Tok(TokId::Count), Tok(TokId::LeftParen), Tok(TokId::Distinct),
                                      ItemToken(items.pOrderId), Tok(TokId::RightParen), Tok(TokId::BreakFor),
                                      ColumnToken(pRegion)},
                                     why);
    if (pRegionOrders == nullptr) return false;
    AddDetailColumn(query, pRegionOrders);
    // The empty column list leaves out the "for" part, which makes this the sum over the whole
    // report. Total Orders below does without it for the same reason.
    AtExpr* pTotalRevenue = RevenueSum(items, "Total Revenue", {}, why);
    if (pTotalRevenue == nullptr) return false;
    AddDetailColumn(query, pTotalRevenue);
    AtExpr* pTotalOrders = MakeExpr(AtExpr::KindCalculation, "Total Orders",
                                    {Tok(TokId::Count), Tok(TokId::LeftParen), Tok(TokId::Distinct),
                                     ItemToken(items.pOrderId), Tok(TokId::RightParen)},
                                    why);
    if (pTotalOrders == nullptr) return false;
    AddDetailColumn(query, pTotalOrders);
    return true;
}

// Works in two steps: the answers are handed to the query's prompts, then each prompt is asked
// whether it got a value that suits its type. Both must pass before the query is run. On failure
// the reason is worded for the person who gave the answer.
bool AnswerSampleQuery(AtQuery& query, const std::vector<std::string>& answers, std::string& why) {
    std::vector<CString> texts;
    for (const std::string& answer : answers) texts.emplace_back(answer.c_str());
    try {
        if (!AnswerQueryPrompts(query, texts)) {
            why = "the query's prompts could not be answered";
            return false;
        }
    } catch (PromptAnswerError& e) {
        why = static_cast<const char*>(ZelGetString(e.GetCode()));
        return false;
    }
    // An answer that is no value of its prompt's type is refused here, so
    // that the run does not start with it.
    AtPromptHolder::List prompts;
    // The prompts are collected from the query itself, so the check sees the values they hold now
    // and not the texts passed in.
    CollectQueryPrompts(query, prompts);
    for (POSITION pos = prompts.GetHeadPosition(); pos != nullptr;) {
        const AtPrompt* pPrompt = prompts.GetNext(pos)->Get();
        if (pPrompt == nullptr) continue;
        CString text = pPrompt->HasValue() ? pPrompt->GetValueText() : CString();
        // A prompt left without a value is refused like one with a wrong value.
        if (!pPrompt->HasValue() || !CheckPromptAnswerText(text, *pPrompt)) {
            // Told as the prompt asks for it: its message says what it takes.
            why = std::string("the answer \"") + static_cast<const char*>(pPrompt->GetValueText()) +
                  "\" is no answer to the prompt \"" + static_cast<const char*>(pPrompt->GetName()) + "\"";
            if (!pPrompt->GetMessage().IsEmpty()) why += ": " + std::string(pPrompt->GetMessage());
            return false;
        }
    }
    return true;
}

// Copies what the query has fetched so far; before any fetch the table has headings and no rows.
// Headings and values walk the same column list, so value c of a row belongs to heading c.
SampleTable FetchedTable(AtQuery& query) {
    SampleTable table;
    CObList columns;
    query.GetReportColumns(columns);
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
        table.columns.emplace_back(static_cast<const AtQCol*>(columns.GetNext(pos))->GetName());
    for (DWORD r = 0; r < query.GetFetchedRowCount(); ++r) {
        std::vector<std::string> row;
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
            row.emplace_back(PlainValueText(*static_cast<const AtQCol*>(columns.GetNext(pos)), r));
        table.rows.push_back(std::move(row));
    }
    return table;
}

// The inner SUM makes one figure per region and line, and the window around it adds these up per
// region: lines of 300 and 200 both show 500 in the last column. The joins go from the order line
// to its order, customer and region, and to its product and product line.
std::string PlainRevenueSql(int nYear) {
    const std::string revenue = "ol.quantity * p.unit_price * (1 - COALESCE(ol.discount, 0))";
    return "SELECT r.region_name, pl.line_name, SUM(" + revenue + ") AS revenue, COUNT(DISTINCT o.order_id), "
           "SUM(SUM(" + revenue + ")) OVER (PARTITION BY r.region_name) "
           "FROM order_lines ol, orders o, customers c, regions r, products p, product_lines pl "
           "WHERE o.order_id = ol.order_id AND c.customer_id = o.customer_id AND r.region_code = c.region_code "
           "AND p.product_id = ol.product_id AND pl.line_id = p.line_id "
           "AND extract(YEAR FROM o.order_date) = " + std::to_string(nYear) + " "
           "GROUP BY r.region_name, pl.line_name ORDER BY r.region_name, revenue DESC";
}

// Runs PlainRevenueSql directly on the SQLite file, opened read-only so that the check cannot
// change the data it checks. The table is emptied first, but after a failure it may hold the rows
// read up to then.
bool PlainRevenueRows(const std::string& databasePath, int nYear, SampleTable& table, std::string& why) {
    table = SampleTable();
    sqlite3* pDb = nullptr;
    if (sqlite3_open_v2(databasePath.c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails. It holds the message and
        // still has to be closed.
        why = "SQLite cannot open " + databasePath + ": " + sqlite3_errmsg(pDb);
        sqlite3_close(pDb);
        return false;
    }
    // SQLite's own spelling of the year of a date.
    std::string sql = PlainRevenueSql(nYear);
    // This must match the text in PlainRevenueSql letter for letter. If it is not found, find
    // returns npos and replace throws std::out_of_range.
    const std::string extract = "extract(YEAR FROM o.order_date)";
    // strftime returns text, and SQLite does not hold the text '2024' equal to the number 2024,
    // hence the cast.
    sql.replace(sql.find(extract), extract.size(), "CAST(strftime('%Y', o.order_date) AS INTEGER)");
    sqlite3_stmt* pStatement = nullptr;
    bool bOk = sqlite3_prepare_v2(pDb, sql.c_str(), -1, &pStatement, nullptr) == SQLITE_OK;
    int nStep = SQLITE_DONE;
    while (bOk && (nStep = sqlite3_step(pStatement)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(pStatement); ++c) {
            // Numbers take the plain form, so a real 1250.0 reads "1250", and a null becomes an
            // empty text.
            switch (sqlite3_column_type(pStatement, c)) {
                case SQLITE_NULL: row.emplace_back(); break;
                case SQLITE_INTEGER: row.push_back(std::to_string(sqlite3_column_int64(pStatement, c))); break;
                case SQLITE_FLOAT: row.push_back(PlainNumber(sqlite3_column_double(pStatement, c))); break;
                default: row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(pStatement, c))); break;
            }
        }
        table.rows.push_back(std::move(row));
    }
    // The loop also ends when a step fails, and only SQLITE_DONE means that all rows were read.
    // The message is taken before finalize and close, while the connection still has it.
    if (!bOk || nStep != SQLITE_DONE) {
        why = std::string("the plain statement failed: ") + sqlite3_errmsg(pDb);
        bOk = false;
    }
    sqlite3_finalize(pStatement);
    sqlite3_close(pDb);
    return bOk;
}

// Compares row by row and value by value in the given order, so the same rows in another order
// count as different. It stops at the first difference and counts from 1 in the message: got[0][2]
// is told as row 1, column 3.
bool SameRows(const std::vector<std::vector<std::string>>& got, const std::vector<std::vector<std::string>>& want,
              std::string& why) {
    if (got.size() != want.size()) {
        why = std::to_string(got.size()) + " rows where " + std::to_string(want.size()) + " were expected";
        return false;
    }
    for (size_t r = 0; r < got.size(); ++r) {
        if (got[r].size() != want[r].size()) {
            why = "row " + std::to_string(r + 1) + " has " + std::to_string(got[r].size()) + " values where " +
                  std::to_string(want[r].size()) + " were expected";
            return false;
        }
        for (size_t c = 0; c < got[r].size(); ++c) {
            if (!SameValue(got[r][c], want[r][c])) {
                why = "row " + std::to_string(r + 1) + ", column " + std::to_string(c + 1) + ": \"" + got[r][c] +
                      "\" where \"" + want[r][c] + "\" was expected";
                return false;
            }
        }
    }
    return true;
}

void PrintTable(const SampleTable& table, std::ostream& out) {
    std::vector<size_t> widths(table.columns.size(), 0);
    // A column is taken as numeric until a value proves otherwise, and its values are then set to
    // the right. Empty values do not count against it. Without rows there is nothing to judge by,
    // so headings stand to the left.
    std::vector<bool> numeric(table.columns.size(), !table.rows.empty());
    for (size_t c = 0; c < table.columns.size(); ++c) widths[c] = table.columns[c].size();
    for (const auto& row : table.rows) {
        // Values beyond the last heading are left out here and in the printed line, and a short
        // row is filled up with empty values.
        for (size_t c = 0; c < row.size() && c < widths.size(); ++c) {
            widths[c] = std::max(widths[c], row[c].size());
            double value = 0;
            if (!row[c].empty() && !IsNumberText(row[c], value)) numeric[c] = false;
        }
    }
    auto line = [&](const std::vector<std::string>& values) {
        std::string text = " ";
        for (size_t c = 0; c < widths.size(); ++c) {
            const std::string value = c < values.size() ? values[c] : std::string();
            // The widths already cover the headings and all printed values, so this difference
            // cannot fall below zero.
            const std::string pad(widths[c] - value.size(), ' ');
            text += " " + (numeric[c] ? pad + value : value + pad);
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        out << text << "\n";
    };
    line(table.columns);
    std::vector<std::string> rule;
    // Each entry is a string of w hyphens, as wide as its column, so the alignment makes no
    // difference to it.
    for (size_t w : widths) rule.emplace_back(w, '-');
    line(rule);
    for (const auto& row : table.rows) line(row);
}

bool WriteTsv(const SampleTable& table, const std::string& path) {
    auto join = [](const std::vector<std::string>& values) {
        std::string text;
        // The tab goes before each value but the first, so an empty value keeps its place between
        // two tabs.
        for (size_t i = 0; i < values.size(); ++i) text += (i ? "\t" : "") + values[i];
        return text + "\n";
    };
    std::string data = join(table.columns);
    for (const auto& row : table.rows) data += join(row);
    // The whole text is put together first and handed over in one call, so the file is written in
    // a single atomic step.
    return ZelWriteFileAtomic(path, data, ZelNewFileMode::Readable);
}
