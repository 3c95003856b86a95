// The record each attribute carries and what it changes in a chart.
#include "ChartAttributes.h"
#include "ChartApply.h"

#include <cstring>

namespace chartattr {

// ApplyChartRecord indexes the value bytes without checking their number, so each size here must
// cover the last value its case reads there. Zero is a known attribute without a value; nullopt is
// an unknown one. A new attribute needs an entry in both switches.
std::optional<size_t> RecordSize(SHORT nAttribute) {
    switch (nAttribute) {
        case kRedraw: case kLegendAutoText: case kXLabelsAutoText: case kXyXLabelsAutoText: case kYLabelsAutoText:
        case kBarWidth: case kRiserOutline: case kVariant: case kDepth: case kLineWidth: case kLegendShown:
        case kXLabels: case kXyXLabels: case kYLabels: case kPieBorders: case kPieSize: case kPieLabelStyle:
        case kPieHole: case kPieHoleShown: case kColorByGroup: case kFontStyle:
            return 2;
        case kSeriesLineStyle: case kPieLabelMode: case kExplodeSlice: case kChartType: case kAxisSetting:
        case kFillStyle: case kTextHeight:
            return 4;
        case kColor: case kLineColor:
            return 6;
        case kCategoryGrid:
            return 10;
        case kXScale: case kYScale:
            return 14;
        case kXRange: case kYRange:
            return 18;
        case kFont:
            return kFontRecordSize;
        case kClearData:
            return 0;
        default:
            return std::nullopt;
    }
}

}  // namespace chartattr

using namespace chartattr;

namespace {

// The index counts 16-bit values, not bytes, and the vector must hold at least 2 * i + 2 bytes.
// The cast brings back the sign: bytes F5 FF give 0xFFF5, which is -11.
SHORT Word(const std::vector<BYTE>& v, size_t i) {
    return static_cast<SHORT>(v[2 * i] | (v[2 * i + 1] << 8));
}

int32_t Long(const std::vector<BYTE>& v) {
    // The top byte is made unsigned before the shift, as shifting it by 24 in a signed int could
    // run into the sign bit.
    return static_cast<int32_t>(v[0] | (v[1] << 8) | (v[2] << 16) | (static_cast<uint32_t>(v[3]) << 24));
}

double Double(const std::vector<BYTE>& v, size_t at) {
    double d = 0.0;
    // The doubles of a range record start at byte 2 and so need not be aligned; copying the bytes
    // avoids reading through a misaligned pointer.
    std::memcpy(&d, v.data() + at, sizeof d);
    return d;
}

// A colour record: three 16-bit components, the 8-bit value in the high byte.
COLORREF Color(const std::vector<BYTE>& v) {
    // A full component 0xFF00 is -256 as a SHORT; going back to WORD makes the shift work on the
    // plain bits and gives 255.
    auto component = [&](size_t i) { return static_cast<BYTE>(static_cast<WORD>(Word(v, i)) >> 8); };
    return RGB(component(0), component(1), component(2));
}

// Values 2 and 6 of the seven are not used. The fields are stored even when the result is
// kChartBadRecord: manual with 0 divisions keeps the manual flag and the grid settings, while an
// automatic scale with 0 divisions is fine.
ChartStatus ApplyScale(ChartValueAxis& axis, const std::vector<BYTE>& v) {
    axis.logarithmic = Word(v, 0) != 0;
    axis.manual = Word(v, 1) != 0;
    axis.grid = Word(v, 3) == 1;
    axis.minorGrid = Word(v, 4) != 0;
    // A manual scale needs at least one inner line; none (or a negative
    // count from a damaged setting) is refused and the scale chooses its own
    // steps over the manual range.
    const int divisions = Word(v, 5);
    axis.divisions = divisions > 0 ? divisions : 0;
    return axis.manual && divisions <= 0 ? kChartBadRecord : kChartOk;
}

// The 18 bytes are a 16-bit value that is not read here, then upper at 2 to 9 and lower at 10 to
// 17.
ChartStatus ApplyRange(ChartValueAxis& axis, const std::vector<BYTE>& v) {
    axis.upper = Double(v, 2);
    axis.lower = Double(v, 10);
    axis.hasRange = true;
    return kChartOk;
}

}  // namespace

