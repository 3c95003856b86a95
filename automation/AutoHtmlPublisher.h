// The HTML publisher of a report document as an automation object: the
// page range, the table of contents and its columns, the meta tags, and the
// run into a folder under a base name. Each PublishHTML of the document
// makes a new one, set from the report's own HTML options; the client's
// settings hold until its next Reset.
#pragma once

#include <memory>

#include "AutoObject.h"

class AutoReportDocument;
class HtmlPublisher;

class AutoHtmlPublisher : public CBaseAutoObject {
public:
    // Keeps a reference on the document's object while it lives, and is on
    // its list of publishers.
    explicit AutoHtmlPublisher(AutoReportDocument& document);
    static const DispatchMap& ClassDispatchMap();

protected:
    ~AutoHtmlPublisher() override;
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

private:
    HtmlPublisher& Publisher();
    // Back to the report's stored options.
    void ResetToOptions();

    void GetToPage(DispatchCall& call);
    void PutToPage(DispatchCall& call);
    void GetFromPage(DispatchCall& call);
    void PutFromPage(DispatchCall& call);
    void GetTocByPageNumber(DispatchCall& call);
    void PutTocByPageNumber(DispatchCall& call);
    void GetTocInFrame(DispatchCall& call);
    void PutTocInFrame(DispatchCall& call);
    void GetToc(DispatchCall& call);
    void PutToc(DispatchCall& call);
    void GetExportMetaTags(DispatchCall& call);
    void PutExportMetaTags(DispatchCall& call);
    void GetSuppressTocDuplicates(DispatchCall& call);
    void PutSuppressTocDuplicates(DispatchCall& call);
    void TocAddColumn(DispatchCall& call);
    void Reset(DispatchCall& call);
    void Publish(DispatchCall& call);
    void ClearTocColumns(DispatchCall& call);

    AutoReportDocument& m_document;
    std::unique_ptr<HtmlPublisher> m_pPublisher;
};
