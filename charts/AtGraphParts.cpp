/*
 * Copies, edits and archives the objects that hold a chart's texts, axis options, style switches
 * and labels. Copy constructors and assignments share one copy routine per class, so a new field
 * has to be added there as well as in Serialize. These classes write no field names or tags, so
 * loading must read the same fields in the same order and width as storing. Axis setters keep the
 * mask in step with the flags, while the style mask is computed on request.
 */
#include "AtGraphParts.h"

#include "MFCArchive.h"

#include <algorithm>

IMPLEMENT_SERIAL(AtGraphText, ZelObject, 0)
IMPLEMENT_SERIAL(AtGraphAxis, ZelObject, 0)
IMPLEMENT_SERIAL(AtGraphStyleOption, ZelObject, 0)
IMPLEMENT_SERIAL(AtGraphLabels, ZelObject, 0)

namespace {

// 16-bit fields: signed ones are read back sign-extended, unsigned ones
// zero-extended.
void StoreSigned(MFCArchive& ar, int value) {
    // The cast keeps the low 16 bits, so 40000 would be stored as the word for -25536.
    ar.WriteWord(static_cast<SHORT>(value));
}
int LoadSigned(MFCArchive& ar) {
    // Reading into a SHORT makes the return widen with sign: 0xFFFF comes back as -1.
    SHORT value = 0;
    ar.ReadWord(value);
    return value;
}

}  // namespace

void CopyStringArray(CStringArray& target, const CStringArray& source) {
    // Without this test, copying an array onto itself would clear it before the loop reads it.
    if (&target == &source) return;
    target.RemoveAll();
    for (INT_PTR i = 0; i < source.GetSize(); ++i) target.Add(source.GetAt(i));
}

void CopyWordArray(CWordArray& target, const CWordArray& source) {
    if (&target == &source) return;
    target.RemoveAll();
    for (INT_PTR i = 0; i < source.GetSize(); ++i) target.Add(source.GetAt(i));
}

// ---- AtGraphText ----

AtGraphText::AtGraphText() = default;

AtGraphText::AtGraphText(const AtGraphText& other) : ZelObject() {
    Copy(other);
}

AtGraphText& AtGraphText::operator=(const AtGraphText& other) {
    Copy(other);
    return *this;
}

void AtGraphText::Set(const CString& text, int nFace, int nStyle, int nSize, int nShown) {
    m_text = text;
    m_face = nFace;
    m_style = nStyle;
    m_size = nSize;
    m_shown = nShown;
}

void AtGraphText::Copy(const AtGraphText& other) {
    Set(other.m_text, other.m_face, other.m_style, other.m_size, other.m_shown);
}

void AtGraphText::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        // The order here, shown flag first and text last, differs from the parameter order of Set.
        ar.WriteUInt16(static_cast<UINT>(m_shown));
        StoreSigned(ar, m_face);
        StoreSigned(ar, m_style);
        StoreSigned(ar, m_size);
        ar.WriteString(m_text);
        return;
    }
    // Zero-extension turns a stored -1 into 65535, which still counts as shown.
    m_shown = static_cast<int>(ar.ReadUInt16());
    m_face = LoadSigned(ar);
    m_style = LoadSigned(ar);
    m_size = LoadSigned(ar);
    ar.ReadString(m_text);
}

// ---- AtGraphAxis ----

AtGraphAxis::AtGraphAxis(const AtGraphAxis& other) : ZelObject() {
    Copy(other);
}

AtGraphAxis& AtGraphAxis::operator=(const AtGraphAxis& other) {
    Copy(other);
    return *this;
}

void AtGraphAxis::Copy(const AtGraphAxis& other) {
    // The mask is copied as it stands, not rebuilt, so one loaded out of step with its flags stays
    // so in the copy.
    m_mask = other.m_mask;
    m_divisions = other.m_divisions;
    m_reserved = other.m_reserved;
    m_upper = other.m_upper;
    m_lower = other.m_lower;
    m_manual = other.m_manual;
    std::copy(std::begin(other.m_flags), std::end(other.m_flags), m_flags);
}

