// The macro file dialog without its windows: where it starts and what it
// lists, which selection names a usable macro (a shortcut stands for its
// target), the open command a macro editor is sent, and the dialog's four
// actions: run through the application's pending request, edit or make a
// macro in the macro editor, or open it in the tool program.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "CString.h"
#include "wintypes.h"

class APref;

namespace macros {

// The folder the dialog starts in: the working folder of the installation
// section of the product INI, else the program's folder.
CString MacroFolder();
// The filter of macro files (their extension is a preference).
CString MacroFilter(const APref& prefs);

// The macro a selection names: a shortcut ("...lnk", letter case ignored)
// becomes its target when it resolves; nullopt for an empty selection, a
// wildcard, or a name that cannot be a file.
std::optional<CString> SelectedMacro(const CString& selection,
                                     const std::function<std::string(const std::string&)>& resolveShortcut);

// The command that asks the macro editor to open a file:
// [open("<file>")]. A name holding a double quote or ")" would end the
// command early and is refused (nullopt).
std::optional<std::string> EditorOpenCommand(const std::string& file);
// What New opens.
constexpr const char* kNewMacroName = "File1";

// The macro editor's side of an edit: reach a running editor or start one
// and wait for it (false, with the editor's message shown, when none can be
// had), then send it a command.
class IMacroEditorLink {
public:
    virtual ~IMacroEditorLink() = default;
    virtual bool Connect() = 0;
    virtual bool Execute(const std::string& command) = 0;
};

// The application's pending request, which the idle work hands to the
// macro runner.
class IMacroRunRequests {
public:
    virtual ~IMacroRunRequests() = default;
    virtual bool HasPendingRequest() const = 0;
    virtual void RequestMacroRun(const std::string& path, UINT nMissingMessage) = 0;
};

enum class MacroOutcome { Stay, Close };

// Run: a selection that names no macro shows its message and keeps the
// dialog; otherwise the dialog closes and the macro is run unless another
// request is pending.
MacroOutcome RunSelectedMacro(const CString& selection, const std::function<std::string(const std::string&)>& resolve,
                              IMacroRunRequests& requests);
// Edit: the same check, then the editor opens the macro.
MacroOutcome EditSelectedMacro(const CString& selection, const std::function<std::string(const std::string&)>& resolve,
                               IMacroEditorLink& editor);
// New: the editor opens a new macro.
MacroOutcome NewMacro(IMacroEditorLink& editor);

}  // namespace macros
