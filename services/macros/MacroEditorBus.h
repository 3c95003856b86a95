// The conversation with a running macro editor over the user's session bus.
// An editor that takes part owns the bus name "org.zelvorant.edmacro" and
// serves, at the object "/org/zelvorant/edmacro/system", the method
// Execute(s command) of the interface "org.zelvorant.MacroEditor"; its
// reply is the acknowledgement that it took the command. After the macro
// dialog has closed, the editor that took a command is sent
// Activate(a{sv} platform_data), on which it brings its window to the front
// (the platform data as for org.freedesktop.Application's Activate:
// "desktop-startup-id" and "activation-token" give the user's action to the
// window manager). Only an editor run by this program's own user is talked
// to.
//
// `SessionBusMacroEditorLink` puts the conversation in front of another
// link: an editor that answers on the bus is sent the command; when none
// answers, the other link (the configured editor started on the file) does
// the edit, since an editor that does not take part would never answer.
#pragma once

#include <string>

#include "services/macros/MacroFiles.h"

namespace macros {

inline constexpr const char* kEditorBusName = "org.zelvorant.edmacro";
inline constexpr const char* kEditorObjectPath = "/org/zelvorant/edmacro/system";
inline constexpr const char* kEditorInterface = "org.zelvorant.MacroEditor";
// How long an editor may take to acknowledge a command.
inline constexpr int kEditorAnswerMilliseconds = 30000;

class MacroEditorBus {
public:
    // address: the bus's address; empty: the session bus that
    // DBUS_SESSION_BUS_ADDRESS names (none without it: no editor answers).
    explicit MacroEditorBus(std::string address = {});
    ~MacroEditorBus();
    MacroEditorBus(const MacroEditorBus&) = delete;
    MacroEditorBus& operator=(const MacroEditorBus&) = delete;

    // Whether an editor of this user answers on the bus now; the one found
    // is kept for Execute.
    bool FindEditor();
    bool HasEditor() const { return !m_editor.empty(); }
    // The command sent to the editor found; false, with the reason, when it
    // did not acknowledge within the time. The thread's main loop runs
    // meanwhile, so the program's windows stay alive.
    bool Execute(const std::string& command, int nTimeoutMs, std::string& why);
    // Asks the editor found to bring its window to the front; no answer is
    // waited for (an editor without the method only declines). The
    // startup id, when not empty, is passed as "desktop-startup-id" and
    // "activation-token".
    bool Activate(const std::string& startupId);

private:
    bool Connect();

    std::string m_address;
    void* m_pConnection = nullptr;  // GDBusConnection
    std::string m_editor;           // the editor's unique bus name
};

class SessionBusMacroEditorLink : public IMacroEditorLink {
public:
    SessionBusMacroEditorLink(IMacroEditorLink& withoutEditor, std::string address = {},
                              int nAnswerMs = kEditorAnswerMilliseconds)
        : m_withoutEditor(withoutEditor), m_bus(std::move(address)), m_nAnswerMs(nAnswerMs) {}
    // A fresh look for an editor at every edit; without one, the other
    // link's own check.
    bool Connect() override;
    // To the editor found (message 36057 when it does not answer), else
    // through the other link.
    bool Execute(const std::string& command) override;
    // After the dialog: the editor that took the last command comes to the
    // front. Nothing when the other link did the edit (a program it
    // started comes up in front by itself) or no command was taken.
    void BringEditorToFront(const std::string& startupId = {});

private:
    IMacroEditorLink& m_withoutEditor;
    MacroEditorBus m_bus;
    int m_nAnswerMs;
    bool m_bEditorTookCommand = false;
};

}  // namespace macros
