/*
 * Moves preference values between the INI files and an in-memory map, while the row table decides
 * how each value is read, corrected and written. Reload marks the whole pending range and lets
 * ProcessPending(FALSE) load it through Exchange and Load. The setters correct a value, keep it in
 * m_values and hand it to Mark, which either writes it through Store or leaves a mark for the next
 * ProcessPending. The recent commands and the text slots take their own branches in Exchange,
 * ahead of the row lookup. The free functions at the end forward to the single store that
 * PrefCreate makes.
 */
#include "PrefStore.h"

#include <atomic>

#include "NlsInfo.h"
#include "ZelMessageBox.h"
#include "ZelProduct.h"
#include "ZelProfile.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Which INI file holds a section: TRUE the programs INI, FALSE the product
// INI. Looked up from the last row to the first; a section in no row lives
// in the product INI.
struct SectionFile {
    UINT nSection;
    BOOL bPrograms;
};
// A FALSE row gives the same answer as no row at all. If a section were listed twice, the later
// row would win because of the backward search.
constexpr SectionFile kSectionFiles[] = {
    {37202, TRUE},  {37590, FALSE}, {37565, FALSE}, {37566, FALSE}, {37567, FALSE}, {37208, FALSE}, {37207, TRUE},
    {32838, TRUE},  {37231, TRUE},  {37034, TRUE},  {37211, TRUE},  {37210, TRUE},  {37212, TRUE},  {37214, TRUE},
    {37213, TRUE},  {37093, TRUE},  {37401, TRUE},  {37071, TRUE},  {37209, TRUE},  {37413, TRUE},  {37775, TRUE},
    {37732, FALSE}, {37774, FALSE}, {37873, TRUE},  {37122, TRUE},  {37215, TRUE},  {37626, TRUE},
};

// Counts the terminating null, so ReadProfileString keeps at most 4095 characters.
constexpr int kProfileBuffer = 4096;

// Joins a relative path to the current directory and resolves "." and ".." as text only: with the
// current directory /work, "a/../b.cat" becomes "/work/b.cat". The file need not exist.
CString MakeAbsolute(const CString& path) {
    if (path.IsEmpty()) return path;
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(path.GetString()), ec);
    // If the path cannot be resolved, the setting keeps its text as read instead of being lost.
    return ec ? path : CString(full.lexically_normal().string());
}

// atol of a number text: leading digits with an optional sign, 0 otherwise.
long long ParseNumberText(const CString& text) { return std::strtoll(text.GetString(), nullptr, 10); }

// 1 when the user's locale measures in metric units (the C locale counts as
// metric, as most of the world does).
int LocaleIsMetric() {
    // Metric is the answer on every path that fails, so only a locale that clearly reports 2
    // changes it.
    int nMetric = 1;
    // The empty name takes the locale from the environment. The result is a separate object, so
    // the locale of the process itself stays as it is.
    locale_t loc = newlocale(LC_MEASUREMENT_MASK, "", static_cast<locale_t>(nullptr));
    if (loc != static_cast<locale_t>(nullptr)) {
        // The item is a small byte value, not a digit character, and it belongs to loc, so it has
        // to be read before freelocale.
        const char* p = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, loc);
        if (p != nullptr && p[0] == 2) nMetric = 0;  // 2: the US customary system
        freelocale(loc);
    }
    return nMetric;
}

std::string SectionText(UINT nSectionId) { return ZelGetString(nSectionId); }

// A font's object text with the face and the character set of the system's
// default font: the first and the seventh of its comma-separated items.
CString MultiByteFontText(const std::string& text) {
    // Splits, replaces and joins again. With a default face "D", the text "F, 10,400" becomes "D,
    // 10, 400"; it has no seventh item, so no character set is added.
    std::vector<std::string> items;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Leading blanks go because the join below puts ", " between the items; keeping them would
        // double the blank.
        const size_t first = item.find_first_not_of(' ');
        items.push_back(first == std::string::npos ? std::string() : item.substr(first));
        // Tested after the item is added, so the text behind the last comma counts, and a text
        // without a comma gives one item.
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    LOGFONT font{};
    GetDefaultLogFont(&font);
    if (!items.empty()) items[0] = font.lfFaceName;
    if (items.size() > 6) items[6] = std::to_string(static_cast<int>(font.lfCharSet));
    std::string joined;
    for (size_t i = 0; i < items.size(); ++i) joined += (i == 0 ? "" : ", ") + items[i];
    return CString(joined);
}

}  // namespace

