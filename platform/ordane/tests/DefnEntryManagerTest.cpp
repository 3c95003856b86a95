// Definitions are found, replaced and written atomically; damaged or
// unsuitable input gives a clear refusal and loses nothing.
#include "Ordane.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include "ZelTestFolder.h"

namespace {

// Gives each test a folder of its own, with the definition file in a subfolder that SetUp does not
// create. A test that commits without calling WriteFile first therefore also shows that the folder
// is made.
class OrdaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = temp_.Path();
        path_ = (dir_ / "sub" / "zeldbdefs.ini").string();
        // Security texts are sealed with the site key: each test has its own.
        const char* old = std::getenv("ZEL_SITE_KEY_FILE");
        // The optional keeps an unset variable apart from an empty one, so TearDown can put back
        // either state.
        savedKey_ = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("ZEL_SITE_KEY_FILE", (dir_ / "site.key").c_str(), 1);
    }
    void TearDown() override {
        if (savedKey_) ::setenv("ZEL_SITE_KEY_FILE", savedKey_->c_str(), 1);
        else ::unsetenv("ZEL_SITE_KEY_FILE");
    }
    void WriteFile(const std::string& text) {
        std::filesystem::create_directories(dir_ / "sub");
        // Binary mode lets mixed "\r\n" and "\n" endings reach the file just as the test spells
        // them.
        std::ofstream out(path_, std::ios::binary);
        out << text;
    }
    std::string ReadFile() {
        std::ifstream in(path_);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    zeltest::TempFolder temp_{"ordane"};
    std::filesystem::path dir_;
    std::string path_;
    std::optional<std::string> savedKey_;
};

TEST(OrdaneEntry, DefinitionTextSplitsIntoFields) {
    struct Case { const char* text; const char* sec; const char* host; const char* code; const char* phys; };
    // The first three semicolons separate the fields and the fourth field takes the rest, so
    // "phys;with;semis" stays whole. In "sec;LOCAL;QS" no semicolon follows the third part, and
    // the code is then expected to be empty, not "QS".
    const Case cases[] = {
        {"sec;LOCAL;QS;C:\\data", "sec", "LOCAL", "QS", "C:\\data"},
        {"sec;h;DB;phys;with;semis", "sec", "h", "DB", "phys;with;semis"},
        {"sec;LOCAL;QS", "sec", "LOCAL", "", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        CDefnEntry e(nullptr, "Name", c.text);
        EXPECT_STREQ(e.GetSecurityString(), c.sec) << c.text;
        EXPECT_STREQ(e.GetHostString(), c.host) << c.text;
        EXPECT_STREQ(e.GetCodeString(), c.code) << c.text;
        EXPECT_STREQ(e.GetPhysicalString(), c.phys) << c.text;
    }
    EXPECT_EQ(CDefnEntry(nullptr, "N", "sec;h;DB;phys").GetDefinitionText(), "sec;h;DB;phys");
    // A code given to the constructor wins over the one inside the text: "PG" is kept, not "DB".
    EXPECT_STREQ(CDefnEntry("PG", "N", "s;h;DB;p").GetCodeString(), "PG");
}

TEST_F(OrdaneTest, AddedEntriesSurviveCommitAndReload) {
    CDefnEntryManager m;
    ASSERT_TRUE(m.Initialize(TRUE, path_.c_str()));
    EXPECT_TRUE(m.GetEntryList().empty());
    EXPECT_TRUE(m.AddEntry(CDefnEntry("SL", "Sales", ";LOCAL;SL;/data/sales.db")));
    // The connection text holds blanks, quotes and several '=' signs. It reads back whole only if
    // the stored line is split at its first '=' alone.
    EXPECT_TRUE(m.AddEntry(CDefnEntry("PG", "Warehouse", "^;db1;PG;host=db1 dbname=wh options='-c a=b'")));
    EXPECT_TRUE(m.AddEntry(CDefnEntry("SL", "sales", ";LOCAL;SL;/data/sales2.db")));  // replaces, any case
    ASSERT_TRUE(m.Commit(1)) << m.GetLastError();

    CDefnEntryManager again;
    ASSERT_TRUE(again.Initialize(TRUE, path_.c_str()));
    // Three additions leave two entries, because "sales" took the place of "Sales".
    ASSERT_EQ(again.GetEntryList().size(), 2u);
    const CDefnEntry* e = again.FindEntry("SALES");
    ASSERT_NE(e, nullptr);
    // The lookup ignores case, but the name comes back in the spelling of the last addition.
    EXPECT_STREQ(e->GetLogicalString(), "sales");
    EXPECT_STREQ(e->GetPhysicalString(), "/data/sales2.db");
    const CDefnEntry* w = again.FindEntry("Warehouse");
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->GetPhysicalString(), "host=db1 dbname=wh options='-c a=b'");
    EXPECT_STREQ(w->GetSecurityString(), "^");
    EXPECT_STREQ(w->GetHostString(), "db1");
    EXPECT_EQ(again.FindEntry("Nobody"), nullptr);

    struct stat st{};
    ASSERT_EQ(::stat(path_.c_str(), &st), 0);
    // The mask removes the file type bits from st_mode, leaving only the permissions to compare.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // No temporary file is left beside it.
    size_t files = 0;
    for (auto& f : std::filesystem::directory_iterator(dir_ / "sub")) { (void)f; ++files; }
    EXPECT_EQ(files, 1u);
}

