// The HTML cell of a text instance.
#include "output/instances/InTextFr.h"

#include "output/instances/HtmlInclude.h"
#include "output/instances/HtmlOutput.h"
#include "output/instances/HtmlText.h"
#include "output/instances/StaticTls.h"

#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"

#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <strings.h>

#include <string>

namespace {

constexpr std::string_view kHtmlMarker = "<html>";
constexpr std::string_view kIncludeMarker = "<include=";

// The size is compared first because a view need not end in a zero byte: strncasecmp must not read
// past it.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// The HTML font size of a point size.
int HtmlFontSize(int nPoints) {
    // The bounds are inclusive up to 16 points and exclusive after that: 12 gives 3, 13 and 16
    // give 4, 20 gives 5, 21 gives 6 and 27 gives 7.
    if (nPoints <= 8) return 1;
    if (nPoints <= 10) return 2;
    if (nPoints <= 12) return 3;
    if (nPoints <= 16) return 4;
    if (nPoints < 21) return 5;
    if (nPoints < 27) return 6;
    return 7;
}

void AppendEscapedLines(std::string& out, std::string_view text) {
    // Most cells hold one line that needs no escape: copied as it stands.
    if (!HasHtmlTextSpecials(text)) {
        out.append(text);
        return;
    }
    size_t nStart = 0;
    for (;;) {
        const size_t nBreak = text.find('\n', nStart);
        // Carriage returns are dropped, so a CR LF pair gives a single <br>. A text ending in a
        // line feed ends with <br> and an empty last line.
        std::string line(text.substr(nStart, nBreak == std::string_view::npos ? std::string_view::npos : nBreak - nStart));
        std::erase(line, '\r');
        AppendHtmlEscaped(out, line, HtmlContext::Text);
        if (nBreak == std::string_view::npos) break;
        out += "<br>";
        nStart = nBreak + 1;
    }
}

// The author's HTML after "<html>", with its include.
void WriteAuthorHtml(std::ostream& out, std::string_view html, const std::filesystem::path& folder) {
    // An include is recognised directly after the marker; anywhere later it is written out like
    // the rest of the HTML.
    if (!StartsWithNoCase(html, kIncludeMarker)) {
        out << html;
        return;
    }
    // For <include=a.htm>tail the rest is a.htm>tail and nClose is 5: the name is a.htm, and tail
    // is written after the file's contents.
    const std::string_view rest = html.substr(kIncludeMarker.size());
    const size_t nClose = rest.find('>');
    if (nClose == std::string_view::npos) {
        out << HtmlEscape(ZelGetString(IDS_HTML_INCLUDE_UNCLOSED), HtmlContext::Text) << '\n';
        return;
    }
    const auto file = ResolveHtmlInclude(folder, rest.substr(0, nClose));
    // A name that does not resolve and a copy that fails give the same message in the page, and
    // the HTML after the include is still written.
    if (!file || !CopyHtmlInclude(*file, out))
        out << HtmlEscape(ZelGetString(IDS_HTML_INCLUDE_NOT_READ), HtmlContext::Text) << '\n';
    out << rest.substr(nClose + 1);
}

}  // namespace

bool InTextFr::AppendHtmlSpan(std::string&) { return false; }

bool InTextFr::IsConstantLiteralFrame() const {
    AtTextFr* pFrame = GetTextFrame();
    if (pFrame == nullptr || pFrame->IsKindOf(AtTitleFr::GetThisClass())) return false;
    const CObList& segments = pFrame->GetSegments();
    // Without this test a frame with no segments would pass the loop and count as literal.
    if (segments.IsEmpty()) return false;
    for (POSITION pos = segments.GetHeadPosition(); pos != nullptr;)
        if (!segments.GetNext(pos)->IsKindOf(AtTextTxt::GetThisClass())) return false;
    return true;
}

