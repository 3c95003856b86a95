// The launch-item dialog without its windows: the working copies of a
// launch button's item, the program or macro mode, the check of the path
// typed (found as given or in the current, Windows or system folder, a
// missing extension supplied), the choice of the button's picture, and the
// item written back by OK.
#pragma once

#include <string>

#include "services/toolbars/LaunchItem.h"

namespace toolbars {

// Flag bits of a launch item beside those of LaunchItem.h.
constexpr WORD kLaunchStepMask = 0x000F;   // the before-launch step (list position)
constexpr WORD kLaunchMinimize = 0x0010;   // minimize the main window first
constexpr WORD kLaunchRunsMacro = 0x0040;  // run the macro path
constexpr WORD kLaunchOwnIcon = 0x0080;    // the button shows a picture of its own

class LaunchItemEditor {
public:
    enum class Mode { Program, Macro };
    // Default extensions: of a program (the platform's programs have none,
    // so the path is looked for as given first) and of a macro. The macro
    // icon source is the macro runner's program.
    LaunchItemEditor(const LaunchItem* pItem, std::string programExtension, std::string macroExtension,
                     std::string macroIconSource);

    Mode GetMode() const { return m_mode; }
    // The list goes back to its first step; the entry of the new mode is
    // checked again.
    void SetMode(Mode mode);
    const std::string& Entry() const { return m_mode == Mode::Macro ? m_macroPath : m_commandLine; }
    // The entry typed: checked, and with the own-picture choice rewritten as
    // the full path found (a quoted path stays quoted).
    void SetEntry(const std::string& text);
    bool IsEntryValid() const { return m_bValid; }
    bool IsOkEnabled() const { return m_bValid; }

    bool OwnIconChosen() const { return m_bOwnIconChoice; }
    void ChooseOwnIcon(bool bOwn);
    bool HasOwnIcon() const { return m_bOwnIcon; }
    const std::string& IconFile() const { return m_iconFile; }

    std::string description;
    bool bMinimize = false;
    int nStep = 0;  // 0..3

    // Every working copy cleared: program mode, OK enabled.
    void Reset();
    // What OK writes into the item: no target makes it undefined (flags 0).
    LaunchItem Result() const;

private:
    void Validate();
    std::string IconSourceOfMode() const;

    Mode m_mode = Mode::Program;
    std::string m_commandLine;
    std::string m_macroPath;
    std::string m_iconFile;
    bool m_bOwnIconChoice = true;
    bool m_bOwnIcon = false;
    bool m_bValid = false;
    std::string m_programExtension;
    std::string m_macroExtension;
    std::string m_macroIconSource;
};

}  // namespace toolbars