TEST_F(OrdaneTest, UnsuitableInputIsRefusedAndLosesNothing) {
    CDefnEntryManager m;
    ASSERT_TRUE(m.Initialize(TRUE, path_.c_str()));
    ASSERT_TRUE(m.AddEntry(CDefnEntry("SL", "Keep", ";LOCAL;SL;/k.db")));
    ASSERT_TRUE(m.Commit(1));
    const std::string before = ReadFile();
    // Written as it stands, this name would close its own header and start a second section.
    EXPECT_FALSE(m.AddEntry(CDefnEntry("SL", "Bad]\n[Connection - Evil", ";LOCAL;SL;x")));
    // Here the line break would add a second Code line to the entry.
    EXPECT_FALSE(m.AddEntry(CDefnEntry("SL", "Two", ";LOCAL;SL;x\nCode=PG")));
    EXPECT_FALSE(m.AddEntry(CDefnEntry("SL", "", ";LOCAL;SL;x")));
    // Each refusal must leave the list in memory alone too, so only "Keep" remains.
    EXPECT_EQ(m.GetEntryList().size(), 1u);

    CDefnEntryManager readOnly;
    // With FALSE the manager still accepts entries in memory; it is Commit that refuses, and the
    // file must stay the same byte for byte.
    ASSERT_TRUE(readOnly.Initialize(FALSE, path_.c_str()));
    ASSERT_TRUE(readOnly.AddEntry(CDefnEntry("SL", "New", ";LOCAL;SL;/n.db")));
    EXPECT_FALSE(readOnly.Commit(1));
    EXPECT_EQ(ReadFile(), before);
}

TEST_F(OrdaneTest, DamagedFileIsReadLeniently) {
    {
        // The stray first line belongs to no section and is dropped. "[unclosed" ends section A,
        // so the Code=PG below it does not reach A. "[Other section]" is no connection and gives
        // no entry. The second A adds nothing, since the first one wins, and B is listed though it
        // has only a host. That leaves two entries, with A still at "SL".
        WriteFile("garbage line\n[Connection - A]\r\nCode=SL\r\nPhysical=/a.db\n[unclosed\nCode=PG\n"
               "[Other section]\nCode=XX\n[Connection - A]\nCode=PG\n[Connection - B]\nHost=h\n");
    }
    CDefnEntryManager m;
    ASSERT_TRUE(m.Initialize(TRUE, path_.c_str()));
    ASSERT_EQ(m.GetEntryList().size(), 2u);
    EXPECT_STREQ(m.FindEntry("A")->GetCodeString(), "SL");
    EXPECT_STREQ(m.FindEntry("A")->GetPhysicalString(), "/a.db");
    EXPECT_STREQ(m.FindEntry("B")->GetHostString(), "h");
}

TEST_F(OrdaneTest, SecurityTextsAreSealedOnDiskAndOlderClearTextsRead) {
    // An older file holds its security text in clear, beside a section of
    // another kind that the registry must keep.
    WriteFile("; site notes\n[Other]\nKeep=me\n[Connection - Old]\nCode=PG\nSecurity=scott/tiger-clear\n");
    // Loading must accept the clear text as it is; sealing happens when the file is next written.
    CDefnEntryManager m;
    ASSERT_TRUE(m.Initialize(TRUE, path_.c_str()));
    ASSERT_NE(m.FindEntry("Old"), nullptr);
    EXPECT_STREQ(m.FindEntry("Old")->GetSecurityString(), "scott/tiger-clear");
    // This constructor takes the name first and the security text last, unlike the form that takes
    // a code, a name and one joined text.
    ASSERT_TRUE(m.AddEntry(CDefnEntry("New", "/n.db", "LOCAL", "SL", "^?s3cret-text")));
    ASSERT_TRUE(m.Commit(1)) << m.GetLastError();

    const std::string text = ReadFile();
    // Only "New" was added, yet the commit must also seal the text of "Old" that was in clear
    // before.
    EXPECT_EQ(text.find("tiger-clear"), std::string::npos);
    EXPECT_EQ(text.find("s3cret-text"), std::string::npos);
    // Comments and sections of other kinds have to outlive a commit that rewrites the connections.
    EXPECT_NE(text.find("; site notes"), std::string::npos);
    EXPECT_NE(text.find("Keep=me"), std::string::npos);

    // A second manager has nothing in memory, so these texts can only come from opening the sealed
    // values in the file.
    CDefnEntryManager again;
    ASSERT_TRUE(again.Initialize(TRUE, path_.c_str()));
    EXPECT_STREQ(again.FindEntry("Old")->GetSecurityString(), "scott/tiger-clear");
    EXPECT_STREQ(again.FindEntry("New")->GetSecurityString(), "^?s3cret-text");
}

