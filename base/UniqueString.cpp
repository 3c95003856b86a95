/*
 * Finds free names by testing candidates against the names in use and raising a number until
 * nothing clashes. The mix-in gathers the numbers taken by items with the same base and picks a
 * gap, while the free functions probe a list or a file test with one candidate after another.
 * MakeItemNameUnique works through MakeUnique, whose passes leave out items by IsSkipped and so
 * depend on m_nItemBeingNamed.
 */
#include "UniqueString.h"

#include "PathUtils.h"
#include "ResourceTextOr.h"
#include "StringUtils.h"
#include "ZelTextIds.h"

#include <cctype>
#include <climits>
#include <set>

namespace {

// UTF-8 continuation bytes have the bit form 10xxxxxx, so backing over them reaches a lead byte.
bool IsTrailByte(char ch) { return (static_cast<unsigned char>(ch) & 0xC0) == 0x80; }

// atoi without its undefined overflow: white space, a sign, leading digits;
// clamped to the int range.
int LeadingNumber(const char* p) {
    while (IsWhiteSpace(static_cast<unsigned char>(*p))) ++p;
    bool bNegative = false;
    if (*p == '+' || *p == '-') bNegative = *p++ == '-';
    long long n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + (*p - '0');
        // Stopping one above INT_MAX keeps long digit runs from overflowing and still lets a minus
        // sign reach INT_MIN exactly.
        if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
    }
    if (bNegative) n = -n;
    if (n > INT_MAX) n = INT_MAX;
    return static_cast<int>(n);
}

// The first nMax bytes of text, backing off so that no character is cut.
CString LeftWhole(const CString& text, int nMax) {
    if (text.GetLength() <= nMax) return text;
    // text[n] is the first byte dropped, so a trail byte there means a cut character: with a
    // three-byte character at 2 to 4 and nMax 4, n falls to 2.
    int n = nMax;
    while (n > 0 && IsTrailByte(text[n])) --n;
    return text.Left(n);
}

// The byte length of the text's last character.
int LastCharLength(const CString& text) {
    int n = text.GetLength();
    if (n == 0) return 0;
    int nStart = n - 1;
    while (nStart > 0 && IsTrailByte(text[nStart])) --nStart;
    return n - nStart;
}

bool ListHolds(const CStringList& list, const CString& name, BOOL bCaseSensitive) {
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        if (StringsMatch(list.GetNext(pos), name, bCaseSensitive)) return true;
    return false;
}

// Puts the item being named back to none however the naming ends.
class NamingScope {
public:
    NamingScope(int& rItem, int nIndex) : m_rItem(rItem) { m_rItem = nIndex; }
    // Resets to -1, not to an earlier index, so namings on one object must not be nested.
    ~NamingScope() { m_rItem = -1; }
    NamingScope(const NamingScope&) = delete;
    NamingScope& operator=(const NamingScope&) = delete;

private:
    int& m_rItem;
};

}  // namespace

// ---- UniqueString ----

BOOL UniqueString::IsExcluded(int) const { return FALSE; }

BOOL UniqueString::IsEnabled() const { return TRUE; }

BOOL UniqueString::IsSkipped(int nIndex) const {
    // IsExcluded is not asked here, so excluded items do count while an item is being named.
    if (m_nItemBeingNamed != -1) return nIndex == m_nItemBeingNamed;
    return IsExcluded(nIndex);
}

CString UniqueString::GetSuffixText() {
    return ZelLoadTextOr(IDS_UNIQUE_NAME_SUFFIX, "_");
}

CString UniqueString::SplitNumberedSuffix(const CString& name, int& rNumber) {
    const CString trimmed = TrimWhiteSpace(name);
    const CString suffix = GetSuffixText();
    rNumber = 0;
    const int nSuffix = suffix.GetLength();
    if (nSuffix == 0 || trimmed.GetLength() <= nSuffix) return trimmed;
    // Starting one short of the end demands a character after the suffix: with "_", "Total_" stays
    // whole and "Total_2" splits at 5 into "Total" and 2.
    for (int p = trimmed.GetLength() - nSuffix - 1; p >= 0; --p) {
        if (trimmed.View().compare(static_cast<size_t>(p), static_cast<size_t>(nSuffix), suffix.View()) != 0)
            continue;
        rNumber = LeadingNumber(trimmed.GetString() + p + nSuffix);
        return trimmed.Left(p);
    }
    return trimmed;
}

