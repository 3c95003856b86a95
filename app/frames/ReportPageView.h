// The window of a report until the report view stands: the report's first
// page, formatted by the instance layer on a 96-dpi screen context in
// tenths of a millimetre and drawn by the drawing layer on white paper of
// the report's page size, scrolled inside the window.
#pragma once

#include <wx/scrolwin.h>

#include "Geometry.h"

#include <functional>
#include <memory>

class AtRepFr;
class CDC;
class InRepFr;

class ReportPageView : public wxScrolledWindow {
public:
    // report: null draws the paper only (a document without a report frame).
    ReportPageView(wxWindow* pParent, AtRepFr* pReport);
    ~ReportPageView() override;

    // The paper's size in pixels.
    wxSize GetPaperPixels() const { return m_paper; }
    // Whether the first page was formatted (false also when formatting
    // failed: the paper then stays empty).
    bool HasPage() const { return m_pPage != nullptr; }
    // Called while painting with the DC as the page is drawn through it and
    // the page's origin in its logical units (the window's rulers follow).
    void SetPreparedDCHook(std::function<void(const CDC&, POINT)> hook) { m_preparedDCHook = std::move(hook); }

private:
    void OnPaint(wxPaintEvent& event);
    void FormatFirstPage();

    AtRepFr* m_pReport;
    std::unique_ptr<CDC> m_pFormatDC;
    std::unique_ptr<InRepFr> m_pPage;
    bool m_bFormatted = false;
    wxSize m_paper;
    std::function<void(const CDC&, POINT)> m_preparedDCHook;
};
