// The HTML of the instance base: a plain instance is a table of one empty
// cell of its width, border and background.
#include "output/instances/InRepObj.h"

#include "output/instances/HtmlOutput.h"
#include "output/instances/HtmlText.h"
#include "output/instances/PropertyHtml.h"

#include "layout/model/AtRepObj.h"

// A stream's error bits stay set until they are cleared, so one test after a cell or a table also
// reports a failure in an earlier insertion.
void CheckHtmlStream(const std::ostream& stream) {
    if (!stream.good()) throw HtmlException(HTML_ERROR_FILE, "an HTML file could not be written");
}

// An instance of zero width or height returns before the opening comment, so the comment pair
// stays balanced. WriteHtmlCell is virtual: a derived class supplies its own cell inside this same
// table.
void InRepObj::WriteHtml(IHtmlOutput& writer) {
    if (GetWidth() == 0 || GetHeight() == 0) return;
    writer.WriteBeginComment(*this);
    std::ostream& out = writer.GetStream();
    out << "<table cellspacing=0 cellpadding=0";
    WriteHtmlBorder(out);
    if (m_pObject != nullptr && m_pObject->GetHorizontalMode() == 1) out << " width=\"100%\"";
    out << "><tr>\n";
    WriteHtmlCell(writer);
    out << "</tr></table>\n";
    CheckHtmlStream(out);
    writer.WriteEndComment(*this);
}

void InRepObj::WriteHtmlCell(IHtmlOutput& writer) {
    std::ostream& out = writer.GetStream();
    out << "<td";
    WriteHtmlWidth(out);
    WriteHtmlBackground(out);
    out << ">&nbsp;</td>\n";
    CheckHtmlStream(out);
}

// Mode 0, also assumed without a layout object, writes the width in pixels, converted from tenths
// of a millimetre. Modes 1 and 4 fill the table; any other mode adds nothing and answers false.
bool InRepObj::AppendHtmlWidth(std::string& out) const {
    const int nMode = m_pObject != nullptr ? m_pObject->GetHorizontalMode() : 0;
    if (nMode == 0) {
        out += " width=";
        AppendDecimal(out, TenthsMmToPixels(GetWidth()));
        return true;
    }
    if (nMode == 1 || nMode == 4) {
        out += " width=\"100%\"";
        return true;
    }
    return false;
}

bool InRepObj::WriteHtmlWidth(std::ostream& out) const {
    std::string attribute;
    if (!AppendHtmlWidth(attribute)) return false;
    out << attribute;
    return true;
}

// The leading :: is needed, because the member of the same name hides the free function. No border
// counts as nothing written.
bool InRepObj::WriteHtmlBorder(std::ostream& out) const {
    return m_pBorder != nullptr && ::WriteHtmlBorder(out, *m_pBorder);
}

bool InRepObj::WriteHtmlBackground(std::ostream& out) const {
    return m_pPattern != nullptr && ::WriteHtmlBackground(out, *m_pPattern);
}

bool InRepObj::AppendHtmlBackground(std::string& out) const {
    return m_pPattern != nullptr && ::AppendHtmlBackground(out, *m_pPattern);
}
