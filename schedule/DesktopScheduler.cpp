/*
 * Puts a report job's command on a timetable, as a systemd user service with its timer or as one
 * marked line of the user's crontab, and takes it off again. The text builders turn the job and
 * its argument vector into unit or crontab text; Install stores that text and hands it to
 * systemctl or crontab through Run. Remove and HasJob find the job by its name alone, so they need
 * the name it was installed under. The builders check no ranges and expect a job that
 * CheckScheduledJob has passed.
 */
#include "DesktopScheduler.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ProgramLauncher.h"
#include "ZelAtomicFile.h"

namespace fs = std::filesystem;

namespace {

// Indexed by nWeekday, with Sunday first to agree with cron's 0; an index outside 0 to 6 would
// read past the array.
const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// One word of ExecStart: in double quotes, with the characters systemd
// reads in them escaped ("\", """, and "%" and "$", which it expands).
std::string SystemdWord(const std::string& word) {
    std::string out = "\"";
    for (char c : word) {
        // A character passes at most one of these tests, so it gets a single escape in front: 50%
        // becomes "50%%".
        if (c == '\\' || c == '"') out += '\\';
        if (c == '%') out += '%';
        if (c == '$') out += '$';
        out += c;
    }
    return out + "\"";
}

// One word of a cron command for /bin/sh: in single quotes; "%" (which
// cron turns into a line break) as "\%".
std::string CronWord(const std::string& word) {
    std::string out = "'";
    for (char c : word) {
        // Nothing can be escaped inside single quotes, so the quoting closes, an escaped quote
        // follows and the quoting opens again: it's becomes 'it'\''s'.
        if (c == '\'')
            out += "'\\''";
        else if (c == '%')
            out += "\\%";
        else
            out += c;
    }
    return out + "'";
}

std::string CronMark(const std::string& jobName) { return "# zelvorant:" + jobName; }

// The mark is compared whole, with its "# zelvorant:" part, so job "a" does not match a line of
// job "b-a". The length test comes first because the subtraction would wrap round on a shorter
// line.
bool IsLineOfJob(const std::string& line, const std::string& mark) {
    return line.size() >= mark.size() && line.compare(line.size() - mark.size(), mark.size(), mark) == 0;
}

// Status 0 is success and leaves why untouched. A positive status is the program's own failure;
// for a negative one the reason is taken from nError. Callers with no use for the output pass
// null.
bool Run(const std::vector<std::string>& argv, const std::string& input, std::string* pOutput, std::string& why) {
    int nError = 0;
    const int nStatus = ZelRunProgramToEnd(argv, input, pOutput, nError);
    if (nStatus == 0) return true;
    if (nStatus >= 0)
        why = "the program " + argv.front() + " ended with status " + std::to_string(nStatus);
    else if (nError == ENOENT)
        why = "the program " + argv.front() + ", which sets the schedule, cannot be found along the search path";
    else
        why = "the program " + argv.front() + " could not run: " + std::strerror(nError);
    return false;
}

// A file as it was before it is written over: its text, or that there was
// none; put back as it was when the change cannot be finished.
struct EarlierFile {
    std::string path;
    bool bThere = false;
    std::string text;

    // The text is read on construction, so the object has to exist before the new text is written.
    explicit EarlierFile(std::string filePath) : path(std::move(filePath)) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return;
        std::ostringstream buffer;
        buffer << in.rdbuf();
        bThere = true;
        text = buffer.str();
    }
    // Errors are dropped here: the caller is already reporting the failure that led to it.
    void PutBack() const {
        std::error_code ec;
        if (bThere)
            ZelWriteFileAtomic(path, text, ZelNewFileMode::Readable);
        else
            fs::remove(path, ec);
    }
};

}  // namespace

std::string SystemdUnitName(const std::string& jobName, const char* lpszSuffix) {
    return "zelvorant-" + jobName + lpszSuffix;
}

