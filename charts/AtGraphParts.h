// The small persistent parts of a chart's options (AtGraphDataItems): one
// text of the chart, the options of one axis, the style switches and the
// labels of the last drawing. Each is stored in place inside the options
// object, never as an object reference.
#pragma once

#include "CString.h"
#include "CollArrays.h"
#include "ZelObject.h"
#include "wintypes.h"

class MFCArchive;

// One text of the chart: shown flag, text, face index (0 to 4), size index
// (the chart height is 5 * index + 25) and style code (0 normal, 16
// italic, 32 bold, 48 both).
class AtGraphText : public ZelObject {
    DECLARE_SERIAL(AtGraphText)
public:
    AtGraphText();  // "Test", everything else 0
    AtGraphText(const AtGraphText& other);
    AtGraphText& operator=(const AtGraphText& other);

    void Set(const CString& text, int nFace, int nStyle, int nSize, int nShown);
    void Copy(const AtGraphText& other);

    BOOL IsShown() const { return m_shown != 0; }
    int GetShown() const { return m_shown; }
    const CString& GetText() const { return m_text; }
    // The face index as stored (a damaged file may hold any value) and the
    // index the chart's face table can use, held to 0 to 4.
    int GetFace() const { return m_face; }
    int GetFaceIndex() const { return m_face < 0 ? 0 : (m_face > 4 ? 4 : m_face); }
    int GetSize() const { return m_size; }
    int GetStyle() const { return m_style; }
    void SetShown(int nShown) { m_shown = nShown; }
    void SetText(const CString& text) { m_text = text; }
    void SetFace(int nFace) { m_face = nFace; }
    void SetSize(int nSize) { m_size = nSize; }
    void SetStyle(int nStyle) { m_style = nStyle; }

    void Serialize(MFCArchive& ar) override;

private:
    int m_shown = 0;
    CString m_text = "Test";
    int m_face = 0;
    int m_size = 0;
    int m_style = 0;
};

// The options of one axis: the mask of its eight flags, the divisions of a
// value scale, a reserved word, the manual range and its flag, and the
// flags (flag 1 hides the labels; flags 0, 3 and 4 follow the manual scale).
class AtGraphAxis : public ZelObject {
    DECLARE_SERIAL(AtGraphAxis)
public:
    static constexpr int kFlags = 8;
    // The divisions a value scale can have: at least one, and no more than
    // the 16-bit word they are stored in holds.
    static constexpr int kMostDivisions = 32767;
    static constexpr int kFewestDivisions = 1;

    AtGraphAxis() = default;
    AtGraphAxis(const AtGraphAxis& other);
    AtGraphAxis& operator=(const AtGraphAxis& other);

    void Copy(const AtGraphAxis& other);
    // The mask from the flags: flag 0 to 7 give bits 1, 2, 4, 8, 16, 64,
    // 256 and 512.
    void UpdateMask();
    // The manual flag, and flags 0, 3 and 4 with it; the mask follows.
    void SetManualScale(int nManual);

    int GetMask() const { return m_mask; }
    int GetDivisions() const { return m_divisions; }
    // Divisions are kept within the fewest and the most, so that the count
    // never wraps in its word and the chart is never given none.
    void SetDivisions(int nDivisions);
    int GetReserved() const { return m_reserved; }
    double GetUpperBound() const { return m_upper; }
    double GetLowerBound() const { return m_lower; }
    void SetBounds(double upper, double lower) { m_upper = upper, m_lower = lower; }
    BOOL IsManualScale() const { return m_manual != 0; }
    int GetFlag(int nFlag) const { return nFlag >= 0 && nFlag < kFlags ? m_flags[nFlag] : 0; }
    void SetFlag(int nFlag, int nValue);

    void Serialize(MFCArchive& ar) override;

private:
    int m_mask = 0;
    int m_divisions = 5;
    int m_reserved = 0;
    double m_upper = 0.0;
    double m_lower = 0.0;
    int m_manual = 0;
    int m_flags[kFlags] = {};
};

// Five style switches (flag 1 category grid, flag 2 value grid, flag 3 an
// engine setting of the axis kinds, flag 4 the bar variant, pie labels and
// clipping of negative bars; flag 0 the format page's).
class AtGraphStyleOption : public ZelObject {
    DECLARE_SERIAL(AtGraphStyleOption)
public:
    static constexpr int kFlags = 5;

    AtGraphStyleOption() = default;
    AtGraphStyleOption(const AtGraphStyleOption& other);
    AtGraphStyleOption& operator=(const AtGraphStyleOption& other);

    void CopyFlags(const AtGraphStyleOption& other);
    // Flags 0 to 4 as bits 1, 4, 8, 2048 and 4096.
    int GetMask() const;
    void Reset();
    int GetFlag(int nFlag) const { return nFlag >= 0 && nFlag < kFlags ? m_flags[nFlag] : 0; }
    void SetFlag(int nFlag, int nValue) {
        if (nFlag >= 0 && nFlag < kFlags) m_flags[nFlag] = nValue;
    }

    void Serialize(MFCArchive& ar) override;

private:
    int m_flags[kFlags] = {};
};

// The group labels and series names of the last drawing.
class AtGraphLabels : public ZelObject {
    DECLARE_SERIAL(AtGraphLabels)
public:
    AtGraphLabels() = default;
    AtGraphLabels(const AtGraphLabels& other);
    AtGraphLabels& operator=(const AtGraphLabels& other);

    void Copy(const AtGraphLabels& other);
    CStringArray& GetGroupLabels() { return m_groupLabels; }
    const CStringArray& GetGroupLabels() const { return m_groupLabels; }
    CStringArray& GetSeriesNames() { return m_seriesNames; }
    const CStringArray& GetSeriesNames() const { return m_seriesNames; }

    void Serialize(MFCArchive& ar) override;

private:
    CStringArray m_groupLabels;
    CStringArray m_seriesNames;
};

// A copy of the strings of one array into another (cleared first).
void CopyStringArray(CStringArray& target, const CStringArray& source);
// A copy of the words of one array into another (cleared first).
void CopyWordArray(CWordArray& target, const CWordArray& source);