void AtGraphAxis::UpdateMask() {
    // Bits 32 and 128 are skipped; flags 1 and 5 alone give 2 + 64 = 66.
    static const int bits[kFlags] = {1, 2, 4, 8, 16, 64, 256, 512};
    m_mask = 0;
    for (int i = 0; i < kFlags; ++i) {
        if (m_flags[i] != 0) m_mask |= bits[i];
    }
}

void AtGraphAxis::SetManualScale(int nManual) {
    m_manual = nManual;
    const int follow = nManual != 0 ? 1 : 0;
    // The flags get 0 or 1 whatever value nManual has; with the other flags clear, switching on
    // gives mask 1 + 8 + 16 = 25.
    m_flags[0] = m_flags[3] = m_flags[4] = follow;
    UpdateMask();
}

void AtGraphAxis::SetDivisions(int nDivisions) {
    m_divisions = std::clamp(nDivisions, kFewestDivisions, kMostDivisions);
}

void AtGraphAxis::SetFlag(int nFlag, int nValue) {
    // An index out of range is ignored. Setting flag 0, 3 or 4 here leaves m_manual unchanged.
    if (nFlag < 0 || nFlag >= kFlags) return;
    m_flags[nFlag] = nValue;
    UpdateMask();
}

void AtGraphAxis::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        StoreSigned(ar, m_mask);
        StoreSigned(ar, m_divisions);
        StoreSigned(ar, m_reserved);
        ar.WriteUInt16(static_cast<UINT>(m_manual));
        ar.Write(&m_upper, sizeof m_upper);
        ar.Write(&m_lower, sizeof m_lower);
        for (int flag : m_flags) ar.WriteUInt16(static_cast<UINT>(flag));
        return;
    }
    m_mask = LoadSigned(ar);
    // A damaged file may hold no divisions or a negative count (one that
    // wrapped in its word): the scale takes the fewest instead.
    m_divisions = std::max(LoadSigned(ar), kFewestDivisions);
    m_reserved = LoadSigned(ar);
    m_manual = static_cast<int>(ar.ReadUInt16());
    // A short read would leave a bound partly filled, so loading stops with an exception; the
    // fields read before it keep their new values.
    if (ar.Read(&m_upper, sizeof m_upper) != sizeof m_upper || ar.Read(&m_lower, sizeof m_lower) != sizeof m_lower) {
        AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    for (int& flag : m_flags) flag = static_cast<int>(ar.ReadUInt16());
}

// ---- AtGraphStyleOption ----

AtGraphStyleOption::AtGraphStyleOption(const AtGraphStyleOption& other) : ZelObject() {
    CopyFlags(other);
}

AtGraphStyleOption& AtGraphStyleOption::operator=(const AtGraphStyleOption& other) {
    CopyFlags(other);
    return *this;
}

void AtGraphStyleOption::CopyFlags(const AtGraphStyleOption& other) {
    std::copy(std::begin(other.m_flags), std::end(other.m_flags), m_flags);
}

int AtGraphStyleOption::GetMask() const {
    static const int bits[kFlags] = {1, 4, 8, 2048, 4096};
    int mask = 0;
    for (int i = 0; i < kFlags; ++i) {
        if (m_flags[i] != 0) mask |= bits[i];
    }
    return mask;
}

void AtGraphStyleOption::Reset() {
    std::fill(std::begin(m_flags), std::end(m_flags), 0);
}

void AtGraphStyleOption::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    // One loop serves both directions, so the order cannot differ between them.
    for (int& flag : m_flags) {
        if (ar.IsStoring()) ar.WriteUInt16(static_cast<UINT>(flag));
        else flag = static_cast<int>(ar.ReadUInt16());
    }
}

// ---- AtGraphLabels ----

AtGraphLabels::AtGraphLabels(const AtGraphLabels& other) : ZelObject() {
    Copy(other);
}

AtGraphLabels& AtGraphLabels::operator=(const AtGraphLabels& other) {
    Copy(other);
    return *this;
}

void AtGraphLabels::Copy(const AtGraphLabels& other) {
    CopyStringArray(m_groupLabels, other.m_groupLabels);
    CopyStringArray(m_seriesNames, other.m_seriesNames);
}

void AtGraphLabels::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    CallSerialize(ar, m_groupLabels);
    CallSerialize(ar, m_seriesNames);
}