std::string SystemdServiceText(const ScheduledJob& job, const std::vector<std::string>& argv) {
    std::string command;
    // A quoted word is at least two quotes long, so command is empty for the first word alone and
    // the blanks fall between words.
    for (const std::string& word : argv) command += (command.empty() ? "" : " ") + SystemdWord(word);
    return "[Unit]\nDescription=Zelvorant scheduled report " + job.name +
           "\n\n[Service]\nType=oneshot\nExecStart=" + command + "\n";
}

std::string SystemdTimerText(const ScheduledJob& job) {
    std::string calendar;
    // At minute 5 an hourly job gives *-*-* *:05:00; a weekly job for Monday at 6:05 gives Mon
    // *-*-* 06:05:00.
    switch (job.every) {
        case ScheduleEvery::Hour: calendar = "*-*-* *:" + TwoDigits(job.nMinute) + ":00"; break;
        case ScheduleEvery::Day: calendar = "*-*-* " + TwoDigits(job.nHour) + ":" + TwoDigits(job.nMinute) + ":00"; break;
        case ScheduleEvery::Week:
            calendar = std::string(kWeekdays[job.nWeekday]) + " *-*-* " + TwoDigits(job.nHour) + ":" +
                       TwoDigits(job.nMinute) + ":00";
            break;
    }
    // Persistent=true lets systemd make up for a time missed while the timer was inactive, as when
    // the machine was off.
    return "[Unit]\nDescription=Timer of the Zelvorant scheduled report " + job.name + "\n\n[Timer]\nOnCalendar=" +
           calendar + "\nPersistent=true\nUnit=" + SystemdUnitName(job.name, ".service") +
           "\n\n[Install]\nWantedBy=timers.target\n";
}

std::string CrontabLine(const ScheduledJob& job, const std::vector<std::string>& argv) {
    std::string when;
    // Cron takes the minute before the hour: a weekly job for Monday at 6:05 becomes 5 6 * * 1.
    switch (job.every) {
        case ScheduleEvery::Hour: when = std::to_string(job.nMinute) + " * * * *"; break;
        case ScheduleEvery::Day: when = std::to_string(job.nMinute) + " " + std::to_string(job.nHour) + " * * *"; break;
        case ScheduleEvery::Week:
            when = std::to_string(job.nMinute) + " " + std::to_string(job.nHour) + " * * " + std::to_string(job.nWeekday);
            break;
    }
    std::string command;
    for (const std::string& word : argv) command += " " + CronWord(word);
    // The mark needs the blank before it: the shell then takes it as a comment and not as part of
    // the last word.
    return when + command + " " + CronMark(job.name);
}

// Other lines keep their order and the new one goes last, so a replaced job moves to the end. An
// empty line adds nothing, which is how Remove takes a job out.
std::string CrontabWithJob(const std::string& crontab, const std::string& jobName, const std::string& line) {
    const std::string mark = CronMark(jobName);
    std::istringstream in(crontab);
    std::string out;
    for (std::string existing; std::getline(in, existing);) {
        // A line of this job ends with its mark.
        if (IsLineOfJob(existing, mark)) continue;
        out += existing + "\n";
    }
    if (!line.empty()) out += line + "\n";
    return out;
}

bool SystemdUserTimers::Install(const ScheduledJob& job, const std::vector<std::string>& argv, std::string& why) {
    std::error_code ec;
    // The error is not looked at here; a folder that could not be made shows when the units are
    // written.
    fs::create_directories(m_unitFolder, ec);
    const fs::path folder(m_unitFolder);
    // A job set up halfway runs at no time or at the old one: the units go
    // back to what they were when any step fails.
    const EarlierFile service((folder / SystemdUnitName(job.name, ".service")).string());
    const EarlierFile timer((folder / SystemdUnitName(job.name, ".timer")).string());
    const auto putBack = [&] {
        service.PutBack();
        timer.PutBack();
        // The reload makes systemd read the restored units; its own error goes to ignored, so that
        // why keeps the first reason.
        std::string ignored;
        Run({"systemctl", "--user", "daemon-reload"}, "", nullptr, ignored);
    };
    if (!ZelWriteFileAtomic(service.path, SystemdServiceText(job, argv), ZelNewFileMode::Readable) ||
        !ZelWriteFileAtomic(timer.path, SystemdTimerText(job), ZelNewFileMode::Readable)) {
        // systemd has not been told to reload yet, so putting the files back is enough.
        service.PutBack();
        timer.PutBack();
        why = "the units could not be written in " + m_unitFolder;
        return false;
    }
    // The reload comes before enable so that systemd knows the new texts; if it fails, enable is
    // not tried.
    if (!Run({"systemctl", "--user", "daemon-reload"}, "", nullptr, why) ||
        !Run({"systemctl", "--user", "enable", "--now", SystemdUnitName(job.name, ".timer")}, "", nullptr, why)) {
        putBack();
        return false;
    }
    return true;
}

