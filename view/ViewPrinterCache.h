// The printer information context that views and publishers measure on:
// one context, kept for the paper and orientation it was made for and made
// again only when a report asks for another. The application owns one
// cache and passes it to whoever measures; it is emptied at shut-down.
#pragma once

#include "GdiDC.h"
#include "ViewMapping.h"

#include <functional>
#include <memory>

class ViewPrinterCache {
public:
    // Makes a printer context for the paper (0.1 mm) and orientation from
    // the application's printer settings; null when there are no printer
    // device defaults.
    using Factory = std::function<std::unique_ptr<CDC>(CSize paper, bool portrait)>;

    explicit ViewPrinterCache(Factory factory) : m_factory(std::move(factory)) {}

    // The context for a report's paper (the default paper when the report
    // uses it); the same context while the key stays.
    CDC* Get(const ReportPaper& paper, const ViewPrinterDefaults& defaults);
    // Deletes the context and forgets its key.
    void Release();

private:
    Factory m_factory;
    std::unique_ptr<CDC> m_dc;
    bool m_portrait = true;
    CSize m_paper;  // (0, 0) until a context was asked for
};

// The drawing layer's 600-dpi reference printer as the factory: the paper
// swapped in landscape.
ViewPrinterCache::Factory ReferencePrinterFactory(int nDpi = 600);
