// The main job's query over the sample catalog: for the orders of one year,
// asked through a prompt, the revenue of each customer region and product
// line, the number of orders behind it and the region's revenue over all its
// lines, sorted by region and then by revenue, largest first.
//
// The query is made from the catalog's column items as a user would make it:
// the region and line names grouped, the revenue a sum over the order lines
// of quantity x unit price x (1 - discount, a missing discount counting as
// 0) for the region and line, a distinct count of the orders, and the same
// sum for the region alone (a program aggregate: each row carries its
// region's total). The year is a type-in prompt in the detail filter.
#pragma once

#include "AtPowerQuery.h"
#include "ZelAppContext.h"
#include "catalog/catfile/CatFile.h"
#include "data/sql/SqlEnvironment.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

class AtExpr;
struct SampleDatabase;

// Rows as texts: numbers in decimal with a point, an empty text for a
// missing value.
struct SampleTable {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
};

// The name of the query's prompt on the order year.
constexpr const char* SAMPLE_YEAR_PROMPT = "Order Year";
// The file the main job writes the rows into, under the output folder.
constexpr const char* SAMPLE_QUERY_FILE = "sample-query.tsv";

// The column item of a folder of the sample catalog ("Customers", "City");
// null when there is none.
AtExpr* FindSampleItem(CatFile& catalog, const char* lpszFolder, const char* lpszItem);

// Builds the query into an empty query from the items of the open catalog.
// FALSE with the reason when an item is missing or an expression does not
// parse.
bool BuildRevenueQuery(CatFile& catalog, AtPowerQuery& query, std::string& why);

// Adds the totals the report's footers show to the revenue query: the
// region's distinct orders ("Region Orders"), and over the whole report the
// revenue ("Total Revenue") and the distinct orders ("Total Orders").
bool AddRevenueTotals(CatFile& catalog, AtPowerQuery& query, AtQCol* pRegion, std::string& why);

// The revenue of each customer region by order year: the region name
// grouped, then one column per year (named by the year) holding the sum of
// that year's order lines for the region. The charts draw it.
bool BuildRevenueByYearQuery(CatFile& catalog, AtPowerQuery& query, const std::vector<int>& years, std::string& why);

// A list query of every order line: the region and product line names,
// the order id and date, the quantity and the unit price, in the order of
// the order ids. The benchmarks use it for results of many rows.
bool BuildOrderLinesQuery(CatFile& catalog, AtPowerQuery& query, std::string& why);

// The grouped revenue list: every order line with its region (grouped,
// the groups in name order), product line, order id, quantity and unit
// price, in order-id order within its region, and the region's revenue
// (each row carries its region's sum) for the region's footer. The list
// report benchmark formats it.
bool BuildRevenueListQuery(CatFile& catalog, AtPowerQuery& query, std::string& why);

// Answers the query's prompts with texts, one per prompt in the order the
// query collects them, as a batch run does (through the query's asking
// step); FALSE with the reason when a prompt is left without a valid value
// of its type.
bool AnswerSampleQuery(AtQuery& query, const std::vector<std::string>& answers, std::string& why);

// The query's fetched rows, by its report columns, headed by their names.
SampleTable FetchedTable(AtQuery& query);

// The same rows from a plain SQL statement over the SQLite sample database,
// read with SQLite's own calls; FALSE with the reason when it fails.
bool PlainRevenueRows(const std::string& databasePath, int nYear, SampleTable& table, std::string& why);
// The plain statement in the SQL notation of the database layer, for one
// year: it runs on every engine the layer serves.
std::string PlainRevenueSql(int nYear);

// Equal rows: numbers compare by value within a relative 1e-9 (the engines
// sum in binary or in decimal), everything else as text. Where they differ,
// why says the first difference.
bool SameRows(const std::vector<std::vector<std::string>>& got, const std::vector<std::vector<std::string>>& want,
              std::string& why);

// The rows as a table for the terminal: columns padded, numbers to the right.
void PrintTable(const SampleTable& table, std::ostream& out);
// The header line with the column names, then one line per row; tabs
// between values. The file is written beside its final name and renamed
// over it. FALSE when it could not be written.
bool WriteTsv(const SampleTable& table, const std::string& path);

// The query ready to run: the catalog opened as the one in use, the
// program's SQL environment attached to the SQLite database it describes,
// the query built and its prompts answered. Run runs it (again).
class SampleQuerySession {
public:
    SampleQuerySession() = default;
    SampleQuerySession(const SampleQuerySession&) = delete;
    SampleQuerySession& operator=(const SampleQuerySession&) = delete;

    // FALSE with the reason (and the step that failed) when a step fails.
    bool Open(const std::string& catalogPath, const std::string& databasePath, std::string& step, std::string& why);
    bool Open(const std::string& catalogPath, const SampleDatabase& database, std::string& step, std::string& why);
    bool Build(const std::vector<std::string>& answers, std::string& step, std::string& why);
    // The order-lines list query instead of the revenue query.
    bool BuildOrderLines(std::string& step, std::string& why);
    // The grouped revenue list instead of the revenue query.
    bool BuildRevenueList(std::string& step, std::string& why);
    // Runs the query and fetches every row; FALSE with the query's errors.
    bool Run(std::string& why);
    AtPowerQuery& GetQuery() { return m_query; }
    CatFile& GetCatalog() { return m_catalog; }

private:
    CatFile m_catalog;
    std::unique_ptr<OpenCatalogScope> m_inUse;
    SqlEnvironmentHandle m_env;
    AtPowerQuery m_query;  // last: it goes before the catalog it refers to
};

struct SampleQueryResult {
    bool ok = false;        // the rows were fetched, written and equal the plain statement's
    std::string tsvPath;    // written when the rows were fetched
    SampleTable table;      // the fetched rows
};

// The main job's second part: opens the catalog, builds the query, answers
// its prompts from answers, runs it on the database the catalog describes,
// prints the rows to log, writes them to SAMPLE_QUERY_FILE in outputFolder
// and checks them against the plain statement over the same database.
SampleQueryResult RunSampleQuery(const std::string& catalogPath, const SampleDatabase& database,
                                 const std::string& outputFolder, const std::vector<std::string>& answers,
                                 std::ostream& log);
