#include "services/monitor/UsageMonitor.h"
#include "services/monitor/MonitorMail.h"

#include "services/monitor/MonitorSettings.h"

#include "ZelProduct.h"
#include "ZelProfile.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// 9:05:02 on 7 March 2001.
std::tm March7th2001() {
    std::tm t{};
    t.tm_year = 101;
    t.tm_mon = 2;
    t.tm_mday = 7;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 2;
    return t;
}

class FakeClock : public IMonitorClock {
public:
    DWORD TickCount() override { return tick; }
    std::tm LocalTime() override { return time; }
    DWORD tick = 1000;
    std::tm time = March7th2001();
};

class FakeMailer : public IMonitorMailer {
public:
    bool Available() override { return available; }
    bool SendMail(const std::string& subject, const std::string& recipient, const std::string& path) override {
        sent.push_back({subject, recipient, path});
        return succeed;
    }
    struct Mail {
        std::string subject, recipient, path;
    };
    std::vector<Mail> sent;
    bool available = true;
    bool succeed = true;
};

class UsageMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("zel-monitor-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        InstallMonitorLog(nullptr);
        fs::remove_all(folder);
    }

    MonitorLog& Start(const std::string& settings) {
        MonitorEnvironment env;
        env.clock = clock;
        env.mailer = mailer;
        env.readSettings = [settings] { return settings; };
        env.tempFolder = folder.string();
        env.userName = "ann";
        env.fileSignature = "SIG";
        InstallMonitorLog(std::make_unique<MonitorLog>(env));
        return GetMonitorLog();
    }

    void Hit(int feature, DWORD ms) {
        FeatureMonitor monitor(feature);
        MonitorScope scope(&monitor);
        clock->tick += ms;
    }

    std::vector<std::string> Lines(const std::string& name = "Zelvorant.monitor") {
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        std::vector<std::string> lines;
        std::string text = all.str(), line;
        size_t begin = 0, end;
        while ((end = text.find("\r\n", begin)) != std::string::npos) {
            lines.push_back(text.substr(begin, end - begin));
            begin = end + 2;
        }
        EXPECT_EQ(begin, text.size()) << "every line ends with CR LF";
        return lines;
    }

    fs::path folder;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeMailer> mailer = std::make_shared<FakeMailer>();
};

const std::string kStamp = "2001/03/07,09:05:02";

TEST_F(UsageMonitorTest, ConsecutiveHitsOfOneFeatureBecomeOneLineWithTheirSum) {
    MonitorLog& log = Start("MonitorWantLogFile,MonitorExtendedInfo");
    Hit(24, 10);
    Hit(24, 20);
    Hit(24, 30);
    EXPECT_EQ(Lines().size(), 2u) << "still cached";
    Hit(47, 5);
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "version:1");
    EXPECT_EQ(lines[1], "session start:" + kStamp + ",Zelvorant,SIG,ann");
    EXPECT_EQ(lines[2], kStamp + ",Feature Hit,Query Edit,60");
    log.EndSession();
    lines = Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], kStamp + ",Feature Hit,Report Format,5");
    EXPECT_EQ(lines[4], "session end:" + kStamp);
    // The second end (the crash handler, then the process exit) adds nothing.
    log.EndSession();
    InstallMonitorLog(nullptr);
    EXPECT_EQ(Lines().size(), 5u);
}

TEST_F(UsageMonitorTest, NestedFeatureTimeIsLeftOutOfTheOuterOne) {
    MonitorLog& log = Start("MonitorWantLogFile,MonitorExtendedInfo");
    {
        FeatureMonitor outer(3);
        MonitorScope outerScope(&outer);
        clock->tick += 30;
        Hit(24, 40);
        clock->tick += 30;
    }
    log.EndSession();
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], kStamp + ",Feature Hit,Query Edit,40");
    EXPECT_EQ(lines[3], kStamp + ",Feature Hit,Catalog,60");
    EXPECT_EQ(log.Timers().Depth(), 0u);
}

TEST_F(UsageMonitorTest, TimerStackSurvivesTheTickCounterWrap) {
    Start("MonitorExtendedInfo");
    clock->tick = 0xFFFFFFF0u;
    FeatureTimerStack& timers = GetMonitorLog().Timers();
    FeatureTimer* timer = timers.Push();
    clock->tick += 0x20;  // wraps
    EXPECT_EQ(timers.Stop(timer), 0x20u);
    // A feature that outlives its log gives nothing to the next one.
    auto outlived = std::make_unique<FeatureMonitor>(24);
    Start("MonitorExtendedInfo");
    outlived.reset();
    EXPECT_EQ(GetMonitorLog().Timers().Depth(), 0u);
}

