/*
 * Copies a report's settings into plain fields, lets the dialog's pages change them under their
 * own rules, and writes them back through the report frame and the host. The constructor fills the
 * fields, converting lengths with ToDisplay and turning width and height for landscape; Apply
 * undoes both with a swap and FromDisplay. The page methods in between change only the working
 * copy. A changed catalog path goes through the host's check and ReactionToCatalogOutcome, and the
 * confirmed flag set there also governs later paths. Apply compares with the report's old values
 * before overwriting them, so the order of its steps matters.
 */
#include "dialogs/report/model/ReportProperties.h"

#include "layout/model/AtFrame.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepFr.h"
#include "query/mediators/ReportQueryMediator.h"

#include "PathUtils.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The frame's lengths and the shown ones are unsigned 16-bit.
LONG ClampToWord(LONG value) { return std::clamp<LONG>(value, 0, 32767); }

// The default paper when the report has none: 8.5 x 14 inches.
constexpr WORD kDefaultWidthMetric = 2159;
constexpr WORD kDefaultHeightMetric = 3556;
constexpr WORD kDefaultWidthInches = 850;
constexpr WORD kDefaultHeightInches = 1400;

// A frame of height 0 that is turned on gets 2 cm.
constexpr int kShownBandHeight = 200;

constexpr int kHintLayoutChanged = 2;

BOOL BandShown(AtRepObj* pBand) {
    // Judged in page layout: page bands never show on screen.
    return pBand != nullptr && !pBand->IsHiddenOnPage() && pBand->GetHeight() >= 1;
}

ReportQueryMediator* QueryOf(AtRepFr& report) { return report.GetQueryMediator(); }

}  // namespace

// Maps each outcome code to a box for AcceptCatalogPath. No code yields ACCEPT: even 1 and 2 ask a
// question first, and a code without a case, such as 0, is refused through the default branch.
CatalogCheckReaction ReactionToCatalogOutcome(int nOutcome) {
    CatalogCheckReaction r;
    auto refuse = [&r](UINT id) {
        r.kind = CatalogCheckReaction::REFUSE;
        r.messageId = id;
        r.icon = MB_ICONSTOP;
    };
    auto confirm = [&r](UINT id, UINT icon, BOOL noDefault) {
        r.kind = CatalogCheckReaction::CONFIRM;
        r.messageId = id;
        r.icon = icon;
        r.noIsDefault = noDefault;
    };
    switch (nOutcome) {
    case 1:
    case 2: confirm(IDS_REPDLG_CATALOG_CHANGE_SAME, MB_ICONQUESTION, FALSE); break;
    case 3:
    case 6:
        // Message id 0 is no text of its own: pathError makes AcceptCatalogPath choose between the
        // file and the folder message.
        refuse(0);
        r.pathError = TRUE;
        break;
    case 4: refuse(IDS_STORAGE_ACCESS_DENIED); break;
    case 5: refuse(IDS_REPDLG_CATALOG_UNREADABLE); break;
    case 7:
    case 8:
    case 24:
    case 25: refuse(IDS_CATALOG_BAD_HEADER); break;
    case 9: refuse(IDS_CATALOG_BAD_FORMAT_VERSION); break;
    case 10: refuse(IDS_REPDLG_CATALOG_DISTRIBUTED); break;
    case 11: refuse(IDS_REPDLG_CATALOG_OTHER_SECURITY); break;
    // From here to 16 the question is a warning, so No is the default button; for 1 and 2 it is
    // Yes.
    case 12: confirm(IDS_REPDLG_CATALOG_OTHER_DATABASE, MB_ICONEXCLAMATION, TRUE); break;
    case 13: confirm(IDS_REPDLG_CATALOG_MISSING_ITEMS, MB_ICONEXCLAMATION, TRUE); break;
    case 14: confirm(IDS_REPDLG_CATALOG_MISSING_TABLES, MB_ICONEXCLAMATION, TRUE); break;
    case 15: confirm(IDS_REPDLG_CATALOG_MISSING_PROMPTS, MB_ICONEXCLAMATION, TRUE); break;
    case 16: confirm(IDS_REPDLG_CATALOG_OTHER_CLASS, MB_ICONEXCLAMATION, TRUE); break;
    case 17: refuse(IDS_STORAGE_TOO_MANY_OPEN_FILES); break;
    case 18: refuse(IDS_STORAGE_INSUFFICIENT_MEMORY); break;
    case 19: refuse(IDS_REPDLG_CATALOG_DAMAGED); break;
    case 20: refuse(IDS_REPDLG_CATALOG_IN_USE); break;
    case 21: refuse(IDS_STORAGE_LOCK_VIOLATION); break;
    default: refuse(IDS_STORAGE_OTHER); break;
    }
    return r;
}