APref::APref() = default;

CString APref::ProgramsIni() const {
    return m_programsIni.IsEmpty() ? CString(ZelGetProgramsIniPath()) : m_programsIni;
}

CString APref::GetProductIniPath() const {
    return m_productIni.IsEmpty() ? CString(ZelGetProductIniPath()) : m_productIni;
}

void APref::Init() {
    // The paths come first because the reads below pass m_productIni. Init does not clear
    // m_bNeedsInit, so after a direct call the first Reload still runs it once more.
    m_productIni = CString(ZelGetProductIniPath());
    m_programsIni = CString(ZelGetProgramsIniPath());
    std::string section = ZelGetString(IDS_DEFAULT_SECTION);
    ZelReplaceProductPlaceholders(section);
    m_defaultSection = CString(section);

    std::string baseKey = ZelGetString(IDS_KEY_WORKING_FOLDER);
    ZelReplaceProductPlaceholders(baseKey);
    // This key name contains product placeholders and must be filled in before the lookup; the
    // search folder's key below is used as its string stands.
    m_baseDirectory = ReadProfileString(ZelGetString(IDS_SECTION_INSTALLATION), baseKey.c_str(), "", m_productIni);
    // A folder the program can neither read nor write is dropped; start-up
    // goes on with the program's own folder.
    if (!m_baseDirectory.IsEmpty() && access(m_baseDirectory.GetString(), R_OK | W_OK) != 0) {
        // access asks for both rights at once, so a folder that is missing or only readable ends
        // up here too.
        ZelMessageBoxById(IDS_MSG_BASE_FOLDER_INACCESSIBLE, MB_ICONINFORMATION, m_baseDirectory.GetString());
        m_baseDirectory.Empty();
    }
    m_searchDirectory =
        ReadProfileString(ZelGetString(IDS_SECTION_INSTALLATION), ZelGetString(IDS_KEY_SEARCH_FOLDER), "", m_productIni);
}

void APref::Reload() {
    if (m_bNeedsInit) {
        Init();
        m_bNeedsInit = FALSE;
    }
    // Loading the whole range overwrites unsaved changes in it. Rows with ids outside 37001 to
    // 37147 are not loaded here; GetNumber and GetText answer them from the row until Exchange
    // loads them or a setter gives them a value.
    SetAllPending(1);
    ProcessPending(FALSE);
    LoadLocaleDefaults();
    if (IsMultiByteEnabled()) LoadNlsDateNames();
}

// Section 37202 gives the programs INI; 37590, listed as FALSE, and an unlisted number such as
// 37300 both give the product INI.
CString APref::GetIniFileForSection(UINT nSectionId) const {
    for (auto it = std::rbegin(kSectionFiles); it != std::rend(kSectionFiles); ++it) {
        if (it->nSection == nSectionId) return it->bPrograms ? ProgramsIni() : GetProductIniPath();
    }
    return GetProductIniPath();
}

// --- keys by id ------------------------------------------------------------

int APref::ReadIntById(UINT nKeyId, int nDefault, UINT nSectionId) const {
    // Reading and writing by id both derive the file from the section, so the same pair of numbers
    // reaches the same key in both directions.
    return ZelGetPrivateProfileInt(SectionText(nSectionId).c_str(), ZelGetString(nKeyId), nDefault,
                                   GetIniFileForSection(nSectionId));
}

void APref::WriteIntById(UINT nKeyId, int nValue, UINT nSectionId) const {
    WriteStringById(nKeyId, std::to_string(nValue).c_str(), nSectionId);
}

CString APref::ReadStringById(UINT nKeyId, LPCTSTR lpszDefault, UINT nSectionId) const {
    // Goes through ReadProfileString, so its length limit applies to every text preference as
    // well.
    return ReadProfileString(SectionText(nSectionId).c_str(), ZelGetString(nKeyId), lpszDefault,
                             GetIniFileForSection(nSectionId));
}

