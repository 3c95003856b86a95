/*
 * Writes a session log of program events and, when extended information is on, of the time spent
 * in features. A MonitorScope hands its monitor to the process-wide log when it ends; events are
 * written at once, while feature times are first summed in two caches that the next event or the
 * session end flushes. Feature times come from a stack of timers in which only the top one runs,
 * so nested features are not counted twice. Ending the session closes the file before any logs are
 * mailed.
 */
#include "services/monitor/UsageMonitor.h"
#include "services/monitor/MonitorMail.h"

#include "services/monitor/MonitorSettings.h"

#include "UniqueString.h"
#include "ZelPreferences.h"
#include "ZelProduct.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

class SystemClock : public IMonitorClock {
public:
    DWORD TickCount() override {
        // The steady clock is not moved by changes to the system time. Cut to a DWORD, the count
        // wraps after about 49.7 days.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        return static_cast<DWORD>(ms.count());
    }
    std::tm LocalTime() override {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return local;
    }
};

// The trace sink writes nothing; the calls mark where the program traces.
void Trace(const char*) {}

bool ItemStartsWith(const std::string& item, const std::string& flag) {
    if (item.size() < flag.size()) return false;
    // The flags are ASCII; bytes of a multi-byte character never equal one
    // of their letters, so a byte-wise ASCII comparison is multi-byte safe.
    return strncasecmp(item.c_str(), flag.c_str(), flag.size()) == 0;
}

BOOL PathExists(const char* path) {
    struct stat st {};
    // lstat also finds a link whose target is gone, so such a name counts as taken.
    return lstat(path, &st) == 0 ? TRUE : FALSE;
}

// Unsigned subtraction stays right over one wrap: from 0xFFFFFFF0 to 0x10 gives 32 ms.
DWORD Elapsed(DWORD start, DWORD now) { return now - start; }  // modulo 2^32

// The cached entry's last field plus `addMs`.
void AddToLastField(MonitorFields& cached, const MonitorFields& fresh) {
    // back() must not be called on an empty entry. The elapsed time has to stay the last field of
    // a feature entry for this sum to work.
    if (cached.empty() || fresh.empty()) return;
    const unsigned long sum = std::strtoul(cached.back().c_str(), nullptr, 10) +
                              std::strtoul(fresh.back().c_str(), nullptr, 10);
    cached.back() = std::to_string(static_cast<DWORD>(sum));
}

std::unique_ptr<MonitorLog>& ProcessLog() {
    // Being a function static, the log is destroyed at normal program exit, and its destructor
    // ends the session.
    static std::unique_ptr<MonitorLog> log;
    return log;
}

}  // namespace

MonitorEnvironment DefaultMonitorEnvironment() {
    MonitorEnvironment env;
    env.clock = std::make_shared<SystemClock>();
    env.readSettings = &ReadMonitorSettings;
    env.tempFolder = static_cast<const char*>(PrefGetTempDirectory());
    // The desktop's mail program, which the user sends from.
    env.mailer = std::make_shared<DesktopMonitorMailer>(env.tempFolder);
    const char* user = std::getenv("USERNAME");
    // A std::string must not be built from a null pointer, so a missing variable becomes an empty
    // name.
    env.userName = user != nullptr ? user : "";
    env.fileSignature = ZelGetFileSignatureText();
    return env;
}