ReportProperties::ReportProperties(AtRepFr& report, IReportPropertiesHost& host) : m_report(report), m_host(host) {
    screenReport = host.IsScreenReport();
    catalogName = host.GetCatalogName();
    catalogPath = host.GetCatalogPath();
    metric = host.UsesMetricUnits();
    // For a screen report the host sets up the page size before the size and margins are read
    // below.
    if (screenReport) host.SetupPageSize();

    printerPaper = report.FollowsPrinter();
    // With the printer's paper, width and height stay 0 here and so receive the default paper
    // below, which gives the size edits a start value if the user turns the printer's paper off.
    if (!printerPaper) {
        width = ToDisplay(report.GetPageSize().cx);
        height = ToDisplay(report.GetPageSize().cy);
    }
    wideColumns = report.IsFullWidth();
    marginLeft = ToDisplay(report.GetMargin(MARGIN_LEFT));
    marginRight = ToDisplay(report.GetMargin(MARGIN_RIGHT));
    marginTop = ToDisplay(report.GetMargin(MARGIN_TOP));
    marginBottom = ToDisplay(report.GetMargin(MARGIN_BOTTOM));
    // One missing dimension replaces both, so a stored width is never paired with a default
    // height.
    if (width == 0 || height == 0) {
        width = metric ? kDefaultWidthMetric : kDefaultWidthInches;
        height = metric ? kDefaultHeightMetric : kDefaultHeightInches;
    }
    portrait = report.IsPortrait();
    // The report keeps its size in portrait form, and the defaults are portrait too; the fields
    // hold it as shown.
    if (!portrait) std::swap(width, height);

    zoomPercent = report.GetZoomPercent();
    zoomMode = report.GetZoomMode();
    macro = report.GetFirstText();
    secondMacro = report.GetSecondText();
    dataFrame = report.GetDataFrame();
    CObList collected;
    report.CollectFrames(collected);
    // GetNext moves pos on, so the loop header has no step. Collected objects that are not an
    // AtFrame are left out of the list.
    for (POSITION pos = collected.GetHeadPosition(); pos != nullptr;) {
        if (auto* pFrame = dynamic_cast<AtFrame*>(collected.GetNext(pos))) frames.push_back(pFrame);
    }

    // The order fixes the indexes that ToggleBand receives: 0 blank, 1 header, 2 body, 3 footer, 4
    // blank.
    bands.push_back(ReportBandRow{});
    bands.push_back(ReportBandRow{ReportBandRow::PAGE_HEADER, ZelGetString(IDS_PAGE_HEADER_NAME),
                                  BandShown(report.GetHeaderFrame())});
    bands.push_back(ReportBandRow{ReportBandRow::BODY, ZelGetString(IDS_PAGE_BODY_NAME), FALSE});
    bands.push_back(ReportBandRow{ReportBandRow::PAGE_FOOTER, ZelGetString(IDS_PAGE_FOOTER_NAME),
                                  BandShown(report.GetFooterFrame())});
    bands.push_back(ReportBandRow{});

    // The stored picture when it is the user's own; else one drawn from
    // the report as it is now (the stored one when none can be drawn).
    const BOOL bStored = host.ReadStoredPreview(preview);
    // Drawing goes into a separate buffer, so a failed DrawPreview leaves the stored bytes in
    // place.
    if (!bStored || !preview.custom) {
        preview.custom = FALSE;
        std::vector<BYTE> drawn;
        if (host.DrawPreview(drawn)) preview.packedBitmap = std::move(drawn);
    }
}

