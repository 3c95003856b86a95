// Everything a graph frame knows about its chart: the chart kind, six text
// items, the category and value axes, the style switches, the labels of the
// last drawing, the query columns, the colours and the pie slices' options.
// Stored with the graph in the report file; the parts are stored in place.
#pragma once

#include "AtGraphParts.h"
#include "AtGraphQCols.h"

// The text items.
enum : int {
    GRAPH_TEXT_TITLE = 0,
    GRAPH_TEXT_X_TITLE = 1,      // its font serves both axis titles
    GRAPH_TEXT_Y_TITLE = 2,      // text only
    GRAPH_TEXT_AXIS_LABELS = 3,  // both axes' labels and the pie's
    GRAPH_TEXT_VALUE_LABELS = 4, // stored and copied only
    GRAPH_TEXT_LEGEND = 5,
    GRAPH_TEXT_COUNT = 6,
};

// The size of the chart palette the colour indexes index.
constexpr int kGraphPaletteSize = 16;

class AtGraphDataItems : public ZelObject {
    DECLARE_SERIAL(AtGraphDataItems)
public:
    AtGraphDataItems();
    AtGraphDataItems(const AtGraphDataItems& other);
    AtGraphDataItems& operator=(const AtGraphDataItems& other);
    ~AtGraphDataItems() override;

    // Every field of the other, in the order the fields are listed; TRUE.
    BOOL Copy(const AtGraphDataItems& other);

    int GetChartKind() const { return m_kind; }
    void SetChartKind(int nKind) { m_kind = nKind; }
    // A text item (the index held to 0 to 5).
    AtGraphText& GetText(int nItem);
    const AtGraphText& GetText(int nItem) const;
    AtGraphAxis& GetCategoryAxis() { return m_categoryAxis; }
    const AtGraphAxis& GetCategoryAxis() const { return m_categoryAxis; }
    AtGraphAxis& GetValueAxis() { return m_valueAxis; }
    const AtGraphAxis& GetValueAxis() const { return m_valueAxis; }
    AtGraphStyleOption& GetStyle() { return m_style; }
    const AtGraphStyleOption& GetStyle() const { return m_style; }
    AtGraphLabels& GetLabels() { return m_labels; }
    const AtGraphLabels& GetLabels() const { return m_labels; }
    AtGraphQCols& GetColumns() { return m_columns; }
    const AtGraphQCols& GetColumns() const { return m_columns; }
    BOOL HasCustomRiserColors() const { return m_customRisers != 0; }
    void SetCustomRiserColors(BOOL bCustom) { m_customRisers = bCustom ? 1 : 0; }
    // The background colour index as stored, and the one the palette can
    // use (a damaged file's index held to 0 to 15).
    int GetBackgroundColorIndex() const { return m_background; }
    int GetBackgroundPaletteIndex() const;
    void SetBackgroundColorIndex(int nIndex) { m_background = nIndex; }
    CWordArray& GetRiserColorIndexes() { return m_riserColors; }
    const CWordArray& GetRiserColorIndexes() const { return m_riserColors; }
    BOOL IsCurrentRow() const { return m_currentRow != 0; }
    void SetCurrentRow(BOOL bCurrentRow) { m_currentRow = bCurrentRow ? 1 : 0; }
    BOOL IsSwapped() const { return m_swap != 0; }
    void SetSwapped(BOOL bSwap) { m_swap = bSwap ? 1 : 0; }
    CWordArray& GetExplodedSlices() { return m_exploded; }
    const CWordArray& GetExplodedSlices() const { return m_exploded; }
    BOOL IsExploded() const { return m_explode != 0; }
    void SetExploded(BOOL bExplode) { m_explode = bExplode ? 1 : 0; }

    void Serialize(MFCArchive& ar) override;

private:
    int m_kind = 4;
    AtGraphText m_texts[GRAPH_TEXT_COUNT];
    AtGraphAxis m_categoryAxis;
    AtGraphAxis m_valueAxis;
    AtGraphStyleOption m_style;
    AtGraphLabels m_labels;
    AtGraphQCols m_columns;
    int m_customRisers = 0;
    int m_background = 15;
    CWordArray m_riserColors;
    int m_currentRow = 0;
    int m_swap = 0;
    CWordArray m_exploded;
    int m_explode = 0;
};