void APref::WriteStringById(UINT nKeyId, LPCTSTR lpszText, UINT nSectionId) const {
    // A failed write is not reported: the value stays in memory.
    (void)ZelWritePrivateProfileString(SectionText(nSectionId).c_str(), ZelGetString(nKeyId), lpszText,
                                       GetIniFileForSection(nSectionId));
}

// --- raw profile calls -----------------------------------------------------

int APref::ReadProfileInt(LPCTSTR lpszSection, LPCTSTR lpszKey, int nDefault, LPCTSTR lpszFile) const {
    // The section table is not consulted in the raw calls: a null file means the programs INI even
    // for a section that the table puts in the product INI.
    const CString file = lpszFile != nullptr ? CString(lpszFile) : ProgramsIni();
    const CString section = SectionOrDefault(lpszSection);
    return static_cast<int>(ZelGetPrivateProfileInt(section, lpszKey, nDefault, file));
}

void APref::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszKey, int nValue, LPCTSTR lpszFile) const {
    WriteProfileString(lpszSection, lpszKey, std::to_string(nValue).c_str(), lpszFile);
}

CString APref::ReadProfileString(LPCTSTR lpszSection, LPCTSTR lpszKey, LPCTSTR lpszDefault, LPCTSTR lpszFile) const {
    const CString file = lpszFile != nullptr ? CString(lpszFile) : ProgramsIni();
    const CString section = SectionOrDefault(lpszSection);
    std::string value = ZelProfileReadString(file, section.GetString(), lpszKey != nullptr ? lpszKey : "",
                                             lpszDefault != nullptr ? lpszDefault : "");
    // At most what a 4096-byte buffer holds.
    if (value.size() > kProfileBuffer - 1) value.resize(kProfileBuffer - 1);
    return CString(value);
}

int APref::ReadProfileStringBuf(LPCTSTR lpszSection, LPCTSTR lpszKey, LPCTSTR lpszDefault, LPTSTR lpszBuffer, int nSize,
                                LPCTSTR lpszFile) const {
    const CString file = lpszFile != nullptr ? CString(lpszFile) : ProgramsIni();
    const CString section = SectionOrDefault(lpszSection);
    // The caller's buffer and size are used directly, without the 4095-character cut of
    // ReadProfileString. A null key is also passed on as null, where ReadProfileString turns it
    // into an empty one.
    return static_cast<int>(ZelGetPrivateProfileString(section, lpszKey, lpszDefault != nullptr ? lpszDefault : "",
                                                       lpszBuffer, static_cast<DWORD>(nSize), file));
}

void APref::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszKey, LPCTSTR lpszText, LPCTSTR lpszFile) const {
    const CString file = lpszFile != nullptr ? CString(lpszFile) : ProgramsIni();
    const CString section = SectionOrDefault(lpszSection);
    (void)ZelWritePrivateProfileString(section, lpszKey, lpszText, file);
}

// The default section until Init names it is the text of its string as it stands.
CString APref::SectionOrDefault(LPCTSTR lpszSection) const {
    // Only a null pointer selects the default section; an empty name is taken as given.
    if (lpszSection != nullptr) return CString(lpszSection);
    if (!m_defaultSection.IsEmpty()) return m_defaultSection;
    return CString(ZelGetString(IDS_DEFAULT_SECTION));
}

// --- the editing cycle -----------------------------------------------------

void APref::SetAllPending(int nValue) { m_pending.fill(nValue); }

BOOL APref::IsPending(UINT nId) const {
    // Guards the array index below. The recent commands' id 37400 lies outside the range and
    // therefore never counts as pending.
    if (nId < kFirstPendingId || nId > kLastPendingId) return FALSE;
    return m_pending[nId - kFirstPendingId] != 0 ? TRUE : FALSE;
}

void APref::ProcessPending(BOOL bSave) {
    // Both ends are included: 147 marks, with 37001 at index 0 and 37147 at index 146.
    for (UINT nId = kFirstPendingId; nId <= kLastPendingId; ++nId) {
        int& mark = m_pending[nId - kFirstPendingId];
        if (mark == 0) continue;
        Exchange(nId, bSave);
        // The mark goes even when Exchange had nothing to do, as for an id without a row or a save
        // of a LoadOnly row.
        mark = 0;
    }
}