TEST_F(OrdaneTest, ASealedTextThisKeyCannotOpenIsKept) {
    {
        CDefnEntryManager m;
        ASSERT_TRUE(m.Initialize(TRUE, path_.c_str()));
        ASSERT_TRUE(m.AddEntry(CDefnEntry("Sealed", "p", "h", "PG", "user/pw")));
        ASSERT_TRUE(m.Commit(1));
    }
    // A key file that others may read is refused for opening and sealing.
    ASSERT_EQ(::chmod((dir_ / "site.key").c_str(), 0644), 0);
    {
        CDefnEntryManager m;
        ASSERT_TRUE(m.Initialize(TRUE, path_.c_str()));
        // The entry stays listed with an empty security text and an error message, instead of
        // being dropped or failing the load.
        EXPECT_STREQ(m.FindEntry("Sealed")->GetSecurityString(), "");
        EXPECT_FALSE(m.GetLastError().empty());
        ASSERT_TRUE(m.AddEntry(CDefnEntry("Plain", "q", "h", "SL", "")));
        // This commit needs no key: "Plain" has no security text to seal, and the text of "Sealed"
        // must go back in its stored sealed form. Writing the empty text seen in memory instead
        // would lose the password, which the last check of this test would show.
        ASSERT_TRUE(m.Commit(1)) << m.GetLastError();
        // Without a key nothing can be sealed: refused, the file unchanged.
        const std::string before = ReadFile();
        ASSERT_TRUE(m.AddEntry(CDefnEntry("Other", "q", "h", "SL", "pw")));
        // "pw" would have to be sealed, so the whole commit fails rather than storing it in clear.
        EXPECT_FALSE(m.Commit(1));
        EXPECT_EQ(ReadFile(), before);
    }
    ASSERT_EQ(::chmod((dir_ / "site.key").c_str(), 0600), 0);
    // With the permissions put back the key is accepted again, and the first text must open
    // although another commit has rewritten the file since.
    CDefnEntryManager back;
    ASSERT_TRUE(back.Initialize(TRUE, path_.c_str()));
    EXPECT_STREQ(back.FindEntry("Sealed")->GetSecurityString(), "user/pw");
    EXPECT_NE(back.FindEntry("Plain"), nullptr);
}

TEST_F(OrdaneTest, ValuesTheIniReaderWouldChangeReadBackAsGiven) {
    // Each value is one that an INI reader could alter: paired quotes it might strip, outer blanks
    // it might trim, separators it might split at, and a single quote mark that is both first and
    // last character.
    const std::string values[] = {"\"C:\\My Data\"", "'quoted'", "  padded  ", "a=b;c", "\""};
    CDefnEntryManager m;
    ASSERT_TRUE(m.Initialize(TRUE, path_.c_str()));
    // The entries are named V0 to V4 by their index, so that the second loop can match each one to
    // its value.
    for (size_t i = 0; i < std::size(values); ++i)
        ASSERT_TRUE(m.AddEntry(CDefnEntry("V" + std::to_string(i), values[i], values[i], "SL", "")));
    ASSERT_TRUE(m.Commit(1));
    CDefnEntryManager again;
    ASSERT_TRUE(again.Initialize(TRUE, path_.c_str()));
    for (size_t i = 0; i < std::size(values); ++i) {
        const CDefnEntry* e = again.FindEntry(("V" + std::to_string(i)).c_str());
        ASSERT_NE(e, nullptr);
        // The expected side is a std::string, so this compares the characters and not two
        // pointers.
        EXPECT_EQ(e->GetPhysicalString(), values[i]);
        EXPECT_EQ(e->GetHostString(), values[i]);
    }
}

// The machine variable names the folder itself, while XDG_CONFIG_HOME is only a base below which
// the product's own folders follow. The first is removed before the second is tried, so the two
// cases do not mix.
TEST(OrdaneDefaults, FileIsTheGlobalIniOfTheMachineConfigFolder) {
    const char* oldMachine = std::getenv("ZEL_MACHINE_CONFIG");
    // The text is copied because a later setenv may invalidate what getenv returned; after that
    // the old pointer is only tested for null.
    std::string savedMachine = oldMachine ? oldMachine : "";
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("ZEL_MACHINE_CONFIG", "/tmp/machine-test", 1);
    EXPECT_EQ(CDefnEntryManager::DefaultFilePath(), "/tmp/machine-test/zeldbdefs.ini");
    ::unsetenv("ZEL_MACHINE_CONFIG");
    ::setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(CDefnEntryManager::DefaultFilePath(), "/tmp/xdg-test/zelvorant/machine/zeldbdefs.ini");
    // Nothing is needed when the variable was not set before, since the test has already removed
    // it.
    if (oldMachine) ::setenv("ZEL_MACHINE_CONFIG", savedMachine.c_str(), 1);
    if (oldXdg) ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
