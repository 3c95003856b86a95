/*
 * Keeps the editable lines of a conditional-format dialog in step with the query's conditions and
 * the style list, then turns them back into format objects. The constructor copies names out of
 * the caller's formats, so the model holds no pointers to them and WriteInto can delete them.
 * Styles are held as entry texts: m_nStyle indexes m_styleEntries and m_selected indexes m_lines,
 * so code that shrinks either vector has to bring those indices back into range.
 * AddMissingConditions runs after the lines are loaded or pruned, which gives each condition the
 * query reports a line.
 */
#include "dialogs/format/model/CondFormatModel.h"

#include "layout/props/StyleList.h"
#include "dialogs/format/model/StylesModel.h"
#include "dialogs/query/model/ConditionsModel.h"
#include "layout/model/AtCondFormat.h"
#include "layout/model/ReportLayoutServices.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"
#include "view/ReportView.h"

#include "CollLists.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <algorithm>

namespace fmtdlg {

namespace {

constexpr int kNumberDataType = 2;

// The length of the first n characters of a UTF-8 text, in bytes.
size_t BytesOfChars(const std::string& text, size_t nChars) {
    size_t i = 0;
    for (size_t n = 0; i < text.size() && n < nChars; ++n) {
        // One lead byte is taken, then its continuation bytes (10xxxxxx), so a cut does not land
        // inside a character. For "né", three bytes long, one character gives 1 and two give 3;
        // asking for more than the text holds gives its full size.
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

// Each byte that is not a continuation byte starts a character, so the 3 bytes of "né" count as 2.
size_t CharCount(const std::string& text) {
    size_t n = 0;
    for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

}  // namespace

std::vector<CString> MediatorConditions::ConditionNames() const {
    std::vector<CString> names;
    for (const std::string& name : querydlg::ConditionNames(m_mediator.GetConditions())) names.emplace_back(name);
    if (!m_mediator.IsTypeInQuery()) return names;
    QMedList columns;
    m_mediator.GetColumns(columns);
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        // The entry is read before GetNext, which moves pos on to the following one.
        const ReportQColMediator* pColumn = columns.MediatorAt(pos);
        columns.GetNext(pos);
        if (pColumn->GetDataType() == kNumberDataType) names.push_back(pColumn->GetName());
    }
    return names;
}

bool MediatorConditions::IsTypeInQuery() const { return m_mediator.IsTypeInQuery() != FALSE; }

// The average width only sets the starting guess; measure decides. With 7 units per character, 50
// allowed and an average of 10, the guess is 5 and the walk goes up to 7 (49 units), since 8 would
// need 56. The upward walk stops short of nTotal because the whole name has already been found too
// wide. If not even one character fits, the result is empty.
CString FitConditionName(const CString& name, int nAllowedWidth, int nAverageChar, const MeasureText& measure) {
    const std::string& text = name.Str();
    if (measure(name) <= nAllowedWidth) return name;
    const size_t nTotal = CharCount(text);
    auto fits = [&](size_t nChars) { return measure(CString(text.substr(0, BytesOfChars(text, nChars)))) <= nAllowedWidth; };
    // Start where the average character width says and walk to the longest
    // start that fits.
    size_t n = std::min(nTotal, static_cast<size_t>(std::max(0, nAllowedWidth / std::max(1, nAverageChar))));
    while (n > 0 && !fits(n)) --n;
    while (n + 1 < nTotal && fits(n + 1)) ++n;
    return CString(text.substr(0, BytesOfChars(text, n)));
}

CondFormatModel::CondFormatModel(ICondFormatQuery& query, const StyleList& styles, const CObList& formats)
    : m_query(query), m_styles(styles) {
    // The entries must exist before EntryOf searches them below.
    FillStyleEntries();
    for (POSITION pos = formats.GetHeadPosition(); pos != nullptr;) {
        const auto* pFormat = dynamic_cast<const IReportConditionalFormat*>(formats.GetNext(pos));
        if (pFormat == nullptr) continue;
        CString style = pFormat->GetStyleName();
        // Hidden style names are replaced by the text of the shared hidden entry, so that EntryOf
        // can find the line's style.
        if (ZVStyle::IsHiddenStyleName(style)) style = ZelGetString(IDS_STYLE_NAME_HIDDEN);
        m_lines.push_back({pFormat->GetConditionName(), style});
    }
    AddMissingConditions();
    if (!m_lines.empty()) {
        // A style missing from the entries gives -1, which becomes entry 0; the line itself keeps
        // its text.
        m_nStyle = std::max(0, EntryOf(m_lines.front().style));
        m_selected = {0};
    }
}

// The two reserved entries have fixed places: code that sets m_nStyle to 0 relies on the no-style
// entry standing first.
void CondFormatModel::FillStyleEntries() {
    m_styleEntries = {ZelGetString(IDS_STYLE_NAME_DEFAULT), ZelGetString(IDS_STYLE_NAME_HIDDEN)};
    for (int i = 0; i < m_styles.Count(); ++i) {
        const CString& name = m_styles.At(i)->GetName();
        if (!ZVStyle::IsHiddenStyleName(name)) m_styleEntries.push_back(name);
    }
}

// Lines already present keep their place and style, and new ones go to the end. The check runs
// against the growing list, so a name the query reports twice still gets one line.
void CondFormatModel::AddMissingConditions() {
    for (const CString& name : m_query.ConditionNames()) {
        const bool bListed = std::any_of(m_lines.begin(), m_lines.end(),
                                         [&](const CondFormatLine& line) { return line.condition == name; });
        if (!bListed) m_lines.push_back({name, ZelGetString(IDS_STYLE_NAME_DEFAULT)});
    }
}

// The first match wins, so a style named like a reserved entry resolves to the reserved one.
int CondFormatModel::EntryOf(const CString& style) const {
    for (size_t i = 0; i < m_styleEntries.size(); ++i)
        if (m_styleEntries[i] == style) return static_cast<int>(i);
    return -1;
}

// The index is not checked here; the caller must pass one within Lines().
CString CondFormatModel::LineText(int nLine, int nAllowedWidth, int nAverageChar, const MeasureText& measure) const {
    const CondFormatLine& line = m_lines[static_cast<size_t>(nLine)];
    return FitConditionName(line.condition, nAllowedWidth, nAverageChar, measure) + "\t" + line.style;
}

void CondFormatModel::SelectLines(std::vector<int> lines) {
    std::erase_if(lines, [&](int n) { return n < 0 || n >= static_cast<int>(m_lines.size()); });
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    m_selected = std::move(lines);
    if (m_selected.empty()) return;
    const int nEntry = EntryOf(m_lines[static_cast<size_t>(m_selected.front())].style);
    if (nEntry >= 0) m_nStyle = nEntry;
}

CString CondFormatModel::SampleStyle() const {
    if (m_nStyle < 0 || m_nStyle >= static_cast<int>(m_styleEntries.size())) return CString();
    const CString& entry = m_styleEntries[static_cast<size_t>(m_nStyle)];
    return m_styles.Find(entry) != nullptr ? entry : CString();
}

void CondFormatModel::ChooseStyle(int nEntry) {
    if (nEntry < 0 || nEntry >= static_cast<int>(m_styleEntries.size())) return;
    m_nStyle = nEntry;
    for (int nLine : m_selected) m_lines[static_cast<size_t>(nLine)].style = m_styleEntries[static_cast<size_t>(nEntry)];
}

void CondFormatModel::NoStyleForAll() {
    for (CondFormatLine& line : m_lines) line.style = ZelGetString(IDS_STYLE_NAME_DEFAULT);
    m_nStyle = 0;
}

void CondFormatModel::MoveLine(int nFrom, int nTo) {
    const int nCount = static_cast<int>(m_lines.size());
    if (nFrom < 0 || nFrom >= nCount || nTo < 0 || nTo >= nCount || nFrom == nTo) return;
    CondFormatLine moved = m_lines[static_cast<size_t>(nFrom)];
    // After the erase the later lines have moved up by one, and nTo is the final index in the
    // finished list. Moving 0 to 2 in A B C D leaves B C D, then gives B C A D.
    m_lines.erase(m_lines.begin() + nFrom);
    m_lines.insert(m_lines.begin() + nTo, std::move(moved));
    m_selected = {nTo};
}

void CondFormatModel::EditConditions(ICondFormatDialogs& dialogs) {
    const bool bWasEmpty = m_lines.empty();
    std::map<CString, CString> renames;
    if (dialogs.EditConditions(renames)) m_bConditionsChanged = true;
    // Renames are applied before the pruning below; otherwise a renamed condition would lose its
    // line and come back at the end without its style. Each line is looked up once, so swapping
    // two names works.
    for (CondFormatLine& line : m_lines) {
        auto it = renames.find(line.condition);
        if (it != renames.end()) line.condition = it->second;
    }
    const std::vector<CString> names = m_query.ConditionNames();
    std::erase_if(m_lines, [&](const CondFormatLine& line) {
        return std::find(names.begin(), names.end(), line.condition) == names.end();
    });
    AddMissingConditions();
    // Pruning may have shortened the list, so indices past its end are dropped.
    std::erase_if(m_selected, [&](int n) { return n >= static_cast<int>(m_lines.size()); });
    if (bWasEmpty && !m_lines.empty()) {
        m_selected = {0};
        m_nStyle = 0;
    }
}

void CondFormatModel::EditStyles(ICondFormatDialogs& dialogs) {
    dialogs.EditStyles();
    for (CondFormatLine& line : m_lines) {
        // m_styles is a reference to the caller's list, so this lookup sees what the dialog
        // changed. Lines whose style is gone fall back to the no-style entry.
        if (IsReservedStyleName(line.style) || m_styles.Find(line.style) != nullptr) continue;
        line.style = ZelGetString(IDS_STYLE_NAME_DEFAULT);
    }
    FillStyleEntries();
    if (m_nStyle >= static_cast<int>(m_styleEntries.size())) m_nStyle = 0;
}

void CondFormatModel::WriteInto(CObList& formats, IReportViewUndo* pUndo) const {
    // The undo step has to be taken while the old formats still exist.
    if (pUndo != nullptr) pUndo->PushUndo(IDS_UNDO_CONDITIONAL_FORMAT, TRUE);
    // The list owns its formats, so they are deleted before RemoveAll drops the pointers; the new
    // ones added below pass to the list in the same way.
    for (POSITION pos = formats.GetHeadPosition(); pos != nullptr;) delete formats.GetNext(pos);
    formats.RemoveAll();
    ReportLayoutServices* pServices = GetReportLayoutServices();
    pServices->ClearConditionStyles();
    const CString noStyle = ZelGetString(IDS_STYLE_NAME_DEFAULT);
    for (const CondFormatLine& line : m_lines) {
        if (line.style == noStyle) continue;
        formats.AddTail(new AtCondFormat(line.condition, line.style));
        // A line whose style is not found in m_styles still yields a format but adds nothing to
        // the services' list.
        if (const ZVStyle* pStyle = m_styles.Find(line.style)) pServices->AddConditionStyle(*pStyle);
    }
}

}  // namespace fmtdlg
