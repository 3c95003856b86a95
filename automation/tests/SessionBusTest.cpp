// A client drives the application object over a session bus of the test's
// own: it makes the object through the class factory, opens the catalog,
// reads properties, walks to the catalog object and gets an automation
// error back with its number and text; `gdbus call`, a program of its own,
// gets an object that goes when the program leaves the bus.
#include <gtest/gtest.h>

#include <filesystem>

#include "AutoClientFixture.h"
#include "AutoErrors.h"
#include "SessionBusAutomation.h"
#include "SessionBusFixture.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/logon/CatalogEditPermissions.h"
#include "ZelRunProgram.h"
#include "ZelTextIds.h"
#include "ZelProduct.h"

namespace {

using zeltest::BusClient;
using zeltest::Ran;
using zeltest::SessionBusTest;

TEST_F(SessionBusTest, ASecondProcessCreatesTheApplicationAndCallsItsMembers) {
    const std::string app = "/org/zelvorant/objects/1";
    const char* kInvoke = "org.zelvorant.Dispatch.Invoke";
    const std::vector<Ran> ran = Client({
        Call(kSessionBusFactoryPath, "org.zelvorant.ClassFactory.CreateInstance", {AUTO_APPLICATION_PROGID}),
        Call(app, "org.zelvorant.Dispatch.GetIDsOfNames", {"OpenCatalog"}),
        // OpenCatalog (20) with the catalog's path; CatalogOpened (9).
        Call(app, kInvoke, {"20", "1", "[<'" + m_catalogPath + "'>]"}),
        Call(app, kInvoke, {"9", "2", "@av []"}),
        // ActiveCatalog (1): an object of its own, whose Filename is read.
        Call(app, kInvoke, {"1", "2", "@av []"}),
        Call("/org/zelvorant/objects/2", "org.zelvorant.Dispatch.GetIDsOfNames", {"Filename"}),
        // OpenReportNoExecute (43) of a file that is not there.
        Call(app, kInvoke, {"43", "1", "[<'/no/such/report.zmr'>]"}),
        // A property that takes no argument of this kind, and an unknown name.
        Call(app, "org.zelvorant.Dispatch.GetIDsOfNames", {"NoSuchMember"}),
    });
    ASSERT_EQ(ran.size(), 8u);
    EXPECT_EQ(ran[0].out, "(objectpath '" + app + "',)\n") << ran[0].err;
    EXPECT_EQ(ran[1].out, "(20,)\n") << ran[1].err;
    EXPECT_EQ(ran[2].out, "(<true>,)\n") << ran[2].err;
    EXPECT_EQ(ran[3].out, "(<true>,)\n") << ran[3].err;
    EXPECT_EQ(ran[4].out, "(<objectpath '/org/zelvorant/objects/2'>,)\n") << ran[4].err;
    EXPECT_TRUE(ran[5].ok) << ran[5].err;
    EXPECT_FALSE(ran[6].ok);
    EXPECT_NE(ran[6].err.find(kSessionBusErrorName), std::string::npos) << ran[6].err;
    EXPECT_NE(ran[6].err.find(std::to_string(IDS_AUTO_REPORT_NOT_OPENED) + ": "), std::string::npos) << ran[6].err;
    EXPECT_FALSE(ran[7].ok);
    // The calls ran in this process: the catalog is open here.
    EXPECT_TRUE(m_session->IsCatalogOpen());
    // The names are this program's: another program gets neither.
    SessionBusAutomation other;
    std::string why;
    EXPECT_FALSE(other.Start(m_address, kName, why));
    EXPECT_TRUE(m_bus.AddName(kSessionBusWellKnownName));
    ASSERT_TRUE(other.Start(m_address, "org.zelvorant.Zelvorant.Other", why)) << why;
    EXPECT_FALSE(other.AddName(kSessionBusWellKnownName));

    // The Filename member of the catalog object, read through the bus.
    const std::string filenameId = ran[5].out.substr(1, ran[5].out.find(',') - 1);
    const std::vector<Ran> filename = Client({Call("/org/zelvorant/objects/2", kInvoke, {filenameId, "2", "@av []"})});
    ASSERT_EQ(filename.size(), 1u);
    EXPECT_EQ(filename[0].out, "(<'" + m_catalogPath + "'>,)\n") << filename[0].err;

    // Another program's object is its own, and goes when it leaves.
    const Ran created = ProgramCall(Call(kSessionBusFactoryPath, "org.zelvorant.ClassFactory.CreateInstance",
                                         {AUTO_APPLICATION_PROGID}));
    ASSERT_TRUE(created.ok) << created.err;
    const std::string path = created.out.substr(created.out.find('\'') + 1,
                                                created.out.rfind('\'') - created.out.find('\'') - 1);
    EXPECT_NE(path, app);
    ServeUntil([&] { return m_bus.GetExportedCount() == 2; }, 30);
    const Ran gone = ProgramCall(Call(path, kInvoke, {"9", "2", "@av []"}));
    EXPECT_FALSE(gone.ok);
    EXPECT_NE(gone.err.find(std::string(kSessionBusFailedErrorName) + ": " + std::to_string(IDS_BUS_UNKNOWN_OBJECT) +
                            ": "),
              std::string::npos)
        << gone.err;
}

// A by-reference argument over the bus: the member writes into it and the
// client reads every argument back after the call; a position that names
// no argument is refused before the member runs, and the plain Invoke
// passes values, which the member refuses where it writes.
TEST_F(SessionBusTest, ByReferenceArgumentsComeBackWithTheirNewValues) {
    const std::string app = "/org/zelvorant/objects/1";
    // GetAppVersionInfo (16): the fourth argument takes the database
    // layer's version text.
    const std::vector<Ran> ran = Client({
        Call(kSessionBusFactoryPath, "org.zelvorant.ClassFactory.CreateInstance", {AUTO_APPLICATION_PROGID}),
        Call(app, "org.zelvorant.Dispatch.InvokeByRef", {"16", "1", "[<@av []>, <@av []>, <@av []>, <''>]", "[3]"}),
        Call(app, "org.zelvorant.Dispatch.InvokeByRef", {"16", "1", "[<@av []>, <@av []>, <@av []>, <''>]", "[4]"}),
        Call(app, "org.zelvorant.Dispatch.InvokeByRef", {"16", "1", "[<@av []>, <@av []>, <@av []>, <''>]", "[3, 3]"}),
        Call(app, "org.zelvorant.Dispatch.Invoke", {"16", "1", "[<@av []>, <@av []>, <@av []>, <''>]"}),
        // A property put answers nothing, which the bus carries as an empty
        // array (it has no empty tuple): the first database's Name (1) put
        // as it stands, through the catalog (1), its Databases (5) and
        // their first Item (0).
        Call(app, "org.zelvorant.Dispatch.Invoke", {"20", "1", "[<'" + m_catalogPath + "'>]"}),
        Call(app, "org.zelvorant.Dispatch.Invoke", {"1", "2", "@av []"}),
        Call("/org/zelvorant/objects/2", "org.zelvorant.Dispatch.Invoke", {"5", "2", "@av []"}),
        Call("/org/zelvorant/objects/3", "org.zelvorant.Dispatch.Invoke", {"0", "1", "[<1>]"}),
        Call("/org/zelvorant/objects/4", "org.zelvorant.Dispatch.Invoke", {"1", "2", "@av []"}),
    });
    ASSERT_EQ(ran.size(), 10u);
    ASSERT_TRUE(ran[9].ok) << ran[9].err;
    const std::string name = ran[9].out.substr(ran[9].out.find("<'") + 2, ran[9].out.find("'>") - ran[9].out.find("<'") - 2);
    const std::vector<Ran> put = Client(
        {Call("/org/zelvorant/objects/4", "org.zelvorant.Dispatch.Invoke", {"1", "4", "[<'" + name + "'>]"})});
    ASSERT_EQ(put.size(), 1u);
    EXPECT_EQ(put[0].out, "(<@av []>,)\n") << put[0].err;
    ASSERT_TRUE(ran[1].ok) << ran[1].err;
    EXPECT_NE(ran[1].out.find(", [<@av []>, <@av []>, <@av []>, <'" + std::string(ZelGetProductName()) + " "),
              std::string::npos)
        << ran[1].out;
    for (size_t n : {2u, 3u}) {
        EXPECT_FALSE(ran[n].ok) << ran[n].out;
        EXPECT_EQ(ran[n].err.find(kSessionBusErrorName), std::string::npos) << ran[n].err;
    }
    EXPECT_FALSE(ran[4].ok);
    EXPECT_NE(ran[4].err.find(kSessionBusErrorName), std::string::npos) << ran[4].err;
}

// One open report published over the bus in every format in a row: the
// PDF after them is the PDF before them, title and page footer in place.
TEST_F(SessionBusTest, APdfPublishedAfterTheOtherFormatsIsTheFirstOnesText) {
    const std::string reportPath = m_folder.Path() + "/revenue.zmr";
    zeltest::WriteSampleReportFile(m_catalogPath, reportPath);
    if (HasFatalFailure()) return;
    const std::string out = m_folder.Path() + "/out";
    std::filesystem::create_directories(out);
    std::string errors;
    std::atomic<bool> bDone{false};
    std::thread client([&] {
        BusClient bus(m_address, kName);
        const std::string app = bus.Create(AUTO_APPLICATION_PROGID);
        bus.Invoke(app, "OpenCatalog", DISPATCH_METHOD, {m_catalogPath});
        const std::string report = bus.Invoke(app, "OpenReport", DISPATCH_METHOD, {reportPath, "2021"});
        const auto publish = [&](const char* lpszPublisher, std::vector<std::string> args) {
            const std::string publisher = bus.Invoke(report, lpszPublisher, DISPATCH_METHOD);
            bus.Invoke(publisher, "Publish", DISPATCH_METHOD, std::move(args));
        };
        publish("PublishPDF", {out + "/first.pdf"});
        publish("PublishExcel", {out + "/between.xlsx"});
        publish("PublishHTML", {out, "between"});
        bus.Invoke(report, "Export", DISPATCH_METHOD, {out + "/between.csv", "Plaintab.flt"});
        publish("PublishPDF", {out + "/again.pdf"});
        errors = bus.Error();
        bDone = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!bDone && std::chrono::steady_clock::now() < deadline)
        if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    client.join();
    EXPECT_TRUE(errors.empty()) << errors;
    const auto text = [](const std::string& path) {
        const zeltest::ProgramRun run = zeltest::RunProgram({"/usr/bin/pdftotext", "-layout", path, "-"});
        EXPECT_EQ(run.status, 0) << path << ": " << run.err;
        return run.out;
    };
    const std::string first = text(out + "/first.pdf");
    EXPECT_NE(first.find("Page 1 of 1"), std::string::npos) << first;
    EXPECT_EQ(text(out + "/again.pdf"), first);
}

}  // namespace

namespace {

// A run of calls in a second process that keeps one connection for all of
// them (zel_bus_call_client): one answer line a call.
std::vector<std::string> ClientRun(const std::string& address, const std::string& calls, std::string* pErr = nullptr) {
    std::atomic<bool> bDone{false};
    zeltest::ProgramRun run;
    std::thread client([&] {
        run = zeltest::RunProgram({zeltest::BuiltProgram("zel_bus_call_client"), address, "org.zelvorant.Zelvorant.Test"},
                                  calls);
        bDone = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!bDone && std::chrono::steady_clock::now() < deadline)
        if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    client.join();
    if (pErr != nullptr) *pErr = run.err;
    std::vector<std::string> lines;
    for (size_t at = 0; at < run.out.size();) {
        const size_t end = run.out.find('\n', at);
        lines.push_back(run.out.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? run.out.size() : end + 1;
    }
    return lines;
}

std::string Line(const std::string& path, const std::string& method, const std::string& arguments) {
    return path + "\t" + method + "\t" + arguments + "\n";
}
std::string InvokeLine(const std::string& path, int nDispid, int nFlags, const std::string& arguments = "@av []") {
    return Line(path, "org.zelvorant.Dispatch.Invoke",
                "(" + std::to_string(nDispid) + ", uint16 " + std::to_string(nFlags) + ", " + arguments + ")");
}
std::string DispidOf(const std::string& answer) {
    // "ok (N,)"
    const size_t open = answer.find('(');
    return open == std::string::npos ? "" : answer.substr(open + 1, answer.find(',') - open - 1);
}

}  // namespace

// A password in the transport form, set by another program on a new user
// class, is the password that class logs on with.
TEST_F(SessionBusTest, AnEncryptedPasswordPutFromASecondProcessLogsTheClassOn) {
    const std::string create = Line(kSessionBusFactoryPath, "org.zelvorant.ClassFactory.CreateInstance",
                                    std::string("('") + AUTO_APPLICATION_PROGID + "',)");
    const std::string open = InvokeLine("$0", 20, DISPATCH_METHOD, "[<'" + m_catalogPath + "'>]");
    const std::string catalog = InvokeLine("$0", 1, DISPATCH_PROPERTYGET);
    // The members' numbers, asked of the objects themselves.
    const std::vector<std::string> ids = ClientRun(
        m_address, create + open + catalog + Line("$2", "org.zelvorant.Dispatch.GetIDsOfNames", "('ActiveUserClass',)"));
    ASSERT_GE(ids.size(), 4u) << ::testing::PrintToString(ids);
    const std::string activeClass = DispidOf(ids[3]);
    ASSERT_FALSE(activeClass.empty()) << ids[3];
    const std::vector<std::string> classIds = ClientRun(
        m_address, create + open + catalog + InvokeLine("$2", std::stoi(activeClass), DISPATCH_PROPERTYGET) +
                       Line("$3", "org.zelvorant.Dispatch.GetIDsOfNames", "('UserClasses',)") +
                       Line("$3", "org.zelvorant.Dispatch.GetIDsOfNames", "('EncryptedPassword',)"));
    ASSERT_EQ(classIds.size(), 6u) << ::testing::PrintToString(classIds);
    const int nUserClasses = std::stoi(DispidOf(classIds[4]));
    const int nEncrypted = std::stoi(DispidOf(classIds[5]));

    CString form;
    EncodeTranslatedText("pw9", form, &TranslateTransportText);
    const std::vector<std::string> ran = ClientRun(
        m_address,
        create + open + catalog + InvokeLine("$2", std::stoi(activeClass), DISPATCH_PROPERTYGET) +
            InvokeLine("$3", nUserClasses, DISPATCH_PROPERTYGET) +
            // 5: UserClasses.Add("Sales"); 6: its EncryptedPassword put.
            InvokeLine("$4", 4, DISPATCH_METHOD, "[<'Sales'>]") +
            InvokeLine("$5", nEncrypted, DISPATCH_PROPERTYPUT, std::string("[<'") + form.GetString() + "'>]") +
            // 7: the class logs on with that password.
            InvokeLine("$0", 28, DISPATCH_METHOD, "[<'Sales'>, <'pw9'>]"));
    ASSERT_EQ(ran.size(), 8u) << ::testing::PrintToString(ran);
    EXPECT_EQ(ran[6].rfind("ok ", 0), 0u) << ran[6];
    EXPECT_EQ(ran[7], "ok (<true>,)");
    // The class keeps the password decoded from the form, and no other.
    AtCatalogAdmin* pAdmin = GetOpenCatalogAdmin();
    ASSERT_NE(pAdmin, nullptr);
    AtUserProfile* pSales = pAdmin->FindUserProfile("Sales");
    ASSERT_NE(pSales, nullptr);
    EXPECT_TRUE(pSales->VerifyPassword("pw9"));
    EXPECT_FALSE(pSales->VerifyPassword(form));
    EXPECT_EQ(pAdmin->GetActiveProfile(), pSales);
}

namespace {

// Counts what GLib and GIO complain of in this process (the bus's server
// side) while it lives.
class GLibComplaints {
public:
    GLibComplaints() {
        for (const char* lpszDomain : {"GLib", "GLib-GIO", "GLib-GObject"})
            m_handlers.emplace_back(lpszDomain, g_log_set_handler(lpszDomain,
                                                                 static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL |
                                                                                             G_LOG_LEVEL_WARNING),
                                                                 &GLibComplaints::Count, this));
    }
    ~GLibComplaints() {
        for (const auto& [domain, nHandler] : m_handlers) g_log_remove_handler(domain, nHandler);
    }
    GLibComplaints(const GLibComplaints&) = delete;
    GLibComplaints& operator=(const GLibComplaints&) = delete;
    const std::vector<std::string>& Said() const { return m_said; }

private:
    static void Count(const gchar* lpszDomain, GLogLevelFlags, const gchar* lpszMessage, gpointer pData) {
        static_cast<GLibComplaints*>(pData)->m_said.push_back(std::string(lpszDomain) + ": " + lpszMessage);
    }
    std::vector<std::pair<const char*, guint>> m_handlers;
    std::vector<std::string> m_said;
};

// U+FFFD, which stands for a byte that starts no UTF-8 character.
const std::string kReplaced = "\xEF\xBF\xBD";

}  // namespace

// Texts that are not UTF-8 (a file name in another encoding, a script's
// bytes) reach a second process as valid UTF-8, the broken bytes replaced,
// in every kind of reply: a property, a method's result, a by-reference
// argument and an error; the client hears of a call it could not make.
TEST_F(SessionBusTest, TextsThatAreNotUtf8ReachTheClientWithTheirBytesReplaced) {
    const std::string reportPath = m_folder.Path() + "/caf\xE9.zmr";
    zeltest::WriteSampleReportFile(m_catalogPath, reportPath);
    if (HasFatalFailure()) return;
    // The report the program holds, opened here over its catalog and given
    // a title in another encoding: the client's last report is its active one.
    ASSERT_TRUE(DispatchCallMethod(m_pApp, "OpenCatalog", {VARIANT::Bstr(m_catalogPath.c_str())}).GetBool());
    VARIANT report = DispatchCallMethod(m_pApp, "OpenReportNoExecute", {VARIANT::Bstr(reportPath.c_str())});
    ASSERT_NE(report.GetDispatch(), nullptr);
    DispatchCallMethod(report.GetDispatch(), "Title", {VARIANT::Bstr("Ol\xE9")});

    GLibComplaints complaints;
    std::string clientErrors;
    const std::vector<std::string> ran = ClientRun(
        m_address,
        Line(kSessionBusFactoryPath, "org.zelvorant.ClassFactory.CreateInstance",
             std::string("('") + AUTO_APPLICATION_PROGID + "',)") +
            // 1: ActiveDocument; 2: its Name, a property.
            InvokeLine("$0", 3, DISPATCH_PROPERTYGET) + InvokeLine("$1", 3, DISPATCH_PROPERTYGET) +
            // 3: Title, whose result is the title it had.
            InvokeLine("$1", 9, DISPATCH_METHOD, "[<'new'>]") +
            // 4: RunScript whose script fails with such a text: its errors
            // come back through the second argument.
            Line("$1", "org.zelvorant.Dispatch.InvokeByRef",
                 "(80, uint16 1, [<'error(\"caf\\\\233\")'>, <''>], [1])") +
            // 5, 6: the catalog closed, the report's members name it in their error.
            InvokeLine("$0", 26, DISPATCH_METHOD) + InvokeLine("$1", 33, DISPATCH_METHOD) +
            // 7: a call on the object of a call that answered none.
            InvokeLine("$6", 3, DISPATCH_PROPERTYGET),
        &clientErrors);
    ASSERT_EQ(ran.size(), 8u) << ::testing::PrintToString(ran);
    EXPECT_EQ(ran[2], "ok (<'caf" + kReplaced + ".zmr'>,)");
    EXPECT_EQ(ran[3], "ok (<'Ol" + kReplaced + "'>,)");
    EXPECT_EQ(ran[4].rfind("ok (<false>, [<'error(\"caf\\\\233\")'>, <'", 0), 0u) << ran[4];
    EXPECT_NE(ran[4].find("caf" + kReplaced), std::string::npos) << ran[4];
    EXPECT_EQ(ran[5], "ok (<true>,)");
    EXPECT_EQ(ran[6].rfind("error ", 0), 0u) << ran[6];
    EXPECT_NE(ran[6].find(std::to_string(IDS_AUTO_REPORT_CATALOG_CLOSED) + ": "), std::string::npos) << ran[6];
    EXPECT_NE(ran[6].find("caf" + kReplaced + ".zmr"), std::string::npos) << ran[6];
    EXPECT_EQ(ran[7].rfind("error not an object path", 0), 0u) << ran[7];
    EXPECT_TRUE(complaints.Said().empty()) << ::testing::PrintToString(complaints.Said());
    EXPECT_EQ(clientErrors, "");
}

// A report opened while no catalog is open has no rows to give: every
// member that reads its rows is refused alike, and nothing is written.
TEST_F(SessionBusTest, AReportOpenedWithoutACatalogRefusesEveryMemberThatReadsItsRows) {
    const std::string reportPath = m_folder.Path() + "/revenue.zmr";
    zeltest::WriteSampleReportFile(m_catalogPath, reportPath);
    if (HasFatalFailure()) return;
    ASSERT_FALSE(m_session->IsCatalogOpen());
    const std::string out = m_folder.Path() + "/out";
    std::filesystem::create_directories(out);
    const std::vector<std::string> ran = ClientRun(
        m_address,
        Line(kSessionBusFactoryPath, "org.zelvorant.ClassFactory.CreateInstance",
             std::string("('") + AUTO_APPLICATION_PROGID + "',)") +
            // 1: OpenReportNoExecute; 2: RetrieveAll; 3: Reexecute.
            InvokeLine("$0", 43, DISPATCH_METHOD, "[<'" + reportPath + "'>]") + InvokeLine("$1", 33, DISPATCH_METHOD) +
            InvokeLine("$1", 18, DISPATCH_METHOD) +
            // 4, 5: PublishPDF and its Publish; 6, 7: HTML; 8, 9: XLSX.
            InvokeLine("$1", 103, DISPATCH_METHOD) + InvokeLine("$4", 2, DISPATCH_METHOD, "[<'" + out + "/r.pdf'>]") +
            InvokeLine("$1", 58, DISPATCH_METHOD) + InvokeLine("$6", 10, DISPATCH_METHOD, "[<'" + out + "'>, <'r'>]") +
            InvokeLine("$1", 107, DISPATCH_METHOD) + InvokeLine("$8", 2, DISPATCH_METHOD, "[<'" + out + "/r.xlsx'>]") +
            // 10: Export through the delimited-text filter.
            InvokeLine("$1", 19, DISPATCH_METHOD, "[<'" + out + "/r.csv'>, <'Plaintab.flt'>]"));
    ASSERT_EQ(ran.size(), 11u) << ::testing::PrintToString(ran);
    EXPECT_NE(ran[1].find("objectpath"), std::string::npos) << ran[1];
    for (size_t n : {2u, 3u, 5u, 7u, 9u, 10u}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(ran[n].rfind("error ", 0), 0u) << ran[n];
        EXPECT_NE(ran[n].find(std::string(kSessionBusErrorName) + ": " + std::to_string(IDS_EXPORT_NO_DATABASE) + ": "),
                  std::string::npos)
            << ran[n];
    }
    EXPECT_TRUE(std::filesystem::is_empty(out));
}
