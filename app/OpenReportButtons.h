// The open-report dialog's buttons beside its listing, without the window:
// the templates folder, the base folder of shared files, the shortcut that
// puts the selection into the base folder, the template button a template
// page asks for and the alternate open (the companion program opens the
// file). Each button's state follows the folder shown and the selection.
//
// A shortcut is a symbolic link named after its target with the shortcut
// extension; for a file that name is the file's without its extension, for
// a folder the folder's whole name. A selected shortcut makes the new one
// lead to its own target.
#pragma once

#include <functional>
#include <string>

#include "OpenReportListing.h"

// What the caller sets before the dialog runs.
struct OpenReportExtras {
    // The template button: shown on request; locked keeps it disabled;
    // accepts tells whether the file is usable as a template (none: no
    // file is).
    bool bTemplateButtonShown = false;
    bool bTemplateButtonLocked = false;
    std::function<bool(const std::string& path)> acceptsTemplate;
    // The companion program was found.
    bool bAlternateOpenAllowed = false;
};

class OpenReportButtons {
public:
    // baseFolder: the base folder of shared files (empty or "/" for none).
    OpenReportButtons(OpenReportListing& listing, const std::string& baseFolder, OpenReportExtras extras);

    // The folder the templates button goes to: the template directory and
    // its templates sub-folder (relative to the folder shown when the
    // directory is not set).
    static std::string TemplatesFolder(const std::string& templateDirectory);
    // Goes there, creating it when missing; false (nothing changes) when it
    // cannot be created.
    bool GoToTemplatesFolder(const std::string& templateDirectory);

    bool HasBaseFolder() const { return m_bBaseFolderExists; }
    const std::string& BaseFolder() const { return m_baseFolder; }
    // Offered while the base folder exists and is not the folder shown.
    bool IsBaseFolderButtonEnabled() const;
    // Lists the base folder without the catalog filter.
    bool GoToBaseFolder();

    // The entry of the listing selected (empty for none); the listing's
    // folder changing clears it (the caller tells through Select("")).
    void Select(const std::string& name);
    // The selection after its shortcuts (empty for none).
    const std::string& SelectedPath() const { return m_selectedPath; }

    // The shortcut the selection would get in the base folder, and whether
    // that is offered: a base folder, a selection, a folder shown other
    // than the base folder, and no file of the shortcut's name there yet
    // (compared without regard to case).
    bool IsShortcutButtonEnabled() const;
    std::string ShortcutFile() const;
    const std::string& ShortcutTarget() const { return m_shortcutTarget; }
    // Makes the shortcut; the button is disabled afterwards either way.
    bool AddShortcut();

    bool IsTemplateButtonShown() const { return m_extras.bTemplateButtonShown; }
    bool IsTemplateButtonEnabled() const;

    // The box is offered when allowed, for a type and a selection that are
    // not templates; choosing it counts only while it is offered.
    bool IsAlternateOpenOffered() const;
    void SetAlternateOpenChosen(bool bChosen) {
        m_bAlternateOpenChosen = bChosen && IsAlternateOpenOffered();
    }
    bool AlternateOpenBox() const { return m_bAlternateOpenChosen && IsAlternateOpenOffered(); }
    // For the file OK chose: the companion program is to open it.
    bool IsAlternateOpenChosen(const std::string& chosen) const;

private:
    void MakeShortcutTarget(const std::string& name);

    OpenReportListing& m_listing;
    std::string m_baseFolder;
    bool m_bBaseFolderExists = false;
    OpenReportExtras m_extras;
    std::string m_selectedName;
    std::string m_selectedPath;
    std::string m_shortcutName;
    std::string m_shortcutTarget;
    bool m_bShortcutMade = false;
    bool m_bAlternateOpenChosen = false;
};
