// The conditional-format dialog without windows: one line per condition of
// the report's query with the style given to it, in the order the formats
// apply. Lines can be reordered, given a style (several at once) or all the
// no-style entry; the conditions dialog and the Styles dialog can be run
// from here, and the lines follow what they changed. OK turns every line
// with a style into a conditional format, in line order, and refills the
// application's list of the styles conditional formats use; a line left
// with the no-style entry gives no format. Cancel changes nothing here (the
// two dialogs it opened keep their own changes).
//
// A long condition name is shown cut to the room a line gives it; the line
// keeps the whole name, which is what the format stores.
#pragma once

#include "CString.h"

#include <functional>
#include <map>
#include <vector>

class CObList;
class IReportViewUndo;
class ReportQueryMediator;
class StyleList;

namespace fmtdlg {

// What the dialog reads of the report's query.
class ICondFormatQuery {
public:
    virtual ~ICondFormatQuery() = default;
    // The named conditions, each once, then, for a typed-in SQL query, the
    // names of its number columns.
    virtual std::vector<CString> ConditionNames() const = 0;
    virtual bool IsTypeInQuery() const = 0;
};

// The conditions of a report query mediator.
class MediatorConditions : public ICondFormatQuery {
public:
    explicit MediatorConditions(ReportQueryMediator& mediator) : m_mediator(mediator) {}
    std::vector<CString> ConditionNames() const override;
    bool IsTypeInQuery() const override;
    ReportQueryMediator& Mediator() const { return m_mediator; }

private:
    ReportQueryMediator& m_mediator;
};

// The two dialogs the conditional-format dialog opens.
class ICondFormatDialogs {
public:
    virtual ~ICondFormatDialogs() = default;
    // The conditions dialog: true when it changed the conditions; renames
    // receives old name to new name.
    virtual bool EditConditions(std::map<CString, CString>& renames) = 0;
    // The Styles dialog, without applying.
    virtual void EditStyles() = 0;
};

// How a line's name is cut: the name's width in the list's font.
using MeasureText = std::function<int(const CString&)>;
// The longest start of the name (whole UTF-8 characters) that fits the
// width; the name itself when it fits. nAverageChar: the font's average
// character width, where the search starts.
CString FitConditionName(const CString& name, int nAllowedWidth, int nAverageChar, const MeasureText& measure);

struct CondFormatLine {
    CString condition;  // the whole name
    CString style;      // the entry's text: a style's name or a reserved entry
};

class CondFormatModel {
public:
    // formats: the caller's conditional formats (IReportConditionalFormat
    // objects), not changed before WriteInto.
    CondFormatModel(ICondFormatQuery& query, const StyleList& styles, const CObList& formats);

    // The style list 11104: the no-style entry, the hidden entry, then every
    // style but a hidden one (which shows as the hidden entry).
    const std::vector<CString>& StyleEntries() const { return m_styleEntries; }
    const std::vector<CondFormatLine>& Lines() const { return m_lines; }
    // The line's text: the name cut to the room, a tab, the style.
    CString LineText(int nLine, int nAllowedWidth, int nAverageChar, const MeasureText& measure) const;

    // Selection of lines (several) and of the style entry.
    const std::vector<int>& SelectedLines() const { return m_selected; }
    void SelectLines(std::vector<int> lines);
    int StyleSelection() const { return m_nStyle; }
    // The entry the sample shows: the style of that name, or nothing.
    CString SampleStyle() const;
    // The style list is enabled with a line selected; the conditions button
    // unless the query is a typed-in SQL query.
    bool IsStyleListEnabled() const { return !m_selected.empty(); }
    bool CanEditConditions() const { return !m_query.IsTypeInQuery(); }

    // Every selected line takes the style entry.
    void ChooseStyle(int nEntry);
    // Every line takes the no-style entry.
    void NoStyleForAll();
    // A line dragged to another place (the lines between move up or down).
    void MoveLine(int nFrom, int nTo);

    void EditConditions(ICondFormatDialogs& dialogs);
    void EditStyles(ICondFormatDialogs& dialogs);
    bool ConditionsChanged() const { return m_bConditionsChanged; }

    // OK: one undo step (pUndo may be null); the caller's list gets one
    // conditional format per line with a style, in line order; the
    // application's conditional-format styles become copies of those styles.
    void WriteInto(CObList& formats, IReportViewUndo* pUndo) const;

private:
    void FillStyleEntries();
    void AddMissingConditions();
    int EntryOf(const CString& style) const;

    ICondFormatQuery& m_query;
    const StyleList& m_styles;
    std::vector<CString> m_styleEntries;
    std::vector<CondFormatLine> m_lines;
    std::vector<int> m_selected;
    int m_nStyle = 0;
    bool m_bConditionsChanged = false;
};

}  // namespace fmtdlg
