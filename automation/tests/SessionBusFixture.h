// What the tests of the automation objects over the session bus share: a
// bus daemon of the test's own, the binding this process serves it with
// (the program's call gate over the test's host), programs run as other
// processes, and a client of its own connection.
#pragma once

#include <gtest/gtest.h>

#include <gio/gio.h>
#include <glib.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "AppAutoStartup.h"
#include "AutoClientFixture.h"
#include "SessionBusAutomation.h"

namespace zeltest {


// Runs a program (argv, no shell); its standard output and error.
struct Ran {
    bool ok = false;
    std::string out;
    std::string err;
};
inline Ran SpawnProgram(const std::vector<std::string>& argv) {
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
            SpawnProgram({"dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"});
        ASSERT_TRUE(daemon.ok) << daemon.err;
        const size_t nLine = daemon.out.find('\n');
        ASSERT_NE(nLine, std::string::npos) << daemon.out;
        m_address = daemon.out.substr(0, nLine);
        m_nDaemon = std::stoi(daemon.out.substr(nLine + 1));
        std::string why;
        m_bus.SetCallGate(MakeSessionBusCallGate(*m_host));
        ASSERT_TRUE(m_bus.Start(m_address, kName, why)) << why;
    }
    void TearDown() override {
        if (m_pClient != nullptr) {
            g_dbus_connection_close_sync(m_pClient, nullptr, nullptr);
            g_object_unref(m_pClient);
        }
        m_bus.Stop();
        if (m_nDaemon > 0) kill(m_nDaemon, SIGTERM);
        AutoClientBase::TearDown();
    }

    // gdbus calls one after another in a second process while this one
    // serves the bus; each call's output.
    // Calls one after another on the connection of a client that stays on
    // the bus for all of them (and for the test's later ones), each written as for `gdbus call`
    // ("--object-path", path, "--method", interface.method, arguments in
    // the bus's text form), while this thread serves the bus; each call's
    // answer printed as `gdbus call` prints it.
    std::vector<Ran> Client(const std::vector<std::vector<std::string>>& calls) {
        std::vector<Ran> results;
        std::atomic<bool> bDone{false};
        std::thread client([&] {
            if (m_pClient == nullptr)
                m_pClient = g_dbus_connection_new_for_address_sync(
                    m_address.c_str(),
                    static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                      G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                    nullptr, nullptr, nullptr);
            for (const auto& call : calls) results.push_back(CallAsText(m_pClient, call));
            bDone = true;
        });
        ServeUntil([&] { return bDone.load(); }, 60);
        client.join();
        return results;
    }
    // A call run by `gdbus call`, a program of its own that leaves the bus
    // when it has its answer.
    Ran ProgramCall(const std::vector<std::string>& call) {
        Ran ran;
        std::atomic<bool> bDone{false};
        std::thread client([&] {
            std::vector<std::string> argv = {"gdbus", "call", "--address", m_address, "--dest", kName};
            argv.insert(argv.end(), call.begin(), call.end());
            ran = SpawnProgram(argv);
            bDone = true;
        });
        ServeUntil([&] { return bDone.load(); }, 60);
        client.join();
        return ran;
    }
    Ran CallAsText(GDBusConnection* pConnection, const std::vector<std::string>& call) {
        Ran ran;
        if (pConnection == nullptr || call.size() < 4) return ran;
        const std::string& method = call[3];
        const size_t nDot = method.rfind('.');
        const std::string name = method.substr(nDot + 1);
        // The arguments' types by method.
        const std::vector<const char*> types = name == "Invoke"        ? std::vector<const char*>{"i", "q", "av"}
                                               : name == "InvokeByRef" ? std::vector<const char*>{"i", "q", "av", "ai"}
                                               : name == "Release"     ? std::vector<const char*>{}
                                                                       : std::vector<const char*>{"s"};
        std::vector<GVariant*> args;
        for (size_t n = 4; n < call.size() && n - 4 < types.size(); ++n) {
            GVariant* pArg = g_variant_parse(G_VARIANT_TYPE(types[n - 4]), call[n].c_str(), nullptr, nullptr, nullptr);
            // As gdbus does: a text that does not parse is the text itself.
            if (pArg == nullptr && std::string(types[n - 4]) == "s") pArg = g_variant_new_string(call[n].c_str());
            if (pArg != nullptr) args.push_back(pArg);
        }
        GError* pError = nullptr;
        GVariant* pAnswer = g_dbus_connection_call_sync(
            pConnection, kName, call[1].c_str(), method.substr(0, nDot).c_str(), name.c_str(),
            g_variant_new_tuple(args.data(), args.size()), nullptr, G_DBUS_CALL_FLAGS_NONE, 120000, nullptr, &pError);
        if (pAnswer != nullptr) {
            gchar* lpszText = g_variant_print(pAnswer, TRUE);
            ran.ok = true;
            ran.out = std::string(lpszText) + "\n";
            g_free(lpszText);
            g_variant_unref(pAnswer);
        }
        if (pError != nullptr) {
            ran.err = std::string("Error: ") + pError->message;
            g_error_free(pError);
        }
        return ran;
    }
    // Serves the bus until done() holds (at most the seconds given).
    void ServeUntil(const std::function<bool()>& done, int nSeconds = 120) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(nSeconds);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    static std::vector<std::string> Call(const std::string& path, const char* lpszMethod,
                                         std::vector<std::string> args) {
        std::vector<std::string> call = {"--object-path", path, "--method", lpszMethod};
        call.insert(call.end(), args.begin(), args.end());
        return call;
    }

