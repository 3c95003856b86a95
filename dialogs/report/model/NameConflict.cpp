/*
 * Turns the conflict dialog's controls into one answer and applies such answers to report paths in
 * turn. Decide keeps the last answer between calls, so the paths of one run must go through the
 * same object. An apply-to-all answer settles later paths without asking, while a single answer
 * holds for its own path.
 */
#include "dialogs/report/model/NameConflict.h"

#include "NativePath.h"
#include "PathUtils.h"

#include <filesystem>
#include <string>

int NameConflictResult(int nChoice, BOOL bApplyToAll) {
    // Each apply-to-all value is one above its single one: choice 2 with the box set gives 4 + 1 =
    // 5.
    const int nBase = nChoice <= 0 ? NAME_CONFLICT_OVERWRITE : nChoice == 1 ? NAME_CONFLICT_SKIP : NAME_CONFLICT_NEW_NAME;
    return nBase + (bApplyToAll ? 1 : 0);
}

namespace {

bool Exists(const CString& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(ZelNativePath(path.GetString())), ec);
}

bool AppliesToAll(int nAnswer) {
    return nAnswer == NAME_CONFLICT_OVERWRITE_ALL || nAnswer == NAME_CONFLICT_SKIP_ALL ||
           nAnswer == NAME_CONFLICT_NEW_NAME_ALL;
}

}  // namespace

BOOL NameConflictRun::Decide(CString& rPath) {
    const bool bExists = Exists(rPath);
    int nAnswer = m_nLast;
    if (!AppliesToAll(m_nLast)) {
        nAnswer = bExists ? m_ask(rPath) : NAME_CONFLICT_OVERWRITE;
        m_nLast = nAnswer;
    }
    switch (nAnswer) {
    case NAME_CONFLICT_SKIP:
    case NAME_CONFLICT_CANCELLED: return FALSE;
    // Skip all skips only the files that exist.
    case NAME_CONFLICT_SKIP_ALL: return bExists ? FALSE : TRUE;
    case NAME_CONFLICT_NEW_NAME:
    case NAME_CONFLICT_NEW_NAME_ALL:
        if (bExists) rPath = MakeUniqueReportPath(rPath);
        return TRUE;
    default: return TRUE;
    }
}

CString MakeUniqueReportPath(const CString& path) {
    const ZelPathParts parts = SplitPath(path);
    // The number rises until a path is free: with (2) and (3) taken, (4) is returned.
    for (int n = 2;; ++n) {
        CString candidate = parts.drive + parts.folder + parts.name;
        candidate += (" (" + std::to_string(n) + ")").c_str();
        candidate += parts.extension;
        if (!Exists(candidate)) return candidate;
    }
}
