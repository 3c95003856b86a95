#pragma once
// The pages of a PDF document written on a thread of their own. A PDF DC
// draws each page into a recorded page (cheap: cairo keeps the calls), and
// hands it over at the page's end; the writer paints it into the document
// and has cairo write it out (the costly part: the page's operators and
// their compression) while the next page is drawn. At most a few pages wait,
// so that a long document never holds many pages in memory.
//
// The writer owns the document's context; the document's surface is touched
// on the writer's thread only once the first page is handed over.
#include <cairo.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

class PdfPageWriter {
public:
    // Writes into the document (one reference taken) made with pages of the
    // size in points.
    PdfPageWriter(cairo_surface_t* pDocument, double width, double height);
    // Writes the pages handed over, then stops.
    ~PdfPageWriter();
    PdfPageWriter(const PdfPageWriter&) = delete;
    PdfPageWriter& operator=(const PdfPageWriter&) = delete;

    // A recorded page (its reference taken) of the size in points becomes
    // the document's next page; waits while too many pages wait.
    void Write(cairo_surface_t* pPage, double width, double height);
    // Waits until every page handed over is written.
    void Finish();
    // The status of the document's context once the pages are written.
    cairo_status_t Status();

private:
    struct Page {
        cairo_surface_t* recording;
        double width, height;
    };
    void Run();

    static constexpr size_t kMostWaiting = 3;
    cairo_surface_t* m_pDocument;
    cairo_t* m_cr;
    double m_width, m_height;  // the document's page size
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Page> m_pages;
    bool m_bWriting = false;  // a page taken from the queue is being written
    bool m_bStop = false;
    std::thread m_thread;
};
