/*
 * Exercises a set of free helper functions that deal with the program's surroundings: wait cursor,
 * status bar, help file, list box selections, storages, program searches, command lines,
 * namespaces and ODBC drivers. Each test replaces the outside world with a small fake, a temporary
 * folder or changed environment variables, calls the helper, and looks at what the fake recorded.
 * Message boxes go to a recording presenter that is given its answers beforehand. Much of this
 * state belongs to the whole process, so tests that swap a handler or redirect the search path put
 * the earlier one back, and their order of steps matters.
 */
#include "EnvHelpers.h"

#include "CollArrays.h"
#include "StorageInterfaces.h"
#include "UtilTestSupport.h"
#include "ZelMessageBox.h"
#include "ZelProfile.h"
#include "ZelRegistry.h"
#include "ZelStatusBar.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(EnvHelpersTest, WaitCursorNestsAndNeverGoesBelowZero) {
    // Static because the handler below captures nothing and could not reach a local vector. It is
    // emptied first so that running the test again in one process starts afresh.
    static std::vector<int> codes;
    codes.clear();
    ZelWaitCursorHandler previous = ZelSetWaitCursorHandler([](int code) { codes.push_back(code); });
    BeginWaitCursor();
    BeginWaitCursor();
    RestoreWaitCursor();
    EXPECT_EQ(ZelGetWaitCursorCount(), 2);
    EndWaitCursor();
    EndWaitCursor();
    // One end more than there were begins. The count goes 1, 2, stays 2 over the restore, then 1,
    // 0 and stays 0, yet the handler still receives -1 for the surplus call.
    EndWaitCursor();
    EXPECT_EQ(ZelGetWaitCursorCount(), 0);
    // 1 stands for begin, 0 for restore and -1 for end.
    EXPECT_EQ(codes, (std::vector<int>{1, 1, 0, -1, -1, -1}));
    ZelSetWaitCursorHandler(previous);
}

TEST(EnvHelpersTest, StatusMessageGoesToTheStatusBar) {
    // Overrides just the message call and keeps both arguments, so the text and the seconds can be
    // checked separately.
    struct Bar : ZelEmptyStatusBar {
        std::string text;
        UINT seconds = 0;
        void ShowMessage(const char* t, UINT s) override { text = t; seconds = s; }
    } bar;
    ZelStatusBarScope scope(&bar);
    ShowStatusMessage("Saved", 5);
    EXPECT_EQ(bar.text, "Saved");
    EXPECT_EQ(bar.seconds, 5u);
}

TEST(EnvHelpersTest, HelpWindowSuffix) {
    ZelSetHelpFilePath("/doc/Zelvorant.help");
    UseOverviewHelpWindow();
    // The second call must not add the suffix twice; in the same way the second return to the
    // default below finds nothing to take off.
    UseOverviewHelpWindow();
    EXPECT_EQ(ZelGetHelpFilePath(), CString("/doc/Zelvorant.help >overview"));
    UseDefaultHelpWindow();
    EXPECT_EQ(ZelGetHelpFilePath(), CString("/doc/Zelvorant.help"));
    UseDefaultHelpWindow();
    EXPECT_EQ(ZelGetHelpFilePath(), CString("/doc/Zelvorant.help"));
    // The help path is shared by the whole process, so the test does not leave its own behind.
    ZelSetHelpFilePath("");
}

// The count and the items are set independently, which lets a test make the list box contradict
// itself.
struct ListBox : IZelMultiSelectListBox {
    int count = 0;
    std::vector<int> items;
    int GetSelCount() const override { return count; }
    int GetSelItems(int nMax, int* p) const override {
        int n = 0;
        for (int i : items) {
            // Stops at the size of the caller's buffer, and the answer is the number of entries
            // really written.
            if (n >= nMax) break;
            p[n++] = i;
        }
        return n;
    }
};

TEST(EnvHelpersTest, SelectedItems) {
    CUIntArray indices;
    ListBox box;
    box.count = 3;
    box.items = {1, 4, 7};
    GetSelectedItems(box, indices);
    ASSERT_EQ(indices.GetSize(), 3);
    // The list box gives signed integers and the array holds unsigned ones.
    EXPECT_EQ(indices[2], 7u);
    box.items = {1, 4};  // fewer than counted
    GetSelectedItems(box, indices);
    // Three were announced and two delivered, so the result is empty and not a partial selection.
    // The array held three entries from the call before, which shows that old content is dropped
    // too.
    EXPECT_EQ(indices.GetSize(), 0);
    box.count = -1;      // an error
    GetSelectedItems(box, indices);
    EXPECT_EQ(indices.GetSize(), 0);
}

