// The companion program zelmacro, which Query > Schedule starts: it turns a
// report into a timed batch run. It writes the run's script (the batch
// road's, zelvorant --script) into the program's data folder and has the
// desktop's scheduler (a systemd user timer, else a crontab line) run
// zelvorant with it at the times asked for.
//
//   zelmacro [--attach NAME | --new] --report FILE [--name NAME] [--output FILE]
//            [--every hour|day|week] [--at HH:MM] [--weekday 0-6]
//            [--answer NAME=VALUE]... [--user-class CLASS] [--scheduler systemd|cron]
//   zelmacro --remove NAME [--scheduler systemd|cron]
//
// The job runs the report as saved: the running program named by --attach
// is not asked for anything.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "DesktopScheduler.h"
#include "ScheduledJob.h"
#include "ZelAtomicFile.h"
#include "ZelCommandLine.h"

namespace fs = std::filesystem;

namespace {

std::string ProgramFolder() {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    buf[n] = '\0';
    return fs::path(buf).parent_path().string();
}

// The folder of the jobs' scripts: $XDG_DATA_HOME/zelvorant/schedule.
fs::path JobFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const fs::path base = data != nullptr && *data != '\0' ? fs::path(data)
                                                          : fs::path(home != nullptr ? home : ".") / ".local/share";
    return base / "zelvorant" / "schedule";
}

