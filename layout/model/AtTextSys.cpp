// The system values of AtTextSys: what each kind writes for the row and the
// page being formatted.
#include "layout/model/AtTextSeg.h"

#include "layout/format/DefaultDataFormats.h"
#include "layout/format/DisplayValueFormat.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/TextFrameServices.h"
#include "layout/model/TextSystemValues.h"

#include "CTime.h"
#include "MFCArchive.h"
#include "ZelTextIds.h"

IMPLEMENT_SERIAL(AtTextSys, AtTextSeg, 0)

namespace {

// The query layer's value codes of dates, times and date-times.
constexpr SHORT kDateValueCode = 12;
constexpr SHORT kTimeValueCode = 13;
constexpr SHORT kDateTimeValueCode = 14;
// Format kinds of dates, times and date-times.
constexpr int kDateKind = 2;
constexpr int kTimeKind = 3;
constexpr int kDateTimeKind = 4;

// Null stands for the system clock. The current date and the current time are both read through
// Now, so a clock set here governs both.
TextClock g_pfnClock = nullptr;

CTime Now() { return g_pfnClock != nullptr ? g_pfnClock() : CTime::GetCurrentTime(); }

// The size handed on goes with the value code: a date or a time is one LONG of 4 bytes, a
// date-time two LONGs in a row, 8 bytes. For kDateTimeValueCode pValue must therefore point to a
// pair.
CString FormatDateTime(SHORT nCode, const LONG* pValue, int nKind, const CString& pattern) {
    CString text;
    SqlValueToText(text, nCode, static_cast<WORD>(nCode == kDateTimeValueCode ? 8 : 4), 0, 0, pValue,
                   DisplayValueFormat(nKind, pattern));
    return text;
}

CString OrUnknown(BOOL bKnown, const CString& text) { return bKnown ? text : CString("??"); }

}  // namespace

// Returns the clock it replaces, so that a caller can put it back afterwards; null brings back the
// system clock.
TextClock SetTextClock(TextClock pfnClock) {
    TextClock pPrevious = g_pfnClock;
    g_pfnClock = pfnClock;
    return pPrevious;
}

// Packs the date into decimal digits: 9 March 2024 gives 20240000 + 300 + 9 = 20240309.
LONG DateInteger(const CTime& time) { return time.GetYear() * 10000 + time.GetMonth() * 100 + time.GetDay(); }

// Packs hours, minutes and seconds in front of three digits that stay zero, as CTime holds whole
// seconds: 13:05:07 gives 130000000 + 500000 + 7000 = 130507000.
LONG TimeInteger(const CTime& time) {
    return time.GetHour() * 10000000L + time.GetMinute() * 100000L + time.GetSecond() * 1000L;
}

// Both positions count from zero: nDown 2 gives "3" with nAcross 0 and "3b" with nAcross 1.
CString FormatPageText(int nDown, int nAcross) {
    CString text;
    text.Format("%d", nDown + 1);
    if (nAcross <= 0) return text;
    // Panels across: b, c, ... z, then ba, bb, ... (the first panel is "a"
    // and is never written).
    CString letters;
    // The lowest digit comes out first, so each new letter goes in front. For nAcross 26, 26 % 26
    // = 0 gives "a", then 26 / 26 = 1 gives "b", which makes "ba".
    for (int n = nAcross; n > 0; n /= 26) letters = CString(static_cast<char>('a' + n % 26)) + letters;
    return text + letters;
}

// The preferences are asked by column data type (4 date, 5 time), not by the format kinds 2 and 3
// used elsewhere here. Other kinds start with an empty pattern.
AtTextSys::AtTextSys(UINT nKind) : m_nKind(nKind) {
    if (nKind == IDS_SYS_CURRENT_DATE)
        PrefGetDefaultFormatText(4, m_pattern);
    else if (nKind == IDS_SYS_CURRENT_TIME)
        PrefGetDefaultFormatText(5, m_pattern);
}

void AtTextSys::Serialize(MFCArchive& ar) {
    AtTextSeg::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<WORD>(m_nKind));
        ar.WriteString(m_pattern);
        return;
    }
    // Kind and pattern go into locals first, so that an error while reading the pattern cannot
    // leave the new kind beside the old pattern.
    WORD wKind = 0;
    ar.ReadWord(wKind);
    CString pattern;
    ar.ReadString(pattern);
    m_nKind = wKind;
    m_pattern = pattern;
}

