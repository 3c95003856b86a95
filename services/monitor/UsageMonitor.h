// The usage monitor: which features the user invoked, how long each took
// (time spent in nested features excluded), and a few session events, as
// lines of a plain text log in the temporary folder; at the session's end the
// logs of that folder can be mailed and deleted.
//
// Calling pattern: a timed operation builds a FeatureMonitor with its feature
// id and a MonitorScope on it; a session event builds an EventMonitor with its
// texts and a MonitorScope on it in a block that ends at once. The scope's end
// records the monitor.
//
// The setting "MonitorSettings" (see MonitorSettings.h) holds the switches
// "MonitorWantLogFile" (write the log), "MonitorExtendedInfo" (time and log
// features) and "MonitorDirectMail" / "MonitorDirectMail:<recipient>" (mail
// the logs at session end). Each is read once per process.
//
// Log lines end with CR LF:
//   version:1
//   session start:2001/03/07,09:05:02,Zelvorant,<file signature>,<USERNAME>
//   <timestamp>,<event name>[,<text1>][,<text2>]
//   <timestamp>,Feature Hit,<feature name>,<milliseconds>
//   session end:<timestamp>
//
// The clock and the mail transport are exchangeable (MonitorEnvironment), so
// that tests run with a fake clock and send no mail. Everything here runs on
// the user-interface thread and takes no locks; the one other caller is the
// crash handler, while the process is about to end.
#pragma once

#include "wintypes.h"

#include <cstdio>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using MonitorFields = std::vector<std::string>;

// The millisecond tick counter and the local time.
class IMonitorClock {
public:
    virtual ~IMonitorClock() = default;
    virtual DWORD TickCount() = 0;
    virtual std::tm LocalTime() = 0;
};

// Mails one file. Available() is false when no mail transport is set up.
class IMonitorMailer {
public:
    virtual ~IMonitorMailer() = default;
    virtual bool Available() = 0;
    virtual bool SendMail(const std::string& subject, const std::string& recipient,
                          const std::string& attachmentPath) = 0;
};

// What the log reads from outside when it is set up.
struct MonitorEnvironment {
    std::shared_ptr<IMonitorClock> clock;
    std::shared_ptr<IMonitorMailer> mailer;
    std::function<std::string()> readSettings;  // the "MonitorSettings" text
    std::string tempFolder;
    std::string userName;
    std::string fileSignature;
};

// The program's own environment: the system clock, the desktop's mail
// program (MonitorMail.h), the preference, the temporary folder, $USERNAME
// and the file signature.
MonitorEnvironment DefaultMonitorEnvironment();

// "2001/03/07,09:05:02".
std::string FormatMonitorTimestamp(const std::tm& time);

// Names of the tables; "Unknown Event" / "Unknown Feature" outside them.
const char* GetEventName(int eventId);
const char* GetFeatureName(int featureId);

// Event and feature ids the callers of this folder use.
enum : int {
    kMonitorEventUnhandledException = 14,
    kMonitorFeatureUIUpdate = 19,
};

class Monitor {
public:
    virtual ~Monitor() = default;
    virtual void WriteEntry(MonitorFields& out) = 0;
};

class EventMonitor : public Monitor {
public:
    EventMonitor(int eventId, const char* text);
    EventMonitor(int eventId, const char* text1, const char* text2);
    void WriteEntry(MonitorFields& out) override;
    // Every "," becomes "*", so that a data text never adds a field.
    static std::string ReplaceCommas(const char* text);

private:
    int m_eventId;
    std::string m_text1;
    std::string m_text2;
};

struct FeatureTimer {
    DWORD totalMs = 0;
    DWORD startTick = 0;
    bool running = false;
};

// The stack of running feature timers; it owns them.
class FeatureTimerStack {
public:
    explicit FeatureTimerStack(std::shared_ptr<IMonitorClock> clock) : m_clock(std::move(clock)) {}
    ~FeatureTimerStack();
    FeatureTimerStack(const FeatureTimerStack&) = delete;
    FeatureTimerStack& operator=(const FeatureTimerStack&) = delete;

