// Report generation from the catalog without a window, over the sample
// catalog's tables and a recording host: what a selection generates, the
// file names, the name-conflict answers of a run and the messages; and the
// one-line text prompt.
#include "SampleQueryFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "dialogs/catalog/model/ReportGeneration.h"
#include "dialogs/catalog/model/TextPrompt.h"

using namespace catdlg;

namespace {

// Runs report generation against a host that records calls instead of showing dialogs or writing
// files. A selection is first collected into generation items; a run then chooses and loads a
// template, and for the items builds a report, settles a name conflict if the file exists, and
// saves. The host's fields script the answers beforehand and hold the evidence afterwards. Since a
// run keeps an answer given for all conflicts, the tests use a new run for each scenario, with a
// separate host where old records would disturb the counts.
class RecordingGenerationHost : public IReportGenerationHost {
public:
    // The path is filled in even when the choice is scripted as cancelled; the return value alone
    // says whether it counts.
    bool ChooseTemplate(UINT nTitleId, const std::string& insert, std::string& rTemplatePath) override {
        titles.push_back({nTitleId, insert});
        rTemplatePath = "/templates/plain.zmt";
        return chooses;
    }
    int LoadTemplate(const std::string&) override { return loadResult; }
    // The record is the display name and the number of columns, such as a name followed by /2, so
    // one string shows both which table was built and how much of it.
    bool BuildReport(AtTable& table, const std::vector<AtMeta*>& columns) override {
        CString name;
        table.GetDisplayName(name);
        built.push_back(std::string(name.GetString()) + "/" + std::to_string(columns.size()));
        return true;
    }
    // A saved path joins the existing files, so a second report with the same name in that run
    // would meet a conflict, as it would on a disk.
    bool SaveReport(const std::string& path) override {
        saved.push_back(path);
        existing.insert(path);
        return true;
    }
    bool FileExists(const std::string& path) override { return existing.count(path) != 0; }
    std::string MakeUniqueFileName(const std::string& path) override { return path + ".1"; }
    // With no answer left the run is cancelled, so one question more than a test expects cuts the
    // run short instead of passing unnoticed.
    int AskNameConflict(const std::string& path) override {
        asked.push_back(path);
        const int n = answers.empty() ? kCancelRun : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        return n;
    }
    int Message(UINT nTextId, UINT, const std::string& insert1, const std::string& insert2) override {
        messages.push_back({nTextId, insert1 + "|" + insert2});
        return IDOK;
    }

