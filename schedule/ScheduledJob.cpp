/*
 * Checks a scheduled job and turns it into the Lua script and the argument vector that run it.
 * CheckScheduledJob has to come first: the script and command builders repeat none of its tests
 * and rely on its limits on names, paths and line breaks. The words of the command are left
 * unquoted, as the scheduler's text builders quote them for their own format.
 */
#include "ScheduledJob.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The cast is needed because isalnum is undefined for negative values, which a plain char can
// hold.
bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_'; }

// Counts a NUL as a break too; a std::string can carry one, but a program argument would end
// there.
bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos || text.find('\0') != std::string::npos; }

std::string LowerExtension(const std::string& path) {
    std::string extension = fs::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// A Lua long string whose brackets no text inside can close.
std::string LuaLongString(const std::string& text) {
    // "a]]b" needs one "=" and becomes [=[a]]b]=]. The added "]" catches a text such as "x]",
    // whose last bracket would otherwise join the closing one.
    std::string level;
    // The text followed by the closing bracket must hold no earlier close.
    while ((text + "]").find("]" + level + "]") != std::string::npos) level += "=";
    return "[" + level + "[" + text + "]" + level + "]";
}

}  // namespace

std::string CheckScheduledJob(const ScheduledJob& job) {
    // The name becomes part of file names, so the allowed characters also keep out "/" and ".".
    if (job.name.empty() || job.name.size() > 64 || !std::all_of(job.name.begin(), job.name.end(), IsNameCharacter))
        return "a job name has 1 to 64 letters, digits, \"-\" or \"_\"";
    for (const std::string* pPath : {&job.reportPath, &job.outputPath}) {
        if (pPath->empty() || !fs::path(*pPath).is_absolute() || HasLineBreak(*pPath))
            return "the paths of the report and the output are absolute and on one line";
    }
    const std::string extension = LowerExtension(job.outputPath);
    if (extension != ".pdf" && extension != ".xlsx" && extension != ".htm" && extension != ".html" && extension != ".csv")
        return "the output is a .pdf, .xlsx, .htm, .html or .csv file";
    if (HasLineBreak(job.userClass)) return "the user class is on one line";
    // Hour and weekday are tested even for schedules that do not use them, so their defaults must
    // be in range too.
    if (job.nMinute < 0 || job.nMinute > 59 || job.nHour < 0 || job.nHour > 23 || job.nWeekday < 0 || job.nWeekday > 6)
        return "the time is HH:MM (00:00 to 23:59) and the weekday 0 (Sunday) to 6";
    for (const auto& [name, value] : job.answers) {
        // BatchCommandLine joins name and value with "=", so a name holding one could not be told
        // apart again; a value may hold it.
        if (name.empty() || name.find('=') != std::string::npos || HasLineBreak(name) || HasLineBreak(value))
            return "an answer is NAME=VALUE on one line";
    }
    return std::string();
}

// "/r/Q1 sales.x" gives "Q1-sales". The cut to 64 and the fallback "report" keep the result within
// what CheckScheduledJob accepts.
std::string JobNameForReport(const std::string& reportPath) {
    std::string name = fs::path(reportPath).stem().string();
    for (char& c : name)
        if (!IsNameCharacter(c)) c = '-';
    if (name.size() > 64) name.resize(64);
    return name.empty() ? std::string("report") : name;
}

std::string BatchScriptText(const ScheduledJob& job) {
    const std::string extension = LowerExtension(job.outputPath);
    std::string publish;
    if (extension == ".pdf") {
        publish = "report:PublishPDF():Publish(OUTPUT)\n";
    } else if (extension == ".xlsx") {
        publish = "report:PublishExcel():Publish(OUTPUT)\n";
    } else if (extension == ".csv") {
        publish = "report:Export(OUTPUT, \"Plaintab.flt\")\n";
    } else {
        // HTML is published to a folder and a base name, not to OUTPUT: /out/r.html gives [[/out]]
        // and [[r]]. This branch takes whatever the others leave, which after the check is .htm or
        // .html.
        const fs::path output(job.outputPath);
        publish = "assert(report:PublishHTML():Publish(" + LuaLongString(output.parent_path().string()) + ", " +
                  LuaLongString(output.stem().string()) + "), \"the report could not be published as HTML\")\n";
    }
    // The job name stands bare in a Lua comment, which holds because a checked name has no line
    // break; the paths and the user class go in as long strings.
    return "-- The scheduled run \"" + job.name + "\" (made by zelmacro).\n"
           "local REPORT = " + LuaLongString(job.reportPath) + "\n"
           "local OUTPUT = " + LuaLongString(job.outputPath) + "\n"
           "local catalog = Application:GetCatalogForReport(REPORT)\n"
           "assert(catalog ~= \"\", \"the catalog of \" .. REPORT .. \" cannot be found\")\n"
           "Application:OpenCatalog(catalog, " + LuaLongString(job.userClass) + ", \"\", \"\", \"\", true)\n"
           "local report = Application:OpenReport(REPORT)\n"
           "report:RetrieveAll()\n" +
           publish +
           "report:CloseReport()\n"
           "Application:Quit()\n";
}

// An answer ("Year", "2024") adds two words, --answer and Year=2024, in the order the answers were
// given.
std::vector<std::string> BatchCommandLine(const ScheduledJob& job, const std::string& programPath,
                                          const std::string& scriptPath) {
    std::vector<std::string> argv{programPath, "--script", scriptPath};
    for (const auto& [name, value] : job.answers) {
        argv.emplace_back("--answer");
        argv.push_back(name + "=" + value);
    }
    return argv;
}
