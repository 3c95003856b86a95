/*
 * Turns the selection of the macro dialog into a usable file and hands it on, to the application's
 * pending request for a run or to an editor link for an edit. Run and Edit share CheckedSelection,
 * which shows the message for a bad selection; they then return Stay, and the dialog remains open.
 * Both pass on the short form of the path.
 */
#include "services/macros/MacroFiles.h"

#include "PathUtils.h"
#include "PrefStore.h"
#include "ZelMessageBox.h"
#include "ZelPreferences.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace macros {

namespace {

// Compares the last three characters, without asking for a dot. The size test comes first because
// size() - 3 would wrap around for a shorter path.
bool EndsWithLnk(const std::string& path) {
    return path.size() >= 3 && CString(path.substr(path.size() - 3).c_str()).CompareNoCase("lnk") == 0;
}

// The macro a usable selection names, else the selection's message.
std::optional<CString> CheckedSelection(const CString& selection,
                                        const std::function<std::string(const std::string&)>& resolve) {
    std::optional<CString> macro = SelectedMacro(selection, resolve);
    if (!macro) ZelMessageBoxById(IDS_MACRO_BAD_SELECTION, MB_ICONEXCLAMATION, selection.GetString());
    return macro;
}

}  // namespace

CString MacroFolder() { return GetDefaultWorkingFolder(); }

CString MacroFilter(const APref& prefs) {
    return CString(ZelInsertTexts(ZelGetString(IDS_FILTER_MACROS), prefs.GetText(IDS_KEY_MACRO_EXTENSION).GetString()).c_str());
}

std::optional<CString> SelectedMacro(const CString& selection,
                                     const std::function<std::string(const std::string&)>& resolveShortcut) {
    std::string path(selection.GetString());
    if (path.empty() || path.find_first_of("*?") != std::string::npos) return std::nullopt;
    // The resolver may be an empty function, and calling one would throw.
    if (EndsWithLnk(path) && resolveShortcut) {
        const std::string target = resolveShortcut(path);
        // An empty target, or one of 260 characters or more, is ignored; the shortcut's own path
        // then goes through the file name check.
        if (!target.empty() && target.size() <= 259) path = target;
    }
    const CString result(path.c_str());
    if (!IsUsableFileName(result, FALSE)) return std::nullopt;
    return result;
}

std::optional<std::string> EditorOpenCommand(const std::string& file) {
    if (file.find_first_of("\")") != std::string::npos) return std::nullopt;
    return "[open(\"" + file + "\")]";
}

MacroOutcome RunSelectedMacro(const CString& selection, const std::function<std::string(const std::string&)>& resolve,
                              IMacroRunRequests& requests) {
    const std::optional<CString> macro = CheckedSelection(selection, resolve);
    if (!macro) return MacroOutcome::Stay;
    // With a request already pending nothing is run.
    if (!requests.HasPendingRequest()) requests.RequestMacroRun(GetShortPath(*macro).GetString(), IDS_APP_MACRO_FILE_NOT_FOUND);
    return MacroOutcome::Close;
}

MacroOutcome EditSelectedMacro(const CString& selection, const std::function<std::string(const std::string&)>& resolve,
                               IMacroEditorLink& editor) {
    const std::optional<CString> macro = CheckedSelection(selection, resolve);
    if (!macro) return MacroOutcome::Stay;
    // The refusal of a double quote or ")" applies to the short path, the text that is really
    // sent.
    const std::optional<std::string> command = EditorOpenCommand(GetShortPath(*macro).GetString());
    if (!command) {
        ZelMessageBoxById(IDS_MACRO_BAD_NAME, MB_ICONEXCLAMATION);
        return MacroOutcome::Stay;
    }
    // Close is answered even when the editor cannot be reached or refuses; the results are not
    // passed on.
    if (editor.Connect()) editor.Execute(*command);
    return MacroOutcome::Close;
}

MacroOutcome NewMacro(IMacroEditorLink& editor) {
    // The result is dereferenced unchecked, which holds as long as kNewMacroName contains neither
    // a double quote nor ")".
    if (editor.Connect()) editor.Execute(*EditorOpenCommand(kNewMacroName));
    return MacroOutcome::Close;
}

}  // namespace macros