// Turning the option off only marks the present picture as the user's own; its bytes stay.
void ReportProperties::SetPreviewDrawnFromReport(BOOL bDrawn) {
    preview.custom = bDrawn ? FALSE : TRUE;
    if (!bDrawn) return;
    std::vector<BYTE> drawn;
    if (m_host.DrawPreview(drawn)) preview.packedBitmap = std::move(drawn);
}

// Zero and negative lengths show as 0, and the cap keeps the result within a WORD. A hundredth of
// an inch is 2.54 tenths of a millimetre, and adding 127, half of 254, rounds to the nearest: 2100
// gives 210127 / 254 = 827.
WORD ReportProperties::ToDisplay(LONG value) const {
    if (value <= 0) return 0;
    value = std::min<LONG>(value, 32767);
    return static_cast<WORD>(metric ? value : (value * 100 + 127) / 254);
}

// Sets bChanged but never clears it, so one flag can collect several calls; the caller starts it
// at FALSE. The inch branch shows why the stored value matters: 2100 shows as 827, which would
// convert back to 2101, so an untouched 827 returns 2100.
LONG ReportProperties::FromDisplay(WORD shown, LONG stored, BOOL& bChanged) const {
    if (metric) {
        if (shown != stored) bChanged = TRUE;
        return shown;
    }
    // A value left alone shows as the stored one did: keep the stored one.
    if (shown == ToDisplay(stored)) return stored;
    bChanged = TRUE;
    return (static_cast<LONG>(shown) * 254 + 50) / 100;
}

// ---- the Type page ----

BOOL ReportProperties::AcceptCatalogPath(const CString& typedPath) {
    // The path is judged in three steps: an unchanged or already confirmed path passes, a refused
    // one shows its reason, and the others ask a question.
    CString path = typedPath;
    path.Trim();
    CString oldFull = catalogPath;
    CString newFull = path;
    // Full paths serve the comparison only; the check, the messages and catalogPath use the path
    // as typed and trimmed. Empty paths are not expanded, so that they still compare as empty.
    if (m_host.IsSnapshot()) {
        if (!oldFull.IsEmpty()) oldFull = GetFullPath(oldFull);
        if (!newFull.IsEmpty()) newFull = GetFullPath(newFull);
    }
    // After one confirmation a further path is stored without another CheckCatalog call. An
    // unchanged path leaves catalogPath and catalogChanged alone.
    if (oldFull == newFull || m_bCatalogConfirmed) {
        if (m_bCatalogConfirmed) catalogPath = path;
        return TRUE;
    }
    CString outcomeText;
    const int nOutcome = m_host.CheckCatalog(path, outcomeText);
    const CatalogCheckReaction reaction = ReactionToCatalogOutcome(nOutcome);
    if (reaction.kind == CatalogCheckReaction::REFUSE) {
        if (reaction.pathError) {
            ZelMessageBeep(MB_ICONSTOP);
            // The outcome does not tell which part of the path failed, so the folder is tested
            // here: if it exists the message names the file, otherwise the folder.
            const CString folder = GetDirectoryPart(path);
            if (DirectoryExists(folder)) {
                ZelMessageBoxById(IDS_FILE_NOT_WRITABLE, MB_ICONSTOP, path.GetString());
            } else {
                ZelMessageBoxById(IDS_FOLDER_MISSING, MB_ICONSTOP, folder.GetString());
            }
        } else if (nOutcome == 9) {
            // For outcome 9 the outcome text goes into the version line; when it is empty, the
            // text for an unknown writer stands in.
            CString detail = ZelGetString(IDS_CATALOG_WRITER_UNKNOWN);
            if (!outcomeText.IsEmpty()) AfxFormatString1(detail, IDS_CCR_VERSION_LINE, outcomeText.GetString());
            ZelMessageBoxById(reaction.messageId, MB_ICONSTOP, path.GetString(), (CString(" ") + detail).GetString());
        } else if (nOutcome == 11) {
            // The other catalog's security text is not shown: it is not
            // this report's to reveal.
            ZelMessageBoxById(reaction.messageId, MB_ICONSTOP);
        } else {
            // Messages without an insert leave it out.
            ZelMessageBoxById(reaction.messageId, MB_ICONSTOP, path.GetString(), "");
        }
        return FALSE;
    }
    CString question;
    // The inserts are the old path, the new path and the reason, in that order. The first points
    // into catalogPath, so catalogPath may be assigned only after the question has been formatted.
    const char* inserts[] = {catalogPath.GetString(), path.GetString(), ZelGetString(reaction.messageId)};
    AfxFormatStrings(question, IDS_REPDLG_CATALOG_CONFIRM, inserts, 3);
    const UINT style = MB_YESNO | reaction.icon | (reaction.noIsDefault ? MB_DEFBUTTON2 : 0u);
    // Any answer but Yes leaves the working copy as it was, and the next attempt is checked again.
    if (ZelMessageBoxText(question.GetString(), style) != IDYES) return FALSE;
    m_bCatalogConfirmed = TRUE;
    catalogChanged = TRUE;
    catalogPath = path;
    return TRUE;
}