CString UniqueString::MakeUnique(const CString& name) {
    if (!IsEnabled()) return name;
    const int nCount = GetCount();
    if (nCount <= 0) return name;

    bool bClash = false;
    CString itemName;
    for (int i = 0; i < nCount && !bClash; ++i) {
        GetItemName(itemName, i);
        if (itemName == name && !IsSkipped(i)) bClash = true;
    }
    if (!bClash) return name;

    int j = 0;
    const CString base = SplitNumberedSuffix(name, j);
    std::set<int> used;
    for (int i = 0; i < nCount; ++i) {
        if (IsSkipped(i)) continue;
        GetItemName(itemName, i);
        int nNumber = 0;
        // A bare base is recorded as 0, and so is a suffix followed by no digits, such as
        // "Total_x".
        if (SplitNumberedSuffix(itemName, nNumber) == base) used.insert(nNumber);
    }
    if (used.count(j) != 0) {
        // Numbering restarts at 2 whatever number the name had: "Total_5" beside "Total" and
        // "Total_5" gives "Total_2".
        j = 2;
        while (used.count(j) != 0) ++j;
    }
    CString result = base;
    if (j != 0) {
        CString number;
        number.Format("%d", j);
        result += GetSuffixText() + number;
    }
    return result;
}

CString UniqueString::MakeItemNameUnique(int nIndex) {
    CString name;
    GetItemName(name, nIndex);
    // The index must stay set through both passes of MakeUnique, or the item would clash with
    // itself.
    NamingScope naming(m_nItemBeingNamed, nIndex);
    return MakeUnique(name);
}

// ---- free functions ----

BOOL MakeNameUniqueInList(CString& rName, const CStringList& list, int nMaxLength, BOOL bCaseSensitive) {
    CString base = nMaxLength > 0 ? LeftWhole(rName, nMaxLength) : rName;
    CString candidate = base;
    for (long long nCounter = 0; ListHolds(list, candidate, bCaseSensitive);) {
        CString number;
        number.Format("%lld", ++nCounter);
        candidate = base + number;
        // With limit 6 and "Report" taken, "Report1" is too long, so the base becomes "Repor" and
        // "Repor2" is tried.
        while (nMaxLength > 0 && candidate.GetLength() > nMaxLength) {
            const int nLast = LastCharLength(base);
            if (nLast >= base.GetLength()) return FALSE;  // down to one character
            base = base.Left(base.GetLength() - nLast);
            number.Format("%lld", ++nCounter);
            candidate = base + number;
        }
    }
    rName = candidate;
    return TRUE;
}

CString MakeUniqueShortFileName(const CString& path, ZelFileExistsFn pfnExists) {
    if (pfnExists == nullptr || !pfnExists(path)) return path;
    const ZelPathParts parts = SplitPath(path);
    int nKept = parts.name.GetLength();
    while (nKept > 0 && std::isdigit(static_cast<unsigned char>(parts.name[nKept - 1]))) --nKept;
    if (nKept > 8) nKept = 8;

    CString candidate = path;
    // Eight digits leave no room for the name; beyond them nothing is tried.
    for (long nCounter = 1; nCounter <= 99999999L && pfnExists(candidate); ++nCounter) {
        CString number;
        number.Format("%ld", nCounter);
        // nKept only shrinks as the counter gains digits: "REPORT12" gives "REPORT1" to
        // "REPORT99", then "REPOR100".
        if (number.GetLength() + nKept > 8) nKept = 8 - number.GetLength();
        candidate = parts.drive + parts.folder + LeftWhole(parts.name, nKept) + number + parts.extension;
    }
    return candidate;
}

CString MakeUniqueShortFileName(const CString& path) { return MakeUniqueShortFileName(path, &FileExistsAtPath); }