    // Pauses the innermost timer and starts a new one on top.
    FeatureTimer* Push();
    // Pauses the timer and answers its total; the innermost one is popped and
    // deleted and the one below it runs again.
    DWORD Stop(FeatureTimer* timer);
    size_t Depth() const { return m_timers.size(); }

private:
    void Pause(FeatureTimer& timer);
    void Start(FeatureTimer& timer);

    std::shared_ptr<IMonitorClock> m_clock;
    std::deque<FeatureTimer*> m_timers;
};

class FeatureMonitor : public Monitor {
public:
    explicit FeatureMonitor(int featureId);
    ~FeatureMonitor() override;
    FeatureMonitor(const FeatureMonitor&) = delete;
    FeatureMonitor& operator=(const FeatureMonitor&) = delete;
    // "Feature Hit", the name and the elapsed milliseconds; nothing for 0 ms.
    void WriteEntry(MonitorFields& out) override;
    int FeatureId() const { return m_featureId; }

private:
    int m_featureId;
    FeatureTimer* m_timer = nullptr;
};

// Records the monitor (which it does not own) when it ends.
class MonitorScope {
public:
    explicit MonitorScope(Monitor* monitor) : m_monitor(monitor) {}
    ~MonitorScope();
    MonitorScope(const MonitorScope&) = delete;
    MonitorScope& operator=(const MonitorScope&) = delete;

private:
    Monitor* m_monitor;
};

// A handler inside its usage feature for as long as it runs: the feature's
// hit is recorded when the scope ends.
class FeatureScope {
public:
    explicit FeatureScope(int featureId) : m_feature(featureId), m_scope(&m_feature) {}
    FeatureScope(const FeatureScope&) = delete;
    FeatureScope& operator=(const FeatureScope&) = delete;

private:
    FeatureMonitor m_feature;
    MonitorScope m_scope;
};

class MonitorLog {
public:
    explicit MonitorLog(MonitorEnvironment environment);
    ~MonitorLog();  // ends the session
    MonitorLog(const MonitorLog&) = delete;
    MonitorLog& operator=(const MonitorLog&) = delete;

    bool IsExtendedInfoOn();
    bool IsLogFileWanted();
    bool IsDirectMailOn();
    // The first item of the setting that begins with `flag` (compared without
    // regard to case); the whole item into *pItem.
    bool HasMonitorSetting(const std::string& flag, std::string* pItem);
    std::string GetMonitorMailAddress();

    // One line: timestamp, then the fields separated by ","; nothing for an
    // empty list or when the file is not open.
    void WriteEntry(const MonitorFields& fields);
    std::string Timestamp();
    // Flushes the caches, writes "session end:" and closes the file; then
    // mails the folder's logs when mailing is on. A second call writes nothing.
    void EndSession();

    void RecordEvent(EventMonitor& monitor);
    void RecordFeature(FeatureMonitor& monitor);
    void CacheFeatureEntry(FeatureMonitor& monitor);
    void FlushMonitorCaches();

    FeatureTimerStack& Timers() { return m_timers; }
    const std::string& LogPath() const { return m_path; }
    bool IsOpen() const { return m_file != nullptr; }

private:
    bool CachedSwitch(int& state, const char* flag);
    void WriteLine(const std::string& line);
    void MailLogs();

    MonitorEnvironment m_env;
    FeatureTimerStack m_timers;
    std::FILE* m_file = nullptr;
    std::string m_folder;
    std::string m_path;
    bool m_bDirectMail = false;
    std::string m_recipient;
    int m_extendedInfo = -1;
    int m_wantLogFile = -1;
    int m_directMail = -1;
    bool m_bSettingsRead = false;
    std::string m_settings;
    // The idle cache ("UIUpdate" hits) and the feature cache.
    MonitorFields m_idleCache;
    bool m_bIdleCacheActive = false;
    MonitorFields m_featureCache;
    int m_cachedFeatureId = 0;
};

// The process's log, set up with DefaultMonitorEnvironment on first use.
MonitorLog& GetMonitorLog();
// Replaces the process's log (start-up, tests); the old one ends its session.
// A null environment drops it, so that the next use sets up a default one.
void InstallMonitorLog(std::unique_ptr<MonitorLog> log);
