/*
 * Gives a graph's chart options their starting values, copies them whole and stores them in a
 * report. The copy constructor and the assignment both go through Copy, so a new field has to be
 * added there once and in both halves of Serialize. Reading follows the order of writing exactly:
 * the parts first, then the scalars as 16-bit words.
 */
#include "AtGraphDataItems.h"

#include "MFCArchive.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <algorithm>

IMPLEMENT_SERIAL(AtGraphDataItems, ZelObject, 0)

AtGraphDataItems::AtGraphDataItems() {
    // A single space stands for no title: PlayGraphDraw treats it like an empty text and may put a
    // label in its place.
    m_texts[GRAPH_TEXT_TITLE].Set(" ", 1, 32, 6, 0);
    m_texts[GRAPH_TEXT_X_TITLE].Set(" ", 1, 0, 4, 0);
    m_texts[GRAPH_TEXT_Y_TITLE].Set(" ", 1, 0, 4, 0);
    m_texts[GRAPH_TEXT_AXIS_LABELS].Set(ZelGetString(IDS_GRAPH_ITEM_AXIS_LABELS), 1, 0, 2, 1);
    m_texts[GRAPH_TEXT_VALUE_LABELS].Set(ZelGetString(IDS_GRAPH_ITEM_VALUE_LABELS), 1, 0, 2, 1);
    m_texts[GRAPH_TEXT_LEGEND].Set(ZelGetString(IDS_GRAPH_ITEM_LEGEND), 1, 0, 2, 1);
}

AtGraphDataItems::AtGraphDataItems(const AtGraphDataItems& other) : ZelObject() {
    Copy(other);
}

AtGraphDataItems& AtGraphDataItems::operator=(const AtGraphDataItems& other) {
    Copy(other);
    return *this;
}

AtGraphDataItems::~AtGraphDataItems() {
    m_riserColors.RemoveAll();
    m_exploded.RemoveAll();
}

BOOL AtGraphDataItems::Copy(const AtGraphDataItems& other) {
    if (this == &other) return TRUE;
    m_kind = other.m_kind;
    for (int i = 0; i < GRAPH_TEXT_COUNT; ++i) m_texts[i].Copy(other.m_texts[i]);
    m_categoryAxis.Copy(other.m_categoryAxis);
    m_valueAxis.Copy(other.m_valueAxis);
    m_style.CopyFlags(other.m_style);
    m_labels.Copy(other.m_labels);
    m_columns.Copy(other.m_columns);
    m_customRisers = other.m_customRisers;
    m_background = other.m_background;
    CopyWordArray(m_riserColors, other.m_riserColors);
    m_currentRow = other.m_currentRow;
    m_swap = other.m_swap;
    CopyWordArray(m_exploded, other.m_exploded);
    m_explode = other.m_explode;
    return TRUE;
}

AtGraphText& AtGraphDataItems::GetText(int nItem) {
    // An index outside the range is held to the nearest item: -1 gives the title, 9 the legend.
    return m_texts[std::clamp(nItem, 0, GRAPH_TEXT_COUNT - 1)];
}

const AtGraphText& AtGraphDataItems::GetText(int nItem) const {
    return m_texts[std::clamp(nItem, 0, GRAPH_TEXT_COUNT - 1)];
}

int AtGraphDataItems::GetBackgroundPaletteIndex() const {
    return std::clamp(m_background, 0, kGraphPaletteSize - 1);
}

void AtGraphDataItems::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    // The order is the stored format. The style comes after the columns here, although it is
    // declared and copied before the labels.
    for (AtGraphText& text : m_texts) text.Serialize(ar);
    m_categoryAxis.Serialize(ar);
    m_valueAxis.Serialize(ar);
    m_labels.Serialize(ar);
    m_columns.Serialize(ar);
    m_style.Serialize(ar);
    CallSerialize(ar, m_riserColors);
    CallSerialize(ar, m_exploded);
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<SHORT>(m_kind));
        ar.WriteUInt16(static_cast<UINT>(m_customRisers));
        ar.WriteWord(static_cast<SHORT>(m_background));
        ar.WriteUInt16(static_cast<UINT>(m_currentRow));
        ar.WriteUInt16(static_cast<UINT>(m_swap));
        ar.WriteUInt16(static_cast<UINT>(m_explode));
        return;
    }
    // Kind and background are read as signed words: a stored 0xFFFF becomes -1, which
    // GetBackgroundPaletteIndex turns into 0.
    SHORT word = 0;
    ar.ReadWord(word);
    m_kind = word;
    m_customRisers = static_cast<int>(ar.ReadUInt16());
    ar.ReadWord(word);
    m_background = word;
    m_currentRow = static_cast<int>(ar.ReadUInt16());
    m_swap = static_cast<int>(ar.ReadUInt16());
    m_explode = static_cast<int>(ar.ReadUInt16());
}
