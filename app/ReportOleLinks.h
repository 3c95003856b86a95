// The report document's side of the Links dialog: the OLE objects of the
// report whose items this program linked to a file, in the report's order,
// and the dialog's operations on them. Each change gives the object (and
// the document's item that it owns) the new storage, marks the report
// changed and formats its views again. Breaking a link saves the report
// under its own path, as a frozen link is kept at once.
#pragma once

#include "dialogs/report/model/LinkedItems.h"

#include <functional>
#include <string>
#include <vector>

class AtOleObject;
class CZelDoc;
class IProgramStarter;

// The report holds at least one object linked to a file.
bool ReportHoldsLinkedItems(const CZelDoc& doc);

class ReportOleLinks : public ILinkedItems {
public:
    // save: the report saved under its own path; false when it was not.
    ReportOleLinks(CZelDoc& doc, IProgramStarter& starter, std::function<bool()> save);

    std::vector<LinkedItemRow> Rows() const override;
    bool UpdateNow(size_t nRow, std::string& rWhy) override;
    bool ChangeSource(size_t nRow, const std::string& path, std::string& rWhy) override;
    bool OpenSource(size_t nRow, std::string& rWhy) override;
    bool BreakLink(size_t nRow, std::string& rWhy) override;

private:
    std::vector<AtOleObject*> Linked() const;
    AtOleObject* At(size_t nRow, std::string& rWhy) const;

    CZelDoc& m_doc;
    IProgramStarter& m_starter;
    std::function<bool()> m_save;
};
