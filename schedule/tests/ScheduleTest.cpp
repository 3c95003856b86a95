// Scheduling a report: the job's checks and batch script, the systemd units
// and the crontab line, and zelmacro driving fakes of systemctl and crontab
// put first on the search path (no real timer is ever installed): the
// argument vectors they get, the units they would load, the crontab they
// are handed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "DesktopScheduler.h"
#include "ScheduledJob.h"
#include "ZelRunProgram.h"
#include "ZelTestFolder.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a search in it finds nothing and the
// check fails with a message instead of an exception.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Passes CheckScheduledJob as it stands, so a test that spoils one field knows that field caused
// the refusal. The period is left at its default, which the timer text further down shows to be
// daily.
ScheduledJob SampleJob() {
    ScheduledJob job;
    job.name = "revenue";
    job.reportPath = "/reports/it's 100% revenue.zmr";
    job.outputPath = "/out/revenue.pdf";
    job.answers = {{"Order Year", "2021"}};
    job.nHour = 7;
    job.nMinute = 30;
    return job;
}

TEST(ScheduledJobTest, AJobIsRefusedWhenItsNamePathsTimeOrAnswersCannotBeScheduled) {
    // The empty string means accepted. If the sample itself were refused, the cases below would
    // pass without proving anything.
    EXPECT_EQ(CheckScheduledJob(SampleJob()), "");
    // Each entry spoils one field. The lambdas capture nothing, which is what lets them convert to
    // plain function pointers.
    const struct {
        const char* what;
        void (*spoil)(ScheduledJob&);
    } cases[] = {
        {"name with a blank", [](ScheduledJob& j) { j.name = "my report"; }},
        {"name with a slash", [](ScheduledJob& j) { j.name = "../x"; }},
        {"relative report", [](ScheduledJob& j) { j.reportPath = "revenue.zmr"; }},
        {"report over two lines", [](ScheduledJob& j) { j.reportPath = "/a\n/b.zmr"; }},
        {"unknown output", [](ScheduledJob& j) { j.outputPath = "/out/revenue.doc"; }},
        {"minute 60", [](ScheduledJob& j) { j.nMinute = 60; }},
        {"hour 24", [](ScheduledJob& j) { j.nHour = 24; }},
        {"weekday 7", [](ScheduledJob& j) { j.nWeekday = 7; }},
        {"answer without a name", [](ScheduledJob& j) { j.answers = {{"", "2021"}}; }},
        {"answer over two lines", [](ScheduledJob& j) { j.answers = {{"Year", "2021\n* * * * * rm"}}; }},
    };
    for (const auto& c : cases) {
        // A fresh copy each time, so that one case's damage does not carry into the next.
        ScheduledJob job = SampleJob();
        c.spoil(job);
        EXPECT_NE(CheckScheduledJob(job), "") << c.what;
    }
    // The folder and the extension go and blanks become hyphens, since a name with a blank is
    // refused by the check above.
    EXPECT_EQ(JobNameForReport("/r/Sales by region.zmr"), "Sales-by-region");
}

TEST(ScheduledJobTest, TheBatchScriptOpensTheReportsCatalogAndPublishesByTheOutputsKind) {
    ScheduledJob job = SampleJob();
    job.reportPath = "/reports/a]]b.zmr";
    const std::string pdf = BatchScriptText(job);
    // The path cannot end the long string early.
    EXPECT_NE(pdf.find("local REPORT = [=[/reports/a]]b.zmr]=]"), std::string::npos) << pdf;
    // The script asks for the catalog by its REPORT variable, so the path is written, and quoted,
    // at its definition only.
    EXPECT_NE(pdf.find("Application:GetCatalogForReport(REPORT)"), std::string::npos);
    EXPECT_NE(pdf.find("report:PublishPDF():Publish(OUTPUT)"), std::string::npos);
    // The output's extension picks the call: .pdf goes through PublishPDF, .csv through Export
    // with a filter name, .htm through PublishHTML.
    job.outputPath = "/out/rows.csv";
    EXPECT_NE(BatchScriptText(job).find("report:Export(OUTPUT, \"Plaintab.flt\")"), std::string::npos);
    job.outputPath = "/out/pages/revenue.htm";
    // The HTML publisher takes the folder and the base name apart: /out/pages/revenue.htm becomes
    // /out/pages and revenue.
    EXPECT_NE(BatchScriptText(job).find("PublishHTML():Publish([[/out/pages]], [[revenue]])"), std::string::npos);
    // An answer is one argument, name=value, blank included. Nothing is quoted at this stage; the
    // unit and crontab writers quote each in their own way.
    EXPECT_EQ(BatchCommandLine(SampleJob(), "/opt/z/zelvorant", "/j/revenue.lua"),
              (std::vector<std::string>{"/opt/z/zelvorant", "--script", "/j/revenue.lua", "--answer", "Order Year=2021"}));
}

