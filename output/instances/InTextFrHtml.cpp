// The HTML cell of a text instance.
#include "output/instances/InTextFr.h"

#include "output/instances/HtmlInclude.h"
#include "output/instances/HtmlOutput.h"
#include "output/instances/HtmlText.h"

#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"

#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <strings.h>

namespace {

constexpr std::string_view kHtmlMarker = "<html>";
constexpr std::string_view kIncludeMarker = "<include=";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// The HTML font size of a point size.
int HtmlFontSize(int nPoints) {
    if (nPoints <= 8) return 1;
    if (nPoints <= 10) return 2;
    if (nPoints <= 12) return 3;
    if (nPoints <= 16) return 4;
    if (nPoints < 21) return 5;
    if (nPoints < 27) return 6;
    return 7;
}

void WriteEscapedLines(std::ostream& out, std::string_view text) {
    // Most cells hold one line that needs no escape: written as it stands.
    if (text.find_first_of("\r\n&<>\"") == std::string_view::npos) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return;
    }
    std::string plain;
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') {
            out << HtmlEscape(plain, HtmlContext::Text) << "<br>";
            plain.clear();
        } else {
            plain += c;
        }
    }
    out << HtmlEscape(plain, HtmlContext::Text);
}

// The author's HTML after "<html>", with its include.
void WriteAuthorHtml(std::ostream& out, std::string_view html, const std::filesystem::path& folder) {
    if (!StartsWithNoCase(html, kIncludeMarker)) {
        out << html;
        return;
    }
    const std::string_view rest = html.substr(kIncludeMarker.size());
    const size_t nClose = rest.find('>');
    if (nClose == std::string_view::npos) {
        out << HtmlEscape(ZelGetString(IDS_HTML_INCLUDE_UNCLOSED), HtmlContext::Text) << '\n';
        return;
    }
    const auto file = ResolveHtmlInclude(folder, rest.substr(0, nClose));
    if (!file || !CopyHtmlInclude(*file, out))
        out << HtmlEscape(ZelGetString(IDS_HTML_INCLUDE_NOT_READ), HtmlContext::Text) << '\n';
    out << rest.substr(nClose + 1);
}

}  // namespace

bool InTextFr::WriteHtmlSpan(std::ostream&) { return false; }

bool InTextFr::IsConstantLiteralFrame() const {
    AtTextFr* pFrame = GetTextFrame();
    if (pFrame == nullptr || pFrame->IsKindOf(AtTitleFr::GetThisClass())) return false;
    const CObList& segments = pFrame->GetSegments();
    if (segments.IsEmpty()) return false;
    for (POSITION pos = segments.GetHeadPosition(); pos != nullptr;)
        if (!segments.GetNext(pos)->IsKindOf(AtTextTxt::GetThisClass())) return false;
    return true;
}

void InTextFr::WriteHtmlText(IHtmlOutput& writer, const CString& text) {
    std::ostream& out = writer.GetStream();
    const std::string_view view(text.GetString(), static_cast<size_t>(text.GetLength()));
    if (view.empty()) {
        out << "&nbsp;";
        return;
    }
    if (StartsWithNoCase(view, kHtmlMarker) && IsConstantLiteralFrame())
        WriteAuthorHtml(out, view.substr(kHtmlMarker.size()), writer.GetReportFolder());
    else
        WriteEscapedLines(out, view);

    if (!writer.ExportsMetaTags()) return;
    const CObList& segments = GetTextFrame()->GetSegments();
    if (segments.IsEmpty()) return;
    auto* pFirst = static_cast<AtTextSeg*>(segments.GetHead());
    const ReportQColMediator& column = pFirst->GetColumnMediator();
    if (column.IsBound()) out << "<!--#" << HtmlCommentName(column.GetName().GetString()) << "-->\n";
}

void InTextFr::WriteHtmlCell(IHtmlOutput& writer) {
    AtTextFr* pFrame = GetTextFrame();
    std::ostream& out = writer.GetStream();
    out << "<td";
    WriteHtmlSpan(out);
    WriteHtmlWidth(out);
    WriteHtmlBackground(out);
    const DWORD dwAlign = pFrame->GetTextFlags() & TEXT_ALIGN_MASK;
    if (dwAlign == 1)
        out << " align=center";
    else if (dwAlign == 2)
        out << " align=right";
    out << '>';

    const bool bLinked = !writer.IsCollectingTocAnchors() && writer.IsWritingTocTable();
    if (writer.IsCollectingTocAnchors()) {
        if (!IsKindOf(InTitleFr::GetThisClass())) writer.AddTocEntry(*this);
    } else if (bLinked) {
        writer.WriteInstanceLink(*this);
    }

    DWORD dwKey = GetKey();
    const AtFont& font = pFrame->GetFont(&dwKey, TRUE);
    out << "<font face=\"" << HtmlEscape(font.GetFaceName().GetString(), HtmlContext::Attribute) << "\" size="
        << HtmlFontSize(font.GetPointSize()) << " color=\"#" << ColorToHex(font.GetColor()) << "\">";
    const bool bItalic = font.GetItalic() != 0;
    const bool bBold = font.GetWeight() == 700;
    const bool bUnderline = font.GetUnderline() != 0;
    if (bItalic) out << "<I>";
    if (bBold) out << "<B>";
    if (bUnderline) out << "<U>";

    WriteHtmlText(writer, GetText());

    if (bUnderline) out << "</U>";
    if (bBold) out << "</B>";
    if (bItalic) out << "</I>";
    out << "</font>";
    if (bLinked) out << "</a>";
    out << "</td>\n";
    CheckHtmlStream(out);
}