// The row number is the one kind that reads the row key. The page number depends on the text
// instance instead and still counts as constant here.
BOOL AtTextSys::IsConstantText() { return m_nKind != IDS_SYS_ROW_NUMBER; }

// The data time also answers 6: GetValueText formats it with a fixed pattern, so m_pattern has no
// effect on it.
int AtTextSys::GetValueType() {
    if (m_nKind == IDS_SYS_CURRENT_DATE) return kDateKind;
    if (m_nKind == IDS_SYS_CURRENT_TIME) return kTimeKind;
    return 6;
}

// Works in two steps: the first switch serves the kinds that need no frame, the second those that
// ask the services about the frame's report. The text is emptied up front, so a null frame or an
// unhandled kind leaves it empty.
void AtTextSys::GetValueText(CString& out, BOOL& rbEditable, DWORD dwKey, InRepObj* pInstance, AtTextFr* pFrame,
                             const ZVStyle*) {
    rbEditable = FALSE;
    out.Empty();
    TextFrameServices& services = *GetTextFrameServices();
    CString value;
    switch (m_nKind) {
    case IDS_SYS_ROW_NUMBER:
        // Row keys count from zero, so key 0 shows "1".
        out.Format("%lu", static_cast<unsigned long>(dwKey) + 1UL);
        return;
    case IDS_SYS_CURRENT_DATE: {
        const LONG date = DateInteger(Now());
        out = FormatDateTime(kDateValueCode, &date, kDateKind, m_pattern);
        return;
    }
    case IDS_SYS_CURRENT_TIME: {
        const LONG time = TimeInteger(Now());
        out = FormatDateTime(kTimeValueCode, &time, kTimeKind, m_pattern);
        return;
    }
    case IDS_SYS_CATALOG_PATH:
    case IDS_SYS_DATABASE_NAME:
    case IDS_SYS_CATALOG_DESCRIPTION:
    case IDS_SYS_USER_CLASS:
        // OrUnknown takes the text by reference and reads it in its body, after the call has
        // filled value, so the order in which the two arguments are evaluated does not matter.
        out = OrUnknown(services.GetCatalogValue(m_nKind, value), value);
        return;
    case IDS_SYS_DATABASE_USER: {
        // The sign-on also hands out its password: it is dropped here and
        // never reaches a text that is shown, stored or published.
        CString password;
        const BOOL bKnown = services.GetLogonState(value, password);
        password.Empty();
        out = OrUnknown(bKnown, value);
        return;
    }
    case IDS_SYS_PAGE_NUMBER: {
        int nDown = 0;
        int nAcross = 0;
        out = pInstance != nullptr && services.FindPage(pInstance, nDown, nAcross) ? FormatPageText(nDown, nAcross)
                                                                                   : CString("1");
        return;
    }
    default:
        break;
    }
    // The rest belong to the report that shows the frame.
    if (pFrame == nullptr) return;
    switch (m_nKind) {
    case IDS_SYS_REPORT_PATH:
        out = services.GetReportPath(*pFrame);
        return;
    case IDS_SYS_PAGE_COUNT: {
        const DWORD dwTotal = services.GetPageTotal(*pFrame);
        if (dwTotal == 0)
            out = "??";
        else
            out.Format("%lu", static_cast<unsigned long>(dwTotal));
        return;
    }
    case IDS_SYS_REPORT_CATALOG:
        out = services.GetReportCatalogName(*pFrame);
        return;
    case IDS_SYS_DATA_TIME: {
        LONG pair[2] = {0, 0};
        services.GetDataTime(*pFrame, pair[0], pair[1]);
        out = FormatDateTime(kDateTimeValueCode, pair, kDateTimeKind, "General");
        return;
    }
    case IDS_SYS_DETAIL_FILTER:
    case IDS_SYS_SUMMARY_FILTER:
    case IDS_SYS_DRILL_FILTER:
        out = services.GetFilterText(*pFrame, m_nKind);
        return;
    default:
        // Any other kind writes nothing.
        return;
    }
}
