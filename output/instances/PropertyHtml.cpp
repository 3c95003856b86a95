/*
 * Turns line, border and fill-pattern properties into HTML attributes, written to a stream or
 * appended to a string. The border writer passes one side on to the line writer, and the stream
 * form of the background builds its text through the string form, so both background forms follow
 * one set of rules.
 */
#include "output/instances/PropertyHtml.h"

#include "output/instances/HtmlText.h"

#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"
#include "layout/props/CLine.h"

bool WriteHtmlLine(std::ostream& out, const CLine& line) {
    const int nStyle = line.GetStyle();
    if (nStyle == 0) {
        out << " border=0";
        return false;
    }
    // Style 3 gives border=3, while style 7 lies outside 2 to 5 and gives border=1.
    out << " border=" << (nStyle >= 2 && nStyle <= 5 ? nStyle : 1);
    out << " bordercolor=\"" << ColorToHtml(line.GetColour()) << '"';
    return true;
}

bool WriteHtmlBorder(std::ostream& out, const AtBorder& border) { return WriteHtmlLine(out, border.GetSide(0)); }

bool AppendHtmlBackground(std::string& out, const AtPattrn& pattern) {
    COLORREF colour = 0;
    switch (pattern.GetStyle()) {
    case 0:
    case 13: return false;
    case 1:
    case 12: colour = pattern.GetForeground(); break;
    case 2:
    case 9: colour = pattern.GetBackground(); break;
    default: colour = pattern.GetForeground() | pattern.GetBackground(); break;
    }
    out += " bgcolor=\"#";
    AppendColorHex(out, colour);
    out += '"';
    return true;
}

bool WriteHtmlBackground(std::ostream& out, const AtPattrn& pattern) {
    std::string attribute;
    if (!AppendHtmlBackground(attribute, pattern)) return false;
    out << attribute;
    return true;
}