    static constexpr const char* kName = "org.zelvorant.Zelvorant.Test";
    SessionBusAutomation m_bus;
    // The client of Client().
    GDBusConnection* m_pClient = nullptr;
    std::string m_address;
    int m_nDaemon = 0;
};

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
    ~BusClient() { Leave(); }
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
        std::vector<GVariant*> values;
        for (const std::string& arg : args) values.push_back(g_variant_new_string(arg.c_str()));
        return InvokeValues(path, lpszMember, wFlags, values);
    }
    // The same with arguments of any bus type (each floating reference is
    // taken).
    std::string InvokeValues(const std::string& path, const char* lpszMember, WORD wFlags,
                             const std::vector<GVariant*>& args) {
        const std::string id =
            Text(Call(path, "org.zelvorant.Dispatch", "GetIDsOfNames", g_variant_new("(s)", lpszMember)), "i");
        if (id.empty()) {
            for (GVariant* pArg : args) g_variant_unref(g_variant_ref_sink(pArg));
            return id;
        }
        return InvokeId(path, std::stoi(id), wFlags, args);
    }
    std::string InvokeId(const std::string& path, int nDispId, WORD wFlags, const std::vector<GVariant*>& args) {
        GVariantBuilder builder;
        g_variant_builder_init(&builder, G_VARIANT_TYPE("av"));
        for (GVariant* pArg : args) g_variant_builder_add(&builder, "v", pArg);
        GVariant* pAnswer = Call(path, "org.zelvorant.Dispatch", "Invoke",
                                 g_variant_new("(iqav)", nDispId, static_cast<guint16>(wFlags), &builder));
        if (pAnswer == nullptr) return std::string();
        GVariant* pResult = nullptr;
        g_variant_get(pAnswer, "(v)", &pResult);
        std::string text;
        if (g_variant_is_of_type(pResult, G_VARIANT_TYPE_OBJECT_PATH) || g_variant_is_of_type(pResult, G_VARIANT_TYPE_STRING))
            text = g_variant_get_string(pResult, nullptr);
        else if (g_variant_is_of_type(pResult, G_VARIANT_TYPE_BOOLEAN))
            text = g_variant_get_boolean(pResult) ? "true" : "false";
        else if (g_variant_is_of_type(pResult, G_VARIANT_TYPE_INT32))
            text = std::to_string(g_variant_get_int32(pResult));
        else
            text = "?";
        g_variant_unref(pResult);
        g_variant_unref(pAnswer);
        return text;
    }
    // The dispatch id of a name; empty after an error.
    std::string IdOf(const std::string& path, const char* lpszName) {
        return Text(Call(path, "org.zelvorant.Dispatch", "GetIDsOfNames", g_variant_new("(s)", lpszName)), "i");
    }
    void Release(const std::string& path) {
        GVariant* pAnswer = Call(path, "org.zelvorant.Dispatch", "Release", nullptr);
        if (pAnswer != nullptr) g_variant_unref(pAnswer);
    }
    // Leaves the bus (as a client that ends without releasing anything).
    void Leave() {
        if (m_pConnection == nullptr) return;
        g_dbus_connection_close_sync(m_pConnection, nullptr, nullptr);
        g_object_unref(m_pConnection);
        m_pConnection = nullptr;
    }
    // The error of the last call that failed: its D-Bus error name and
    // message; empty when the last call succeeded.
    const std::string& LastError() const { return m_lastError; }
    // The client's unique name on the bus.
    std::string UniqueName() const {
        const char* lpszName = m_pConnection != nullptr ? g_dbus_connection_get_unique_name(m_pConnection) : nullptr;
        return lpszName != nullptr ? lpszName : "";
    }
    const std::string& Error() const { return m_error; }

private:
    GVariant* Call(const std::string& path, const char* lpszInterface, const char* lpszMethod, GVariant* pArgs) {
        if (m_pConnection == nullptr) {
            if (pArgs != nullptr) g_variant_unref(g_variant_ref_sink(pArgs));
            return nullptr;
        }
        GError* pError = nullptr;
        GVariant* pAnswer = g_dbus_connection_call_sync(m_pConnection, m_name.c_str(), path.c_str(), lpszInterface,
                                                        lpszMethod, pArgs, nullptr, G_DBUS_CALL_FLAGS_NONE, 120000,
                                                        nullptr, &pError);
        m_lastError.clear();
        if (pError != nullptr) {
            gchar* lpszRemote = g_dbus_error_get_remote_error(pError);
            g_dbus_error_strip_remote_error(pError);
            m_lastError = std::string(lpszRemote != nullptr ? lpszRemote : "") + " " + pError->message;
            g_free(lpszRemote);
            m_error += std::string(lpszMethod) + ": " + m_lastError + "\n";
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
    std::string m_lastError;
};

}  // namespace zeltest
