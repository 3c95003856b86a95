/*
 * Turns records of written files into text and back, and narrows what a line of that text can lead
 * to. A later run takes the text from ReadSampleWrittenList, splits it with
 * ParseSampleWrittenList, and passes each path through SampleListedPath, which gives a usable path
 * or an empty one. SampleFileAsItIs then supplies the size, time and inode to hold against the
 * record. Comparing and removing are left to the caller, and the functions share no state.
 */
#include "SampleWrittenList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace fs = std::filesystem;

namespace {

// One decimal field ending at a blank: moves text past the field and the
// blank. Only digits (and for a signed field one leading "-"), nothing
// out of range.
template <typename T>
bool ReadField(std::string_view& text, T& rValue) {
    const size_t blank = text.find(' ');
    // A blank at position 0 means an empty field, as two blanks in a row would give.
    if (blank == std::string_view::npos || blank == 0) return false;
    const char* pFirst = text.data();
    const char* pLast = text.data() + blank;
    const std::from_chars_result result = std::from_chars(pFirst, pLast, rValue);
    // from_chars stops at the first character that does not fit, so "12x " yields 12 with ptr at
    // the x and is refused here. rValue may have changed by then, but text has not.
    if (result.ec != std::errc() || result.ptr != pLast) return false;
    text.remove_prefix(blank + 1);
    return true;
}

std::string OpenFailure(const fs::path& path, int nError) {
    switch (nError) {
        // O_NOFOLLOW makes open fail with ELOOP when the last part of the path is a link.
        case ELOOP:
            return path.string() +
                   " is a link, not the list an earlier run wrote; the job leaves it as it is: "
                   "move it away";
        // Opening a socket file fails with ENXIO.
        case ENXIO:
            return path.string() +
                   " is not the list an earlier run wrote; the job leaves it as it is: move it away";
        default:
            return "the list of an earlier run's outputs " + path.string() + " cannot be read (" +
                   std::strerror(nError) + ")";
    }
}

}  // namespace

std::string SampleWrittenListText(const std::vector<SampleWrittenFile>& files) {
    std::string text;
    for (const SampleWrittenFile& file : files) {
        if (file.path.empty() || file.path.find('\n') != std::string::npos) continue;
        // The field order must match the reads in ParseSampleWrittenList. Size 120, five seconds,
        // inode 7 and "a b.csv" give "120 5000000000 7 a b.csv"; the path comes last so that its
        // own blanks survive.
        text += std::to_string(file.size) + ' ' + std::to_string(file.modifiedNs) + ' ' +
                std::to_string(file.inode) + ' ' + file.path + '\n';
    }
    return text;
}

std::vector<SampleWrittenFile> ParseSampleWrittenList(std::string_view text) {
    std::vector<SampleWrittenFile> files;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line break is still taken: end is npos, the whole rest is the
        // line, and text becomes empty, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        SampleWrittenFile file;
        // Each read cuts its field off the front of line, so after three of them only the path is
        // left. A record filled halfway is dropped with the round.
        if (!ReadField(line, file.size) || !ReadField(line, file.modifiedNs) || !ReadField(line, file.inode))
            continue;
        if (line.empty()) continue;
        file.path = std::string(line);
        files.push_back(std::move(file));
    }
    return files;
}

