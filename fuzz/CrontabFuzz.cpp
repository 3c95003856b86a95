// libFuzzer target for the crontab the schedule reads back (crontab -l):
// any byte string, split at its NUL bytes, is a job name, the user's
// crontab and the words of the job's command line. The job's line goes in
// and comes out again; the user's other lines stay as they were, in their
// order, and the job's line is there once, whole, on one line. The cron
// line gives the command line's words back as cron and a POSIX shell read
// it (cron's "%" escaped, every word quoted), so no word can run as a
// command of its own. The seed corpus is fuzz/seeds/crontab_fuzz.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "DesktopScheduler.h"

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The words of a cron command as cron and then sh read it: cron takes "\%"
// for "%" (an unescaped "%" would end the command); sh reads the quoted
// words ('...', with '\'' for a quote) separated by one blank.
std::vector<std::string> ReadCronCommand(const std::string& command) {
    std::string shell;
    for (size_t i = 0; i < command.size(); ++i) {
        if (command[i] == '%') std::abort();
        if (command[i] == '\\' && i + 1 < command.size() && command[i + 1] == '%') {
            shell += '%';
            ++i;
            continue;
        }
        shell += command[i];
    }
    std::vector<std::string> words;
    size_t i = 0;
    while (i < shell.size()) {
        if (shell[i] != ' ') std::abort();
        ++i;
        std::string word;
        bool bAny = false;
        while (i < shell.size() && shell[i] != ' ') {
            if (shell[i] == '\'') {
                const size_t close = shell.find('\'', i + 1);
                if (close == std::string::npos) std::abort();
                word += shell.substr(i + 1, close - i - 1);
                i = close + 1;
            } else if (shell.compare(i, 2, "\\'") == 0) {
                word += '\'';
                i += 2;
            } else {
                std::abort();  // a byte outside quotes: the shell would read it
            }
            bAny = true;
        }
        if (!bAny) std::abort();
        words.push_back(word);
    }
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = Split(std::string(reinterpret_cast<const char*>(data), size), '\0');
    // A job name as the schedule takes them (letters, digits, "-", "_").
    std::string name;
    for (char c : parts[0])
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
            name += c;
    if (name.empty() || name.size() > 64) name = "job";
    const std::string crontab = parts.size() > 1 ? parts[1] : std::string();
    std::vector<std::string> argv;
    for (size_t i = 2; i < parts.size(); ++i) {
        // The job's words are one-line texts (the job's checks refuse others).
        if (parts[i].find_first_of("\r\n") != std::string::npos) return 0;
        argv.push_back(parts[i]);
    }
    if (argv.empty()) argv = {"/usr/bin/zelvorant", "--script", "/tmp/job.lua"};

    ScheduledJob job;
    job.name = name;
    job.every = static_cast<ScheduleEvery>(crontab.size() % 3);
    job.nHour = static_cast<int>(crontab.size() % 24);
    job.nMinute = static_cast<int>(size % 60);
    job.nWeekday = static_cast<int>(size % 7);
    const std::string line = CrontabLine(job, argv);
    if (line.find_first_of("\r\n") != std::string::npos) std::abort();
    const std::string mark = "# zelvorant:" + name;
    if (!EndsWith(line, " " + mark)) std::abort();
    // The five time fields, then the command.
    size_t nAt = 0;
    for (int nField = 0; nField < 5; ++nField) {
        nAt = line.find(' ', nAt);
        if (nAt == std::string::npos) std::abort();
        ++nAt;
    }
    const std::string command = line.substr(nAt - 1, line.size() - (nAt - 1) - mark.size() - 1);
    if (ReadCronCommand(command) != argv) std::abort();

    // The user's lines that are not the job's, in their order.
    std::vector<std::string> others;
    for (const std::string& existing : Lines(crontab))
        if (!EndsWith(existing, mark)) others.push_back(existing);
    const std::vector<std::string> installed = Lines(CrontabWithJob(crontab, name, line));
    std::vector<std::string> expected = others;
    expected.push_back(line);
    if (installed != expected) std::abort();
    // Installed again: still once. Removed: the user's lines alone.
    const std::string again = CrontabWithJob(CrontabWithJob(crontab, name, line), name, line);
    if (Lines(again) != expected) std::abort();
    if (Lines(CrontabWithJob(again, name, "")) != others) std::abort();
    return 0;
}
