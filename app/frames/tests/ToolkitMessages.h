// The toolkit's warnings and criticals while a test walks a road: what GTK
// and GLib's object system write to standard error (a window laid out at a
// negative size, a widget used wrongly) is also kept here, so that the test
// can fail on it. The messages still reach standard error as before.
//
//     ToolkitMessages messages;  // from here on
//     ...
//     EXPECT_TRUE(messages.Lines().empty()) << messages.Text();
#pragma once

#include <glib.h>

#include <string>
#include <vector>

class ToolkitMessages {
public:
    ToolkitMessages() {
        s_pCurrent = this;
        m_previous = g_log_set_default_handler(&ToolkitMessages::Handle, nullptr);
    }
    ~ToolkitMessages() {
        g_log_set_default_handler(m_previous, nullptr);
        s_pCurrent = nullptr;
    }
    ToolkitMessages(const ToolkitMessages&) = delete;
    ToolkitMessages& operator=(const ToolkitMessages&) = delete;

    // Each line as standard error shows it: "Gtk-WARNING: ...".
    const std::vector<std::string>& Lines() const { return m_lines; }
    std::string Text() const {
        std::string all;
        for (const std::string& line : m_lines) all += line + "\n";
        return all;
    }

private:
    static void Handle(const gchar* lpszDomain, GLogLevelFlags level, const gchar* lpszMessage, gpointer pData) {
        const std::string domain = lpszDomain != nullptr ? lpszDomain : "";
        const bool bToolkit = domain == "Gtk" || domain == "Gdk" || domain == "GLib-GObject";
        const bool bSerious = (level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL)) != 0;
        if (s_pCurrent != nullptr && bToolkit && bSerious)
            s_pCurrent->m_lines.push_back(domain + ((level & G_LOG_LEVEL_CRITICAL) != 0 ? "-CRITICAL: " : "-WARNING: ") +
                                          (lpszMessage != nullptr ? lpszMessage : ""));
        g_log_default_handler(lpszDomain, level, lpszMessage, pData);
    }

    inline static ToolkitMessages* s_pCurrent = nullptr;
    GLogFunc m_previous = nullptr;
    std::vector<std::string> m_lines;
};