void APref::Exchange(UINT nId, BOOL bSave) {
    // These two ids keep their values in arrays of their own, not in m_values, so they must be
    // caught before the row lookup.
    if (nId == kRecentCommandsId) {
        if (bSave) SetRecentCommands(m_recentCommands, TRUE);
        else LoadRecentCommands();
        return;
    }
    if (nId == kTextSlotsId) {
        if (bSave) StoreTextSlots();
        else LoadTextSlots();
        return;
    }
    const PrefRow* row = PrefFindRow(nId);
    if (row == nullptr) return;
    if (!bSave) {
        Load(*row);
    } else if ((row->rules & (PrefRule::LoadOnly | PrefRule::NoStore)) == 0) {
        // The map lookup creates a zero number and an empty text for an id not yet loaded or set,
        // and those would be written. Load a preference before saving it.
        Store(*row, m_values[nId]);
    }
}

CString APref::DefaultText(const PrefRow& row) const {
    // A list separated by commas could not hold numbers such as "1,5", so a decimal comma makes a
    // blank the default. This test comes first and overrides the row's own ",".
    if (row.rules & PrefRule::DelimiterRule) return m_decimalSeparator == "," ? CString(" ") : CString(",");
    if ((row.rules & PrefRule::FontDefault) && row.nDefaultTextId != 0 && IsMultiByteEnabled())
        return MultiByteFontText(ZelGetString(row.nDefaultTextId));
    if (row.nDefaultTextId != 0) return CString(ZelGetString(row.nDefaultTextId));
    return CString(row.lpszDefault != nullptr ? row.lpszDefault : "");
}

void APref::Load(const PrefRow& row) {
    // Creates the entry if needed; from here on the getters answer from memory and no longer from
    // the row's default.
    Value& value = m_values[row.nId];
    switch (row.type) {
        case PrefType::Int:
        case PrefType::Flag:
        case PrefType::U16: {
            int n = ReadIntById(row.nId, static_cast<int>(row.nDefault), row.nSection);
            // Keeps the low 16 bits: a stored 65636 loads as 100, and -1 loads as 65535.
            if (row.type == PrefType::U16) n = static_cast<WORD>(n);
            if (row.rules & PrefRule::YesText) {
                // The key is read a second time as text and the number from above is dropped. Case
                // does not matter, and a missing key gives 0.
                const CString text = ReadStringById(row.nId, "", row.nSection);
                n = text.CompareNoCase(ZelGetString(IDS_SQL_LOG_ON)) == 0 ? 1 : 0;
            } else if (row.rules & PrefRule::ExactOne) {
                // A stored 2 loads as 0 here, while a plain flag would load it as 1. The branches
                // exclude each other, so only the first matching rule applies.
                n = n == 1 ? 1 : 0;
            } else if (row.rules & PrefRule::MetricRule) {
                if (n == -1) {
                    value.nNumber = LocaleIsMetric();
                    // Once written, the file holds 0 or 1 and later loads no longer ask the
                    // locale. A missing key also arrives here, as the row's default is -1.
                    Store(row, value);
                    return;
                }
                n = n > 0 ? 1 : 0;
            } else if (row.type == PrefType::Flag) {
                n = n != 0 ? 1 : 0;
            }
            if ((row.rules & PrefRule::StartupRule) && n != 1 && n != 2) n = 0;
            if ((row.rules & PrefRule::ThresholdRule) && n == -1) {
                value.nNumber = 66;
                // Replaces the -1 in the file, or adds the missing key, so the next load reads 66
                // directly.
                Store(row, value);
                return;
            }
            value.nNumber = n;
            return;
        }
        case PrefType::Char: {
            // A missing key gives the default; a present but empty one gives
            // the default's first character, or character 0 where the row says.
            const CString text = ReadStringById(row.nId, DefaultText(row), row.nSection);
            // For the row with default "^" and EmptyIsZero, a missing key gives "^" and number 94,
            // while a key present without text gives an empty text and number 0.
            CString ch;
            if (!text.IsEmpty()) ch = text.Left(1);
            else if (!(row.rules & PrefRule::EmptyIsZero)) ch = DefaultText(row).Left(1);
            value.text = ch;
            // The cast keeps bytes from 0x80 up positive: 0xE9 becomes 233, not -23.
            value.nNumber = ch.IsEmpty() ? 0 : static_cast<unsigned char>(ch[0]);
            return;
        }
        case PrefType::Text:
        case PrefType::File:
        case PrefType::Folder: {
            CString text = ReadStringById(row.nId, DefaultText(row), row.nSection);
            // Runs before the Absolute step, so a folder taken from TEMP would be resolved like a
            // stored one. Without TEMP the text stays empty.
            if ((row.rules & PrefRule::TempFallback) && text.IsEmpty()) {
                const char* temp = std::getenv("TEMP");
                if (temp != nullptr) text = temp;
            }
            if (row.rules & PrefRule::Absolute) text = MakeAbsolute(text);
            value.text = text;
            return;
        }
        case PrefType::NumberText: {
            const CString text = ReadStringById(row.nId, DefaultText(row), row.nSection);
            // Text that does not start with a number gives 0, which ZeroReplaced below can then
            // turn into the row's number.
            long long n = ParseNumberText(text);
            if (row.rules & PrefRule::DoubleRule) {
                // Read with the C locale's decimal point whatever the user's is.
                const double d = std::strtod(text.GetString(), nullptr);
                // A negative number selects 150000, so the default text "-1" gives that value.
                // Otherwise the fraction is cut, 2.9 to 2, and 5000000000 is held at 4294967295.
                n = d < 0 ? 150000 : d > 4294967295.0 ? 4294967295LL : static_cast<long long>(static_cast<DWORD>(d));
            } else if (row.rules & PrefRule::U16Value) {
                n = static_cast<WORD>(n);
            }
            // Comes after the other corrections, so a value that they reduced to 0 is replaced
            // too.
            if ((row.rules & PrefRule::ZeroReplaced) && n == 0) n = row.nDefault;
            value.nNumber = n;
            // The text stays as read even when the number was corrected: a missing key with
            // default "0" and replacement 256 gives the number 256 and the text "0".
            value.text = text;
            return;
        }
    }
}