SampleListRead ReadSampleWrittenList(const fs::path& path, std::string& rText, std::string& why) {
    // Cleared first, so Missing and Refused leave no text from an earlier call.
    rText.clear();
    // Not following a link, and not waiting for a writer when it is a pipe:
    // what it is comes from the open file itself.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Only ENOENT counts as missing; a file without read permission, for one, is refused with
        // a reason.
        if (errno == ENOENT) return SampleListRead::Missing;
        why = OpenFailure(path, errno);
        return SampleListRead::Refused;
    }
    // The type is tested before the size, since st_size does not tell the length of a pipe or a
    // device.
    struct stat status {};
    SampleListRead result = SampleListRead::Read;
    if (::fstat(fd, &status) != 0) {
        why = OpenFailure(path, errno);
        result = SampleListRead::Refused;
    } else if (!S_ISREG(status.st_mode)) {
        why =
            path.string() + " is not the list an earlier run wrote; the job leaves it as it is: move it away";
        result = SampleListRead::Refused;
    } else if (static_cast<std::uintmax_t>(status.st_size) > SAMPLE_WRITTEN_LIST_MAX_BYTES) {
        why = path.string() +
              " is larger than any list of outputs the job writes; the job leaves it as it is: "
              "move it away";
        result = SampleListRead::Refused;
    } else {
        // Up to one byte past the bound: a file that grew since is refused too.
        std::string text(SAMPLE_WRITTEN_LIST_MAX_BYTES + 1, '\0');
        size_t nHave = 0;
        // A read may return fewer bytes than asked for, so the loop goes on until end of file (0),
        // an error, or a full buffer; EINTR only means try again.
        while (nHave < text.size()) {
            const ssize_t nRead = ::read(fd, text.data() + nHave, text.size() - nHave);
            if (nRead < 0 && errno == EINTR) continue;
            if (nRead < 0) {
                why = OpenFailure(path, errno);
                result = SampleListRead::Refused;
                break;
            }
            if (nRead == 0) break;
            nHave += static_cast<size_t>(nRead);
        }
        // With a bound of 262144 the buffer holds 262145 bytes: a file of exactly the bound
        // passes, and one more byte fills the buffer and is refused.
        if (result == SampleListRead::Read && nHave > SAMPLE_WRITTEN_LIST_MAX_BYTES) {
            why = path.string() +
                  " is larger than any list of outputs the job writes; the job leaves it as it is: "
                  "move it away";
            result = SampleListRead::Refused;
        }
        if (result == SampleListRead::Read) {
            // Cuts off the zero bytes the buffer was filled with beyond what was read.
            text.resize(nHave);
            rText = std::move(text);
        }
    }
    ::close(fd);
    return result;
}

bool SampleFileAsItIs(const fs::path& path, SampleWrittenFile& rRecord) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    rRecord.size = static_cast<std::uintmax_t>(status.st_size);
    // The seconds are widened to 64 bits before the multiplication: 5 s and 20 ns become
    // 5000000020.
    rRecord.modifiedNs =
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    rRecord.inode = static_cast<std::uintmax_t>(status.st_ino);
    return true;
}

bool IsSampleHtmlPublisherName(const SampleListNames& names, const std::string& name) {
    if (std::find(names.htmlPictures.begin(), names.htmlPictures.end(), name) != names.htmlPictures.end())
        return true;
    const std::string& base = names.htmlBaseName;
    constexpr std::string_view kPage = ".htm";
    // The length is tested first, so that the base name and ".htm" cannot overlap and the
    // subtraction below cannot wrap.
    if (base.empty() || name.size() < base.size() + kPage.size() || name.compare(0, base.size(), base) != 0 ||
        name.compare(name.size() - kPage.size(), kPage.size(), kPage) != 0)
        return false;
    const std::string_view middle(name.data() + base.size(), name.size() - base.size() - kPage.size());
    // An empty middle passes, so the base name with ".htm" alone is a page. With the base
    // "report", "report_2.htm" passes and "report-2.htm" does not; a slash fails too.
    return std::all_of(middle.begin(), middle.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

fs::path SampleListedPath(const fs::path& folder, const std::string& relative, const SampleListNames& names) {
    // A zero byte would end the path early in system calls, which would then act on another name
    // than the one checked.
    if (relative.empty() || relative.find('\0') != std::string::npos) return {};
    // Each part as it is written: no ".", "..", empty part or root.
    std::vector<std::string> parts;
    size_t at = 0;
    // Empty parts are kept, so "/a", "a//b" and "a/" each yield one and are refused below.
    while (true) {
        const size_t slash = relative.find('/', at);
        parts.push_back(relative.substr(at, slash == std::string::npos ? std::string::npos : slash - at));
        if (slash == std::string::npos) break;
        at = slash + 1;
    }
    for (const std::string& part : parts)
        if (part.empty() || part == "." || part == "..") return {};
    if (parts.size() == 1) {
        for (const std::string& name : names.files)
            if (parts[0] == name) return folder / name;
        return {};
    }
    // Exactly two parts, so nothing deeper than the HTML folder is accepted.
    if (parts.size() != 2 || parts[0] != names.htmlFolder || !IsSampleHtmlPublisherName(names, parts[1]))
        return {};
    std::error_code ec;
    // symlink_status looks at the entry itself, so a link to a folder is not a directory here.
    // With ec it does not throw, and a missing folder is refused as well.
    if (fs::symlink_status(folder / names.htmlFolder, ec).type() != fs::file_type::directory) return {};
    return folder / names.htmlFolder / parts[1];
}