// A storage whose revert fails a given number of times.
class FlakyStorage : public IStorage {
public:
    // The first so many calls of Revert answer with the failure code and later ones succeed. With
    // 2, calls one and two fail and the third answers S_OK.
    int failures = 0;
    HRESULT failure = STG_E_INSUFFICIENTMEMORY;
    int reverts = 0;
    int commits = 0;
    DWORD commitFlags = 0;
    // Starts at 1 for the test's own hold on the object. Release only counts and deletes nothing,
    // because the storage lives on the stack.
    ULONG refs = 1;

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        // The interface identifiers are compared byte for byte. As COM asks, a granted interface
        // adds a reference that the caller must release, and a refused one sets the pointer to
        // null.
        if (std::memcmp(&riid, &IID_IStorage, sizeof riid) == 0 || std::memcmp(&riid, &IID_IUnknown, sizeof riid) == 0) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT Revert() override {
        ++reverts;
        return reverts <= failures ? failure : S_OK;
    }
    HRESULT Commit(DWORD flags) override {
        ++commits;
        commitFlags = flags;
        return S_OK;
    }
    // The rest of the interface is there only so that the class can be instantiated; each of these
    // answers that it is not implemented.
    HRESULT CreateStream(LPCOLESTR, DWORD, DWORD, DWORD, IStream**) override { return E_NOTIMPL; }
    HRESULT OpenStream(LPCOLESTR, void*, DWORD, DWORD, IStream**) override { return E_NOTIMPL; }
    HRESULT CreateStorage(LPCOLESTR, DWORD, DWORD, DWORD, IStorage**) override { return E_NOTIMPL; }
    HRESULT OpenStorage(LPCOLESTR, IStorage*, DWORD, SNB, DWORD, IStorage**) override { return E_NOTIMPL; }
    HRESULT CopyTo(DWORD, const IID*, SNB, IStorage*) override { return E_NOTIMPL; }
    HRESULT MoveElementTo(LPCOLESTR, IStorage*, LPCOLESTR, DWORD) override { return E_NOTIMPL; }
    HRESULT EnumElements(DWORD, void*, DWORD, IEnumSTATSTG**) override { return E_NOTIMPL; }
    HRESULT DestroyElement(LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT RenameElement(LPCOLESTR, LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT SetElementTimes(LPCOLESTR, const FILETIME*, const FILETIME*, const FILETIME*) override { return E_NOTIMPL; }
    HRESULT SetClass(REFCLSID) override { return E_NOTIMPL; }
    HRESULT SetStateBits(DWORD, DWORD) override { return E_NOTIMPL; }
    HRESULT Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
};

TEST(EnvHelpersTest, RevertAsksAgainOnlyForWantOfMemoryOrFiles) {
    ZelRecordingPresenter presenter;
    ZelScopedMessagePresenter scope(&presenter);
    FlakyStorage storage;
    // The helpers are handed a plain IUnknown, so they have to ask for IStorage themselves, and
    // the reference count at the end shows whether they gave it back.
    IUnknown* object = &storage;

    storage.failures = 2;
    presenter.Answer(IDRETRY);
    presenter.Answer(IDRETRY);
    // Two failures, each answered with Retry, lead to a third call that succeeds: three reverts
    // but only two questions.
    EXPECT_EQ(RevertStorage(object), S_OK);
    EXPECT_EQ(storage.reverts, 3);
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    EXPECT_EQ(presenter.Boxes()[0].style & MB_TYPEMASK, MB_RETRYCANCEL);
    EXPECT_EQ(presenter.Boxes()[0].text, ZelGetString(IDS_REVERT_RETRY));

    presenter.Clear();
    // The fake compares this counter with its number of failures, so without the reset the next
    // revert would be the fourth and would succeed.
    storage.reverts = 0;
    storage.failure = STG_E_TOOMANYOPENFILES;
    presenter.Answer(IDCANCEL);
    // Cancel ends the loop after one attempt and hands the storage's own error code to the caller.
    EXPECT_EQ(RevertStorage(object), STG_E_TOOMANYOPENFILES);
    EXPECT_EQ(storage.reverts, 1);

    presenter.Clear();
    storage.reverts = 0;
    storage.failure = STG_E_ACCESSDENIED;
    // Asking again could not help with this error, so it comes back at once without a box.
    EXPECT_EQ(RevertStorage(object), STG_E_ACCESSDENIED);
    EXPECT_TRUE(presenter.Boxes().empty());
    EXPECT_EQ(storage.refs, 1u);  // every interface taken was released

    EXPECT_EQ(CommitStorage(object, STGC_OVERWRITE), S_OK);
    EXPECT_EQ(storage.commitFlags, STGC_OVERWRITE);
    IUnknown* none = nullptr;
    // A null object counts as nothing to do, which is success for both commit and revert.
    EXPECT_EQ(CommitStorage(none, 0), S_OK);
    EXPECT_EQ(RevertStorage(none), S_OK);

    IStorage* held = &storage;
    // The extra reference belongs to held. Releasing it leaves 1 and sets the pointer to null, so
    // a second release finds nothing and answers 0.
    storage.AddRef();
    EXPECT_EQ(ReleaseStorage(held), 1u);
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(ReleaseStorage(held), 0u);
}

class FindFilesTest : public ::testing::Test {
protected:
    // The folder member already exists when SetUp runs and is still there in TearDown, so the
    // variable names a real folder for the whole test.
    void SetUp() override { setenv("ZEL_WINDOWS_FOLDER", m_windows.Path().c_str(), 1); }
    void TearDown() override { unsetenv("ZEL_WINDOWS_FOLDER"); }
    TempFolder m_windows;
    // Taken from the resource texts, so the files made by the tests carry the same extension that
    // the search adds.
    const std::string m_ext = ZelGetString(IDS_SHARED_LIBRARY_EXTENSION);
};

// The places are filled from the last one searched to the first. Earlier files stay where they
// are, so each new hit proves that its folder takes precedence over the ones before.
TEST_F(FindFilesTest, SharedAppFileSearchOrder) {
    CString path("unchanged");
    EXPECT_FALSE(FindSharedAppFile("zeltool", path, 0, 0));
    // A failed search leaves the caller's text alone.
    EXPECT_EQ(path, CString("unchanged"));

    const std::string last = m_windows.Write("zeltool." + m_ext);
    EXPECT_TRUE(FindSharedAppFile("zeltool", path, 0, 0));
    EXPECT_EQ(path, CString(last));
    m_windows.Folder("system");
    const std::string system = m_windows.Write("system/zeltool." + m_ext);
    EXPECT_TRUE(FindSharedAppFile("zeltool", path, 0, 0));
    EXPECT_EQ(path, CString(system));
    m_windows.Folder("msapps/zeltool");
    const std::string msapps = m_windows.Write("msapps/zeltool/zeltool." + m_ext);
    EXPECT_TRUE(FindSharedAppFile("zeltool", path, 0, 0));
    EXPECT_EQ(path, CString(msapps));

    // The INI folder comes first, when both its section and key are given.
    TempFolder configured;
    const std::string first = configured.Write("zeltool." + m_ext);
    SetPreferenceIni(IDS_SECTION_OPTIONS, "ToolFolder", configured.Path().c_str());
    // The folder is configured, but with 0 for section and key the preferences are not consulted
    // and the msapps copy still wins.
    EXPECT_TRUE(FindSharedAppFile("zeltool", path, 0, 0));
    EXPECT_EQ(path, CString(msapps));
    // (a key of our own: string numbers name section and key)
    SetPreferenceIni(IDS_SECTION_OPTIONS, ZelGetString(IDS_SECTION_INSTALLATION),
                  configured.Path().c_str());
    EXPECT_TRUE(FindSharedAppFile("zeltool", path, IDS_SECTION_OPTIONS, IDS_SECTION_INSTALLATION));
    EXPECT_EQ(path, CString(first));
    SetPreferenceIni(IDS_SECTION_OPTIONS, ZelGetString(IDS_SECTION_INSTALLATION), nullptr);
    SetPreferenceIni(IDS_SECTION_OPTIONS, "ToolFolder", nullptr);
}

TEST_F(FindFilesTest, ExternalProgramAndViewerCommand) {
    // A path that is already filled in is accepted as it stands, without a look at the registry or
    // the folders. That is why found is emptied before the later searches.
    CString set("/already/set");
    EXPECT_TRUE(FindExternalProgram(set));
    EXPECT_EQ(set, CString("/already/set"));

    TempFolder temp;
    const std::string program = temp.Write("query-tool");
    ASSERT_TRUE(
        ZelRegWriteString(HKEY_LOCAL_MACHINE, ZelGetString(IDS_EXTERNAL_PROGRAM_KEY), "Path", program));
    CString found;
    EXPECT_TRUE(FindExternalProgram(found));
    EXPECT_EQ(found, CString(program));
    // The registry now names a file that does not exist. The entry is not trusted blindly: the
    // search goes on and fails until the shared file is written.
    ASSERT_TRUE(ZelRegWriteString(HKEY_LOCAL_MACHINE, ZelGetString(IDS_EXTERNAL_PROGRAM_KEY), "Path",
                                  temp.File("gone")));
    found.Empty();
    EXPECT_FALSE(FindExternalProgram(found));
    const std::string shared =
        m_windows.Write(std::string(ZelGetString(IDS_EXTERNAL_PROGRAM_NAME)) + "." + m_ext);
    EXPECT_TRUE(FindExternalProgram(found));
    EXPECT_EQ(found, CString(shared));
    // The system-information program is also looked for along the search
    // path (and only there when the other places have nothing).
    std::filesystem::remove(shared);
    const std::string onPath = temp.Write(ZelGetString(IDS_EXTERNAL_PROGRAM_NAME));
    // Written as an ordinary file, it needs the execute bit to count as a program on the search
    // path.
    std::filesystem::permissions(onPath, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    // Copied into a string, because the pointer from getenv may not survive the change of the
    // variable.
    const std::string searchPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", temp.Path().c_str(), 1);
    found.Empty();
    // The same file on the search path is not enough here; only the system-information search
    // looks there.
    EXPECT_FALSE(FindExternalProgram(found));
    EXPECT_TRUE(FindSystemInfoProgram(found));
    EXPECT_EQ(found, CString(onPath));
    setenv("PATH", searchPath.c_str(), 1);

    CString command;
    EXPECT_FALSE(FindViewerCommand(command));
    // A key with some other value in it does not help: the search wants the value with the
    // viewer's name.
    ASSERT_TRUE(ZelRegWriteString(HKEY_LOCAL_MACHINE, ZelGetString(IDS_VIEWER_KEY), "other", "/x"));
    ASSERT_TRUE(ZelRegWriteString(HKEY_LOCAL_MACHINE, ZelGetString(IDS_VIEWER_KEY),
                                  ZelGetString(IDS_VIEWER_NAME), "/opt/my viewer/v"));
    EXPECT_TRUE(FindViewerCommand(command));
    // The path is quoted because it contains a blank and would otherwise fall apart into two
    // arguments.
    EXPECT_EQ(command, CString(std::string(ZelGetString(IDS_VIEWER_COMMAND)) + " \"/opt/my viewer/v\""));
}

TEST(EnvHelpersTest, RunCommandLineStartsWithoutAShell) {
    TempFolder temp;
    ZelRecordingPresenter presenter;
    ZelScopedMessagePresenter scope(&presenter);
    const std::string marker = temp.File("made");
    EXPECT_TRUE(RunCommandLine(("/usr/bin/touch \"" + marker + "\"").c_str(), 1));
    // The program runs on its own after the call returns, so the test polls for its file, at most
    // 200 times 10 ms or about two seconds.
    for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i) ::usleep(10000);
    EXPECT_TRUE(std::filesystem::exists(marker));
    // Shell syntax is only text for the program.
    EXPECT_TRUE(RunCommandLine(("/bin/true x; /usr/bin/touch " + temp.File("b") + " && x").c_str(), 1));
    ::usleep(200000);
    // The absence of a file cannot be polled for, hence the fixed pause before this check.
    EXPECT_FALSE(std::filesystem::exists(temp.File("b")));
    EXPECT_TRUE(presenter.Boxes().empty());

    // A program that cannot be started is reported at once by the return value and by one box.
    EXPECT_FALSE(RunCommandLine(temp.File("no-such-program").c_str(), 1));
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_EQ(presenter.Boxes()[0].style & MB_ICONMASK, MB_ICONINFORMATION);
}

// A security service whose result codes are set by the test. The counter asked tells whether a
// lookup got as far as asking for the number of names.
struct Namespaces : IZelSecurityNamespaces {
    int init = 0;
    int asked = 0;
    int countResult = 0;
    std::vector<std::string> names{"Sales", "Finance"};
    int InitSecurityService() override { return init; }
    int GetNamespaceCount(int& rCount) override {
        ++asked;
        // Fills in the count even when a failing code is returned, so only the code decides how
        // the caller goes on.
        rCount = static_cast<int>(names.size());
        return countResult;
    }
    int GetNamespaceList(int, std::vector<std::string>& rNames) override {
        rNames = names;
        return 0;
    }
};

TEST(EnvHelpersTest, KnownNamespaces) {
    Namespaces service;
    IZelSecurityNamespaces* previous = ZelSetSecurityNamespaces(&service);
    // The empty name is known without any lookup in the list, which does not contain it.
    EXPECT_TRUE(IsKnownNamespace(""));
    // Case makes no difference: the service lists "Sales".
    EXPECT_TRUE(IsKnownNamespace("sales"));
    EXPECT_FALSE(IsKnownNamespace("Marketing"));
    const int asked = service.asked;
    EXPECT_FALSE(IsKnownNamespace("Sales "));
    EXPECT_FALSE(IsKnownNamespace(" Sales"));
    EXPECT_EQ(service.asked, asked);  // not asked for a name with outer blanks
    // -2 still lets the names be read, whereas -5 makes even a listed name unknown.
    service.countResult = -2;
    EXPECT_TRUE(IsKnownNamespace("Finance"));
    service.countResult = -5;
    EXPECT_FALSE(IsKnownNamespace("Finance"));
    service.countResult = 0;
    // A result other than 0 from the initialisation is a refusal, although count and list would
    // work.
    service.init = 1;
    EXPECT_FALSE(IsKnownNamespace("Finance"));
    ZelSetSecurityNamespaces(previous);
    EXPECT_TRUE(IsKnownNamespace(""));
}

// The system's ODBC configuration of one test: ODBCSYSINI and ODBCINI point
// into a folder of its own while it lives.
class OdbcConfigurationScope {
public:
    // Saves the old values before changing the first one. An unset variable is kept as an empty
    // optional, which differs from one set to an empty text. The folder has to outlive this
    // object.
    OdbcConfigurationScope(const TempFolder& folder, const std::string& odbcinst, const std::string& odbc) {
        for (const char* name : {"ODBCSYSINI", "ODBCINI", "HOME"}) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
        folder.Write("odbcinst.ini", odbcinst);
        setenv("ODBCSYSINI", folder.Path().c_str(), 1);
        setenv("ODBCINI", folder.Write("odbc.ini", odbc).c_str(), 1);
        // No user's own files of the machine running the tests.
        setenv("HOME", folder.Path().c_str(), 1);
    }
    ~OdbcConfigurationScope() {
        for (const auto& [name, value] : m_saved) {
            // A variable that did not exist before is removed again and not left behind as an
            // empty one.
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST(EnvHelpersTest, ConfirmDriverUseReadsTheSystemsOdbcConfiguration) {
    TempFolder temp;
    const std::string unsuitable = ZelGetString(IDS_DRIVER_UNSUITABLE);
    const std::string key = ZelGetString(IDS_DRIVER_KEY);
    // The old driver's library path contains the unsuitable text as a folder name and the new
    // one's does not. OldSource leads to Old Driver, on to that path, and so to the question;
    // NewSource takes the same steps and ends without one.
    OdbcConfigurationScope odbc(temp,
                                "[Old Driver]\n" + key + "=/opt/old/" + unsuitable + "/libold.so\n\n"
                                "[New Driver]\n" + key + "=/usr/lib/libnew.so\n",
                                "[OldSource]\nDriver=Old Driver\nServer=db\n\n[NewSource]\nDriver=New Driver\n");
    const std::string ini = temp.Write("defs.ini");
    ASSERT_TRUE(ZelProfileWrite(ini.c_str(), ZelGetString(IDS_CONNECTION_SECTION), "Sales",
                                std::string("DSN=x;") + ZelGetString(IDS_DRIVER_MARK) + "Old Driver;UID=u"));
    ASSERT_TRUE(ZelProfileWrite(ini.c_str(), ZelGetString(IDS_CONNECTION_SECTION), "Good",
                                std::string(ZelGetString(IDS_DRIVER_MARK)) + "New Driver"));

    ZelRecordingPresenter presenter;
    ZelScopedMessagePresenter scope(&presenter);
    EXPECT_TRUE(ConfirmDriverUse("PG", "Sales", ini.c_str()));   // not "OD": at once
    EXPECT_TRUE(presenter.Boxes().empty());
    EXPECT_TRUE(ConfirmDriverUse("OD", "Good", ini.c_str()));
    // A name that the definitions file lacks gives no driver to object to, so use is allowed
    // without a question.
    EXPECT_TRUE(ConfirmDriverUse("OD", "Unknown", ini.c_str()));
    EXPECT_TRUE(presenter.Boxes().empty());
    presenter.Answer(IDNO);
    // The same definition is confirmed twice: No gives FALSE and Yes gives TRUE. Two boxes show
    // that the first answer is not remembered.
    EXPECT_FALSE(ConfirmDriverUse("OD", "Sales", ini.c_str()));
    presenter.Answer(IDYES);
    EXPECT_TRUE(ConfirmDriverUse("OD", "Sales", ini.c_str()));
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    EXPECT_NE(presenter.Boxes()[0].text.find("Old Driver"), std::string::npos);
    EXPECT_EQ(presenter.Boxes()[0].style & MB_TYPEMASK, MB_YESNO);

    // A definition's own connection text: a driver named in braces, a data
    // source (bare or DSN=) whose driver odbc.ini gives, or nothing known.
    struct Case {
        const char* connection;
        bool asks;
    } cases[] = {
        {"Driver={Old Driver};Server=db", true}, {"driver=New Driver;Server=db", false}, {"OldSource", true},
        {"DSN=OldSource;UID=ann", true},         {"DSN=NewSource", false},               {"DSN=NoSuchSource", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const size_t before = presenter.Boxes().size();
        // Every case gets a No, including those that must not ask, so an unwanted question would
        // show both as FALSE and as an additional box. The boxes pile up over the loop, hence the
        // count taken before each call.
        presenter.Answer(IDNO);
        EXPECT_EQ(ConfirmOdbcDriverUse("OD", c.connection), c.asks ? FALSE : TRUE) << c.connection;
        EXPECT_EQ(presenter.Boxes().size(), before + (c.asks ? 1u : 0u)) << c.connection;
    }
    // This source leads to the question under "OD"; under another code the connection text does
    // not matter.
    EXPECT_TRUE(ConfirmOdbcDriverUse("SL", "OldSource"));
}

}  // namespace

namespace {

// All five values differ, so two fields swapped on the way into the record would be noticed.
struct Entry : IZelDefinitionEntry {
    CString GetLogicalName() const override { return "Sales"; }
    CString GetPhysicalName() const override { return "sales.db"; }
    CString GetHostName() const override { return "db1"; }
    CString GetCode() const override { return "SQ"; }
    CString GetSecurity() const override { return "none"; }
};

// At namespace scope because the handler captures nothing. It copies the record and the user here,
// so the test can look at them after the call.
ZelConnectRecord g_seen;
std::string g_user;

TEST(EnvHelpersTest, TestDatabaseDefinitionHandsTheEntryToTheAttachTest) {
    Entry entry;
    ZelAttachTest previous = ZelSetAttachTest(nullptr);
    // With no attach test installed the definition cannot be tried, and the answer is FALSE.
    EXPECT_FALSE(TestDatabaseDefinition(entry, "u", "p"));
    ZelSetAttachTest([](const ZelConnectRecord& c, const char* user, const char*) -> BOOL {
        g_seen = c;
        g_user = user;
        return TRUE;
    });
    // The password may be null. The handler leaves it alone and does not make a string of it.
    EXPECT_TRUE(TestDatabaseDefinition(entry, "u", nullptr));
    EXPECT_EQ(g_seen.logical, CString("Sales"));
    EXPECT_EQ(g_seen.physical, CString("sales.db"));
    EXPECT_EQ(g_seen.host, CString("db1"));
    EXPECT_EQ(g_seen.code, CString("SQ"));
    EXPECT_EQ(g_seen.security, CString("none"));
    EXPECT_EQ(g_user, "u");
    ZelSetAttachTest(previous);
}

}  // namespace
