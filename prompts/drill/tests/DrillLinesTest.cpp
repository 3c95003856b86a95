// Display lines of drill filter values, the web drill-through's filter value
// and its dialog, and whether a target takes the values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrillDialogTestSupport.h"
#include "prompts/drill/DrillDownPath.h"
#include "prompts/drill/DrillFilterLines.h"
#include "prompts/drill/DrillFilterParser.h"
#include "prompts/drill/DrillTargetChecks.h"
#include "prompts/drill/DrillThroughUrlModel.h"
#include "prompts/drill/ReportColumn.h"
#include "prompts/drill/WebQuery.h"
#include "ZelPreferences.h"
#include "ZelTextIds.h"

namespace {

// EXPECT_EQ does not stop the test, so a text with a mistake is reported with its wording and the
// elements read before the error are still returned.
std::vector<DrillFilterElement> Values(const char* text) {
    DrillFilterParser parser;
    std::vector<DrillFilterElement> values;
    EXPECT_EQ(parser.Parse(text, values), 0) << text;
    return values;
}

// Both lists are walked into one vector of parts. The second walk can then see that something came
// before it and put a connector in between; two separate vectors would lose the " AND " between
// the detail and the summary side.
std::vector<std::string> Lines(const std::vector<DrillFilterElement>& first,
                               const std::vector<DrillFilterElement>& second = {}, bool connectors = true) {
    std::vector<DrillLinePart> parts;
    WalkDrillFilterLines(parts, first, connectors);
    WalkDrillFilterLines(parts, second, connectors);
    CStringList lines;
    AppendDrillFilterLines(lines, parts);
    std::vector<std::string> out;
    // GetNext returns the current string and moves pos on, which is why the loop has no step of
    // its own.
    for (POSITION pos = lines.GetHeadPosition(); pos != nullptr;) out.emplace_back(lines.GetNext(pos));
    return out;
}

// Takes the same walk as Lines but writes the parts as one filter string. The connectors stay on,
// since the string needs its AND and OR between the values.
CString Param(const char* text, BOOL html = FALSE) {
    const std::vector<DrillFilterElement> values = Values(text);
    std::vector<DrillLinePart> parts;
    WalkDrillFilterLines(parts, values, true);
    return WriteDrillFilterParam(parts, html);
}

// Display connectors carry a blank on both sides and stand as lines of their own. The filter
// string checked further down has AND and OR without blanks.
const std::string AND = " AND ";
const std::string OR = " OR ";

}  // namespace

// The connector follows the nesting level: AND in the top list, OR one level down. For Country and
// two Years this gives seven lines, with the parentheses as separate lines around the nested pair.
TEST(DrillLinesTest, LinesJoinValuesWithOneConnectorEach) {
    // An item on Country, then a nested OR of two items on Year.
    EXPECT_EQ(Lines(Values("[\"Country\"=\"France\" [\"Year\"=\"1998\" \"Year\"=\"1999\"]]")),
              (std::vector<std::string>{"Country = France", AND, "(", "Year = 1998", OR, "Year = 1999", ")"}));
    // A group followed by a value: one connector after ")", none after "(".
    EXPECT_EQ(Lines(Values("[[\"A\"=\"1\" \"B\"=\"2\"] \"C\"=NB \"Q\"=(\"1\",\"9\")]")),
              (std::vector<std::string>{"(", "A = 1", OR, "B = 2", ")", AND, "C is NB", AND, "Q = ( 1, 9 )"}));
    // The detail and the summary side are joined by one connector.
    EXPECT_EQ(Lines(Values("[\"A\"=\"1\"]"), Values("[\"S\"=NULL]")),
              (std::vector<std::string>{"A = 1", AND, "S is NULL"}));
    // Dropped lines: the values alone.
    EXPECT_EQ(Lines(Values("[\"A\"=\"1  \" [\"B\"=\"2\" \"C\"=\"3\"]]"), Values("[\"D\"=\"4\"]"), false),
              (std::vector<std::string>{"A = 1", "B = 2", "C = 3", "D = 4"}));
    // An empty list gives no lines at all, not a pair of empty parentheses.
    EXPECT_TRUE(Lines({}).empty());
}