// Changes the chart by one record, whose value must have the length RecordSize gives for its
// attribute. Some numbers out of range are refused and leave the chart as it was, others are
// pulled to the nearest limit; the caller learns only of the refusals.
ChartStatus ApplyChartRecord(ChartGraph& g, const ChartRecord& r) {
    const std::vector<BYTE>& v = r.value;
    // kClearData carries no bytes, so the first value may be read only when it is there.
    const SHORT w0 = v.size() >= 2 ? Word(v, 0) : 0;
    switch (r.attribute) {
        case kRedraw: case kRiserOutline:
            // kRedraw shares this case only to be accepted; it changes nothing in the chart.
            if (r.attribute == kRiserOutline) g.riserOutline = w0 != 0;
            return kChartOk;
        case kLegendAutoText: case kXLabelsAutoText: case kXyXLabelsAutoText: case kYLabelsAutoText:
            // The attribute number itself is the key, and the axis drawing passes the same number
            // along with each text object.
            g.autoText[r.attribute] = w0 != 0;
            return kChartOk;
        case kBarWidth:
            // Refused rather than limited: a width of 0 or 101 keeps the earlier one, whereas a
            // line width of 25 below becomes 20.
            if (w0 < 1 || w0 > 100) return kChartBadRecord;
            g.barWidth = w0;
            return kChartOk;
        case kVariant: g.variant = w0; return kChartOk;
        case kDepth: g.depth = w0 != 0; return kChartOk;
        case kCategoryGrid:
            // Either the first value 1 or (the bar charts' form) the second.
            g.categoryGrid = w0 == 1 || Word(v, 1) == 1;
            return kChartOk;
        case kXScale: return ApplyScale(g.xAxis, v);
        case kYScale: return ApplyScale(g.yAxis, v);
        case kXRange: return ApplyRange(g.xAxis, v);
        case kYRange: return ApplyRange(g.yAxis, v);
        case kLineWidth: g.lineWidth = w0 < 0 ? 0 : (w0 > 20 ? 20 : w0); return kChartOk;
        case kAxisSetting: g.axisSetting = Long(v); return kChartOk;
        case kSeriesLineStyle: g.seriesLineStyle[w0] = Word(v, 1); return kChartOk;
        case kLegendShown: g.legendShown = w0 != 0; return kChartOk;
        // Hidden is sent as 2, so a test for nonzero would show labels that should be off.
        case kXLabels: g.xLabelsShown = w0 == 1; return kChartOk;
        case kXyXLabels: g.xyXLabelsShown = w0 == 1; return kChartOk;
        case kYLabels: g.yLabelsShown = w0 == 1; return kChartOk;
        case kPieBorders: g.pieBorders = w0 != 0; return kChartOk;
        case kPieSize: g.pieSize = w0 < 0 ? 0 : (w0 > 100 ? 100 : w0); return kChartOk;
        case kPieLabelStyle: g.pieLabelStyle = w0; return kChartOk;
        case kPieLabelMode: g.pieLabelMode = Word(v, 1); return kChartOk;
        case kExplodeSlice: {
            const SHORT distance = Word(v, 1);
            // The slice is checked before anything is stored under it; only the distance is
            // limited, so 130 becomes 100.
            if (w0 < 0) return kChartBadRecord;
            g.explode[w0] = distance < 0 ? 0 : (distance > 100 ? 100 : distance);
            return kChartOk;
        }
        case kClearData: g.data.clear(); return kChartOk;
        case kPieHole: g.pieHole = w0 < 0 ? 0 : (w0 > 90 ? 90 : w0); return kChartOk;
        case kPieHoleShown: g.pieHoleShown = w0 != 0; return kChartOk;
        case kColorByGroup: g.colorBySeries = w0 != 0 ? 1 : 0; return kChartOk;
        case kFillStyle: return kChartOk;
        case kColor: case kLineColor: {
            const COLORREF color = Color(v);
            // Object numbers count only together with the layer: the legend box is object 1 on
            // layer 2. These three areas take kColor alone, while the risers also take kLineColor.
            if (r.attribute == kColor && r.layer == 1 && r.object == kObjFrame) g.frameColor = color;
            else if (r.attribute == kColor && r.layer == 1 && r.object == kObjPlotArea) g.plotColor = color;
            else if (r.attribute == kColor && r.layer == 2 && r.object == kObjLegendBox) g.legendColor = color;
            else if (r.object == kObjRiser || r.object == kObjLineRiser) {
                // The series wins over the group: series 2 with group 0 colours series 2, and only
                // a negative series lets the group count. With both negative there is nothing to
                // colour and the record is refused.
                if (r.series >= 0) g.seriesColors[r.series] = color;
                else if (r.group >= 0) g.groupColors[r.group] = color;
                else return kChartBadRecord;
            } else {
                return kChartBadRecord;
            }
            return kChartOk;
        }
        case kFont: {
            ChartTextObject& text = g.Text(r.object);
            // The face is at most 31 bytes and ends at its first NUL.
            const char* face = reinterpret_cast<const char*>(v.data());
            text.face.assign(face, strnlen(face, kFontFaceSize - 1));
            // The byte right after the 32 bytes of the face.
            text.pitchAndFamily = v[kFontFaceSize];
            return kChartOk;
        }
        case kTextHeight: {
            const int32_t height = Long(v);
            if (height < 0) return kChartBadRecord;
            g.Text(r.object).height = height;
            return kChartOk;
        }
        // Only the bold and italic bits are kept, so 7 is stored as 3.
        case kFontStyle: g.Text(r.object).style = w0 & 3; return kChartOk;
        case kChartType: g.major = w0; g.minor = Word(v, 1); return kChartOk;
        default: return kChartUnknownAttribute;
    }
}
