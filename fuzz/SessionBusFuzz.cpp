// libFuzzer target for the session-bus layer: the messages other programs
// of the user send the program (class factory, dispatch calls with their
// arguments, object paths) and the replies a macro editor sends it. A bus
// of the target's own (dbus-daemon) carries them.
//
// An input is a run of calls made by one client, which then leaves the
// bus. Each call is three bytes (the method; the object path: the factory,
// one of the objects handed out so far, or a path of the input's text; the
// length of its argument bytes) and the argument bytes, read as the
// method's argument values (GVariant's serialised form; bytes that do not
// form the values are taken in the values' normal form). The objects the
// factory makes are echo objects of the target's own (a child object, a
// failure with an error text, and the first argument back), so that the
// layer's reading is what runs, not the program's members. Every call gets
// an answer within the time (a call left unanswered is a hang); an error
// answer carries a text; nothing crashes, leaks or over-reads.
//
// A call whose method byte asks for the macro editor instead makes the
// target the editor: the program finds it on the bus and sends it a
// command, and the argument bytes are the reply's values (or an error), as
// a wrong or hostile editor could send them. The program takes only an
// acknowledgement, at most once, and goes on.
//
// The seed corpus is fuzz/seeds/session_bus_fuzz.
#include <gio/gio.h>
#include <glib.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "OleDispatch.h"
#include "SessionBusAutomation.h"
#include "services/macros/MacroEditorBus.h"

namespace {

constexpr const char* kServerName = "org.zelvorant.Zelvorant.Fuzz";
constexpr const char* kEchoProgId = "Zelvorant.FuzzEcho";
// A call answered later than this is a hang.
constexpr int kAnswerMs = 10000;
constexpr int kMostCalls = 64;

// The target's own dispatch objects: "Child" (1) gives a new echo object,
// "Fail" (2) fails with an error text, "Echo" (3) answers its first
// argument. Live objects are counted, so that the leak check sees any the
// layer keeps.
class EchoObject : public IDispatch {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == nullptr) return E_POINTER;
        if (riid == IID_IDispatch || riid == IID_IUnknown) {
            AddRef();
            *ppv = static_cast<IDispatch*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_nRefs; }
    ULONG Release() override {
        const ULONG n = --m_nRefs;
        if (n == 0) delete this;
        return n;
    }
    HRESULT GetIDsOfNames(const char* lpszName, DISPID* pDispId) override {
        if (lpszName == nullptr || pDispId == nullptr) return E_POINTER;
        const std::string name = lpszName;
        if (name == "Child") *pDispId = 1;
        else if (name == "Fail") *pDispId = 2;
        else if (name == "Echo") *pDispId = 3;
        else return DISP_E_UNKNOWNNAME;
        return S_OK;
    }
    HRESULT Invoke(DISPID dispId, WORD, const std::vector<VARIANT>& args, VARIANT* pResult,
                   EXCEPINFO* pExcepInfo) override {
        switch (dispId) {
            case 1:
                if (pResult != nullptr) *pResult = VARIANT::Dispatch(new EchoObject, FALSE);
                return S_OK;
            case 2:
                if (pExcepInfo != nullptr) {
                    pExcepInfo->wCode = 1234;
                    pExcepInfo->bstrDescription = "The echo object fails on purpose.";
                }
                return DISP_E_EXCEPTION;
            case 3:
                if (pResult != nullptr && !args.empty()) *pResult = args.front();
                return S_OK;
            default: return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    ~EchoObject() override = default;
    std::atomic<ULONG> m_nRefs{1};
};

IDispatch* CreateEcho() { return new EchoObject; }

std::string g_address;
SessionBusAutomation* g_pServer = nullptr;
int g_nInputs = 0;

struct Answer {
    bool bDone = false;
    GVariant* pReply = nullptr;
    GError* pError = nullptr;
};

void OnAnswer(GObject* pSource, GAsyncResult* pResult, gpointer pData) {
    auto* pAnswer = static_cast<Answer*>(pData);
    pAnswer->pReply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(pSource), pResult, &pAnswer->pError);
    pAnswer->bDone = true;
}

// Serves the bus (this thread's main context) until the answer is there.
void WaitFor(const bool& bDone) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerMs + 2000);
    while (!bDone) {
        g_main_context_iteration(nullptr, FALSE);
        if (std::chrono::steady_clock::now() > deadline) std::abort();  // a call nobody answered
    }
}

GDBusConnection* NewClient() {
    GError* pError = nullptr;
    GDBusConnection* pClient = g_dbus_connection_new_for_address_sync(
        g_address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &pError);
    if (pClient == nullptr) std::abort();
    return pClient;
}

// The argument values of a method's signature from bytes: their serialised
// form when it is one, else the normal form GVariant makes of them.
GVariant* Values(const char* lpszSignature, const uint8_t* pBytes, size_t nBytes) {
    GBytes* pData = g_bytes_new(pBytes, nBytes);
    GVariant* pValue = g_variant_new_from_bytes(G_VARIANT_TYPE(lpszSignature), pData, FALSE);
    g_bytes_unref(pData);
    GVariant* pNormal = g_variant_take_ref(g_variant_get_normal_form(pValue));
    g_variant_unref(pValue);
    return pNormal;  // one reference, the caller's
}

