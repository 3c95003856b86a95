// The preferences store: the one object that holds the user's and the
// installation's settings in memory and moves them to and from the two INI
// files (the product INI and the programs INI of the config folder).
//
// A preference is named by a string number: the number's text is the key,
// and its section (again a string number) decides the file through a fixed
// section table. Setters take a write-now flag: without it the change is only
// marked pending, and the preferences dialog's OK (ProcessPending(TRUE))
// writes exactly the marked preferences while its Cancel
// (ProcessPending(FALSE)) reloads exactly those from their files.
//
// The store lives in the object base so that every layer reads preferences
// through it; PrefCreate makes it once (start-up, or the first reader).
// User-interface thread only; the pick-list worker reads values unlocked.
#pragma once

#include "CString.h"
#include "PrefLocale.h"
#include "wintypes.h"

#include <array>
#include <map>

enum class PrefType { Int, Flag, U16, Char, Text, File, Folder, NumberText };

// Load and store rules of a preference beyond its type.
namespace PrefRule {
enum : unsigned {
    None = 0,
    LoadOnly = 1u << 0,       // storing does nothing
    NoPending = 1u << 1,      // the setter writes when asked and never marks
    NoStore = 1u << 2,        // storing does nothing (the setter still marks)
    Absolute = 1u << 3,       // a non-empty loaded path is made absolute
    ExactOne = 1u << 4,       // loads 1 only for a stored 1; the setter stores 1 for non-zero
    Low8Bits = 1u << 5,       // the setter keeps the low 8 bits
    ZeroReplaced = 1u << 6,   // a loaded 0 becomes the row's number
    StoreUnsigned = 1u << 7,  // a number text stored as unsigned decimal
    U16Value = 1u << 8,       // a number text held as a 16-bit count
    EmptyIsZero = 1u << 9,    // a char whose empty text loads character 0
    YesText = 1u << 10,       // a flag that is 1 when the text equals string IDS_SQL_LOG_ON
    MetricRule = 1u << 11,    // -1 asks the locale's measurement system, written at once
    StartupRule = 1u << 12,   // values other than 1 and 2 become 0
    ThresholdRule = 1u << 13, // a loaded -1 becomes 66, written at once
    DelimiterRule = 1u << 14, // default "," unless the decimal separator is ","
    TempFallback = 1u << 15,  // an empty folder takes the environment's TEMP
    DoubleRule = 1u << 16,    // a floating text clamped to an unsigned 32-bit value
    FontDefault = 1u << 17,   // multi-byte mode puts the default font's face and character set into the default
};
}

// One row of the preference table.
struct PrefRow {
    UINT nId;               // preference id = string number of its key
    UINT nSection;          // string number of its section
    PrefType type;
    const char* lpszDefault;  // default text (null: empty), unless nDefaultTextId is set
    UINT nDefaultTextId;      // default text by string number (0: none)
    long long nDefault;       // default number (or the replacement of ZeroReplaced)
    unsigned rules;
};

// The rows, and the one of an id (null when the id has none).
const PrefRow* PrefTableBegin();
const PrefRow* PrefTableEnd();
const PrefRow* PrefFindRow(UINT nId);
// The number a preference loads from a missing key (0 for an id without a row).
long long PrefDefaultNumber(UINT nId);

class APref {
public:
    static constexpr UINT kFirstPendingId = 37001;
    static constexpr UINT kLastPendingId = 37147;
    // 37400: ten recent command ids, loaded by the report view only.
    static constexpr UINT kRecentCommandsId = 37400;
    static constexpr int kRecentCommandCount = 10;
    // 37093: six free texts of their own section, keys "<prefix>0" to "<prefix>5".
    static constexpr UINT kTextSlotsId = 37093;
    static constexpr int kTextSlotCount = 6;

    APref();

    void Init();
    void Reload();

    // One preference between memory and its file (save FALSE loads with the
    // row's default and rules, TRUE stores); an id without a row does nothing.
    void Exchange(UINT nId, BOOL bSave);
    void SetAllPending(int nValue);
    void ProcessPending(BOOL bSave);
    BOOL IsPending(UINT nId) const;

    // Values by id: the number (flags, ints, number texts) and the text (texts,
    // paths, characters as one-character texts).
    long long GetNumber(UINT nId) const;
    int GetInt(UINT nId) const { return static_cast<int>(GetNumber(nId)); }
    CString GetText(UINT nId) const;
    void SetNumber(UINT nId, long long nValue, BOOL bWriteNow);
    void SetText(UINT nId, const CString& text, BOOL bWriteNow);
    // Replaces the value in memory only (a folder that fell back to the
    // current folder): neither written nor marked pending.
    void ReplaceText(UINT nId, const CString& text) { m_values[nId].text = text; }

