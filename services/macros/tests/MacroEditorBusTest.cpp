// The macro editor conversation over a session bus of the test's own
// (dbus-daemon): an editor of the test's making owns the editor's name and
// takes the commands; without it the other link does the edit; an editor
// that never acknowledges ends the wait with its message.
#include "services/macros/MacroEditorBus.h"

#include <gtest/gtest.h>

#include <gio/gio.h>
#include <signal.h>

#include <string>
#include <vector>

#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

using namespace macros;

namespace {

struct RecordingLink : IMacroEditorLink {
    bool Connect() override {
        ++nConnects;
        return true;
    }
    bool Execute(const std::string& command) override {
        commands.push_back(command);
        return true;
    }
    int nConnects = 0;
    std::vector<std::string> commands;
};

// An editor on the bus: it owns the name and records every command; a
// silent one keeps the calls unanswered until it goes.
class BusEditor {
public:
    BusEditor(const std::string& address, bool bAnswers) : m_bAnswers(bAnswers) {
        m_pConnection = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        if (m_pConnection == nullptr) return;
        static const char* kXml =
            "<node><interface name='org.zelvorant.MacroEditor'>"
            "<method name='Execute'><arg type='s' name='command' direction='in'/></method>"
            "<method name='Activate'><arg type='a{sv}' name='platform_data' direction='in'/></method>"
            "</interface></node>";
        m_pInfo = g_dbus_node_info_new_for_xml(kXml, nullptr);
        static const GDBusInterfaceVTable vtable = {&BusEditor::OnCall, nullptr, nullptr, {}};
        m_nObject = g_dbus_connection_register_object(m_pConnection, kEditorObjectPath, m_pInfo->interfaces[0],
                                                      &vtable, this, nullptr, nullptr);
        GVariant* pReply = g_dbus_connection_call_sync(
            m_pConnection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", kEditorBusName, 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
            nullptr);
        if (pReply != nullptr) {
            guint32 nResult = 0;
            g_variant_get(pReply, "(u)", &nResult);
            m_bOwned = nResult == 1;
            g_variant_unref(pReply);
        }
    }
    ~BusEditor() {
        for (GDBusMethodInvocation* pCall : m_unanswered) g_dbus_method_invocation_return_value(pCall, nullptr);
        if (m_pConnection != nullptr) {
            if (m_nObject != 0) g_dbus_connection_unregister_object(m_pConnection, m_nObject);
            g_dbus_connection_close_sync(m_pConnection, nullptr, nullptr);
            g_object_unref(m_pConnection);
        }
        if (m_pInfo != nullptr) g_dbus_node_info_unref(m_pInfo);
    }
    bool Owned() const { return m_bOwned; }
    // Runs the thread's main loop until an activation came, for at most a
    // few seconds.
    bool WaitForActivation() {
        const gint64 nEnd = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
        while (activations.empty() && g_get_monotonic_time() < nEnd) g_main_context_iteration(nullptr, FALSE);
        return !activations.empty();
    }
    std::vector<std::string> commands;
    // The startup id of each activation ("" when none was given).
    std::vector<std::string> activations;

private:
    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* lpszMethod,
                       GVariant* pParameters, GDBusMethodInvocation* pCall, gpointer pData) {
        auto* pEditor = static_cast<BusEditor*>(pData);
        if (g_strcmp0(lpszMethod, "Activate") == 0) {
            GVariant* pData = g_variant_get_child_value(pParameters, 0);
            const gchar* lpszId = nullptr;
            pEditor->activations.push_back(g_variant_lookup(pData, "desktop-startup-id", "&s", &lpszId) ? lpszId : "");
            g_variant_unref(pData);
            g_dbus_method_invocation_return_value(pCall, nullptr);  // not sent: none is expected
            return;
        }
        const gchar* lpszCommand = nullptr;
        g_variant_get(pParameters, "(&s)", &lpszCommand);
        pEditor->commands.push_back(lpszCommand);
        if (pEditor->m_bAnswers) g_dbus_method_invocation_return_value(pCall, nullptr);
        else pEditor->m_unanswered.push_back(pCall);
    }

    bool m_bAnswers;
    bool m_bOwned = false;
    GDBusConnection* m_pConnection = nullptr;
    GDBusNodeInfo* m_pInfo = nullptr;
    guint m_nObject = 0;
    std::vector<GDBusMethodInvocation*> m_unanswered;
};

class MacroEditorBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        gchar* pOut = nullptr;
        gint nStatus = 0;
        const gchar* argv[] = {"dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1", nullptr};
        ASSERT_TRUE(g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                                 &pOut, nullptr, &nStatus, nullptr) &&
                    g_spawn_check_wait_status(nStatus, nullptr))
            << "dbus-daemon did not start";
        const std::string out = pOut != nullptr ? pOut : "";
        g_free(pOut);
        const size_t nLine = out.find('\n');
        ASSERT_NE(nLine, std::string::npos) << out;
        m_address = out.substr(0, nLine);
        m_nDaemon = std::stoi(out.substr(nLine + 1));
    }
    void TearDown() override {
        if (m_nDaemon > 0) kill(m_nDaemon, SIGTERM);
    }

    std::string m_address;
    int m_nDaemon = 0;
    ZelRecordingPresenter m_boxes;
    ZelScopedMessagePresenter m_presenter{&m_boxes};
};

