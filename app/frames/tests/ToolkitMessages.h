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

#include <cstring>
#include <string>
#include <vector>

class ToolkitMessages {
public:
    ToolkitMessages() {
        // The toolkit logs through GLib's structured log, which a default
        // handler never sees; its writer sees every message, the old kind
        // too. GLib takes one writer for the life of the process.
        static const bool bInstalled = [] {
            g_log_set_writer_func(&ToolkitMessages::Write, nullptr, nullptr);
            return true;
        }();
        (void)bInstalled;
        s_pCurrent = this;
    }
    ~ToolkitMessages() { s_pCurrent = nullptr; }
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
    static std::string FieldText(const GLogField& field) {
        if (field.value == nullptr) return {};
        const auto* lpsz = static_cast<const char*>(field.value);
        return field.length < 0 ? std::string(lpsz) : std::string(lpsz, static_cast<std::size_t>(field.length));
    }

    static GLogWriterOutput Write(GLogLevelFlags level, const GLogField* pFields, gsize nFields, gpointer pData) {
        const bool bSerious = (level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL)) != 0;
        if (s_pCurrent != nullptr && bSerious) {
            std::string domain, message;
            for (gsize n = 0; n < nFields; ++n) {
                if (std::strcmp(pFields[n].key, "GLIB_DOMAIN") == 0) domain = FieldText(pFields[n]);
                if (std::strcmp(pFields[n].key, "MESSAGE") == 0) message = FieldText(pFields[n]);
            }
            if (domain == "Gtk" || domain == "Gdk" || domain == "GLib-GObject")
                s_pCurrent->m_lines.push_back(domain + ((level & G_LOG_LEVEL_CRITICAL) != 0 ? "-CRITICAL: " : "-WARNING: ") +
                                              message);
        }
        return g_log_writer_default(level, pFields, nFields, pData);
    }

    inline static ToolkitMessages* s_pCurrent = nullptr;
    std::vector<std::string> m_lines;
};