// One client's calls. The paths of the objects it got are kept for the
// calls after.
void RunClient(const uint8_t* data, size_t size) {
    GDBusConnection* pClient = NewClient();
    std::vector<std::string> paths;
    size_t at = 0;
    // Enough calls for any conversation, few enough that an input stays quick.
    int nCalls = 0;
    while (at + 3 <= size && nCalls++ < kMostCalls) {
        const uint8_t nMethod = data[at];
        const uint8_t nPath = data[at + 1];
        const size_t nLength = std::min<size_t>(data[at + 2], size - at - 3);
        const uint8_t* pArgs = data + at + 3;
        at += 3 + nLength;
        std::string path = kSessionBusFactoryPath;
        if (nPath % 4 == 1 && !paths.empty()) path = paths[(nPath / 4) % paths.size()];
        else if (nPath % 4 == 2) path = "/org/zelvorant/objects/" + std::to_string(nPath / 4);
        else if (nPath % 4 == 3) {
            const std::string text(reinterpret_cast<const char*>(pArgs), nLength);
            if (g_variant_is_object_path(text.c_str())) path = text;
        }
        const char* lpszInterface = "org.zelvorant.Dispatch";
        const char* lpszMethod = nullptr;
        const char* lpszSignature = "()";
        GVariant* pParameters = nullptr;
        switch (nMethod % 7) {
            case 0:
                lpszInterface = "org.zelvorant.ClassFactory";
                lpszMethod = "CreateInstance";
                // Mostly the echo objects' program id; else the text given.
                pParameters = (nLength == 0 || (pArgs[0] & 1) == 0)
                                  ? g_variant_take_ref(g_variant_new("(s)", kEchoProgId))
                                  : Values("(s)", pArgs + 1, nLength - 1);
                break;
            case 1:
                lpszMethod = "GetIDsOfNames";
                lpszSignature = "(s)";
                break;
            case 2: lpszMethod = "Invoke"; lpszSignature = "(iqav)"; break;
            case 3: lpszMethod = "InvokeByRef"; lpszSignature = "(iqavai)"; break;
            case 4: lpszMethod = "Release"; break;
            case 5: lpszMethod = "NoSuchMethod"; lpszSignature = "(s)"; break;
            default: continue;  // no call: only the bytes' place in the input

        }
        if (pParameters == nullptr) pParameters = Values(lpszSignature, pArgs, nLength);
        Answer answer;
        g_dbus_connection_call(pClient, kServerName, path.c_str(), lpszInterface, lpszMethod, pParameters, nullptr,
                               G_DBUS_CALL_FLAGS_NONE, kAnswerMs, nullptr, OnAnswer, &answer);
        g_variant_unref(pParameters);
        WaitFor(answer.bDone);
        if (answer.pError != nullptr) {
            // A time-out is a call left unanswered.
            if (g_error_matches(answer.pError, G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) std::abort();
            if (answer.pError->message == nullptr || answer.pError->message[0] == '\0') std::abort();
            g_error_free(answer.pError);
        }
        if (answer.pReply != nullptr) {
            // The objects handed out, for the calls after.
            if (g_variant_is_of_type(answer.pReply, G_VARIANT_TYPE("(o)"))) {
                const gchar* lpszPath = nullptr;
                g_variant_get(answer.pReply, "(&o)", &lpszPath);
                paths.push_back(lpszPath);
            } else if (g_variant_n_children(answer.pReply) > 0) {
                GVariant* pFirst = g_variant_get_child_value(answer.pReply, 0);
                if (g_variant_is_of_type(pFirst, G_VARIANT_TYPE_VARIANT)) {
                    GVariant* pInner = g_variant_get_variant(pFirst);
                    if (g_variant_is_of_type(pInner, G_VARIANT_TYPE_OBJECT_PATH))
                        paths.push_back(g_variant_get_string(pInner, nullptr));
                    g_variant_unref(pInner);
                }
                g_variant_unref(pFirst);
            }
            g_variant_unref(answer.pReply);
        }
    }
    // The client leaves the bus.
    g_dbus_connection_close_sync(pClient, nullptr, nullptr);
    g_object_unref(pClient);
    // Its leaving reaches the program before the next input.
    for (int i = 0; i < 8; ++i) g_main_context_iteration(nullptr, FALSE);
}

// ---- the target as a macro editor ----

struct Editor {
    GDBusConnection* pConnection = nullptr;
    unsigned nRegistration = 0;
    const uint8_t* pReply = nullptr;
    size_t nReply = 0;
    int nCommands = 0;
};

constexpr const char* kEditorIntrospection =
    "<node><interface name='org.zelvorant.MacroEditor'>"
    "<method name='Execute'><arg type='s' name='command' direction='in'/></method>"
    "<method name='Activate'><arg type='a{sv}' name='platform_data' direction='in'/></method>"
    "</interface></node>";

void OnEditorCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* lpszMethod, GVariant*,
                  GDBusMethodInvocation* pInvocation, gpointer pData) {
    auto* pEditor = static_cast<Editor*>(pData);
    ++pEditor->nCommands;
    if (std::string(lpszMethod) != "Execute" || pEditor->nReply == 0) {
        g_dbus_method_invocation_return_value(pInvocation, nullptr);
        return;
    }
    // The first byte: an error, or a reply of values of a signature the
    // input chooses from those a wrong editor could answer.
    const uint8_t nKind = pEditor->pReply[0];
    const uint8_t* pBytes = pEditor->pReply + 1;
    const size_t nBytes = pEditor->nReply - 1;
    static const char* const kSignatures[] = {"()", "(s)", "(b)", "(av)", "(a{sv})", "(ii)", "(v)"};
    if (nKind % 8 == 7) {
        const std::string text(reinterpret_cast<const char*>(pBytes), nBytes);
        g_dbus_method_invocation_return_dbus_error(pInvocation, "org.zelvorant.MacroEditor.Refused",
                                                   g_utf8_validate(text.c_str(), -1, nullptr) ? text.c_str() : "no");
        return;
    }
    // Sent as a message of its own: the invocation would refuse to send
    // values of another signature than the method declares, and a wrong
    // editor's bus does not.
    GVariant* pValues = Values(kSignatures[nKind % 7], pBytes, nBytes);
    GDBusMessage* pReply = g_dbus_message_new_method_reply(g_dbus_method_invocation_get_message(pInvocation));
    g_dbus_message_set_body(pReply, pValues);
    (void)g_dbus_connection_send_message(g_dbus_method_invocation_get_connection(pInvocation), pReply,
                                         G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
    g_object_unref(pReply);
    g_variant_unref(pValues);
    g_object_unref(pInvocation);  // answered without it
}

const GDBusInterfaceVTable kEditorVTable = {&OnEditorCall, nullptr, nullptr, {nullptr}};

void RunEditor(const uint8_t* data, size_t size) {
    Editor editor;
    editor.pReply = data;
    editor.nReply = size;
    editor.pConnection = NewClient();
    static GDBusNodeInfo* pInfo = g_dbus_node_info_new_for_xml(kEditorIntrospection, nullptr);
    editor.nRegistration = g_dbus_connection_register_object(editor.pConnection, macros::kEditorObjectPath,
                                                             pInfo->interfaces[0], &kEditorVTable, &editor, nullptr,
                                                             nullptr);
    GVariant* pOwned = g_dbus_connection_call_sync(
        editor.pConnection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", macros::kEditorBusName, 4u /* do not queue */), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (pOwned == nullptr) std::abort();
    g_variant_unref(pOwned);
    {
        macros::MacroEditorBus bus(g_address);
        if (bus.FindEditor()) {
            std::string why;
            const bool bTaken = bus.Execute("zelmacro --edit /tmp/fuzz.lua", 2000, why);
            if (!bTaken && why.empty()) std::abort();
            (void)bus.Activate("fuzz-startup-id");
        }
        for (int i = 0; i < 8; ++i) g_main_context_iteration(nullptr, FALSE);
    }
    g_dbus_connection_unregister_object(editor.pConnection, editor.nRegistration);
    g_dbus_connection_close_sync(editor.pConnection, nullptr, nullptr);
    g_object_unref(editor.pConnection);
}

void StopDaemon(int nPid) {
    if (nPid > 0) kill(nPid, SIGTERM);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gchar* pOut = nullptr;
    gint nStatus = 0;
    const gchar* argv[] = {"dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1", nullptr};
    if (!g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &pOut,
                      nullptr, &nStatus, nullptr) ||
        pOut == nullptr)
        std::abort();
    const std::string out = pOut;
    g_free(pOut);
    const size_t nLine = out.find('\n');
    if (nLine == std::string::npos) std::abort();
    g_address = out.substr(0, nLine);
    static const int nDaemon = std::atoi(out.c_str() + nLine + 1);
    std::atexit([] { StopDaemon(nDaemon); });
    CoRegisterClassObjectByProgID(kEchoProgId, &CreateEcho);
    g_pServer = new SessionBusAutomation;
    std::string why;
    if (!g_pServer->Start(g_address, kServerName, why)) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The macro editor's road: the first byte's low bits 7.
    if (data[0] % 8 == 7) {
        RunEditor(data + 1, size - 1);
    } else {
        RunClient(data, size);
    }
    // Now and then the program leaves the bus and comes back: whatever the
    // clients held is given up then.
    if (++g_nInputs % 256 == 0) {
        g_pServer->Stop();
        std::string why;
        if (!g_pServer->Start(g_address, kServerName, why)) std::abort();
    }
    return 0;
}
