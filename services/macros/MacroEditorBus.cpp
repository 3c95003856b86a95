#include "services/macros/MacroEditorBus.h"

#include <gio/gio.h>
#include <unistd.h>

#include <cstdlib>

#include "ZelMessageBox.h"
#include "ZelTextIds.h"

namespace macros {

namespace {

GDBusConnection* AsConnection(void* p) { return static_cast<GDBusConnection*>(p); }

// One call of the bus daemon's own, answered synchronously; null on error.
GVariant* AskBus(GDBusConnection* pConnection, const char* lpszMethod, GVariant* pArguments, const char* lpszReply) {
    return g_dbus_connection_call_sync(pConnection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                       "org.freedesktop.DBus", lpszMethod, pArguments, G_VARIANT_TYPE(lpszReply),
                                       G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
}

// An execute waiting for its acknowledgement.
struct PendingExecute {
    bool bDone = false;
    bool bAcknowledged = false;
    std::string why;
};

void OnExecuteReply(GObject* pSource, GAsyncResult* pResult, gpointer pData) {
    auto* pPending = static_cast<PendingExecute*>(pData);
    GError* pError = nullptr;
    GVariant* pReply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(pSource), pResult, &pError);
    pPending->bAcknowledged = pReply != nullptr;
    if (pReply != nullptr) g_variant_unref(pReply);
    if (pError != nullptr) {
        pPending->why = pError->message;
        g_error_free(pError);
    }
    pPending->bDone = true;
}

}  // namespace

MacroEditorBus::MacroEditorBus(std::string address) : m_address(std::move(address)) {
    if (m_address.empty()) {
        const char* lpszSession = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (lpszSession != nullptr) m_address = lpszSession;
    }
}

MacroEditorBus::~MacroEditorBus() {
    if (m_pConnection != nullptr) g_object_unref(AsConnection(m_pConnection));
}

bool MacroEditorBus::Connect() {
    if (m_pConnection != nullptr) return true;
    // Without a session bus there is no editor to talk to (and no bus is
    // started for one).
    if (m_address.empty()) return false;
    m_pConnection = g_dbus_connection_new_for_address_sync(
        m_address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    return m_pConnection != nullptr;
}

bool MacroEditorBus::FindEditor() {
    m_editor.clear();
    if (!Connect()) return false;
    GDBusConnection* pConnection = AsConnection(m_pConnection);
    GVariant* pOwner = AskBus(pConnection, "GetNameOwner", g_variant_new("(s)", kEditorBusName), "(s)");
    if (pOwner == nullptr) return false;
    const gchar* lpszOwner = nullptr;
    g_variant_get(pOwner, "(&s)", &lpszOwner);
    const std::string owner = lpszOwner != nullptr ? lpszOwner : "";
    g_variant_unref(pOwner);
    // The macro's path goes only to a program of this user.
    GVariant* pUser = AskBus(pConnection, "GetConnectionUnixUser", g_variant_new("(s)", owner.c_str()), "(u)");
    if (pUser == nullptr) return false;
    guint32 nUser = 0;
    g_variant_get(pUser, "(u)", &nUser);
    g_variant_unref(pUser);
    if (nUser != static_cast<guint32>(getuid())) return false;
    m_editor = owner;
    return true;
}

bool MacroEditorBus::Execute(const std::string& command, int nTimeoutMs, std::string& why) {
    if (!HasEditor() || m_pConnection == nullptr) {
        why = "no macro editor answers";
        return false;
    }
    // The bus carries only UTF-8 text (a file name on this system may hold
    // any bytes), and GLib refuses anything else.
    if (g_utf8_validate(command.data(), static_cast<gssize>(command.size()), nullptr) == FALSE) {
        why = "the command is not UTF-8 text";
        return false;
    }
    PendingExecute pending;
    g_dbus_connection_call(AsConnection(m_pConnection), m_editor.c_str(), kEditorObjectPath, kEditorInterface,
                           "Execute", g_variant_new("(s)", command.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE,
                           nTimeoutMs, nullptr, OnExecuteReply, &pending);
    // The reply comes through the thread's main loop, which keeps the
    // program's windows and idle work going while the editor takes it; the
    // call's own time-out ends the wait.
    while (!pending.bDone) g_main_context_iteration(nullptr, TRUE);
    why = pending.why;
    return pending.bAcknowledged;
}

bool MacroEditorBus::Activate(const std::string& startupId) {
    if (!HasEditor() || m_pConnection == nullptr) return false;
    GVariantBuilder platformData;
    g_variant_builder_init(&platformData, G_VARIANT_TYPE("a{sv}"));
    if (!startupId.empty() && g_utf8_validate(startupId.c_str(), -1, nullptr) != FALSE) {
        g_variant_builder_add(&platformData, "{sv}", "desktop-startup-id", g_variant_new_string(startupId.c_str()));
        g_variant_builder_add(&platformData, "{sv}", "activation-token", g_variant_new_string(startupId.c_str()));
    }
    GDBusMessage* pMessage = g_dbus_message_new_method_call(m_editor.c_str(), kEditorObjectPath, kEditorInterface,
                                                            "Activate");
    g_dbus_message_set_body(pMessage, g_variant_new("(a{sv})", &platformData));
    g_dbus_message_set_flags(pMessage, G_DBUS_MESSAGE_FLAGS_NO_REPLY_EXPECTED);
    GDBusConnection* pConnection = AsConnection(m_pConnection);
    const bool bSent = g_dbus_connection_send_message(pConnection, pMessage, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr,
                                                      nullptr) != FALSE;
    g_object_unref(pMessage);
    // Out before the connection may go with the link.
    return bSent && g_dbus_connection_flush_sync(pConnection, nullptr, nullptr) != FALSE;
}

bool SessionBusMacroEditorLink::Connect() {
    m_bEditorTookCommand = false;
    if (m_bus.FindEditor()) return true;
    return m_withoutEditor.Connect();
}

bool SessionBusMacroEditorLink::Execute(const std::string& command) {
    if (!m_bus.HasEditor()) return m_withoutEditor.Execute(command);
    // A macro whose path is no UTF-8 text cannot go over the bus: the other
    // link, which starts the editor on it, edits it instead.
    if (g_utf8_validate(command.data(), static_cast<gssize>(command.size()), nullptr) == FALSE)
        return m_withoutEditor.Connect() && m_withoutEditor.Execute(command);
    std::string why;
    if (m_bus.Execute(command, m_nAnswerMs, why)) {
        m_bEditorTookCommand = true;
        return true;
    }
    ZelMessageBoxById(IDS_MACRO_EDITOR_NO_ANSWER, MB_ICONINFORMATION);
    return false;
}

void SessionBusMacroEditorLink::BringEditorToFront(const std::string& startupId) {
    if (m_bEditorTookCommand) m_bus.Activate(startupId);
}

}  // namespace macros