TEST(DesktopSchedulerTest, UnitsAndCronLinesQuoteEveryWord) {
    const ScheduledJob job = SampleJob();
    // The last word holds an apostrophe, blanks, a percent sign and a dollar sign, which systemd
    // and cron with its shell treat differently.
    const std::vector<std::string> argv{"/opt/z/zelvorant", "--script", "/j/it's 100% $HOME.lua"};
    // systemd expands % specifiers and $ variables even inside double quotes, so both signs are
    // doubled. The apostrophe needs nothing there.
    EXPECT_EQ(SystemdServiceText(job, argv),
              "[Unit]\nDescription=Zelvorant scheduled report revenue\n\n[Service]\nType=oneshot\n"
              "ExecStart=\"/opt/z/zelvorant\" \"--script\" \"/j/it's 100%% $$HOME.lua\"\n");
    EXPECT_NE(SystemdTimerText(job).find("OnCalendar=*-*-* 07:30:00\n"), std::string::npos);
    ScheduledJob weekly = job;
    weekly.every = ScheduleEvery::Week;
    // Weekdays run from 0 to 6 with Sunday as 0, as in a crontab, so 5 is Friday.
    weekly.nWeekday = 5;
    EXPECT_NE(SystemdTimerText(weekly).find("OnCalendar=Fri *-*-* 07:30:00\n"), std::string::npos);
    // Within single quotes the shell leaves $HOME alone, but an apostrophe must close the quotes,
    // stand escaped and open them again. The percent sign gets a backslash because cron turns a
    // bare one into a line break. The trailing shell comment marks the line as this job's, and is
    // how it is found again.
    EXPECT_EQ(CrontabLine(job, argv), "30 7 * * * '/opt/z/zelvorant' '--script' '/j/it'\\''s 100\\% $HOME.lua' "
                                      "# zelvorant:revenue");
    ScheduledJob hourly = job;
    hourly.every = ScheduleEvery::Hour;
    // An hourly job keeps its minute and ignores nHour, here still 7. The expected text is ten
    // characters long, hence the substr.
    EXPECT_EQ(CrontabLine(hourly, {"z"}).substr(0, 10), "30 * * * *");
    // The job's earlier line goes; every other line stays.
    EXPECT_EQ(CrontabWithJob("MAILTO=me\n1 2 * * * old # zelvorant:revenue\n5 5 * * * other # zelvorant:other\n",
                             "revenue", "new line # zelvorant:revenue"),
              "MAILTO=me\n5 5 * * * other # zelvorant:other\nnew line # zelvorant:revenue\n");
}

