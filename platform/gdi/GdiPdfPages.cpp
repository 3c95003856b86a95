/*
 * Passes recorded pages from the drawing thread to one writer thread through a bounded queue, and
 * paints them into the PDF in the order they came. One mutex guards the queue and both flags, and
 * one condition variable announces every change to them, so each wait tests its own condition. The
 * cairo work runs with the mutex released.
 */
#include "GdiPdfPages.h"

#include <cairo-pdf.h>

PdfPageWriter::PdfPageWriter(cairo_surface_t* pDocument, double width, double height)
    : m_pDocument(cairo_surface_reference(pDocument)), m_cr(cairo_create(pDocument)), m_width(width), m_height(height) {
    // Started last, when every member the thread reads is set.
    m_thread = std::thread([this] { Run(); });
}

PdfPageWriter::~PdfPageWriter() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_changed.notify_all();
    // The thread uses the context and surface until it ends, so they are released only after the
    // join.
    m_thread.join();
    for (const Page& page : m_pages) cairo_surface_destroy(page.recording);
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_pDocument);
}

void PdfPageWriter::Write(cairo_surface_t* pPage, double width, double height) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The page being written has left the queue and does not count: three may wait beside it, and
    // a fourth blocks the caller.
    m_changed.wait(lock, [this] { return m_pages.size() < kMostWaiting; });
    m_pages.push_back(Page{cairo_surface_reference(pPage), width, height});
    m_changed.notify_all();
}

void PdfPageWriter::Finish() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // An empty queue is not enough, since the last page leaves it before being written.
    m_changed.wait(lock, [this] { return m_pages.empty() && !m_bWriting; });
}

cairo_status_t PdfPageWriter::Status() {
    Finish();
    return cairo_status(m_cr);
}

void PdfPageWriter::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this] { return m_bStop || !m_pages.empty(); });
        if (m_pages.empty()) return;  // stopped with every page written
        const Page page = m_pages.front();
        m_pages.pop_front();
        // Set under the same lock as the pop, so Finish cannot run between the two and miss this
        // page.
        m_bWriting = true;
        m_changed.notify_all();
        lock.unlock();
        // cairo starts its page store anew on every change of size, so only
        // a page of another size changes it.
        if (page.width != m_width || page.height != m_height) {
            cairo_pdf_surface_set_size(m_pDocument, page.width, page.height);
            m_width = page.width;
            m_height = page.height;
        }
        cairo_set_source_surface(m_cr, page.recording, 0, 0);
        cairo_paint(m_cr);
        cairo_set_source_rgb(m_cr, 0, 0, 0);  // lets the recording go
        cairo_show_page(m_cr);
        cairo_surface_destroy(page.recording);
        lock.lock();
        m_bWriting = false;
        m_changed.notify_all();
    }
}