// Does not look at LoadOnly or NoStore. Exchange and Mark test them before calling; Load calls it
// directly to write the values it worked out.
void APref::Store(const PrefRow& row, const Value& value) {
    switch (row.type) {
        case PrefType::Int:
        case PrefType::Flag:
        case PrefType::U16:
            WriteIntById(row.nId, static_cast<int>(value.nNumber), row.nSection);
            return;
        case PrefType::NumberText: {
            // The number is written, not value.text. For 4294967295 the unsigned form gives
            // "4294967295" and the signed one "-1".
            const std::string text = (row.rules & PrefRule::StoreUnsigned)
                                         ? std::to_string(static_cast<DWORD>(value.nNumber))
                                         : std::to_string(static_cast<int>(value.nNumber));
            WriteStringById(row.nId, text.c_str(), row.nSection);
            return;
        }
        case PrefType::Char:
        case PrefType::Text:
        case PrefType::File:
        case PrefType::Folder:
            WriteStringById(row.nId, value.text, row.nSection);
            return;
    }
}

void APref::Mark(const PrefRow& row, BOOL bWriteNow, const Value& value) {
    // Writing now leaves an earlier mark in place, so the next ProcessPending still handles the
    // id.
    if (bWriteNow) {
        if ((row.rules & (PrefRule::LoadOnly | PrefRule::NoStore)) == 0) Store(row, value);
    } else if ((row.rules & PrefRule::NoPending) == 0 && row.nId >= kFirstPendingId && row.nId <= kLastPendingId) {
        // LoadOnly and NoStore rows are marked too: a cancel then reloads them, while a save only
        // drops the mark. An id outside the range changes in memory only.
        m_pending[row.nId - kFirstPendingId] = 1;
    }
}

