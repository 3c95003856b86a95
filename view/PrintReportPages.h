// A report frame as a print job's or a print preview's pages: each printer
// page is one formatted page instance, made by the report frame's page
// formatting on the printer's information context, in page layout whatever
// the document shows, and drawn through the drawing layer.
//
// BeginPrinting switches the report to page layout and, when a text shows
// the page count, counts the pages first; EndPrinting clears the page total
// and the measured sizes of content-sized objects (so that the screen
// measures them again), restores the layout and calls the refresh the
// caller gave (the views' rebuild).
#pragma once

#include "PrintJob.h"

#include <functional>
#include <string>

class AtRepFr;
class InRepFr;

class PrintReportPage : public IPrintPage {
public:
    explicit PrintReportPage(InRepFr* pPage);  // takes it
    ~PrintReportPage() override;
    bool HasMoreDown() const override;
    bool HasMoreAcross() const override;
    void Draw(CDC& dc) override;
    InRepFr& Page() { return *m_pPage; }

private:
    std::unique_ptr<InRepFr> m_pPage;
};

class PrintReportPages : public IPrintJobReport {
public:
    PrintReportPages(AtRepFr& report, std::string title, std::function<void()> refreshViews = {})
        : m_report(report), m_title(std::move(title)), m_refreshViews(std::move(refreshViews)) {}
    ~PrintReportPages() override;

    std::unique_ptr<IPrintPage> FormatFirst() override;
    std::unique_ptr<IPrintPage> FormatNextDown(IPrintPage& base) override;
    std::unique_ptr<IPrintPage> FormatNextAcross(IPrintPage& base) override;

    // Counts the pages for "page n of m" on the job's context in place of
    // the plain count (the program's count shows its progress and can be
    // cancelled; 0 then).
    void SetPageCounter(std::function<WORD(CDC& dc)> counter) { m_countPages = std::move(counter); }

    std::string GetTitle() const override { return m_title; }
    CRect GetMargins() const override;
    void BeginPrinting(CDC& dc) override;
    void EndPrinting() override;

private:
    std::unique_ptr<IPrintPage> Format(DWORD dwKey, int nMode, IPrintPage* pBase);

    AtRepFr& m_report;
    std::string m_title;
    std::function<void()> m_refreshViews;
    std::function<WORD(CDC& dc)> m_countPages;
    CDC* m_pDC = nullptr;
    bool m_bBegun = false;
    BOOL m_bWasScreen = FALSE;
};
