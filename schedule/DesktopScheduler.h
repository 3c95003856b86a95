// The desktop's own scheduler, which runs a scheduled job's batch command
// at its times: a systemd user timer where the user's service manager
// answers, else a line of the user's crontab. Both are driven by argument
// vectors (systemctl --user, crontab), never through a shell; the cron line
// itself is a shell command, so every word of it is quoted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ScheduledJob.h"

class IDesktopScheduler {
public:
    virtual ~IDesktopScheduler() = default;
    // Installs (or replaces) the job's timer running argv; false with the
    // reason when the scheduler refused.
    virtual bool Install(const ScheduledJob& job, const std::vector<std::string>& argv, std::string& why) = 0;
    // Removes the job's timer; false with the reason when it could not.
    virtual bool Remove(const std::string& jobName, std::string& why) = 0;
    // Whether the scheduler holds the job's timer.
    virtual bool HasJob(const std::string& jobName) = 0;
    virtual const char* Name() const = 0;
};

// The unit names of a job ("zelvorant-NAME.service", ".timer").
std::string SystemdUnitName(const std::string& jobName, const char* lpszSuffix);
// The texts of the service that runs argv once and of its timer.
std::string SystemdServiceText(const ScheduledJob& job, const std::vector<std::string>& argv);
std::string SystemdTimerText(const ScheduledJob& job);
// The crontab line of the job (ended by its mark "# zelvorant:NAME").
std::string CrontabLine(const ScheduledJob& job, const std::vector<std::string>& argv);
// The crontab with the job's line in place of any earlier line of the job.
std::string CrontabWithJob(const std::string& crontab, const std::string& jobName, const std::string& line);

// Systemd user units in unitFolder ($XDG_CONFIG_HOME/systemd/user).
class SystemdUserTimers : public IDesktopScheduler {
public:
    explicit SystemdUserTimers(std::string unitFolder) : m_unitFolder(std::move(unitFolder)) {}
    bool Install(const ScheduledJob& job, const std::vector<std::string>& argv, std::string& why) override;
    bool Remove(const std::string& jobName, std::string& why) override;
    // The job's timer unit is in the unit folder.
    bool HasJob(const std::string& jobName) override;
    const char* Name() const override { return "systemd"; }

private:
    std::string m_unitFolder;
};

class CrontabLines : public IDesktopScheduler {
public:
    bool Install(const ScheduledJob& job, const std::vector<std::string>& argv, std::string& why) override;
    bool Remove(const std::string& jobName, std::string& why) override;
    // A line of the user's crontab ends with the job's mark (no crontab:
    // no job).
    bool HasJob(const std::string& jobName) override;
    const char* Name() const override { return "cron"; }
};

// "systemd", "cron" or "" (the one the desktop has: systemd when
// `systemctl --user show-environment` succeeds, else cron). Null for an
// unknown name.
std::unique_ptr<IDesktopScheduler> MakeDesktopScheduler(const std::string& name);