bool ParseTime(const std::string& text, int& nHour, int& nMinute) {
    if (text.size() != 5 || text[2] != ':') return false;
    for (size_t i : {0u, 1u, 3u, 4u})
        if (text[i] < '0' || text[i] > '9') return false;
    nHour = std::stoi(text.substr(0, 2));
    nMinute = std::stoi(text.substr(3, 2));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string attach;
    bool bNew = false;
    std::string report;
    std::string name;
    std::string output;
    std::string every = "day";
    std::string at = "06:00";
    std::string weekday = "1";
    std::vector<std::string> answers;
    std::string userClass;
    std::string scheduler;
    std::string remove;
    ZelCommandLine line("zelmacro",
                        "zelmacro [--attach NAME | --new] --report FILE [--name NAME] [--output FILE] "
                        "[--every hour|day|week] [--at HH:MM] [--weekday 0-6] [--answer NAME=VALUE]... "
                        "[--user-class CLASS] [--scheduler systemd|cron] | --remove NAME",
                        "Schedules the report as a batch run (zelvorant --script) with the desktop's scheduler:\n"
                        "a systemd user timer, else a crontab line. The output's extension (.pdf, .xlsx, .htm,\n"
                        ".html, .csv) chooses how the report is published; by default a PDF beside the report,\n"
                        "every day at 06:00.");
    line.AddValueOption("--attach", &attach);
    line.AddFlag("--new", &bNew);
    line.AddValueOption("--report", &report);
    line.AddValueOption("--name", &name);
    line.AddValueOption("--output", &output);
    line.AddValueOption("--every", &every);
    line.AddValueOption("--at", &at);
    line.AddValueOption("--weekday", &weekday);
    line.AddRepeatedOption("--answer", &answers);
    line.AddValueOption("--user-class", &userClass);
    line.AddValueOption("--scheduler", &scheduler);
    line.AddValueOption("--remove", &remove);
    line.RefuseDashOperands();
    if (const int status = line.Parse(argc, argv); status >= 0) return status;
    if (!line.Operands().empty()) return line.Refuse("unexpected argument " + line.Operands().front());
    std::unique_ptr<IDesktopScheduler> pScheduler = MakeDesktopScheduler(scheduler);
    if (pScheduler == nullptr) return line.Refuse("the scheduler is systemd or cron, not \"" + scheduler + "\"");

    if (!remove.empty()) {
        ScheduledJob probe;
        probe.name = remove;
        probe.reportPath = probe.outputPath = "/x.pdf";
        if (!CheckScheduledJob(probe).empty()) return line.Refuse("no job can be named \"" + remove + "\"");
        // A name the scheduler does not hold is no job that was removed.
        if (!pScheduler->HasJob(remove)) {
            std::cerr << "zelmacro: there is no scheduled run " << remove << " to remove (" << pScheduler->Name()
                      << ")\n";
            return 1;
        }
        std::string why;
        if (!pScheduler->Remove(remove, why)) {
            std::cerr << "zelmacro: " << why << "\n";
            return 1;
        }
        std::error_code ec;
        fs::remove(JobFolder() / (remove + ".lua"), ec);
        std::cout << "zelmacro: the scheduled run " << remove << " was removed\n";
        return 0;
    }

    if (report.empty()) return line.Refuse("--report names the report to schedule");
    ScheduledJob job;
    job.reportPath = fs::absolute(report).lexically_normal().string();
    job.name = name.empty() ? JobNameForReport(job.reportPath) : name;
    job.outputPath = output.empty() ? fs::path(job.reportPath).replace_extension(".pdf").string()
                                    : fs::absolute(output).lexically_normal().string();
    job.userClass = userClass;
    if (every == "hour") {
        job.every = ScheduleEvery::Hour;
    } else if (every == "day") {
        job.every = ScheduleEvery::Day;
    } else if (every == "week") {
        job.every = ScheduleEvery::Week;
    } else {
        return line.Refuse("--every is hour, day or week, not \"" + every + "\"");
    }
    if (!ParseTime(at, job.nHour, job.nMinute)) return line.Refuse("--at is HH:MM, not \"" + at + "\"");
    long nWeekday = 0;
    if (!line.Number(weekday, 0, 6, "--weekday", nWeekday)) return 2;
    job.nWeekday = static_cast<int>(nWeekday);
    for (const std::string& answer : answers) {
        const size_t equals = answer.find('=');
        if (equals == std::string::npos) return line.Refuse("an answer is NAME=VALUE, not \"" + answer + "\"");
        job.answers.emplace_back(answer.substr(0, equals), answer.substr(equals + 1));
    }
    if (const std::string wrong = CheckScheduledJob(job); !wrong.empty()) return line.Refuse(wrong);
    std::error_code ec;
    if (!fs::is_regular_file(job.reportPath, ec)) {
        std::cerr << "zelmacro: the report " << job.reportPath << " does not exist\n";
        return 1;
    }

    const fs::path scriptPath = JobFolder() / (job.name + ".lua");
    // The job's script as it was (a job of that name scheduled before), put
    // back when the scheduler refuses the new one: a failed run leaves
    // nothing of itself behind.
    std::vector<fs::path> madeFolders;  // deepest first
    for (fs::path folder = scriptPath.parent_path(); !folder.empty() && !fs::exists(folder, ec);
         folder = folder.parent_path())
        madeFolders.push_back(folder);
    std::string earlierScript;
    bool bEarlierScript = false;
    if (std::ifstream in(scriptPath, std::ios::binary); in) {
        std::ostringstream text;
        text << in.rdbuf();
        earlierScript = text.str();
        bEarlierScript = true;
    }
    const auto putBack = [&] {
        std::error_code ignored;
        if (bEarlierScript) {
            ZelWriteFileAtomic(scriptPath.string(), earlierScript);
            return;
        }
        fs::remove(scriptPath, ignored);
        // The folders this run made, while they hold nothing else.
        for (const fs::path& folder : madeFolders)
            if (!fs::is_empty(folder, ignored) || !fs::remove(folder, ignored)) break;
    };
    fs::create_directories(scriptPath.parent_path(), ec);
    if (!ZelWriteFileAtomic(scriptPath.string(), BatchScriptText(job))) {
        putBack();
        std::cerr << "zelmacro: the script " << scriptPath.string() << " could not be written\n";
        return 1;
    }
    const std::vector<std::string> command = BatchCommandLine(job, ProgramFolder() + "/zelvorant", scriptPath.string());
    std::string why;
    if (!pScheduler->Install(job, command, why)) {
        putBack();
        std::cerr << "zelmacro: " << why << "\n";
        return 1;
    }
    std::cout << "zelmacro: " << job.reportPath << " runs as \"" << job.name << "\" through " << pScheduler->Name()
              << " and writes " << job.outputPath << "\n";
    (void)bNew;
    (void)attach;
    return 0;
}
