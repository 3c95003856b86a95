/*
 * Compares two texts by a data-type code and sorts vectors with that comparison.
 * PickListCompareTexts does the work on copies of the texts, because date and time fields are cut
 * off the front until one pair differs. The void-pointer comparators have no parameter for the
 * type, so they read it from a thread-local that PickListCompareScope sets and puts back. Both
 * PickListSort overloads open such a scope around std::stable_sort.
 */
#include "controls/model/PickListOrder.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// One value per thread, so sorts by different types on two threads do not disturb each other.
thread_local int t_compareType = 0;

// Compares instead of subtracting, so a large difference cannot overflow.
int Sign(long long a, long long b) { return a < b ? -1 : a > b ? 1 : 0; }

// The leading field up to the separator, removed with it; 0 (the text
// unchanged) when the separator does not occur.
long long TakeField(std::string& text, char separator) {
    const size_t at = text.find(separator);
    if (at == std::string::npos) return 0;
    const long long field = std::atoll(text.substr(0, at).c_str());
    text.erase(0, at + 1);
    return field;
}

// The first differing field decides, and what is left after the last separator is the final
// number. With "--", "2021-5-7" and "2021-05-10" tie on 2021 and 5, then 7 against 10 gives -1.
int CompareFields(std::string& a, std::string& b, const char* separators) {
    for (const char* s = separators; *s != '\0'; ++s)
        if (const int c = Sign(TakeField(a, *s), TakeField(b, *s)); c != 0) return c;
    return Sign(std::atoll(a.c_str()), std::atoll(b.c_str()));
}

}  // namespace

int PickListCompareTexts(int type, const CString& a, const CString& b) {
    std::string left = a.Str();
    std::string right = b.Str();
    switch (type) {
    case kPickListNumber: {
        // By value: 2.5 sorts before 10 and after 2.
        const double x = std::strtod(left.c_str(), nullptr);
        const double y = std::strtod(right.c_str(), nullptr);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    case kPickListCharacter: {
        const int c = a.CompareNoCase(b);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    case kPickListDate: return CompareFields(left, right, "--");
    case kPickListTime: return CompareFields(left, right, "::.");
    case kPickListDateTime: {
        // Year and month end at a dash but the day ends at the blank, so it is taken separately
        // before the time.
        for (int i = 0; i < 2; ++i)
            if (const int c = Sign(TakeField(left, '-'), TakeField(right, '-')); c != 0) return c;
        if (const int c = Sign(TakeField(left, ' '), TakeField(right, ' ')); c != 0) return c;
        return CompareFields(left, right, "::.");
    }
    case kPickListInterval: {
        // The number before the blank outweighs the time: "2 01:00:00" sorts after "1 23:00:00".
        if (const int c = Sign(TakeField(left, ' '), TakeField(right, ' ')); c != 0) return c;
        return CompareFields(left, right, "::.");
    }
    default: return 0;
    }
}

int PickListCompare(const void* a, const void* b) {
    if (a == nullptr || b == nullptr) return 0;
    return PickListCompareTexts(t_compareType, *static_cast<const CString*>(a), *static_cast<const CString*>(b));
}

int PickListComparePairs(const void* a, const void* b) {
    if (a == nullptr || b == nullptr) return 0;
    const auto& x = *static_cast<const CNameValuePair*>(a);
    const auto& y = *static_cast<const CNameValuePair*>(b);
    if (const int c = PickListCompareTexts(t_compareType, x.name, y.name); c != 0) return c;
    return PickListCompareTexts(t_compareType, x.value, y.value);
}

// The old type is saved before it is overwritten, so scopes can nest.
PickListCompareScope::PickListCompareScope(int type) : m_previous(t_compareType) { t_compareType = type; }
PickListCompareScope::~PickListCompareScope() { t_compareType = m_previous; }

void PickListSort(std::vector<CString>& values, int type) {
    PickListCompareScope scope(type);
    std::stable_sort(values.begin(), values.end(),
                     [](const CString& a, const CString& b) { return PickListCompare(&a, &b) < 0; });
}

void PickListSort(std::vector<CNameValuePair>& pairs, int type) {
    PickListCompareScope scope(type);
    std::stable_sort(pairs.begin(), pairs.end(), [](const CNameValuePair& a, const CNameValuePair& b) {
        return PickListComparePairs(&a, &b) < 0;
    });
}

void ReserveStringBuffer(CString& rText) {
    const int length = rText.GetLength();
    rText.GetBuffer(kReservedStringLength);
    rText.ReleaseBuffer(length);
}