std::string FormatMonitorTimestamp(const std::tm& time) {
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0. The comma makes the day and the time two fields
    // of the log line.
    std::snprintf(text, sizeof text, "%d/%02d/%02d,%02d:%02d:%02d", time.tm_year + 1900, time.tm_mon + 1,
                  time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
    return text;
}

// --- events -----------------------------------------------------------------

EventMonitor::EventMonitor(int eventId, const char* text) : EventMonitor(eventId, text, nullptr) {}

EventMonitor::EventMonitor(int eventId, const char* text1, const char* text2)
    : m_eventId(eventId), m_text1(ReplaceCommas(text1)), m_text2(ReplaceCommas(text2)) {}

// A comma inside a text would start a new field in the log: "a,b" is stored as "a*b". Null becomes
// an empty text.
std::string EventMonitor::ReplaceCommas(const char* text) {
    std::string result = text != nullptr ? text : "";
    for (char& c : result)
        if (c == ',') c = '*';
    return result;
}

void EventMonitor::WriteEntry(MonitorFields& out) {
    out.emplace_back(GetEventName(m_eventId));
    // An empty text leaves no empty field behind, so with only text2 given it follows the event
    // name directly.
    if (!m_text1.empty()) out.push_back(m_text1);
    if (!m_text2.empty()) out.push_back(m_text2);
}

// --- feature timers -----------------------------------------------------------

FeatureTimerStack::~FeatureTimerStack() {
    for (FeatureTimer* timer : m_timers) delete timer;
}

void FeatureTimerStack::Pause(FeatureTimer& timer) {
    if (!timer.running) return;
    timer.totalMs += Elapsed(timer.startTick, m_clock->TickCount());
    timer.running = false;
}

void FeatureTimerStack::Start(FeatureTimer& timer) {
    timer.startTick = m_clock->TickCount();
    timer.running = true;
}

// Pauses the feature below while the new one runs. If an outer feature starts at 0, an inner one
// runs from 100 to 130 and the outer ends at 150, they get 120 and 30 ms. The stack owns the
// timer; the caller only holds a pointer to hand back to Stop.
FeatureTimer* FeatureTimerStack::Push() {
    auto timer = std::make_unique<FeatureTimer>();
    if (!m_timers.empty()) Pause(*m_timers.back());
    Start(*timer);
    m_timers.push_back(timer.get());
    return timer.release();
}

DWORD FeatureTimerStack::Stop(FeatureTimer* timer) {
    // A timer of another stack (the log was replaced while its feature ran)
    // is not touched.
    if (timer == nullptr || std::find(m_timers.begin(), m_timers.end(), timer) == m_timers.end()) return 0;
    Pause(*timer);
    const DWORD total = timer->totalMs;
    // Only the top timer is taken off and deleted, and the one below resumes. Another timer stays
    // on the stack, which still owns it. The total was read before, since the timer may be gone
    // afterwards.
    if (!m_timers.empty() && m_timers.back() == timer) {
        m_timers.pop_back();
        delete timer;
        if (!m_timers.empty()) Start(*m_timers.back());
    }
    return total;
}

// --- features -----------------------------------------------------------------

FeatureMonitor::FeatureMonitor(int featureId) : m_featureId(featureId) {
    MonitorLog& log = GetMonitorLog();
    // Without extended information there is no timer, and WriteEntry then yields nothing.
    if (log.IsExtendedInfoOn()) m_timer = log.Timers().Push();
}

FeatureMonitor::~FeatureMonitor() {
    // A monitor that no scope recorded still gives its timer back.
    if (m_timer != nullptr) GetMonitorLog().Timers().Stop(m_timer);
}

void FeatureMonitor::WriteEntry(MonitorFields& out) {
    if (m_timer == nullptr) return;
    const DWORD elapsed = GetMonitorLog().Timers().Stop(m_timer);
    // Stop may have deleted the timer; clearing the pointer keeps the destructor from handing it
    // back a second time.
    m_timer = nullptr;
    if (elapsed == 0) return;
    out.emplace_back("Feature Hit");
    out.emplace_back(GetFeatureName(m_featureId));
    out.push_back(std::to_string(elapsed));
}

// The scope reads its monitor here, so the monitor must outlive it.
MonitorScope::~MonitorScope() {
    if (m_monitor == nullptr) return;
    MonitorLog& log = GetMonitorLog();
    if (auto* feature = dynamic_cast<FeatureMonitor*>(m_monitor))
        log.RecordFeature(*feature);
    else if (auto* event = dynamic_cast<EventMonitor*>(m_monitor))
        log.RecordEvent(*event);
}

// --- the log --------------------------------------------------------------------

MonitorLog::MonitorLog(MonitorEnvironment environment)
    : m_env(std::move(environment)), m_timers(m_env.clock), m_folder(m_env.tempFolder) {
    m_bDirectMail = IsDirectMailOn();
    m_recipient = GetMonitorMailAddress();
    // An older log still in the folder is never overwritten: the new one gets
    // the next free numbered name (Zelvora1.monitor, Zelvora2.monitor, ...).
    m_path = static_cast<const char*>(
        MakeUniqueShortFileName(CString((m_folder + "/Zelvorant.monitor").c_str()), &PathExists));
    if (!IsLogFileWanted()) return;
    // The log is the user's own: created with owner-only rights, never
    // through a link planted in a shared folder.
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;  // not reported: every line write does nothing
    m_file = ::fdopen(fd, "w");
    if (m_file == nullptr) {
        ::close(fd);
        return;
    }
    WriteLine("version:1");
    WriteLine("session start:" + Timestamp() + ",Zelvorant," + m_env.fileSignature + "," + m_env.userName);
}

MonitorLog::~MonitorLog() { EndSession(); }

bool MonitorLog::HasMonitorSetting(const std::string& flag, std::string* pItem) {
    // A flag of its own is needed because empty settings are a valid result. The settings are read
    // once per log, so a later change has no effect on it.
    if (!m_bSettingsRead) {
        m_settings = m_env.readSettings ? m_env.readSettings() : std::string();
        m_bSettingsRead = true;
    }
    size_t begin = 0;
    while (begin <= m_settings.size()) {
        size_t end = m_settings.find(',', begin);
        if (end == std::string::npos) end = m_settings.size();
        const std::string item = m_settings.substr(begin, end - begin);
        // The flag need only begin the item, ignoring case: "MonitorDirectMail:" plus a recipient
        // also turns on "MonitorDirectMail". Blanks are not trimmed, so an item with one after the
        // comma does not match.
        if (!item.empty() && ItemStartsWith(item, flag)) {
            if (pItem != nullptr) *pItem = item;
            return true;
        }
        begin = end + 1;
    }
    return false;
}

std::string MonitorLog::GetMonitorMailAddress() {
    static const std::string kFlag = "MonitorDirectMail:";
    std::string item;
    // A plain "MonitorDirectMail" has no colon and does not match here: mailing is on, but the
    // recipient stays empty.
    if (!HasMonitorSetting(kFlag, &item)) return std::string();
    return item.substr(kFlag.size());
}

bool MonitorLog::CachedSwitch(int& state, const char* flag) {
    // -1 means not yet looked up; afterwards the state stays 0 or 1.
    if (state == -1) state = HasMonitorSetting(flag, nullptr) ? 1 : 0;
    return state == 1;
}

bool MonitorLog::IsExtendedInfoOn() { return CachedSwitch(m_extendedInfo, "MonitorExtendedInfo"); }
bool MonitorLog::IsLogFileWanted() { return CachedSwitch(m_wantLogFile, "MonitorWantLogFile"); }
bool MonitorLog::IsDirectMailOn() { return CachedSwitch(m_directMail, "MonitorDirectMail"); }

std::string MonitorLog::Timestamp() { return FormatMonitorTimestamp(m_env.clock->LocalTime()); }

void MonitorLog::WriteLine(const std::string& line) {
    if (m_file == nullptr) return;
    std::fputs(line.c_str(), m_file);
    std::fputs("\r\n", m_file);
    // Flushed line by line, so that lines already written are not lost in the buffer if the
    // program crashes.
    std::fflush(m_file);
}

void MonitorLog::WriteEntry(const MonitorFields& fields) {
    if (fields.empty() || m_file == nullptr) return;
    // The time is that of writing, so a cached feature entry carries the time of its flush, not of
    // its first hit.
    std::string line = Timestamp();
    for (const std::string& field : fields) line += "," + field;
    WriteLine(line);
}

void MonitorLog::RecordEvent(EventMonitor& monitor) {
    // Feature times gathered before the event must stand before it in the log.
    FlushMonitorCaches();
    MonitorFields fields;
    monitor.WriteEntry(fields);
    WriteEntry(fields);
}

void MonitorLog::RecordFeature(FeatureMonitor& monitor) {
    if (!IsExtendedInfoOn()) return;
    CacheFeatureEntry(monitor);
}

void MonitorLog::CacheFeatureEntry(FeatureMonitor& monitor) {
    MonitorFields fields;
    monitor.WriteEntry(fields);
    if (fields.empty()) return;  // zero-time hits are neither written nor cached
    // Idle updates have a cache of their own so that they do not break up a run of the same
    // feature. Hits of 5 ms, an idle update and 7 ms of one feature become one entry of 12 and one
    // idle entry.
    if (monitor.FeatureId() == kMonitorFeatureUIUpdate) {
        if (m_bIdleCacheActive) {
            Trace("Adding to idle cache\r\n");
            AddToLastField(m_idleCache, fields);
        } else {
            Trace("Caching Idle message\r\n");
            m_idleCache = fields;
            m_bIdleCacheActive = true;
        }
    } else if (monitor.FeatureId() == m_cachedFeatureId) {
        Trace("Adding to cached entry\r\n");
        AddToLastField(m_featureCache, fields);
    } else {
        Trace("No match dump the cache\r\n");
        // A different feature ends the run, and the idle time gathered with it is written out as
        // well.
        FlushMonitorCaches();
        Trace("Caching this message\r\n");
        m_featureCache = fields;
        m_cachedFeatureId = monitor.FeatureId();
    }
}

void MonitorLog::FlushMonitorCaches() {
    if (m_bIdleCacheActive) {
        WriteEntry(m_idleCache);
        m_bIdleCacheActive = false;
        m_idleCache.clear();
    }
    // Feature ids start at 1, so 0 can mean that nothing is cached.
    if (m_cachedFeatureId != 0) {
        WriteEntry(m_featureCache);
        m_cachedFeatureId = 0;
        m_featureCache.clear();
    }
}

void MonitorLog::EndSession() {
    if (m_file != nullptr) {
        FlushMonitorCaches();
        WriteLine("session end:" + Timestamp());
        std::fclose(m_file);
        // A second call then writes no second end line and does not close the file again.
        m_file = nullptr;
    }
    // Does not depend on this session having a file: logs left by earlier sessions are mailed too.
    if (m_bDirectMail) MailLogs();
}

void MonitorLog::MailLogs() {
    DIR* dir = ::opendir(m_folder.c_str());
    if (dir == nullptr) return;
    const uid_t me = ::getuid();
    static const std::string kExtension = ".monitor";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // The logs this program writes, by their very extension: another
        // file is neither mailed nor removed.
        if (name.size() <= kExtension.size() || name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) != 0)
            continue;
        const std::string path = m_folder + "/" + name;
        // Only the user's own logs leave the machine: no link, nothing of
        // another user who shares the temporary folder.
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != me) continue;
        if (st.st_size == 0) {
            Trace("Monitor log file was empty!\r\n");
            ::unlink(path.c_str());
            continue;
        }
        // Without a mail program the log stays in the folder, where a later session can still mail
        // it.
        if (!m_env.mailer || !m_env.mailer->Available()) {
            Trace("Mail not initialized.\r\n");
            continue;
        }
        std::string subject = "Zelvorant Monitor Log - " + path;
        if (subject.size() > 259) subject.resize(259);
        std::string attachment = path.size() > 259 ? path.substr(0, 259) : path;
        // The log is deleted only after SendMail succeeded; after a failure it stays for another
        // try.
        if (m_env.mailer->SendMail(subject, m_recipient, attachment) && ::unlink(path.c_str()) != 0)
            Trace("Monitor log file not deleted after mailing\r\n");
    }
    ::closedir(dir);
}

MonitorLog& GetMonitorLog() {
    std::unique_ptr<MonitorLog>& log = ProcessLog();
    // Created at first use, so a log installed before that keeps the default one from being made.
    if (!log) log = std::make_unique<MonitorLog>(DefaultMonitorEnvironment());
    return *log;
}

void InstallMonitorLog(std::unique_ptr<MonitorLog> log) {
    // The new log is in place before the old one is destroyed and ends its session. After a null
    // log the next GetMonitorLog makes a default one.
    std::unique_ptr<MonitorLog> old = std::move(ProcessLog());
    ProcessLog() = std::move(log);
    old.reset();
}
