// InGraph: the formatted form of a chart for one page. The chart itself is
// drawn by the chart layer, which lies above the instances: the chart's
// layout object hands the instance a chart object (IGraphChart) and asks it
// once to record the chart (RenderChart). The instance keeps the recorded
// picture and plays it into its own rectangle whenever it is drawn.
//
// A recorded picture (GdiMetafile) holds its own coordinates, from its
// top-left corner. Played on a page, its origin is rewritten to the
// instance's place: into a recording of the whole page (a metafile DC) the
// chart's drawing is merged at the instance's position on the page; on any
// other DC it is scaled into the instance's rectangle in device pixels.
//
// A chart has no child instances. Its rows are its own query's when its
// query mediator is bound to a query, otherwise its frame's.
//
// Stored form (the in-memory snapshots of pages): the frame part, then the
// chart picture's handle (32 bits, 0 for none); snapshots of builds before
// 15360 follow it with a 16-bit value, skipped.
//
// User-interface thread only.
#pragma once

#include "output/instances/InRepObj.h"

#include "GdiDC.h"

#include <memory>

// The chart object that draws a chart for its instance (the chart layer
// implements it).
class IGraphChart {
public:
    virtual ~IGraphChart() = default;
    // The chart drawn for a rectangle of the size (logical units of the DC)
    // on a recording surface of the drawing layer; empty when the chart
    // draws nothing.
    virtual GdiMetafile RecordChart(CDC& dc, const SIZE& size) = 0;
};

class InGraph : public InFrame {
    DECLARE_SERIAL(InGraph)
public:
    InGraph() = default;
    // Formatting: the chart's instance for the row, owning the chart object
    // (null: a chart that draws nothing).
    InGraph(CDC* pDC, AtRepObj* pChart, const POINT& position, DWORD dwKey, InRepObj* pParent,
            std::unique_ptr<IGraphChart> pChartObject);
    ~InGraph() override;

    void Serialize(MFCArchive& ar) override;

    // Charts (kind 3).
    BOOL SupportsContentKind(WORD wKind) override { return wKind == 3; }
    // Plays the chart picture into the own rectangle when there is one.
    void DrawContent(CDC* pDC) override;
    void DrawInterior(CDC* pDC) override;
    // A cell with the image of the chart rendered into a new picture file;
    // an empty cell before the chart was drawn (InPictureHtml.cpp).
    void WriteHtmlCell(IHtmlOutput& writer) override;
    BOOL AcceptsObjects(AtRepObj*) override { return FALSE; }
    BOOL GetRowKey(DWORD& rdwKey) override;
    BOOL GetRowAfter(DWORD dwKey, DWORD& rdwAfter) override;
    BOOL GetRowBefore(DWORD dwKey, DWORD& rdwBefore) override;

    // Drops an older picture and records the chart for the own rectangle.
    void RenderChart(CDC* pDC);
    // A picture recorded elsewhere becomes the chart picture.
    void SetChartPicture(const GdiMetafile& picture) { m_picture = picture; }
    const GdiMetafile& GetChartPicture() const { return m_picture; }
    BOOL HasChartPicture() const { return !m_picture.IsEmpty(); }
    // The chart object the chart layer handed over (null for none).
    IGraphChart* GetChartObject() const { return m_pChart.get(); }

private:
    GdiMetafile m_picture;
    std::unique_ptr<IGraphChart> m_pChart;
};