TEST(DrillLinesTest, TheFilterValueIsWrittenFromTheValues) {
    EXPECT_EQ(Param("[\"Region\"=\"North\"]"), CString("(\"Region\" = 'North')"));  // one value: no outer parentheses
    // Each value has its own parentheses, and a list of two or more gets another pair around it,
    // so two values start with "((".
    EXPECT_EQ(Param("[\"A\"=\"1\" \"B\"=\"2\"]"), CString("((\"A\" = '1')AND(\"B\" = '2'))"));
    EXPECT_EQ(Param("[\"A\"=\"1\" [\"B\"=\"2\" \"B\"=\"3\"]]"),
              CString("((\"A\" = '1')AND((\"B\" = '2')OR(\"B\" = '3')))"));
    // Inside a value a single quote is doubled, and so is a backslash: the filter text holds two
    // backslashes here, and four come out.
    EXPECT_EQ(Param("[\"Name\"=\"O'Brien \\\\ Co\"]"), CString("(\"Name\" = 'O''Brien \\\\\\\\ Co')"));
    // Parsing turns the doubled quotes of the name into single ones, giving Say "x", and writing
    // doubles them again because the name stands in double quotes.
    EXPECT_EQ(Param("[\"Say \"\"x\"\"\"=\"1\"]"), CString("(\"Say \"\"x\"\"\" = '1')"));
    EXPECT_EQ(Param("[\"R\"=NULL \"S\"=NB]"), CString("((\"R\" is NULL)AND(\"S\" is NB))"));
    // A range is written as one quoted string with the same text as on its display line, not as
    // two comparisons.
    EXPECT_EQ(Param("[\"Q\"=(\"1\",\"9\")]"), CString("(\"Q\" = '( 1, 9 )')"));
    // For a page: quotes doubled first, then everything HTML-escaped.
    EXPECT_EQ(Param("[\"A\"\"<\"=\"x&y'\"]", TRUE), CString("(&quot;A&quot;&quot;&lt;&quot; = &#39;x&amp;y&#39;&#39;&#39;)"));
    EXPECT_EQ(WriteDrillFilterParam({}, FALSE), CString());
}

