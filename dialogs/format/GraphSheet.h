// The graph frame's property sheet on the toolkit (D_ObjGraph): the data
// page (D_GraphData), the format page (D_GraphFormat) and the object
// sheet's common pages, over the sheet's working copy of the chart options,
// which OK copies into the graph. The graph font dialog (D_GraphFont) is
// opened by the format page's font buttons. The pages' rules are the
// headless models' (dialogs/format/model/GraphDataModel.h,
// GraphFormatModel.h, GraphFontModel.h); the windows mirror their states.
// Run by the names "object-sheet" and "graph-font".
#pragma once

#include "charts/AtGraphDataItems.h"
#include "controls/BitmapButtons.h"
#include "dialogs/format/ObjectSheet.h"
#include "dialogs/format/model/GraphDataModel.h"
#include "dialogs/format/model/GraphFontModel.h"
#include "dialogs/format/model/GraphFormatModel.h"
#include "dialogs/format/model/GraphGroupRows.h"

#include <map>
#include <memory>

class AtGraph;
class wxChoice;
class wxListBox;
class wxPanel;

class D_ObjGraph : public D_Object {
public:
    D_ObjGraph(wxWindow* pParent, fmtdlg::ObjectSheetModel& sheet, int nFirstPage, IWxModalRunner& runner);
    AtGraph& Graph() { return *m_pGraph; }
    AtGraphDataItems& Working() { return m_working; }
    fmtdlg::IGraphGroupRows& GroupRows() { return m_rows; }
    IWxModalRunner& Runner() { return m_runner; }

protected:
    D_Sub* CreatePage(int nPageId) override;
    void ApplyObjectSpecific() override;

private:
    AtGraph* m_pGraph;
    AtGraphDataItems m_working;
    fmtdlg::PageGroupRows m_rows;
    IWxModalRunner& m_runner;
};

class D_GraphData : public D_Sub {
public:
    explicit D_GraphData(D_ObjGraph& host);
    bool CanAccept() override;
    fmtdlg::GraphDataPage& Page() { return m_page; }

private:
    void ShowState();
    void FillChosen();
    void WidenListsForNames();

    fmtdlg::GraphDataPage m_page;
    wxChoice* m_pRange = nullptr;
    wxListBox* m_pAvailable = nullptr;
    wxListBox* m_pChosen = nullptr;
};

class D_GraphFormat : public D_Sub {
public:
    explicit D_GraphFormat(D_ObjGraph& host);
    bool CanAccept() override;
    fmtdlg::GraphFormatPage& Page() { return m_page; }
    // Shows the model's control states in the windows.
    void ShowState();

private:
    void MakePictureButtons();
    void OpenFont(int nButtonId);
    void PaintPreview();

    D_ObjGraph& m_graph;
    fmtdlg::GraphFormatPage m_page;
    // The sub-pages chosen on a small chart's parts, the kinds on their
    // miniatures.
    RadioButtons m_subPages;
    RadioButtons m_kinds;
    wxPanel* m_pPreview = nullptr;
    int m_nPaintedInvalidations = 0;
    bool m_bShowing = false;
};

class D_GraphFont : public CZelDialog {
public:
    D_GraphFont(wxWindow* pParent, const fmtdlg::GraphFontState& font);
    const fmtdlg::GraphFontState& Font() const { return m_font; }

private:
    fmtdlg::GraphFontState m_font;
    wxPanel* m_pPreview = nullptr;
};
