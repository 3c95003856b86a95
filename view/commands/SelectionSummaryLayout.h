// Where the summaries of a selected text frame go in the layout: in a list
// frame each summary of a group level is tied to that level and becomes a
// text frame in the level's group footer, and the summary of the whole
// report one in the list's footer (each made when missing), under the
// summarised column and below the band's other texts; elsewhere,
// and for ranks and percentiles, each new column becomes a text frame
// beside the summarised one under its parent.
//
// User-interface thread only.
#pragma once

#include "AtPowerQuery.h"
#include "query/mediators/ReportQColMediator.h"

class AtListFr;
class AtTextFr;

class SelectionSummaryLayout : public IQuerySummaryLayout {
public:
    SelectionSummaryLayout(AtTextFr& text, const ReportQColMediator& column) : m_text(text), m_column(column) {}

    CString GetFirstFormatPattern() override;
    BOOL IsInListFrame() override { return ListFrame() != nullptr; }
    void AddSummaryFrames(const CObList& columns, const std::vector<AtQCol*>& levels, const CString& pattern) override;
    void AddColumnFrames(const CObList& columns, const CString& pattern) override;

private:
    // The list frame whose detail rows hold the text frame; null outside.
    AtListFr* ListFrame() const;
    // The x of the summarised column inside its list (0 when not found).
    int ColumnOffset(AtListFr& list) const;

    AtTextFr& m_text;
    ReportQColMediator m_column;
};