std::vector<AtFrame*> ReportProperties::DataFrameChoices(BOOL& bOffersNone) const {
    ReportQueryMediator* pQuery = QueryOf(m_report);
    // The mediator and its query are tested first, so a report without a query counts as no
    // crosstab and offers every frame.
    const BOOL bCrosstab = pQuery != nullptr && pQuery->GetQuery() != nullptr && pQuery->IsXtabQuery();
    bOffersNone = !bCrosstab;
    std::vector<AtFrame*> choices;
    for (AtFrame* pFrame : frames) {
        if (!bCrosstab || dynamic_cast<AtListFr*>(pFrame) != nullptr) choices.push_back(pFrame);
    }
    return choices;
}

// ---- the Size page ----

BOOL ReportProperties::ParseMeasure(const CString& text, char decimalSeparator, WORD& value) const {
    // Value is written only on success, so the caller's previous measure survives a refused text.
    // Spaces and signs are refused like letters. With a comma as separator, "21,5" becomes "21.5"
    // and then 2150.
    const std::string s = text.GetString();
    std::string plain;
    int nSeparators = 0;
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            plain += c;
        } else if (c == decimalSeparator && ++nSeparators == 1) {
            plain += '.';
        } else {
            return FALSE;
        }
    }
    double d = (plain.empty() || plain == ".") ? 0.0 : std::strtod(plain.c_str(), nullptr);
    d *= 100.0;
    // The cap is tested before the cast, since a long row of digits could exceed a LONG. Adding
    // 0.5 rounds to the nearest hundredth: 0.126 gives 12.6 and then 13.
    LONG n = d > 32767.0 ? 32767 : d < 0.0 ? 0 : static_cast<LONG>(d + 0.5);
    if (metric && n > 0 && n < 3) n = 3;
    // 129 inches is the largest whole inch limit that fits the frame's lengths: 12900 converts to
    // 32766, while 12901 would give 32769, above 32767.
    if (!metric && n > 12900) n = 12900;
    value = static_cast<WORD>(n);
    return TRUE;
}

// Turns hundredths into text with two decimals, so 850 becomes "8.50", or "8,50" with a comma.
CString ReportProperties::FormatMeasure(WORD value, char decimalSeparator) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value / 100.0);
    for (char* p = buffer; *p != '\0'; ++p) {
        if (*p == '.') *p = decimalSeparator;
    }
    return CString(buffer);
}

