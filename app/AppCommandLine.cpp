#include "AppCommandLine.h"

#include "ZelAppSwitches.h"

void CZelCommandLineInfo::ParseParam(const std::string& text, bool bFlag, bool bLast) {
    if (bFlag)
        ParseFlag(text);
    else
        ParseParamNotFlag(text);
    if (bLast && m_nShellCommand == APP_FILE_NEW && !m_strFileName.empty()) m_nShellCommand = APP_FILE_OPEN;
}

void CZelCommandLineInfo::ParseFlag(const std::string& text) {
    switch (ZelFindAppSwitch(text)) {
    case ZelAppSwitch::PrintTo: m_nShellCommand = APP_FILE_PRINT_TO; break;
    case ZelAppSwitch::Print: m_nShellCommand = APP_FILE_PRINT; break;
    case ZelAppSwitch::Dde:
        m_bUserControlOff = true;
        m_nShellCommand = APP_FILE_DDE;
        break;
    case ZelAppSwitch::Embedding:
        m_bUserControlOff = true;
        m_bRunEmbedded = true;
        m_bShowSplash = false;
        break;
    case ZelAppSwitch::Automation:
        m_bUserControlOff = true;
        m_bRunAutomated = true;
        m_bShowSplash = false;
        break;
    case ZelAppSwitch::NoSplash: m_bShowSplash = false; break;
    case ZelAppSwitch::Macro: m_bRunMacro = true; break;
    case ZelAppSwitch::Clg: m_bClg = true; break;
    case ZelAppSwitch::SingleInstance: m_nInstanceSetting = 1; break;
    case ZelAppSwitch::MultipleInstances: m_nInstanceSetting = 2; break;
    case ZelAppSwitch::RegServer: m_nRegistration = 1; break;
    case ZelAppSwitch::UnregServer: m_nRegistration = 2; break;
    case ZelAppSwitch::None: m_unknownSwitches.push_back(text); break;
    }
}

void CZelCommandLineInfo::ParseParamNotFlag(const std::string& text) {
    // The first plain argument is the file; later ones name the printer,
    // its driver and its port (a print-to request).
    if (m_strFileName.empty())
        m_strFileName = text;
    else if (m_strPrinterName.empty())
        m_strPrinterName = text;
    else if (m_strDriverName.empty())
        m_strDriverName = text;
    else if (m_strPortName.empty())
        m_strPortName = text;
}

CZelCommandLineInfo CZelCommandLineInfo::Parse(const std::vector<std::string>& args) {
    CZelCommandLineInfo info;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name;
        const bool bFlag = ZelIsSwitchArgument(args[i], name);
        info.ParseParam(bFlag ? name : args[i], bFlag, i + 1 == args.size());
    }
    return info;
}