// zelmacro with fakes of systemctl and crontab first on the search path.
class ZelMacroTest : public ::testing::Test {
protected:
    // Builds a private world in the temporary folder: the fakes, a report and the environment that
    // points zelmacro at them. The systemctl fake tests its second argument because the first is
    // --user. NO_SYSTEMD makes its show-environment fail and NO_ENABLE its enable; everything else
    // succeeds.
    void SetUp() override {
        const fs::path bin = m_folder.Path() + "/bin";
        fs::create_directories(bin);
        m_calls = m_folder.Path() + "/calls.txt";
        // Each fake writes its arguments, one per line, after a line with
        // its name; crontab -l prints the crontab kept, crontab - keeps its
        // input.
        WriteFake(bin / "systemctl", "echo systemctl >> \"$CALLS\"; printf '%s\\n' \"$@\" >> \"$CALLS\"\n"
                                     "[ \"$2\" = show-environment ] && [ -n \"$NO_SYSTEMD\" ] && exit 1\n"
                                     "[ \"$2\" = enable ] && [ -n \"$NO_ENABLE\" ] && exit 1\nexit 0\n");
        // Listing fails with status 1 while no crontab is kept, so a test that writes none starts
        // as a user without one.
        WriteFake(bin / "crontab", "echo crontab >> \"$CALLS\"; printf '%s\\n' \"$@\" >> \"$CALLS\"\n"
                                   "if [ \"$1\" = -l ]; then [ -f \"$CRONTAB\" ] || exit 1; cat \"$CRONTAB\"; "
                                   "else cat > \"$CRONTAB\"; fi\n");
        m_report = m_folder.Path() + "/Sales Report.zmr";
        // Not a real report. The tests only schedule it, and for that it has to exist.
        std::ofstream(m_report) << "report";
        // The fakes' folder comes first so they win over installed programs; /usr/bin and /bin
        // stay because the crontab fake calls cat. The XDG folders keep units and scripts inside
        // the temporary folder.
        m_env = {"PATH=" + bin.string() + ":/usr/bin:/bin", "CALLS=" + m_calls,
                 "CRONTAB=" + m_folder.Path() + "/crontab", "XDG_CONFIG_HOME=" + m_folder.Path() + "/config",
                 "XDG_DATA_HOME=" + m_folder.Path() + "/data", "HOME=" + m_folder.Path()};
    }
    // The stream is a temporary, closed at the end of its statement, so the script is complete
    // before it is made executable and run.
    static void WriteFake(const fs::path& path, const std::string& body) {
        std::ofstream(path) << "#!/bin/sh\n" << body;
        fs::permissions(path, fs::perms::owner_all);
    }
    // Runs zelmacro through env, which sets the variables for that process alone. extraEnv must
    // follow m_env: of two assignments of one name the later wins, so a test can replace PATH. The
    // program comes after all assignments, since env takes the first word without an equals sign
    // as the command.
    zeltest::ProgramRun Macro(std::vector<std::string> args, std::vector<std::string> extraEnv = {}) {
        std::vector<std::string> argv{"/usr/bin/env"};
        argv.insert(argv.end(), m_env.begin(), m_env.end());
        argv.insert(argv.end(), extraEnv.begin(), extraEnv.end());
        argv.push_back(zeltest::BuiltProgram("zelmacro"));
        argv.insert(argv.end(), args.begin(), args.end());
        return zeltest::RunProgram(argv);
    }

    zeltest::TempFolder m_folder{"zel-macro"};
    // The fakes append here and nothing clears it, so it grows over all Macro calls of a test.
    std::string m_calls;
    std::string m_report;
    std::vector<std::string> m_env;
};