TEST(DrillLinesTest, TargetsTakeValuesTheirColumnsMatch) {
    drilltest::FakeEnvironment env;
    const CString report = env.AddReport("orders.zmr", {0, false, drilltest::kCatalogStamp, true, {{"Country", 3}, {"Year", 2}}});
    const CString bare = env.AddReport("bare.zmr", {0, false, drilltest::kCatalogStamp, false});
    struct Case {
        CString path;
        const char* values;
        BOOL expected;
    };
    // The empty list tells the two reports apart: orders.zmr has columns waiting for values and
    // refuses it, while bare.zmr has none and accepts it.
    const Case cases[] = {
        {report, "[\"country\"=\"F\" [\"YEAR\"=\"1\" \"Year\"=\"2\"]]", TRUE},
        {report, "[\"Country\"=\"F\" \"Region\"=\"N\"]", FALSE},
        {report, "[[\"Year\"=\"1\" \"Region\"=\"N\"]]", FALSE},  // one level down the same way
        {report, "[]", FALSE},
        {bare, "[]", TRUE},
        {bare, "[\"Country\"=\"F\"]", FALSE},
        {"C:\\Web\\Sales.zqd", "[\"Anything\"=\"1\"]", TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        // The call fills this list with column references that the caller has to give back, so
        // each case starts with a new list and releases it at the end.
        CObList links;
        EXPECT_EQ(TargetAcceptsValues(env, c.path, Values(c.values), links), c.expected);
        ReleaseReportColumns(links);
    }
    // A value with the link's catalog id matches whatever its name.
    ReportColumn link(CatListID(drilltest::kCatalogStamp, 12), "Country", 3);
    // Name and catalog time both differ from the link (Land against Country, an empty time against
    // the stamp), so the match can rest on the shared serial 12 alone.
    DrillFilterElement value;
    value.name = "Land";
    value.catalogId = CatListID(CTime(), 12);
    EXPECT_TRUE(link.MatchesValue(value));
}

namespace {

// Stands in for the browser: it keeps address and fields in call order and answers TRUE, so a
// submit counts as launched and the test can read what was sent.
class RecordingLauncher : public IWebQueryLauncher {
public:
    BOOL LaunchWebQuery(const CString& address, const std::vector<WebFormField>& fields) override {
        sent.emplace_back(address, fields);
        return TRUE;
    }
    std::vector<std::pair<CString, std::vector<WebFormField>>> sent;
};

// A row whose drill applies the values of a filter text, the same to every
// target.
class RowSource : public IDrillRowSource {
public:
    explicit RowSource(const char* text) : m_values(Values(text)) {}
    // The path is ignored and the summary list is left as it came. The result is FALSE when the
    // text held no values, which tells the caller there is nothing to apply.
    BOOL GetAppliedValues(const DrillDownPath&, std::vector<DrillFilterElement>& rDetail,
                          std::vector<DrillFilterElement>&) override {
        rDetail = m_values;
        return !m_values.empty();
    }

private:
    std::vector<DrillFilterElement> m_values;
};

}  // namespace

TEST(DrillLinesTest, TheWebDialogShowsTheEncodedAddressAndSendsTheFields) {
    PrefWriteNumbered(IDS_SECTION_DRILL_THROUGH, IDS_KEY_DRILL_SERVER, "srv.example.com");
    PrefWriteNumbered(IDS_SECTION_DRILL_THROUGH, IDS_KEY_DRILL_PATH, "/drill");
    RecordingLauncher launcher;
    SetWebQueryLauncher(&launcher);

    CObList targets;
    auto* pTarget = new DrillDownPath;
    pTarget->SetTargetPath("C:\\Web Queries\\Sales.ZQD");
    targets.AddTail(pTarget);
    // Values holding "&", "=", blanks and non-ASCII text.
    RowSource row("[\"Customer\"=\"Smith & Sons\" \"K\xC3\xA4se=1\"=\"a b\"]");
    DrillThroughUrlModel dialog(&row, targets);
    dialog.Initialize();
    ASSERT_EQ(dialog.GetItemCount(), 1);
    EXPECT_EQ(dialog.GetItemText(0), CString("Sales.ZQD"));
    EXPECT_EQ(dialog.GetSelection(), 0);
    // The query name is the target path without drive and extension, with slashes for backslashes.
    // The shown address keeps its letter case and percent-encodes the UTF-8 bytes, so the two
    // bytes of "ä" become %C3%A4.
    EXPECT_EQ(dialog.GetAddress(),
              CString("http://srv.example.com/drill?query=%2FWeb%20Queries%2FSales&filter="
                      "%28%28%22Customer%22%20%3D%20%27Smith%20%26%20Sons%27%29AND%28%22K%C3%A4se%3D1%22%20%3D%20%27a%20b%27%29%29"));

    ASSERT_TRUE(dialog.Submit());
    ASSERT_EQ(launcher.sent.size(), 1u);
    // Submitting uses the bare address, because query and filter travel as form fields.
    EXPECT_EQ(launcher.sent[0].first, CString("http://srv.example.com/drill"));
    const std::vector<WebFormField>& fields = launcher.sent[0].second;
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].name, CString("query"));
    // Unlike in the shown address, the query name is sent in lower case. The fields are also not
    // percent-encoded.
    EXPECT_EQ(fields[0].value, CString("/web queries/sales"));
    EXPECT_EQ(fields[1].value, CString("((\"Customer\" = 'Smith & Sons')AND(\"K\xC3\xA4se=1\" = 'a b'))"));

    // The exported form with the HTML flag; nothing without a source.
    std::vector<WebFormField> html;
    EXPECT_EQ(GetDrillUrlParams(pTarget, &row, &html, TRUE), 2);
    // Twelve characters cover two parentheses, the six of &quot; and "Cust", enough to show that
    // the flag escaped the quotes.
    EXPECT_EQ(html[1].value.Left(12), CString("((&quot;Cust"));
    EXPECT_EQ(GetDrillUrlParams(pTarget, nullptr, &html, TRUE), 0);

    // No targets: no address, and the button sends nothing.
    DrillThroughUrlModel empty(&row, CObList());
    empty.Initialize();
    EXPECT_TRUE(empty.GetAddress().IsEmpty());
    EXPECT_FALSE(empty.Submit());
    // The count is still one, so the refused submit never reached the launcher.
    EXPECT_EQ(launcher.sent.size(), 1u);

    // The registered launcher is a local of this test, so the pointer is cleared before the object
    // goes away.
    SetWebQueryLauncher(nullptr);
    pTarget->Release();
}