void ReportProperties::SetPortrait(BOOL bPortrait) {
    // Both sides are reduced to true or false, because a BOOL may hold a nonzero value other than
    // TRUE. Without this early return a repeated call would swap the size and turn the margins
    // again.
    if ((bPortrait != FALSE) == (portrait != FALSE)) return;
    portrait = bPortrait;
    std::swap(width, height);
    // All four margins are saved first because the assignments overwrite one another. Left 10, top
    // 20, right 30, bottom 40 become top 10, right 20, bottom 30, left 40 in landscape; the other
    // branch is the exact inverse, so switching there and back restores them.
    const WORD top = marginTop, left = marginLeft, right = marginRight, bottom = marginBottom;
    if (!bPortrait) {
        marginTop = left;
        marginRight = top;
        marginBottom = right;
        marginLeft = bottom;
    } else {
        marginTop = right;
        marginLeft = top;
        marginBottom = left;
        marginRight = bottom;
    }
}

void ReportProperties::ShownPrinterPaper(WORD& shownWidth, WORD& shownHeight) const {
    SIZE paper{0, 0};
    shownWidth = shownHeight = 0;
    if (!m_host.GetPrinterPaper(paper)) return;
    shownWidth = ToDisplay(paper.cx);
    shownHeight = ToDisplay(paper.cy);
    if (!portrait) std::swap(shownWidth, shownHeight);
}

// An index past the list is ignored. The band frame itself changes only in Apply.
void ReportProperties::ToggleBand(size_t index) {
    if (index >= bands.size()) return;
    ReportBandRow& row = bands[index];
    if (row.kind == ReportBandRow::PAGE_HEADER || row.kind == ReportBandRow::PAGE_FOOTER) row.checked = !row.checked;
}

// ---- the Zoom page ----

ReportZoomChoice ReportProperties::ZoomChoice() const {
    // The fit modes come first because zoomPercent keeps its last value while they are active; a
    // leftover 100 must not show as the 100 percent choice.
    if (zoomMode == ZOOM_FIT_WIDTH) return ZOOM_CHOICE_FIT_WIDTH;
    if (zoomMode == ZOOM_FIT_PAGE) return ZOOM_CHOICE_FIT_PAGE;
    if (zoomPercent == 200) return ZOOM_CHOICE_200;
    if (zoomPercent == 100) return ZOOM_CHOICE_100;
    if (zoomPercent == 75) return ZOOM_CHOICE_75;
    return ZOOM_CHOICE_EXPLICIT;
}

// The fit choices leave zoomPercent untouched, and a refused explicit percentage changes neither
// mode nor percentage.
BOOL ReportProperties::AcceptZoom(ReportZoomChoice choice, int nExplicitPercent) {
    switch (choice) {
    case ZOOM_CHOICE_FIT_WIDTH: zoomMode = ZOOM_FIT_WIDTH; return TRUE;
    case ZOOM_CHOICE_FIT_PAGE: zoomMode = ZOOM_FIT_PAGE; return TRUE;
    case ZOOM_CHOICE_75: zoomMode = ZOOM_PERCENT; zoomPercent = 75; return TRUE;
    case ZOOM_CHOICE_100: zoomMode = ZOOM_PERCENT; zoomPercent = 100; return TRUE;
    case ZOOM_CHOICE_200: zoomMode = ZOOM_PERCENT; zoomPercent = 200; return TRUE;
    case ZOOM_CHOICE_EXPLICIT: break;
    }
    if (nExplicitPercent < 20 || nExplicitPercent > 200) return FALSE;
    zoomMode = ZOOM_PERCENT;
    zoomPercent = nExplicitPercent;
    return TRUE;
}

// ---- OK ----