TEST_F(ZelMacroTest, TheScheduleCommandsArgumentsMakeASystemdTimerRunningTheBatchRoad) {
    // Mixes the two ways of giving a value, --report=path and --at time, so both are parsed in one
    // run.
    const zeltest::ProgramRun run =
        Macro({"--new", "--report=" + m_report, "--at", "05:45", "--answer", "Order Year=2021"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Read before the --remove below, which may add calls of its own.
    const std::string calls = ReadAll(m_calls);
    // The order matters: first the look for a user service manager, then the reload that makes
    // systemd read the new units, then enabling the timer. No crontab call appears, as the look
    // succeeded.
    EXPECT_EQ(calls, "systemctl\n--user\nshow-environment\nsystemctl\n--user\ndaemon-reload\n"
                     "systemctl\n--user\nenable\n--now\nzelvorant-Sales-Report.timer\n");
    const fs::path units = m_folder.Path() + "/config/systemd/user";
    const std::string script = m_folder.Path() + "/data/zelvorant/schedule/Sales-Report.lua";
    // The unit must run the zelvorant that lies beside zelmacro, by its full path and not by a
    // search.
    const std::string program = fs::path(zeltest::BuiltProgram("zelmacro")).parent_path().string() + "/zelvorant";
    EXPECT_NE(ReadAll(units / "zelvorant-Sales-Report.service")
                  .find("ExecStart=\"" + program + "\" \"--script\" \"" + script + "\" \"--answer\" \"Order Year=2021\"\n"),
              std::string::npos)
        << ReadAll(units / "zelvorant-Sales-Report.service");
    EXPECT_NE(ReadAll(units / "zelvorant-Sales-Report.timer").find("OnCalendar=*-*-* 05:45:00"), std::string::npos);
    const std::string text = ReadAll(script);
    EXPECT_NE(text.find("local REPORT = [[" + m_report + "]]"), std::string::npos) << text;
    // Without --output the report becomes a PDF beside itself. The file keeps the blank of Sales
    // Report, while the job's name has a hyphen.
    EXPECT_NE(text.find("local OUTPUT = [[" + m_folder.Path() + "/Sales Report.pdf]]"), std::string::npos) << text;

    ASSERT_EQ(Macro({"--remove", "Sales-Report"}).status, 0);
    EXPECT_FALSE(fs::exists(units / "zelvorant-Sales-Report.timer"));
    EXPECT_FALSE(fs::exists(script));
}

TEST_F(ZelMacroTest, WithoutAUserServiceManagerTheJobBecomesACrontabLine) {
    // A line of the user's own, which must still be there, and first, after the job is added.
    std::ofstream(m_folder.Path() + "/crontab") << "MAILTO=me\n";
    const zeltest::ProgramRun run = Macro({"--attach", "TavrinZelvorant.Application.vxe1", "--report", m_report,
                                           "--every", "week", "--weekday", "0", "--output", m_folder.Path() + "/r.xlsx"},
                                          {"NO_SYSTEMD=1"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string crontab = ReadAll(m_folder.Path() + "/crontab");
    EXPECT_EQ(crontab.substr(0, 10), "MAILTO=me\n");
    // No --at was given, so the time is the default 06:00; the final 0 is the Sunday asked for.
    EXPECT_NE(crontab.find("0 6 * * 0 '"), std::string::npos) << crontab;
    EXPECT_NE(crontab.find("'--script' '" + m_folder.Path() + "/data/zelvorant/schedule/Sales-Report.lua' "
                           "# zelvorant:Sales-Report\n"),
              std::string::npos)
        << crontab;
    // Scheduled again: still one line of the job.
    ASSERT_EQ(Macro({"--new", "--report", m_report, "--scheduler", "cron"}).status, 0);
    // This time --scheduler cron chose the crontab although the fake service manager answers. The
    // name comes from the same report, so the new line replaces the old one.
    const std::string again = ReadAll(m_folder.Path() + "/crontab");
    // The first and the last place of the marker coincide only when it is not there twice.
    EXPECT_EQ(again.find("# zelvorant:Sales-Report"), again.rfind("# zelvorant:Sales-Report")) << again;
}

// Removing a job that is not scheduled says so and fails, on either
// scheduler; a job that is there goes, and is then no more.
TEST_F(ZelMacroTest, RemovingAJobThatDoesNotExistSaysSoWithStatusOne) {
    // Another job's line, there to show that removal goes by the job's name and leaves the rest.
    std::ofstream(m_folder.Path() + "/crontab") << "MAILTO=me\n5 5 * * * other # zelvorant:other\n";
    for (const char* scheduler : {"systemd", "cron"}) {
        SCOPED_TRACE(scheduler);
        const zeltest::ProgramRun none = Macro({"--remove", "No-Such-Job", "--scheduler", scheduler});
        EXPECT_EQ(none.status, 1) << none.out;
        // The reason goes to the error stream, and the output must not claim a removal.
        EXPECT_NE(none.err.find("there is no scheduled run No-Such-Job"), std::string::npos) << none.err;
        EXPECT_EQ(none.out.find("removed"), std::string::npos) << none.out;
        // Gives the removal that follows something to remove, on the same scheduler.
        ASSERT_EQ(Macro({"--new", "--report", m_report, "--scheduler", scheduler}).status, 0);
        const zeltest::ProgramRun removed = Macro({"--remove", "Sales-Report", "--scheduler", scheduler});
        EXPECT_EQ(removed.status, 0) << removed.err;
        EXPECT_NE(removed.out.find("was removed"), std::string::npos) << removed.out;
        // The second removal fails like that of an unknown job, which proves that the first one
        // really took it away.
        EXPECT_EQ(Macro({"--remove", "Sales-Report", "--scheduler", scheduler}).status, 1);
    }
    // The other job's line stayed.
    EXPECT_EQ(ReadAll(m_folder.Path() + "/crontab"), "MAILTO=me\n5 5 * * * other # zelvorant:other\n");
}

TEST_F(ZelMacroTest, ARequestThatCannotBeScheduledIsRefusedBeforeAnyTimerIsTouched) {
    // Status 2 answers a request that is wrong in itself, status 1 a well-formed one whose report
    // file is not there.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* said;
    } cases[] = {
        {{"--new"}, 2, "--report names the report"},
        {{"--report", "/no/such.zmr"}, 1, "does not exist"},
        {{"--report", m_report, "--at", "25:00"}, 2, "the time is HH:MM"},
        {{"--report", m_report, "--every", "month"}, 2, "--every is hour, day or week"},
        {{"--report", m_report, "--name", "a b"}, 2, "a job name has"},
        {{"--report", m_report, "--output", "/tmp/x.doc"}, 2, "the output is a"},
        {{"--report", m_report, "--scheduler", "at"}, 2, "the scheduler is systemd or cron"},
        {{"--remove", "../../x"}, 2, "no job can be named"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        // With no service manager, a request that slipped through would go to crontab and show up
        // in the calls read below.
        const zeltest::ProgramRun run = Macro(c.args, {"NO_SYSTEMD=1"});
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
    // Nothing but the look for a service manager ran.
    const std::string calls = ReadAll(m_calls);
    EXPECT_EQ(calls.find("crontab"), std::string::npos) << calls;
    EXPECT_EQ(calls.find("enable"), std::string::npos) << calls;
}

// A scheduler that cannot take the job leaves nothing of it behind: with no
// crontab program on the search path (and no service manager), or a timer
// that systemd will not enable, zelmacro says why in words and fails; the
// job's script and units are gone, or as an earlier run of the job left them.
TEST_F(ZelMacroTest, ASchedulerThatCannotTakeTheJobLeavesNothingOfItBehind) {
    // As the whole search path, an empty folder hides the fakes and any installed systemctl or
    // crontab alike.
    const fs::path empty = m_folder.Path() + "/empty";
    fs::create_directories(empty);
    const fs::path data = m_folder.Path() + "/data";
    const fs::path units = m_folder.Path() + "/config/systemd/user";
    zeltest::ProgramRun run = Macro({"--new", "--report", m_report}, {"PATH=" + empty.string()});
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_EQ(run.err,
              "zelmacro: the program crontab, which sets the schedule, cannot be found along the search path\n");
    // The whole data folder must be absent, not just the script in it.
    EXPECT_FALSE(fs::exists(data)) << "a failed run left its script";
    // Here the look and the reload succeed and only enable fails, after the units were written, so
    // they have to be taken back.
    run = Macro({"--new", "--report", m_report}, {"NO_ENABLE=1"});
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_EQ(run.err, "zelmacro: the program systemctl ended with status 1\n");
    EXPECT_FALSE(fs::exists(data));
    // The units' folder itself may stay. is_empty throws when the path does not exist, so this
    // also requires the folder to be there.
    EXPECT_TRUE(fs::is_empty(units));

    // A job scheduled before keeps its script and units as they were.
    ASSERT_EQ(Macro({"--new", "--report", m_report, "--at", "05:45"}).status, 0);
    const fs::path script = data / "zelvorant/schedule/Sales-Report.lua";
    const std::string earlierScript = ReadAll(script);
    const std::string earlierTimer = ReadAll(units / "zelvorant-Sales-Report.timer");
    // Makes sure the texts kept for comparison are those of a job really set to 05:45.
    ASSERT_NE(earlierTimer.find("05:45"), std::string::npos);
    std::ofstream(m_report + ".csv") << "";
    // Both ways to fail again, now over an existing job: no scheduler to be found, and a timer
    // that is refused.
    for (const std::vector<std::string>& env :
         {std::vector<std::string>{"PATH=" + empty.string()}, std::vector<std::string>{"NO_ENABLE=1"}}) {
        SCOPED_TRACE(env.front());
        // Time and output both differ from the earlier run, so a script or timer left over from
        // this one could not equal the kept text.
        run = Macro({"--new", "--report", m_report, "--at", "07:30", "--output", m_report + ".csv"}, env);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(ReadAll(script), earlierScript);
        EXPECT_EQ(ReadAll(units / "zelvorant-Sales-Report.timer"), earlierTimer);
    }
}

}  // namespace
