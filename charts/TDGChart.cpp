/*
 * Takes one engine chart from template to finished picture. LoadTemplate comes first: it allocates
 * the chart the setters send to and stores the counts SetData loops over. Text heights are the
 * exception, waiting in fields until a draw environment exists to scale them. Draw makes that
 * environment and DrawBody then sends the heights and draws; the chart kinds override Draw to put
 * their own heights between these two steps.
 */
#include "TDGChart.h"
#include "ChartFailures.h"
#include "ChartRecords.h"

#include "platform/charting/ChartAttributes.h"
#include "platform/charting/ChartTemplates.h"

#include <algorithm>
#include <cstring>

using namespace chartattr;

namespace {

// Writes the low byte first, whatever the machine's byte order: 300 (0x012C) is stored as 0x2C,
// 0x01. Only the low 16 bits of the value survive.
void PutWord(BYTE* p, int at, int value) {
    p[at] = static_cast<BYTE>(value);
    p[at + 1] = static_cast<BYTE>(value >> 8);
}

}  // namespace

TDGChart::TDGChart() = default;

// The object owns both engine pointers. Either can be null here: the chart if no load was tried,
// the environment if nothing was drawn or a metafile drawing has already released it.
TDGChart::~TDGChart() {
    if (m_chart != nullptr) {
        GetGraphDataInfo(m_chart, m_dataInfo.data());
    }
    if (m_env != nullptr) FreeDrawEnvPtr(m_env);
    if (m_chart != nullptr) FreeGraphPtr(m_chart);
}

// ---- loading ----

BOOL LoadTemplateResource(GraphPtr hChart, int nCode, const CString& templateName) {
    // Each step runs only if the one before it succeeded, and all paths meet at the clean-up
    // below, so the memory file is released after a failure too.
    BOOL loaded = FALSE;
    RamFilePtr file = AllocRamFile(0);
    ChartIO io;
    bool opened = false;
    if (file == nullptr) {
        ReportChartFailure("1");
    } else if (IOopen(&io, GetRamFileName(file), 0, 1) != kChartOk) {
        ReportChartFailure("2");
    } else {
        // Noted separately because the clean-up may close io only after a successful open.
        opened = true;
        const std::optional<std::string_view> resource = FindChartTemplate(templateName.GetString());
        if (!resource) {
            ReportChartFailure("3");
        } else if (IOwrite(&io, resource->data(), static_cast<long>(resource->size())) !=
                   static_cast<long>(resource->size())) {
            // A short write counts as failure, so the engine is never handed part of a template.
            ReportChartFailure("4");
        } else if (IOseek(&io, 0, 0) != kChartOk ||
                   Load_TIFFGraphPath(&io, hChart, static_cast<SHORT>(nCode)) != kChartOk) {
            // The write leaves the position at the end of the data, so the file is rewound to 0
            // before the engine reads it.
            ReportChartFailure("5");
        } else {
            loaded = TRUE;
        }
    }
    if (opened) IOclose(&io);
    if (file != nullptr) FreeRamFile(file);
    return loaded;
}

