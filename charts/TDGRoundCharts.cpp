// The kinds without axes: the radar and the single pie.
#include "ChartRecords.h"
#include "TDGChartKinds.h"

#include "platform/charting/ChartAttributes.h"

using namespace chartattr;

TDGRadar::TDGRadar() {
    SetChartType(5, 13, 0);
    m_templateName = "TRADAR_3TF";
}

// The label height must go out between set-up, which makes the environment that scales it, and
// DrawBody, which draws.
void TDGRadar::Draw(CDC* pDC, const CRect& rect) {
    if (!SetupDrawEnvironment(pDC, rect)) return;
    if (m_loaded && m_labelHeight != 0) SetObjectTextHeight(kObjXLabels, m_labelHeight);
    DrawBody();
}

// Any nonzero mode counts as shown. Hidden is 0 here, while the category kinds send 2 for the same
// attribute.
void TDGRadar::SetDataLabels(int nMode) {
    SetAttrSI(kXLabels, nMode != 0 ? 1 : 0);
}

void TDGRadar::SetDataLabelFont(CString face, BYTE pitchAndFamily, int nStyle, int nHeight) {
    m_labelHeight = nHeight;
    SetObjectFont(kObjXLabels, face, pitchAndFamily, nStyle);
}

// Needs a loaded chart, since the font and label switch go straight to the engine; the height 30
// waits for Draw.
void TDGRadar::ApplyDefaultLook() {
    SetDataLabelFont("Rmn", 0x12, 3, 30);
    SetDataLabels(1);
}

TDGSinglePie::TDGSinglePie() {
    SetChartType(4, 0, 0);
    m_templateName = "TPIE_3TF";
}

void TDGSinglePie::Draw(CDC* pDC, const CRect& rect) {
    if (!SetupDrawEnvironment(pDC, rect)) return;
    if (m_loaded) {
        // Sent at each drawing of a loaded chart, so it replaces any value a caller passed to
        // SetPieAttr191 before.
        SetPieAttr191(1);
        if (m_labelHeight != 0) SetObjectTextHeight(kObjPieLabels, m_labelHeight);
    }
    DrawBody();
}

// The mode is the second word of a pair whose first word is fixed; it is clamped to 16 bits.
void TDGSinglePie::SetDataLabels(int nMode) {
    const SHORT record[2] = {-11, ChartWord(nMode)};
    SetAttrSI(kPieLabelMode, record);
}

void TDGSinglePie::SetDataLabelFont(CString face, BYTE pitchAndFamily, int nStyle, int nHeight) {
    m_labelHeight = nHeight;
    SetObjectFont(kObjPieLabels, face, pitchAndFamily, nStyle);
}

void TDGSinglePie::ExplodeSlice(int nSlice, int nDistance) {
    const SHORT record[2] = {ChartWord(nSlice), ChartWord(nDistance)};
    SetAttrSI(kExplodeSlice, record);
}

// One value drives two attributes: 40 sends the size 40 and the switch 1, while 0 sends 0 for
// both.
void TDGSinglePie::SetPieAttr210(int nValue) {
    SetAttrSI(kPieHole, nValue);
    SetAttrSI(kPieHoleShown, nValue != 0 ? 1 : 0);
}

void TDGSinglePie::SetPieAttr192(int nValue) {
    SetAttrSI(kPieSize, nValue);
}

void TDGSinglePie::SetPieAttr196(int nValue) {
    SetAttrSI(kPieLabelStyle, nValue);
}

void TDGSinglePie::SetPieAttr191(int nValue) {
    SetAttrSI(kPieBorders, nValue);
}

// Overwrites the slice, hole, size and label settings made before it, so a caller's own choices
// must come afterwards.
void TDGSinglePie::ApplyDefaultLook() {
    ExplodeSlice(2, 30);
    SetPieAttr196(11);
    SetPieAttr210(40);
    SetPieAttr192(50);
    SetDataLabelFont("Rmn", 0x12, 3, 30);
}
