// Another program of the user drives the application object over a
// session bus of the test's own: `gdbus call` in a second process makes the
// object through the class factory, opens the catalog, reads properties,
// walks to the catalog object and gets an automation error back with its
// number and text.
#include <gtest/gtest.h>

#include <gio/gio.h>
#include <glib.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AutoClientFixture.h"
#include "AutoErrors.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/logon/CatalogEditPermissions.h"
#include "SessionBusAutomation.h"
#include "ZelRunProgram.h"
#include "ZelTextIds.h"
#include "ZelProduct.h"

namespace {

// Runs a program (argv, no shell); its standard output and error.
struct Ran {
    bool ok = false;
    std::string out;
    std::string err;
};
Ran RunProgram(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    gchar* pOut = nullptr;
    gchar* pErr = nullptr;
    gint nStatus = 0;
    Ran ran;
    ran.ok = g_spawn_sync(nullptr, args.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &pOut, &pErr, &nStatus,
                          nullptr) &&
             g_spawn_check_wait_status(nStatus, nullptr);
    ran.out = pOut != nullptr ? pOut : "";
    ran.err = pErr != nullptr ? pErr : "";
    g_free(pOut);
    g_free(pErr);
    return ran;
}

class SessionBusTest : public zeltest::AutoClientBase {
protected:
    void SetUp() override {
        AutoClientBase::SetUp();
        if (HasFatalFailure()) return;
        const Ran daemon =
            RunProgram({"dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"});
        ASSERT_TRUE(daemon.ok) << daemon.err;
        const size_t nLine = daemon.out.find('\n');
        ASSERT_NE(nLine, std::string::npos) << daemon.out;
        m_address = daemon.out.substr(0, nLine);
        m_nDaemon = std::stoi(daemon.out.substr(nLine + 1));
        std::string why;
        ASSERT_TRUE(m_bus.Start(m_address, kName, why)) << why;
    }
    void TearDown() override {
        m_bus.Stop();
        if (m_nDaemon > 0) kill(m_nDaemon, SIGTERM);
        AutoClientBase::TearDown();
    }

    // gdbus calls one after another in a second process while this one
    // serves the bus; each call's output.
    std::vector<Ran> Client(const std::vector<std::vector<std::string>>& calls) {
        std::vector<Ran> results;
        std::atomic<bool> bDone{false};
        std::thread client([&] {
            for (const auto& call : calls) {
                std::vector<std::string> argv = {"gdbus", "call", "--address", m_address, "--dest", kName};
                argv.insert(argv.end(), call.begin(), call.end());
                results.push_back(RunProgram(argv));
            }
            bDone = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!bDone && std::chrono::steady_clock::now() < deadline)
            if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        client.join();
        return results;
    }
    static std::vector<std::string> Call(const std::string& path, const char* lpszMethod,
                                         std::vector<std::string> args) {
        std::vector<std::string> call = {"--object-path", path, "--method", lpszMethod};
        call.insert(call.end(), args.begin(), args.end());
        return call;
    }

    static constexpr const char* kName = "org.zelvorant.Zelvorant.Test";
    SessionBusAutomation m_bus;
    std::string m_address;
    int m_nDaemon = 0;
};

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

// A client that stays on the bus for a run of calls: a connection of its
// own, whose calls go one after another (each waits for its answer).
class BusClient {
public:
    BusClient(const std::string& address, const char* lpszName) : m_name(lpszName) {
        GError* pError = nullptr;
        m_pConnection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &pError);
        if (pError != nullptr) {
            m_error = pError->message;
            g_error_free(pError);
        }
    }
    ~BusClient() {
        if (m_pConnection == nullptr) return;
        g_dbus_connection_close_sync(m_pConnection, nullptr, nullptr);
        g_object_unref(m_pConnection);
    }
    BusClient(const BusClient&) = delete;
    BusClient& operator=(const BusClient&) = delete;

    // The object the class factory makes for the program id.
    std::string Create(const char* lpszProgId) {
        GVariant* pAnswer = Call(kSessionBusFactoryPath, "org.zelvorant.ClassFactory", "CreateInstance",
                                 g_variant_new("(s)", lpszProgId));
        return Text(pAnswer, "o");
    }
    // The member of that name called with text arguments: its result (an
    // object's path, a truth value as "true" or "false", a text), empty
    // after an error (kept in Error()).
    std::string Invoke(const std::string& path, const char* lpszMember, WORD wFlags,
                       const std::vector<std::string>& args = {}) {
        const std::string id = Text(Call(path, "org.zelvorant.Dispatch", "GetIDsOfNames", g_variant_new("(s)", lpszMember)), "i");
        if (id.empty()) return id;
        GVariantBuilder builder;
        g_variant_builder_init(&builder, G_VARIANT_TYPE("av"));
        for (const std::string& arg : args) g_variant_builder_add(&builder, "v", g_variant_new_string(arg.c_str()));
        GVariant* pAnswer = Call(path, "org.zelvorant.Dispatch", "Invoke",
                                 g_variant_new("(iqav)", std::stoi(id), static_cast<guint16>(wFlags), &builder));
        if (pAnswer == nullptr) return std::string();
        GVariant* pResult = nullptr;
        g_variant_get(pAnswer, "(v)", &pResult);
        std::string text;
        if (g_variant_is_of_type(pResult, G_VARIANT_TYPE_OBJECT_PATH) || g_variant_is_of_type(pResult, G_VARIANT_TYPE_STRING))
            text = g_variant_get_string(pResult, nullptr);
        else if (g_variant_is_of_type(pResult, G_VARIANT_TYPE_BOOLEAN))
            text = g_variant_get_boolean(pResult) ? "true" : "false";
        else
            text = "?";
        g_variant_unref(pResult);
        g_variant_unref(pAnswer);
        return text;
    }
    const std::string& Error() const { return m_error; }

private:
    GVariant* Call(const std::string& path, const char* lpszInterface, const char* lpszMethod, GVariant* pArgs) {
        if (m_pConnection == nullptr) {
            g_variant_unref(g_variant_ref_sink(pArgs));
            return nullptr;
        }
        GError* pError = nullptr;
        GVariant* pAnswer = g_dbus_connection_call_sync(m_pConnection, m_name.c_str(), path.c_str(), lpszInterface,
                                                        lpszMethod, pArgs, nullptr, G_DBUS_CALL_FLAGS_NONE, 120000,
                                                        nullptr, &pError);
        if (pError != nullptr) {
            m_error += std::string(lpszMethod) + ": " + pError->message + "\n";
            g_error_free(pError);
        }
        return pAnswer;
    }
    // The single value of an answer of that type, as text.
    static std::string Text(GVariant* pAnswer, const char* lpszType) {
        if (pAnswer == nullptr) return std::string();
        std::string text;
        if (std::string(lpszType) == "i") {
            gint32 n = 0;
            g_variant_get(pAnswer, "(i)", &n);
            text = std::to_string(n);
        } else {
            const gchar* lpsz = nullptr;
            g_variant_get(pAnswer, "(&o)", &lpsz);
            text = lpsz != nullptr ? lpsz : "";
        }
        g_variant_unref(pAnswer);
        return text;
    }
    std::string m_name;
    GDBusConnection* m_pConnection = nullptr;
    std::string m_error;
};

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
std::vector<std::string> ClientRun(const std::string& address, const std::string& calls) {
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