// Failure can leave m_chart allocated but m_loaded at 0; DrawBody then draws nothing, and the
// destructor frees the chart.
BOOL TDGChart::LoadTemplate(int nSeries, int nGroups) {
    m_series = nSeries;
    m_groups = nGroups;
    m_chart = AllocGraphPtr();
    if (m_chart == nullptr) {
        // Formatting may run inside painting: no exception leaves here; the
        // caller draws its placeholder.
        ReportChartFailure("Failed to allocate the graph pointer for TDG SDK");
        return FALSE;
    }
    // Both counts are stored below as 16-bit words and passed to the engine as SHORT, so 32767 is
    // the largest that fits.
    if (nSeries < 1 || nGroups < 1 || nSeries > 32767 || nGroups > 32767) {
        return FALSE;
    }
    // The engine's block is read first and only some bytes are rewritten, so that the rest goes
    // back unchanged.
    GetGraphDataInfo(m_chart, m_dataInfo.data());
    BYTE* info = m_dataInfo.data();
    std::memset(info, 0, 28);
    PutWord(info, 28, 1);
    // With 3 series and 12 groups, bytes 30 and 31 become 12, 0 and bytes 32 and 33 become 3, 0.
    PutWord(info, 30, nGroups);
    PutWord(info, 32, nSeries);
    // Bytes 34 to 37 keep the engine's key of the chart: the way back to the
    // chart is the engine's own, not an address that would not fit.
    PutWord(info, 38, 1);
    if (SetGraphDataInfo(m_chart, info) != kChartOk) {
        return FALSE;
    }
    if (!LoadTemplateResource(m_chart, 223, m_templateName)) {
        ReportChartFailure("Failed to load the template file for TDG SDK");
        return FALSE;
    }
    // Runs after the template is in, as do the type and variant below, so the values set here are
    // not overwritten by those the template brings.
    SetGraphAttrSI(m_chart, 0, kClearData, nullptr);
    ::CreateRisers(m_chart, ChartWord(nSeries));
    const SHORT type[2] = {ChartWord(m_major), ChartWord(m_minor)};
    SetGraphAttrSI(m_chart, 0, kChartType, type);
    SetAttrSI(kVariant, m_variant);
    SetAttrSI(kRedraw, 1);
    // Set only once all steps are done; the drawing code tests this flag, not m_chart.
    m_loaded = 1;
    return TRUE;
}

// Only remembers the three numbers. LoadTemplate sends them, so a call after loading does not
// change the engine's chart, though SetRiserColor reads m_major at once.
void TDGChart::SetChartType(int nMajor, int nMinor, int nVariant) {
    m_major = nMajor;
    m_minor = nMinor;
    m_variant = nVariant;
}

// ---- records ----

void TDGChart::SetAttrSI(int nAttribute, int nValue) {
    // The cast wraps where ChartWord would clamp: 70000 becomes 4464, not 32767.
    const SHORT value = static_cast<SHORT>(nValue);  // the engine reads the low half
    SetGraphAttrSI(m_chart, 0, static_cast<SHORT>(nAttribute), &value);
}

// No length goes with the record, so the caller must pass one of the size and layout the attribute
// expects.
void TDGChart::SetAttrSI(int nAttribute, const void* pRecord) {
    SetGraphAttrSI(m_chart, 0, static_cast<SHORT>(nAttribute), pRecord);
}

// The array must hold m_series * m_groups values. With 2 series of 3 groups, series 1, group 2 is
// read from index 1 * 3 + 2 = 5. Before a load both counts are 0 and nothing is sent.
void TDGChart::SetData(const double* pValues) {
    if (pValues == nullptr) return;
    for (int i = 0; i < m_series; ++i) {
        for (int j = 0; j < m_groups; ++j) {
            SetGraphRowColData(m_chart, static_cast<SHORT>(i), static_cast<SHORT>(j), pValues[i * m_groups + j]);
        }
    }
}

// Empty text sends nothing, so it cannot be used to clear a title; the series and groups titles
// work the same way.
void TDGChart::SetTitle(CString text) {
    if (!text.IsEmpty()) SetGraphTitle(m_chart, text);
}

void TDGChart::SetSeriesTitle(CString text) {
    if (!text.IsEmpty()) SetGraphSeriesTitle(m_chart, text);
}

void TDGChart::SetGroupsTitle(CString text) {
    if (!text.IsEmpty()) SetGraphGroupsTitle(m_chart, text);
}

// The array must hold at least nCount pointers; the count is not compared with the number of
// series loaded.
void TDGChart::SetSeriesLabels(int nCount, char** ppLabels) {
    if (ppLabels == nullptr) return;
    for (int i = 0; i < nCount; ++i) SetGraphSeriesLabel(m_chart, static_cast<SHORT>(i), ppLabels[i]);
}