TEST_F(UsageMonitorTest, IdleHitsCollapseAndAreWrittenBeforeTheFeatureLine) {
    MonitorLog& log = Start("MonitorWantLogFile,MonitorExtendedInfo");
    Hit(24, 10);
    Hit(19, 2);
    Hit(24, 10);  // the idle hit in between does not break the run
    Hit(19, 3);
    Hit(7, 0);    // zero time: neither written nor cached, flushes nothing
    EXPECT_EQ(Lines().size(), 2u);
    {
        EventMonitor event(1, "/data/a,b.cat");
        MonitorScope scope(&event);
    }
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], kStamp + ",Feature Hit,UIUpdate,5");
    EXPECT_EQ(lines[3], kStamp + ",Feature Hit,Query Edit,20");
    EXPECT_EQ(lines[4], kStamp + ",Catalog Close,/data/a*b.cat");
    log.EndSession();
}

TEST_F(UsageMonitorTest, SwitchesDecideWhatIsWritten) {
    struct Case {
        const char* settings;
        bool file, features;
    } cases[] = {
        {"", false, false},
        {"MonitorExtendedInfo", false, true},
        {"MonitorWantLogFile", true, false},
        {"monitorwantlogfile,MONITOREXTENDEDINFO", true, true},
        {"MonitorExtendedInfo, MonitorWantLogFile", false, true},  // a blank before an item
        {",,MonitorWantLogFile,,", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        MonitorLog& log = Start(c.settings);
        EXPECT_EQ(log.IsLogFileWanted(), c.file);
        EXPECT_EQ(log.IsExtendedInfoOn(), c.features);
        {
            FeatureMonitor monitor(24);
            EXPECT_EQ(log.Timers().Depth(), c.features ? 1u : 0u);
            MonitorScope scope(&monitor);
            clock->tick += 10;
        }
        {
            EventMonitor event(9, "r.rep", "6.0");
            MonitorScope scope(&event);
        }
        InstallMonitorLog(nullptr);
        EXPECT_EQ(fs::exists(folder / "Zelvorant.monitor"), c.file);
        if (c.file) {
            const std::vector<std::string> lines = Lines();
            ASSERT_EQ(lines.size(), c.features ? 5u : 4u);
            if (c.features) {
                EXPECT_EQ(lines[2], kStamp + ",Feature Hit,Query Edit,10");
            }
            EXPECT_EQ(lines[lines.size() - 2], kStamp + ",Report Open,r.rep,6.0");
        }
        fs::remove(folder / "Zelvorant.monitor");
    }
}

TEST_F(UsageMonitorTest, MailAddressAndSettingsAreReadByPrefix) {
    MonitorLog& log = Start("MonitorWantLogFile,MonitorDirectMail:ops team");
    EXPECT_TRUE(log.IsDirectMailOn());
    EXPECT_EQ(log.GetMonitorMailAddress(), "ops team");
    std::string item;
    EXPECT_TRUE(log.HasMonitorSetting("monitordirectmail", &item));
    EXPECT_EQ(item, "MonitorDirectMail:ops team");
    MonitorLog& plain = Start("MonitorDirectMail");
    EXPECT_TRUE(plain.IsDirectMailOn());
    EXPECT_EQ(plain.GetMonitorMailAddress(), "");
}

TEST_F(UsageMonitorTest, AnOlderLogGetsTheNextNumberedName) {
    std::ofstream(folder / "Zelvorant.monitor") << "old";
    Start("MonitorWantLogFile");
    EXPECT_EQ(fs::path(GetMonitorLog().LogPath()).filename(), "Zelvora1.monitor");
    std::ofstream(folder / "Zelvora2.monitor") << "";
    InstallMonitorLog(nullptr);
    Start("MonitorWantLogFile");
    EXPECT_EQ(fs::path(GetMonitorLog().LogPath()).filename(), "Zelvora3.monitor");
    struct stat st {};
    ASSERT_EQ(::stat(GetMonitorLog().LogPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the log is the user's own";
}

TEST_F(UsageMonitorTest, SessionEndMailsTheFoldersLogsAndDeletesWhatWasMailed) {
    std::ofstream(folder / "Zelvora7.monitor") << "earlier session\r\n";
    std::ofstream(folder / "empty.monitor");
    std::ofstream(folder / "other.txt") << "not a log";
    Start("MonitorWantLogFile,MonitorDirectMail:ops");
    mailer->succeed = true;
    InstallMonitorLog(nullptr);
    ASSERT_EQ(mailer->sent.size(), 2u);
    for (const FakeMailer::Mail& mail : mailer->sent) {
        EXPECT_EQ(mail.recipient, "ops");
        EXPECT_EQ(mail.subject, "Zelvorant Monitor Log - " + mail.path);
        EXPECT_FALSE(fs::exists(mail.path));
    }
    EXPECT_FALSE(fs::exists(folder / "empty.monitor")) << "an empty log is deleted unmailed";
    EXPECT_TRUE(fs::exists(folder / "other.txt"));
}

TEST_F(UsageMonitorTest, ALogWhoseMailingFailsStaysForALaterSession) {
    Start("MonitorWantLogFile,MonitorDirectMail");
    mailer->succeed = false;
    InstallMonitorLog(nullptr);
    EXPECT_EQ(mailer->sent.size(), 1u);
    EXPECT_TRUE(fs::exists(folder / "Zelvorant.monitor"));
    mailer->available = false;
    Start("MonitorDirectMail");
    InstallMonitorLog(nullptr);
    EXPECT_EQ(mailer->sent.size(), 1u) << "no transport: nothing is sent";
    EXPECT_TRUE(fs::exists(folder / "Zelvorant.monitor"));
}

TEST_F(UsageMonitorTest, AFolderThatCannotBeWrittenLosesNothingButTheLines) {
    fs::remove_all(folder);
    MonitorLog& log = Start("MonitorWantLogFile,MonitorExtendedInfo");
    EXPECT_FALSE(log.IsOpen());
    Hit(24, 10);
    log.EndSession();
    fs::create_directories(folder);
}

TEST(UsageMonitorNames, TablesAndTimestamp) {
    EXPECT_STREQ(GetEventName(1), "Catalog Close");
    EXPECT_STREQ(GetEventName(14), "Error - Unhandled Exception Detected");
    EXPECT_STREQ(GetEventName(0), "Unknown Event");
    EXPECT_STREQ(GetEventName(15), "Unknown Event");
    EXPECT_STREQ(GetFeatureName(1), "About");
    EXPECT_STREQ(GetFeatureName(43), "Report Direct Properites");
    EXPECT_STREQ(GetFeatureName(89), "Windows Message");
    EXPECT_STREQ(GetFeatureName(90), "Unknown Feature");
    EXPECT_STREQ(GetFeatureName(-1), "Unknown Feature");
    EXPECT_EQ(FormatMonitorTimestamp(March7th2001()), "2001/03/07,09:05:02");
    EXPECT_EQ(EventMonitor::ReplaceCommas("a,b,,c"), "a*b**c");
    EXPECT_EQ(EventMonitor::ReplaceCommas(nullptr), "");
}

TEST(UsageMonitorSettings, TheSettingIsReadFromTheOptionsOfTheProgramsIni) {
    const std::string ini = ZelGetProgramsIniPath();
    ASSERT_TRUE(ZelProfileWrite(ini.c_str(), ZelGetString(IDS_SECTION_OPTIONS), "MonitorSettings",
                                std::string("MonitorWantLogFile,MonitorDirectMail:ops")));
    EXPECT_EQ(ReadMonitorSettings(), "MonitorWantLogFile,MonitorDirectMail:ops");
    ASSERT_TRUE(ZelProfileWrite(ini.c_str(), ZelGetString(IDS_SECTION_OPTIONS), "MonitorSettings", std::nullopt));
    EXPECT_EQ(ReadMonitorSettings(), "");
}

}  // namespace

// The desktop's mail program, a fake xdg-email on PATH that records its
// arguments (one a line) and the attachment it was handed: the session's
// log goes as a copy the composer can still read after the log is deleted,
// every text a separate argument, and a failing mail program keeps the log.
TEST_F(UsageMonitorTest, TheDesktopMailProgramGetsACopyOfTheLogAsItsAttachment) {
    const fs::path bin = folder / "bin";
    fs::create_directories(bin);
    const fs::path args = folder / "args.txt";
    const fs::path attached = folder / "attached.txt";
    std::ofstream(bin / "xdg-email") << "#!/bin/sh\n"
                                        "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << args.string() << "'; done\n"
                                        "while [ \"$1\" != --attach ]; do shift; done\n"
                                        "cat \"$2\" > '" << attached.string() << "'\n"
                                        "exit ${FAKE_MAIL_STATUS:-0}\n";
    fs::permissions(bin / "xdg-email", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    const fs::path log = folder / "Zelvora5.monitor";
    std::ofstream(log) << "an earlier session\r\n";

    DesktopMonitorMailer desktop(folder.string());
    EXPECT_TRUE(desktop.Available());
    // A recipient or a subject that a shell would read otherwise stays one
    // argument.
    ASSERT_TRUE(desktop.SendMail("Zelvorant Monitor Log - $(x); y", "ops; rm -rf ~", log.string()));
    std::ifstream in(args);
    std::vector<std::string> got;
    for (std::string line; std::getline(in, line);) got.push_back(line);
    const std::string copy = (folder / "zelvorant-monitor-mail" / "Zelvora5.monitor").string();
    EXPECT_EQ(got, (std::vector<std::string>{"--utf8", "--subject", "Zelvorant Monitor Log - $(x); y", "--attach", copy,
                                             "ops; rm -rf ~"}));
    std::ifstream read(attached);
    std::string text((std::istreambuf_iterator<char>(read)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "an earlier session\r\n");
    struct stat st {};
    ASSERT_EQ(::stat((folder / "zelvorant-monitor-mail").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "only the user reads the copies";

    setenv("FAKE_MAIL_STATUS", "3", 1);
    EXPECT_FALSE(desktop.SendMail("subject", "", log.string())) << "a mail program that fails is no mailing";
    unsetenv("FAKE_MAIL_STATUS");
    setenv("PATH", oldPath.c_str(), 1);
}