void InTextFr::AppendHtmlText(IHtmlOutput& writer, std::string& cell, const CString& text) {
    const std::string_view view(text.GetString(), static_cast<size_t>(text.GetLength()));
    if (view.empty()) {
        cell += "&nbsp;";
        return;
    }
    // The cheap tests come first. The last one keeps a column value that happens to begin with
    // <html> as escaped text.
    if (view.front() == '<' && StartsWithNoCase(view, kHtmlMarker) && IsConstantLiteralFrame()) {
        // The author's HTML may copy a whole file: written to the stream.
        std::ostream& out = writer.GetStream();
        // The pending part of the cell must reach the stream before the author's HTML. It is then
        // cleared, or the final write would repeat it.
        out.write(cell.data(), static_cast<std::streamsize>(cell.size()));
        cell.clear();
        WriteAuthorHtml(out, view.substr(kHtmlMarker.size()), writer.GetReportFolder());
    } else {
        AppendEscapedLines(cell, view);
    }

    if (!writer.ExportsMetaTags()) return;
    const CObList& segments = GetTextFrame()->GetSegments();
    if (segments.IsEmpty()) return;
    // Only the first segment names the column, even when the frame joins several.
    auto* pFirst = static_cast<AtTextSeg*>(segments.GetHead());
    const ReportQColMediator& column = pFirst->GetColumnMediator();
    if (column.IsBound()) {
        cell += "<!--#";
        cell += HtmlCommentName(column.GetName().GetString());
        cell += "-->\n";
    }
}

void InTextFr::AppendHtmlCellOpening(std::string& cell) {
    cell += "<td";
    // Virtual: a crosstab title adds its row and column spans here.
    AppendHtmlSpan(cell);
    AppendHtmlWidth(cell);
    AppendHtmlBackground(cell);
    // Alignment 0 is left, the default of a table cell, so nothing is written for it.
    const DWORD dwAlign = GetTextFrame()->GetTextFlags() & TEXT_ALIGN_MASK;
    if (dwAlign == 1)
        cell += " align=center";
    else if (dwAlign == 2)
        cell += " align=right";
    cell += '>';
}

void InTextFr::AppendHtmlFontOpening(std::string& cell, const AtFont& font) {
    cell += "<font face=\"";
    AppendHtmlEscaped(cell, font.GetFaceName().GetString(), HtmlContext::Attribute);
    cell += "\" size=";
    AppendDecimal(cell, HtmlFontSize(font.GetPointSize()));
    cell += " color=\"#";
    AppendColorHex(cell, font.GetColor());
    cell += "\">";
    if (font.GetItalic() != 0) cell += "<I>";
    // The closing method repeats this exact test for 700, so the tags stay balanced; change both
    // together.
    if (font.GetWeight() == 700) cell += "<B>";
    if (font.GetUnderline() != 0) cell += "<U>";
}

// Closes in the reverse of the opening order, so the tags nest.
void InTextFr::AppendHtmlFontClosing(std::string& cell, const AtFont& font) {
    if (font.GetUnderline() != 0) cell += "</U>";
    if (font.GetWeight() == 700) cell += "</B>";
    if (font.GetItalic() != 0) cell += "</I>";
    cell += "</font>";
}

void InTextFr::WriteHtmlCell(IHtmlOutput& writer) {
    AtTextFr* pFrame = GetTextFrame();
    std::ostream& out = writer.GetStream();
    // The cell is built in one string and written at once: a page holds
    // thousands of cells, and every insertion into the stream costs.
    ZEL_STATIC_TLS thread_local std::string cell;
    // The buffer survives between calls and keeps its capacity. Any call made before the final
    // write must not write another text cell on this thread, as it would overwrite this one.
    cell.clear();
    AppendHtmlCellOpening(cell);

    // The contents' anchor or link goes to the stream by the writer.
    const bool bLinked = !writer.IsCollectingTocAnchors() && writer.IsWritingTocTable();
    // While anchors are collected, each cell but a title's gets an entry. Otherwise cells are
    // linked only while the contents table is written, and in all other cases neither happens.
    const bool bToc = writer.IsCollectingTocAnchors() ? !IsKindOf(InTitleFr::GetThisClass()) : bLinked;
    if (bToc) {
        // The writer puts its anchor or link straight into the stream, so the opened <td> has to
        // be there before it.
        out.write(cell.data(), static_cast<std::streamsize>(cell.size()));
        cell.clear();
        if (bLinked)
            writer.WriteInstanceLink(*this);
        else
            writer.AddTocEntry(*this);
    }

    DWORD dwKey = GetKey();
    const AtFont& font = pFrame->GetFont(&dwKey, TRUE);
    AppendHtmlFontOpening(cell, font);
    // Uses GetText, not GetDisplayText, so a number too wide for its cell appears in HTML with its
    // digits instead of fill characters.
    AppendHtmlText(writer, cell, GetText());
    AppendHtmlFontClosing(cell, font);
    // Closes the link that WriteInstanceLink opened; the other path gets no closing tag here.
    if (bLinked) cell += "</a>";
    cell += "</td>\n";
    out.write(cell.data(), static_cast<std::streamsize>(cell.size()));
    CheckHtmlStream(out);
}