TEST_F(MacroEditorBusTest, ARunningEditorTakesTheCommandsAndWithoutOneTheOtherLinkEdits) {
    const std::string open = *EditorOpenCommand("/m/a b.mac");
    RecordingLink other;
    {
        // No editor on the bus: the other link does the edit.
        SessionBusMacroEditorLink link(other, m_address);
        ASSERT_TRUE(link.Connect());
        ASSERT_TRUE(link.Execute(open));
        EXPECT_EQ(other.nConnects, 1);
        EXPECT_EQ(other.commands, std::vector<std::string>{open});
    }
    BusEditor editor(m_address, true);
    ASSERT_TRUE(editor.Owned());
    SessionBusMacroEditorLink link(other, m_address);
    // Edit, then New: each looks for the editor again and sends only the
    // command.
    for (const std::string& command : {open, *EditorOpenCommand(kNewMacroName)}) {
        ASSERT_TRUE(link.Connect());
        ASSERT_TRUE(link.Execute(command));
    }
    EXPECT_EQ(editor.commands, (std::vector<std::string>{open, "[open(\"File1\")]"}));
    EXPECT_EQ(other.nConnects, 1);
    EXPECT_EQ(other.commands.size(), 1u);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// A macro whose path is not UTF-8 (any bytes make a file name here) cannot
// travel on the bus: the other link edits it, and the running editor is
// sent nothing.
TEST_F(MacroEditorBusTest, AMacroPathThatIsNotUtf8IsEditedByTheOtherLink) {
    BusEditor editor(m_address, true);
    ASSERT_TRUE(editor.Owned());
    RecordingLink other;
    SessionBusMacroEditorLink link(other, m_address);
    const std::string open = *EditorOpenCommand("/m/caf\xe9.mac");
    ASSERT_TRUE(link.Connect());
    EXPECT_TRUE(link.Execute(open));
    EXPECT_EQ(other.commands, std::vector<std::string>{open});
    EXPECT_EQ(other.nConnects, 1);
    EXPECT_TRUE(editor.commands.empty());
    EXPECT_TRUE(m_boxes.Boxes().empty());
    std::string why;
    MacroEditorBus bus(m_address);
    ASSERT_TRUE(bus.FindEditor());
    EXPECT_FALSE(bus.Execute(open, 1000, why));
    EXPECT_EQ(why, "the command is not UTF-8 text");
}

// After the dialog the editor that took the command comes to the front;
// an edit the other link did, or a command the editor never took, brings
// nothing forward.
TEST_F(MacroEditorBusTest, TheEditorThatOpenedTheMacroComesToTheFront) {
    RecordingLink other;
    BusEditor editor(m_address, true);
    ASSERT_TRUE(editor.Owned());
    {
        SessionBusMacroEditorLink link(other, m_address);
        ASSERT_TRUE(link.Connect());
        ASSERT_TRUE(link.Execute(*EditorOpenCommand("/m/a.mac")));
        link.BringEditorToFront("_TIME1234");
    }
    ASSERT_TRUE(editor.WaitForActivation());
    EXPECT_EQ(editor.activations, std::vector<std::string>{"_TIME1234"});
    {
        // Connected, but the dialog closed without a command.
        SessionBusMacroEditorLink link(other, m_address);
        ASSERT_TRUE(link.Connect());
        link.BringEditorToFront();
    }
    RecordingLink without;
    SessionBusMacroEditorLink fallback(without, "");
    ASSERT_TRUE(fallback.Connect());
    ASSERT_TRUE(fallback.Execute(*EditorOpenCommand("/m/b.mac")));
    fallback.BringEditorToFront();
    // The bus has carried nothing more by the time a new command arrives.
    SessionBusMacroEditorLink last(other, m_address);
    ASSERT_TRUE(last.Connect());
    ASSERT_TRUE(last.Execute(*EditorOpenCommand(kNewMacroName)));
    EXPECT_EQ(editor.activations.size(), 1u);
    EXPECT_EQ(without.commands.size(), 1u);
}

TEST_F(MacroEditorBusTest, AnEditorThatNeverAcknowledgesEndsTheWaitWithItsMessage) {
    BusEditor editor(m_address, false);
    ASSERT_TRUE(editor.Owned());
    RecordingLink other;
    SessionBusMacroEditorLink link(other, m_address, 300);
    ASSERT_TRUE(link.Connect());
    EXPECT_FALSE(link.Execute("[open(\"x\")]"));
    EXPECT_EQ(editor.commands.size(), 1u);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, ZelGetString(IDS_MACRO_EDITOR_NO_ANSWER));
    EXPECT_TRUE(other.commands.empty());
    std::string why;
    // Without a bus there is no editor, and nothing is sent.
    MacroEditorBus none("");
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
        EXPECT_FALSE(none.FindEditor());
        EXPECT_FALSE(none.Execute("[open(\"x\")]", 300, why));
    }
}

}  // namespace