    // Holds the message or title id with its inserts; for messages the two inserts are joined by a
    // bar.
    struct Shown {
        UINT id;
        std::string text;
    };
    bool chooses = true;
    int loadResult = 1;
    std::vector<Shown> titles, messages;
    std::vector<std::string> built, saved, asked;
    std::set<std::string> existing;
    std::vector<int> answers;
};

class ReportGenerationTest : public sqlq::SampleQueryTest {
protected:
    std::vector<AtTable*> Tables() {
        CObList list;
        m_catalog.GetRoot()->CollectTables(list);
        std::vector<AtTable*> tables;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
            tables.push_back(static_cast<AtTable*>(list.GetNext(pos)));
        return tables;
    }
    // The path is built with the same function that the file name test covers, so the files a test
    // marks as existing carry the names the run is expected to look up.
    std::string FileOf(AtTable* pTable) {
        CString name;
        pTable->GetFileSafeName(name);
        return MakeReportFileName("/out/Reports", name.GetString());
    }
    RecordingGenerationHost m_host;
};

TEST(ReportFileNameTest, OnlyTheFileNameIsLowerCasedAndMadeSafe) {
    const std::string ext = ZelGetString(IDS_REPORT_EXTENSION);
    struct Case {
        const char* lpszTable;
        std::string want;
    };
    // The folder keeps its capitals while the table name is lower-cased, and separators, wildcards
    // and the tab become underscores. A name that is empty or starts with a dot yields an empty
    // result instead of a path.
    const Case cases[] = {
        {"Order Lines", "/Out/Dir/order lines." + ext},
        {"sales/2021", "/Out/Dir/sales_2021." + ext},
        {"a\\b:c*d?e", "/Out/Dir/a_b_c_d_e." + ext},
        {"tab\there", "/Out/Dir/tab_here." + ext},
        {"..", ""},
        {".hidden", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MakeReportFileName("/Out/Dir", c.lpszTable), c.want) << c.lpszTable;
}

TEST_F(ReportGenerationTest, ADatabaseEntryGeneratesOneReportPerTableAndTheMessageCountsThem) {
    const std::vector<AtTable*> tables = Tables();
    ASSERT_GE(tables.size(), 3u);
    auto* pDatabase = static_cast<AtMeta*>(tables.front()->GetParent());
    CObList under;
    // The expected number is taken from the catalog itself, so the test does not depend on how
    // many tables the sample database has.
    pDatabase->CollectTables(under);
    // An entry consists of kind, level and object; the database sits at level 0, tables at 1 and
    // columns at 2.
    const GenerationItems items = CollectGenerationItems({{kMetaDatabase, 0, pDatabase}});
    ASSERT_EQ(items.items.size(), static_cast<size_t>(under.GetCount()));
    EXPECT_FALSE(items.singleReport);

    ReportGenerationRun run(m_host, "/out/Reports");
    EXPECT_EQ(run.Generate(items), static_cast<int>(items.items.size()));
    EXPECT_EQ(m_host.saved.size(), items.items.size());
    ASSERT_FALSE(m_host.messages.empty());
    EXPECT_EQ(m_host.messages.back().id, static_cast<UINT>(IDS_GENERATE_DONE_MANY));
    EXPECT_EQ(m_host.titles.front().id, static_cast<UINT>(IDS_GENERATE_TEMPLATE_TITLE));
}

TEST_F(ReportGenerationTest, ColumnsOfOneTableMakeOneReportAndAnotherLevelEndsTheSelection) {
    AtTable* pTable = Tables().front();
    const CObList& columns = pTable->GetChildList();
    // Stops the test before the second column is fetched if the table has fewer than two.
    ASSERT_GE(columns.GetCount(), 2);
    auto* pFirst = static_cast<AtMeta*>(columns.GetHead());
    auto* pSecond = static_cast<AtMeta*>(columns.GetAt(columns.FindIndex(1)));
    // Two columns of one table become one report with both of them, which the /2 in the build
    // record confirms.
    GenerationItems items = CollectGenerationItems({{kMetaColumn, 2, pFirst}, {kMetaColumn, 2, pSecond}});
    ASSERT_TRUE(items.singleReport);
    ReportGenerationRun run(m_host, "/out/Reports");
    EXPECT_EQ(run.Generate(items), 1);
    CString name;
    pTable->GetDisplayName(name);
    EXPECT_EQ(m_host.built, std::vector<std::string>{std::string(name.GetString()) + "/2"});
    EXPECT_EQ(m_host.messages.back().id, static_cast<UINT>(IDS_GENERATE_DONE_ONE));

    // A table, then a column below another table: the column lies on
    // another level and is left out.
    AtTable* pOther = Tables()[1];
    // The first entry sets the level: after a table at level 1, the column at level 2 does not
    // join the items.
    items = CollectGenerationItems({{kMetaTable, 1, pOther}, {kMetaColumn, 2, pSecond}});
    EXPECT_EQ(items.items, std::vector<AtMeta*>{pOther});
    EXPECT_FALSE(items.singleReport);
}

TEST_F(ReportGenerationTest, AnswersForAllHoldForTheRestOfTheRun) {
    const std::vector<AtTable*> tables = Tables();
    GenerationItems items;
    for (size_t i = 0; i < 3; ++i) items.items.push_back(tables[i]);
    // The first two files exist: overwrite-all asks once.
    m_host.existing = {FileOf(tables[0]), FileOf(tables[1])};
    // One answer has to cover both conflicts. A second question would find the list empty, cancel
    // the run and miss the expected three reports.
    m_host.answers = {kOverwriteAll};
    ReportGenerationRun run(m_host, "/out/Reports");
    EXPECT_EQ(run.Generate(items), 3);
    EXPECT_EQ(m_host.asked.size(), 1u);

    // Skip-all skips every existing file but writes new ones.
    RecordingGenerationHost skipping;
    // The first table asks and is skipped, the second has no file and is written, and the third is
    // skipped without a question. That gives one saved report, and the message inserts read 1 of
    // 3.
    skipping.existing = {FileOf(tables[0]), FileOf(tables[2])};
    skipping.answers = {kSkipAll};
    ReportGenerationRun second(skipping, "/out/Reports");
    EXPECT_EQ(second.Generate(items), 1);
    EXPECT_EQ(skipping.saved, std::vector<std::string>{FileOf(tables[1])});
    EXPECT_EQ(skipping.messages.back().id, static_cast<UINT>(IDS_GENERATE_DONE_SOME));
    EXPECT_EQ(skipping.messages.back().text, "1|3");

    // Cancel on the conflict ends the run; a plain report as template too.
    RecordingGenerationHost cancelling;
    cancelling.existing = {FileOf(tables[0])};
    // No answer is scripted, so the host cancels at the first table's conflict and the two tables
    // after it are not saved either.
    ReportGenerationRun third(cancelling, "/out/Reports");
    EXPECT_EQ(third.Generate(items), 0);
    EXPECT_TRUE(cancelling.saved.empty());
    RecordingGenerationHost notTemplate;
    // A load result of 0 marks the chosen file as no template; the run then generates nothing and
    // shows just this one message.
    notTemplate.loadResult = 0;
    ReportGenerationRun fourth(notTemplate, "/out/Reports");
    EXPECT_EQ(fourth.Generate(items), 0);
    ASSERT_EQ(notTemplate.messages.size(), 1u);
    EXPECT_EQ(notTemplate.messages[0].id, static_cast<UINT>(IDS_GENERATE_NOT_A_TEMPLATE));
}

TEST(TextPromptTest, AnEmptyTextIsRefusedOnlyWithAMessageAndTheTextIsKeptUntrimmed) {
    TextPrompt prompt;
    prompt.text = "old";
    // Accept returns 0 on success and otherwise the id of the message to show. Without such an id
    // an empty text is accepted and replaces the old one.
    EXPECT_EQ(prompt.Accept(""), 0u);
    EXPECT_EQ(prompt.text, "");
    prompt.nEmptyMessageId = IDS_TEXT_PROMPT_EMPTY;
    prompt.text = "old";
    EXPECT_EQ(prompt.Accept(""), static_cast<UINT>(IDS_TEXT_PROMPT_EMPTY));
    // A refusal leaves the earlier text untouched.
    EXPECT_EQ(prompt.text, "old");
    EXPECT_EQ(prompt.Accept("  name "), 0u);
    EXPECT_EQ(prompt.text, "  name ");

    GenerateFolderChoice choice;
    choice.choice = 1;
    EXPECT_FALSE(choice.FirstChecked());
    // The first option is stored as 0, so accepting it as checked turns the 1 into 0.
    choice.Accept(true);
    EXPECT_EQ(choice.choice, 0);
}

}  // namespace