void TDGChart::SetGroupLabels(int nCount, char** ppLabels) {
    if (ppLabels == nullptr) return;
    for (int i = 0; i < nCount; ++i) SetGraphGroupsLabel(m_chart, static_cast<SHORT>(i), ppLabels[i]);
}

// The font goes out at once, but the height waits for DrawBody because scaling needs the draw
// environment. A height of 0 means none is set.
void TDGChart::SetTitleFont(CString face, BYTE pitchAndFamily, int nStyle, int nHeight) {
    m_titleHeight = nHeight;
    SetObjectFont(kObjTitle, face, pitchAndFamily, nStyle);
}

void TDGChart::SetLegendFont(CString face, BYTE pitchAndFamily, int nStyle, int nHeight) {
    m_legendHeight = nHeight;
    SetObjectFont(kObjLegendText, face, pitchAndFamily, nStyle);
}

void TDGChart::SetObjectFont(int nObject, CString face, BYTE pitchAndFamily, int nStyle) {
    // The face is copied as it stands (never read as a format).
    const std::array<BYTE, 36> font = ChartFontRecord(face.GetString(), pitchAndFamily);
    SetGraphAttr(m_chart, 1, static_cast<SHORT>(nObject), kChartNone, kChartNone, kFont, font.data());
    const int32_t style = nStyle;
    SetGraphAttr(m_chart, 1, static_cast<SHORT>(nObject), kChartNone, kChartNone, kFontStyle, &style);
}

// Needs m_env, so it may be called only after SetupDrawEnvironment has succeeded. The height is
// clamped to 16 bits before scaling.
void TDGChart::SetObjectTextHeight(int nObject, int nHeight) {
    const int32_t value = dvScaleHeight(m_env, ChartWord(nHeight));
    SetGraphAttr(m_chart, 1, static_cast<SHORT>(nObject), kChartNone, kChartNone, kTextHeight, &value);
}

// The frame is made solid first, then the frame, plot area and legend box all get the same colour.
// The legend box is addressed with 2 as the second argument, the others with 1.
void TDGChart::SetBackgroundColor(COLORREF color) {
    const int32_t solid = 0;
    SetGraphAttr(m_chart, 1, kObjFrame, kChartNone, kChartNone, kFillStyle, &solid);
    const std::array<WORD, 3> record = ChartColorRecord(color);
    SetGraphAttr(m_chart, 1, kObjFrame, kChartNone, kChartNone, kColor, record.data());
    SetGraphAttr(m_chart, 1, kObjPlotArea, kChartNone, kChartNone, kColor, record.data());
    SetGraphAttr(m_chart, 2, kObjLegendBox, kChartNone, kChartNone, kColor, record.data());
}

// The index names a series or a group, and the other position gets kChartNone. Index 2 by series
// is sent as (2, kChartNone), by group as (kChartNone, 2).
void TDGChart::SetRiserColor(int nIndex, COLORREF color, BOOL bBySeries) {
    const std::array<WORD, 3> record = ChartColorRecord(color);
    const SHORT series = bBySeries ? ChartWord(nIndex) : kChartNone;
    const SHORT group = bBySeries ? kChartNone : ChartWord(nIndex);
    // Major type 3, the one TDGLine sets, is coloured through its line object and line colour;
    // other types use the riser's colour.
    if (m_major == 3) {
        SetGraphAttr(m_chart, 1, kObjLineRiser, series, group, kLineColor, record.data());
    } else {
        SetGraphAttr(m_chart, 1, kObjRiser, series, group, kColor, record.data());
    }
}

void TDGChart::ShowLegend(BOOL bShow) {
    SetAttrSI(kLegendShown, bShow ? 1 : 0);
    if (bShow) SetAttrSI(kLegendAutoText, 1);
}

void TDGChart::CreateRisers(int nCount) {
    ::CreateRisers(m_chart, ChartWord(nCount));
}

void TDGChart::SetAttr460(int nValue) {
    SetAttrSI(kColorByGroup, nValue);
}