long long APref::GetNumber(UINT nId) const {
    auto it = m_values.find(nId);
    // Before the first load or set, the row answers without touching a file: the pick-list maximum
    // gives 100. Number texts and the metric row give 0 instead.
    if (it != m_values.end()) return it->second.nNumber;
    const PrefRow* row = PrefFindRow(nId);
    return row != nullptr && row->type != PrefType::NumberText && !(row->rules & PrefRule::MetricRule) ? row->nDefault : 0;
}

CString APref::GetText(UINT nId) const {
    auto it = m_values.find(nId);
    if (it != m_values.end()) return it->second.text;
    const PrefRow* row = PrefFindRow(nId);
    return row != nullptr ? DefaultText(*row) : CString();
}

void APref::SetNumber(UINT nId, long long nValue, BOOL bWriteNow) {
    const PrefRow* row = PrefFindRow(nId);
    if (row == nullptr) return;
    // The setter corrects before it stores, so memory and file get the same value: a start-up
    // action of 3 becomes 0, and 256 under Low8Bits becomes 0.
    if (row->rules & PrefRule::StartupRule) nValue = (nValue == 1 || nValue == 2) ? nValue : 0;
    if (row->rules & PrefRule::ExactOne) nValue = nValue != 0 ? 1 : 0;
    if (row->rules & PrefRule::Low8Bits) nValue &= 0xFF;
    if (row->type == PrefType::U16) nValue = static_cast<WORD>(nValue);
    Value& value = m_values[nId];
    value.nNumber = nValue;
    // Keeps GetText in step with the new number.
    if (row->type == PrefType::NumberText) value.text = CString(std::to_string(nValue));
    Mark(*row, bWriteNow, value);
}

void APref::SetText(UINT nId, const CString& text, BOOL bWriteNow) {
    const PrefRow* row = PrefFindRow(nId);
    if (row == nullptr) return;
    Value& value = m_values[nId];
    // A character preference keeps its first character only, and its number follows as an unsigned
    // code: "," gives 44, an empty text 0.
    value.text = row->type == PrefType::Char ? text.Left(1) : text;
    if (row->type == PrefType::Char) value.nNumber = value.text.IsEmpty() ? 0 : static_cast<unsigned char>(value.text[0]);
    Mark(*row, bWriteNow, value);
}

// --- the recent commands ---------------------------------------------------

void APref::LoadRecentCommands() {
    // Cleared first, so a list shorter than ten leaves zeros behind its last id: "10,20" gives 10,
    // 20 and eight zeros.
    m_recentCommands.fill(0);
    // This default text tells a missing key from a present one.
    const CString text = ReadStringById(IDS_PREF_RECENT_COMMANDS, "NO ENTRY", IDS_SECTION_RECENT_COMMANDS);
    if (text == "NO ENTRY") return;
    const std::string all = text.GetString();
    size_t start = 0;
    // Equality is allowed so that a text ending in a comma still gives a last, empty item, which
    // reads as 0. Items past the tenth are ignored.
    for (int i = 0; i < kRecentCommandCount && start <= all.size(); ++i) {
        const size_t comma = all.find(',', start);
        const std::string item = all.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        m_recentCommands[static_cast<size_t>(i)] = static_cast<DWORD>(std::atoi(item.c_str()));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
}

void APref::SetRecentCommands(const std::array<DWORD, kRecentCommandCount>& ids, BOOL bWriteNow) {
    // Exchange passes m_recentCommands itself, in which case this assignment changes nothing.
    m_recentCommands = ids;
    // Without write-now the ids stay in memory unmarked, because 37400 has no place in the pending
    // range.
    if (!bWriteNow) return;
    std::string text;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i != 0) text += ',';
        text += std::to_string(ids[i]);
    }
    WriteStringById(IDS_PREF_RECENT_COMMANDS, text.c_str(), IDS_SECTION_RECENT_COMMANDS);
}

namespace {
// Slot 3 gives the prefix text followed by "3".
CString TextSlotKey(int nSlot) { return ZelGetString(IDS_KEY_TEXT_SLOT) + CString(std::to_string(nSlot).c_str()); }
}  // namespace

CString APref::GetTextSlot(int nSlot) const {
    if (nSlot < 0 || nSlot >= kTextSlotCount) return CString();
    return m_textSlots[static_cast<size_t>(nSlot)];
}

