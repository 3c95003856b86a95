// The usage-monitor events of report documents, each recorded as it
// happens with its data texts.
#pragma once

#include "services/monitor/UsageMonitor.h"

enum ReportUsageEvent : int {
    REPORT_USAGE_CLOSE = 7,
    REPORT_USAGE_EXPORT = 8,
    REPORT_USAGE_OPEN = 9,
    REPORT_USAGE_SAVE_AS = 10,
    REPORT_USAGE_TEMPLATE_CLOSE = 11,
    REPORT_USAGE_TEMPLATE_OPEN = 12,
    REPORT_USAGE_TEMPLATE_SAVE_AS = 13,
};

inline void RecordReportUsageEvent(int nEvent, const char* lpszText1, const char* lpszText2 = nullptr) {
    EventMonitor event =
        lpszText2 != nullptr ? EventMonitor(nEvent, lpszText1, lpszText2) : EventMonitor(nEvent, lpszText1);
    MonitorScope scope(&event);
}