void TDGChart::ClearAttr12() {
    const SHORT zero = 0;
    SetGraphAttr(m_chart, 1, kChartNone, kChartNone, kChartNone, kRiserOutline, &zero);
}

// ---- drawing ----

BOOL TDGChart::SetupDrawEnvironment(CDC* pDC, const CRect& rect) {
    if (pDC == nullptr) return FALSE;
    SHORT port = kPortDeviceContext;
    m_pDC = pDC;
    // Metafile mode is on by default, so drawing straight to the caller's DC needs
    // SetMetafileMode(FALSE) first. The caller's DC must be non-null in both modes.
    if (m_metafileMode) {
        // A recording of the rectangle, its logical units those of the
        // rectangle, its origin at the rectangle's top-left.
        m_recording = CDC::CreateRecording(std::max<LONG>(1, std::abs(rect.Width())),
                                           std::max<LONG>(1, std::abs(rect.Height())));
        // Handles rectangles with swapped edges: left 100, right 20, top 50, bottom 90 gives an 80
        // by 40 recording with its origin at (20, 50). Empty sides count as 1.
        m_recording->SetWindowOrg(std::min(rect.left, rect.right), std::min(rect.top, rect.bottom));
        m_pDC = m_recording.get();
        port = kPortMetafile;
    }
    // An environment belongs to one DC, so each drawing replaces the one left by the drawing
    // before.
    if (m_env != nullptr) FreeDrawEnvPtr(m_env);
    m_env = AllocDrawEnvPtr(m_pDC, port);
    if (m_env == nullptr) {
        ReportChartFailure("Failed to allocate the graph env pointer");
        return FALSE;
    }
    DESetPortInfo(m_env, m_pDC, port);
    const RECT dest{rect.left, rect.top, rect.right, rect.bottom};
    if (DESetDestRect(m_env, &dest) != kChartOk) {
        ReportChartFailure("Failed to set the destionation rect for TDG SDK");
        return FALSE;
    }
    if (DESetDrawProcs(m_env, nullptr) != kChartOk) {
        ReportChartFailure("Failed to set the draw proc for TDG SDK");
        return FALSE;
    }
    return TRUE;
}

void TDGChart::Draw(CDC* pDC, const CRect& rect) {
    if (!SetupDrawEnvironment(pDC, rect)) return;
    DrawBody();
}

// Expects the environment from SetupDrawEnvironment. It must be reached after each successful
// set-up, even with no chart loaded, because it also closes the recording.
void TDGChart::DrawBody() {
    if (m_loaded) {
        if (m_titleHeight != 0) SetObjectTextHeight(kObjTitle, m_titleHeight);
        // Automatic legend text is the default and is switched back on at each drawing; an
        // explicit height turns it off again, so that the height applies.
        SetAttrSI(kLegendAutoText, 1);
        if (m_legendHeight != 0) {
            SetAttrSI(kLegendAutoText, 0);
            SetObjectTextHeight(kObjLegendText, m_legendHeight);
        }
        SetAttrSI(kDepth, m_depth);
        DrawBegin(m_env);
        // Placement gets a begin and end pair of its own, before the pair that draws the chart.
        PlaceDefaultElements(m_env, m_chart, 53107, 0);
        DrawEnd(m_env);
        DrawBegin(m_env);
        DrawTheGraph(m_env, m_chart, 1, 1, 1);
        DrawEnd(m_env);
    }
    // The recording is always closed; it holds a picture only when a chart
    // was drawn into it.
    if (m_recording) {
        if (m_loaded) m_metafile = m_recording->CloseRecording();
        m_recording.reset();
        m_pDC = nullptr;
        // The environment was made on the recording just destroyed, so it goes too. When drawing
        // to a caller's DC it is kept until the next set-up or the destructor.
        if (m_env != nullptr) {
            FreeDrawEnvPtr(m_env);
            m_env = nullptr;
        }
    }
}
