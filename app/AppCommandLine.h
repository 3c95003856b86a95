// The application's parsed command line: what each switch sets, read one
// argument at a time as the start-up hands them over. Start-up acts on it in
// this order: registration, the instance setting, the single-instance test,
// the splash, "clg", the kind of start (automated, embedded, interactive),
// and last the file, which the main frame opens once the start is over.
#pragma once

#include <string>
#include <vector>

// The shell's commands a command line can carry.
enum AppShellCommand : int {
    APP_FILE_NEW = 0,
    APP_FILE_OPEN = 1,
    APP_FILE_PRINT = 2,
    APP_FILE_PRINT_TO = 3,
    APP_FILE_DDE = 4,
};

class CZelCommandLineInfo {
public:
    bool m_bShowSplash = true;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
    // "dde", "Embedding" and "Automation" hand the control of the program to
    // its client: closing the last window does not end it.
    bool m_bUserControlOff = false;
    int m_nShellCommand = APP_FILE_NEW;
    std::string m_strFileName;
    std::string m_strPrinterName, m_strDriverName, m_strPortName;

    bool m_bRunMacro = false;
    bool m_bClg = false;
    int m_nInstanceSetting = 0;  // 1 "SI", 2 "MI"; the last given wins
    int m_nRegistration = 0;     // 1 "RegServer", 2 "UnregServer"; the last given wins
    // Switches that name nothing: ignored, kept for the shell's refusal.
    std::vector<std::string> m_unknownSwitches;

    // One argument; bFlag when it was written as a switch (text without its
    // "-" or "/"), bLast on the last argument.
    void ParseParam(const std::string& text, bool bFlag, bool bLast);
    // The whole command line after the program's name.
    static CZelCommandLineInfo Parse(const std::vector<std::string>& args);

private:
    void ParseFlag(const std::string& text);
    void ParseParamNotFlag(const std::string& text);
};
