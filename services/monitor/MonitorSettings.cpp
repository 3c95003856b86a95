#include "services/monitor/MonitorSettings.h"

#include "ZelPreferences.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

std::string ReadMonitorSettings() {
    CString text;
    // A null file is the programs INI file.
    PrefReadProfileString(text, ZelGetString(IDS_SECTION_OPTIONS), "MonitorSettings", "", nullptr);
    return static_cast<const char*>(text);
}