bool SystemdUserTimers::Remove(const std::string& jobName, std::string& why) {
    // Done while the unit files are still there. If it fails they stay, and HasJob still finds the
    // job.
    if (!Run({"systemctl", "--user", "disable", "--now", SystemdUnitName(jobName, ".timer")}, "", nullptr, why))
        return false;
    std::error_code ec;
    fs::remove(fs::path(m_unitFolder) / SystemdUnitName(jobName, ".timer"), ec);
    fs::remove(fs::path(m_unitFolder) / SystemdUnitName(jobName, ".service"), ec);
    return Run({"systemctl", "--user", "daemon-reload"}, "", nullptr, why);
}

bool SystemdUserTimers::HasJob(const std::string& jobName) {
    std::error_code ec;
    // The link itself is looked at, not its target, so a timer unit that is a dangling link still
    // counts.
    return fs::symlink_status(fs::path(m_unitFolder) / SystemdUnitName(jobName, ".timer"), ec).type() !=
           fs::file_type::not_found;
}

bool CrontabLines::Install(const ScheduledJob& job, const std::vector<std::string>& argv, std::string& why) {
    // No crontab yet reads as an empty one (crontab -l then fails).
    std::string current;
    std::string ignored;
    if (!Run({"crontab", "-l"}, "", &current, ignored)) current.clear();
    // "crontab -" replaces the whole table, so the user's other lines have to be handed back with
    // the job's.
    return Run({"crontab", "-"}, CrontabWithJob(current, job.name, CrontabLine(job, argv)), nullptr, why);
}

bool CrontabLines::Remove(const std::string& jobName, std::string& why) {
    std::string current;
    // Unlike in Install, a failed listing ends the call before anything is written.
    if (!Run({"crontab", "-l"}, "", &current, why)) return false;
    return Run({"crontab", "-"}, CrontabWithJob(current, jobName, ""), nullptr, why);
}

bool CrontabLines::HasJob(const std::string& jobName) {
    // No crontab (crontab -l then fails) holds no job.
    std::string current;
    std::string ignored;
    if (!Run({"crontab", "-l"}, "", &current, ignored)) return false;
    const std::string mark = CronMark(jobName);
    std::istringstream in(current);
    for (std::string line; std::getline(in, line);)
        if (IsLineOfJob(line, mark)) return true;
    return false;
}

std::unique_ptr<IDesktopScheduler> MakeDesktopScheduler(const std::string& name) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // An empty XDG_CONFIG_HOME counts as unset: with HOME=/home/u the units then go to
    // /home/u/.config/systemd/user.
    const std::string configFolder = config != nullptr && *config != '\0' ? std::string(config)
                                                                          : std::string(home != nullptr ? home : ".") + "/.config";
    const std::string unitFolder = configFolder + "/systemd/user";
    if (name == "systemd") return std::make_unique<SystemdUserTimers>(unitFolder);
    if (name == "cron") return std::make_unique<CrontabLines>();
    if (!name.empty()) return nullptr;
    std::string ignored;
    std::string why;
    // Reached for an empty name; the exit status alone decides, and the output is thrown away.
    if (Run({"systemctl", "--user", "show-environment"}, "", &ignored, why))
        return std::make_unique<SystemdUserTimers>(unitFolder);
    return std::make_unique<CrontabLines>();
}