    // The ten recent command ids (37400) and their load and store.
    const std::array<DWORD, kRecentCommandCount>& GetRecentCommands() const { return m_recentCommands; }
    void SetRecentCommands(const std::array<DWORD, kRecentCommandCount>& ids, BOOL bWriteNow);
    void LoadRecentCommands();

    // The six text slots (37093); a slot outside 0..5 reads empty and is not set.
    CString GetTextSlot(int nSlot) const;
    void SetTextSlot(const CString& text, int nSlot, BOOL bWriteNow);
    void LoadTextSlots();

    CString GetIniFileForSection(UINT nSectionId) const;
    // The paths are read afresh until Init fixes them (the config folder may
    // move in tests).
    CString GetProductIniPath() const;
    const CString& GetBaseDirectory() const { return m_baseDirectory; }
    const CString& GetSearchDirectory() const { return m_searchDirectory; }
    // The decimal separator the pick-list delimiter's default depends on.
    void SetDecimalSeparator(const CString& separator) { m_decimalSeparator = separator; }

    // The locale settings (PrefLocale.h): read from the international
    // section, and in multi-byte mode the date-part texts of the product
    // INI's national-language section.
    void LoadLocaleDefaults();
    void LoadNlsDateNames();
    const PrefLocaleSettings& GetLocale();

    // Keys by id, in the file of their section.
    int ReadIntById(UINT nKeyId, int nDefault, UINT nSectionId) const;
    void WriteIntById(UINT nKeyId, int nValue, UINT nSectionId) const;
    CString ReadStringById(UINT nKeyId, LPCTSTR lpszDefault, UINT nSectionId) const;
    void WriteStringById(UINT nKeyId, LPCTSTR lpszText, UINT nSectionId) const;

    // Raw profile calls: a null file is the programs INI, a null section the
    // default section. Values are read through a 4096-byte buffer.
    int ReadProfileInt(LPCTSTR lpszSection, LPCTSTR lpszKey, int nDefault, LPCTSTR lpszFile) const;
    void WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszKey, int nValue, LPCTSTR lpszFile) const;
    CString ReadProfileString(LPCTSTR lpszSection, LPCTSTR lpszKey, LPCTSTR lpszDefault, LPCTSTR lpszFile) const;
    int ReadProfileStringBuf(LPCTSTR lpszSection, LPCTSTR lpszKey, LPCTSTR lpszDefault, LPTSTR lpszBuffer, int nSize,
                             LPCTSTR lpszFile) const;
    void WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszKey, LPCTSTR lpszText, LPCTSTR lpszFile) const;

private:
    struct Value {
        long long nNumber = 0;
        CString text;
    };
    void Load(const PrefRow& row);
    void Store(const PrefRow& row, const Value& value);
    void Mark(const PrefRow& row, BOOL bWriteNow, const Value& value);
    CString DefaultText(const PrefRow& row) const;
    CString SectionOrDefault(LPCTSTR lpszSection) const;
    CString ProgramsIni() const;

    std::array<int, kLastPendingId - kFirstPendingId + 1> m_pending{};
    std::map<UINT, Value> m_values;
    std::array<DWORD, kRecentCommandCount> m_recentCommands{};
    std::array<CString, kTextSlotCount> m_textSlots;
    void StoreTextSlots() const;
    CString m_productIni;
    CString m_programsIni;
    CString m_defaultSection;
    CString m_baseDirectory;
    CString m_searchDirectory;
    CString m_decimalSeparator = ".";
    BOOL m_bNeedsInit = TRUE;
    PrefLocaleSettings m_locale;
    BOOL m_bLocaleLoaded = FALSE;
};

// The one store: null before the first PrefCreate.
APref* GetPrefs();
// Makes the store once (later calls answer it) and returns it.
APref& PrefCreate();
void PrefReload();
void PrefProcessPending(BOOL bSave);
CString PrefGetProductIniPath();
int PrefReadIntById(UINT nKeyId, int nDefault, UINT nSectionId);
void PrefWriteIntById(UINT nKeyId, int nValue, UINT nSectionId);
CString PrefReadStringById(UINT nKeyId, LPCTSTR lpszDefault, UINT nSectionId);
void PrefWriteStringById(UINT nKeyId, LPCTSTR lpszText, UINT nSectionId);
int PrefReadProfileInt(LPCTSTR lpszSection, LPCTSTR lpszKey, int nDefault, LPCTSTR lpszFile);
void PrefWriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszKey, int nValue, LPCTSTR lpszFile);
int PrefReadProfileStringBuf(LPCTSTR lpszSection, LPCTSTR lpszKey, LPCTSTR lpszDefault, LPTSTR lpszBuffer, int nSize,
                             LPCTSTR lpszFile);
void PrefWriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszKey, LPCTSTR lpszText, LPCTSTR lpszFile);
