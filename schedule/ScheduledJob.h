// A report run on a timetable: which report, when, with which prompt
// answers and into which file, and the batch road's script that does it
// (zelvorant --script, automation/BatchRun.h). The desktop's own scheduler
// runs it (DesktopScheduler.h); nothing of the job is a secret, so a user
// class that needs a password cannot be scheduled.
#pragma once

#include <string>
#include <utility>
#include <vector>

enum class ScheduleEvery { Hour, Day, Week };

struct ScheduledJob {
    // Letters, digits, "-" and "_" (1 to 64): it names the timer, the cron
    // line's mark and the job's script.
    std::string name;
    std::string reportPath;   // absolute
    // Absolute; its extension chooses the output: .pdf, .xlsx, .htm or
    // .html (the report's pages as HTML), .csv (its rows as delimited text).
    std::string outputPath;
    std::string userClass;    // empty: the catalog's creator class
    std::vector<std::pair<std::string, std::string>> answers;  // by prompt name
    ScheduleEvery every = ScheduleEvery::Day;
    int nHour = 6;            // 0 to 23 (not used hourly)
    int nMinute = 0;          // 0 to 59
    int nWeekday = 1;         // 0 Sunday to 6 Saturday (weekly only)
};

// What is wrong with the job (empty when it can be scheduled): the name's
// characters, relative or multi-line paths, an unknown output kind, a time
// out of range, an answer without a name or with a line break.
std::string CheckScheduledJob(const ScheduledJob& job);

// A job name made from the report's file name (its characters that may not
// stand in a name become "-").
std::string JobNameForReport(const std::string& reportPath);

// The Lua script of the batch road that runs the job: it finds the
// report's catalog, opens it with the user class, opens the report (its
// prompts answered by the run's --answer options), publishes or exports
// it, and ends the program.
std::string BatchScriptText(const ScheduledJob& job);

// The batch road's command line of the job: the program, --script and the
// script, then --answer NAME=VALUE for each answer.
std::vector<std::string> BatchCommandLine(const ScheduledJob& job, const std::string& programPath,
                                          const std::string& scriptPath);