void APref::LoadTextSlots() {
    // Section and file are resolved once for all the slots. A missing key empties its slot.
    const CString section = ZelGetString(IDS_SECTION_TEXT_SLOTS);
    const CString file = GetIniFileForSection(IDS_SECTION_TEXT_SLOTS);
    for (int i = 0; i < kTextSlotCount; ++i)
        m_textSlots[static_cast<size_t>(i)] = ReadProfileString(section, TextSlotKey(i), "", file);
}

void APref::StoreTextSlots() const {
    const CString section = ZelGetString(IDS_SECTION_TEXT_SLOTS);
    const CString file = GetIniFileForSection(IDS_SECTION_TEXT_SLOTS);
    for (int i = 0; i < kTextSlotCount; ++i)
        WriteProfileString(section, TextSlotKey(i), m_textSlots[static_cast<size_t>(i)], file);
}

// Writing stores all six keys, as the slots are one preference.
void APref::SetTextSlot(const CString& text, int nSlot, BOOL bWriteNow) {
    if (nSlot < 0 || nSlot >= kTextSlotCount) return;
    m_textSlots[static_cast<size_t>(nSlot)] = text;
    if (bWriteNow) StoreTextSlots();
    else m_pending[kTextSlotsId - kFirstPendingId] = 1;
}

// --- the one store ---------------------------------------------------------

namespace {
// Set once the store is made; the value-fetch worker reads preferences too,
// so the pointer is atomic.
std::atomic<APref*> g_pPrefs{nullptr};
}

// Pairs with the release store in PrefCreate: a thread that sees the pointer also sees the
// finished constructor.
APref* GetPrefs() { return g_pPrefs.load(std::memory_order_acquire); }

APref& PrefCreate() {
    // Constructed on first use (thread-safe), destroyed at process exit.
    static APref store;
    // Repeated on every call, but with the same address each time.
    g_pPrefs.store(&store, std::memory_order_release);
    return store;
}

// The forwarding functions create the store if necessary but do not run Init; only PrefReload does
// that. The others work before it, with paths looked up on each call.
void PrefReload() { PrefCreate().Reload(); }
void PrefProcessPending(BOOL bSave) { PrefCreate().ProcessPending(bSave); }
CString PrefGetProductIniPath() { return PrefCreate().GetProductIniPath(); }
int PrefReadIntById(UINT nKeyId, int nDefault, UINT nSectionId) {
    return PrefCreate().ReadIntById(nKeyId, nDefault, nSectionId);
}
void PrefWriteIntById(UINT nKeyId, int nValue, UINT nSectionId) { PrefCreate().WriteIntById(nKeyId, nValue, nSectionId); }
CString PrefReadStringById(UINT nKeyId, LPCTSTR lpszDefault, UINT nSectionId) {
    return PrefCreate().ReadStringById(nKeyId, lpszDefault, nSectionId);
}
void PrefWriteStringById(UINT nKeyId, LPCTSTR lpszText, UINT nSectionId) {
    PrefCreate().WriteStringById(nKeyId, lpszText, nSectionId);
}
int PrefReadProfileInt(LPCTSTR lpszSection, LPCTSTR lpszKey, int nDefault, LPCTSTR lpszFile) {
    return PrefCreate().ReadProfileInt(lpszSection, lpszKey, nDefault, lpszFile);
}
void PrefWriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszKey, int nValue, LPCTSTR lpszFile) {
    PrefCreate().WriteProfileInt(lpszSection, lpszKey, nValue, lpszFile);
}
int PrefReadProfileStringBuf(LPCTSTR lpszSection, LPCTSTR lpszKey, LPCTSTR lpszDefault, LPTSTR lpszBuffer, int nSize,
                             LPCTSTR lpszFile) {
    return PrefCreate().ReadProfileStringBuf(lpszSection, lpszKey, lpszDefault, lpszBuffer, nSize, lpszFile);
}
void PrefWriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszKey, LPCTSTR lpszText, LPCTSTR lpszFile) {
    PrefCreate().WriteProfileString(lpszSection, lpszKey, lpszText, lpszFile);
}