void ReportProperties::Apply() {
    // The view's modified flag stays as it is, also when the governor
    // forbids layout changes: what is written here is kept with the report.
    m_host.PushUndo(IDS_UNDO_LAYOUT_CHANGE);

    // The document is told of a new catalog only after a confirmed change to a path that is not
    // empty.
    const BOOL bPathChanged = catalogChanged && !catalogPath.IsEmpty();
    m_host.SetCatalog(catalogName, catalogPath, bPathChanged);
    m_report.SetFullWidth(wideColumns);

    // The shown size back in portrait form, each dimension against its own.
    BOOL bSizeChanged = FALSE;
    if (!printerPaper) {
        // The swap works on local copies, so width and height keep the form in which they are
        // shown.
        WORD shownWidth = width, shownHeight = height;
        if (!portrait) std::swap(shownWidth, shownHeight);
        const SIZE stored = m_report.GetPageSize();
        const LONG cx = FromDisplay(shownWidth, stored.cx, bSizeChanged);
        const LONG cy = FromDisplay(shownHeight, stored.cy, bSizeChanged);
        m_report.StorePageSize(SIZE{cx, cy});
    } else if (!m_report.FollowsPrinter()) {
        // Going over to the printer's paper compares no dimensions, so the change is recorded
        // here.
        bSizeChanged = TRUE;
    }
    // Has to follow the branch above, which still asks the report for its old setting.
    m_report.SetFollowsPrinter(printerPaper);

    BOOL bMarginsChanged = FALSE;
    // RECT takes left, top, right, bottom in this order. Each margin is compared with its own
    // stored value, and all four share one flag.
    RECT margins{FromDisplay(marginLeft, m_report.GetMargin(MARGIN_LEFT), bMarginsChanged),
                 FromDisplay(marginTop, m_report.GetMargin(MARGIN_TOP), bMarginsChanged),
                 FromDisplay(marginRight, m_report.GetMargin(MARGIN_RIGHT), bMarginsChanged),
                 FromDisplay(marginBottom, m_report.GetMargin(MARGIN_BOTTOM), bMarginsChanged)};
    if ((bMarginsChanged || bSizeChanged) && !screenReport) m_host.SetupPageSize();
    SIZE paper{0, 0};
    // The printer's border is left out only for a screen report without a default printer; the
    // paper size fetched here serves just as that test.
    if (!(m_host.IsScreenReport() && !m_host.GetPrinterPaper(paper))) m_host.ClampMarginsToPrinter(margins);
    // Follows the printer's clamp, which may have raised a margin.
    margins.left = ClampToWord(margins.left);
    margins.top = ClampToWord(margins.top);
    margins.right = ClampToWord(margins.right);
    margins.bottom = ClampToWord(margins.bottom);
    m_report.SetMargins(margins);
    m_report.SetPageSize(m_report.GetPageSize());

    m_report.SetTexts(macro, secondMacro);
    m_report.SetDataFrame(dataFrame);

    const BOOL bLayoutChanged = (screenReport != FALSE) != (m_host.IsScreenReport() != FALSE);
    if (bLayoutChanged) m_host.SetScreenReport(screenReport);
    // Read before SetPortrait, after which the two would no longer differ.
    const BOOL bOrientationChanged = (portrait != FALSE) != (m_report.IsPortrait() != FALSE);
    m_report.SetPortrait(portrait);
    if (bLayoutChanged || bOrientationChanged) m_host.RefreshLayout();

    if (zoomMode != m_report.GetZoomMode() || zoomPercent != m_report.GetZoomPercent()) {
        m_report.SetZoom(zoomMode, zoomPercent);
        m_host.ScrollToTopLeft();
    }

    for (const ReportBandRow& row : bands) {
        // Body and blank rows have no frame here and are skipped, as is a header or footer the
        // report lacks.
        AtFormFr* pBand = row.kind == ReportBandRow::PAGE_HEADER   ? m_report.GetHeaderFrame()
                          : row.kind == ReportBandRow::PAGE_FOOTER ? m_report.GetFooterFrame()
                                                                   : nullptr;
        if (pBand == nullptr) continue;
        if (row.checked) {
            // Height 0 would keep the band invisible even when it is not hidden. Unchecking only
            // hides the band, so its height is still there when it is turned on again.
            if (pBand->GetHeight() == 0) pBand->SetHeight(kShownBandHeight);
            pBand->SetHidden(FALSE);
        } else {
            pBand->SetHidden(TRUE);
        }
    }

    // Tries once more to draw when the working copy has no picture; a picture already present,
    // drawn or the user's own, is kept.
    if (!preview.HasPicture()) m_host.DrawPreview(preview.packedBitmap);
    m_host.StorePreview(preview);

    if (!screenReport && (bSizeChanged || bMarginsChanged)) {
        m_host.RefreshLayout();
        m_host.UpdateAllViews(kHintLayoutChanged);
    }
}
