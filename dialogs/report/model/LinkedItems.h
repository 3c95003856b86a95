// The Links dialog's model: the report's items that link a file, as the
// dialog lists them, and what its buttons do to the item chosen. The report
// document's side (app/ReportOleLinks.h) carries the operations out; the
// dialog (dialogs/report/LinksDialog.h) shows the rows again after each.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct LinkedItemRow {
    std::string source;  // the linked file's path
    std::string type;    // its content type, as the desktop names it
    bool bAutomatic = true;
};

class ILinkedItems {
public:
    virtual ~ILinkedItems() = default;
    virtual std::vector<LinkedItemRow> Rows() const = 0;
    // Each answers false with a reason the user can read when it failed.
    // The item's picture and record made again from its file as it is now.
    virtual bool UpdateNow(size_t nRow, std::string& rWhy) = 0;
    // The item linked to another file.
    virtual bool ChangeSource(size_t nRow, const std::string& path, std::string& rWhy) = 0;
    // The linked file opened in the desktop's program.
    virtual bool OpenSource(size_t nRow, std::string& rWhy) = 0;
    // The file's contents embedded in the report: the link is gone.
    virtual bool BreakLink(size_t nRow, std::string& rWhy) = 0;
};

// The dialog's state over the items: the rows shown, the row chosen (none
// after a change of the rows that took the chosen one away) and the buttons'
// enabling. Each button runs through Run, which keeps the rows current.
class LinkedItemsModel {
public:
    explicit LinkedItemsModel(ILinkedItems& items) : m_items(items), m_rows(items.Rows()) {}

    const std::vector<LinkedItemRow>& Rows() const { return m_rows; }
    // -1: none.
    int GetChosen() const { return m_nChosen; }
    void Choose(int nRow) { m_nChosen = nRow >= 0 && size_t(nRow) < m_rows.size() ? nRow : -1; }
    // Every button needs a chosen row.
    bool CanAct() const { return m_nChosen >= 0; }

    enum class Action { updateNow, changeSource, openSource, breakLink };
    // path: Change Source's new file. False and the reason when it failed;
    // the rows are read again either way.
    bool Run(Action action, std::string& rWhy, const std::string& path = std::string());

private:
    ILinkedItems& m_items;
    std::vector<LinkedItemRow> m_rows;
    int m_nChosen = -1;
};
