/*
 * Writes report pages as a set of linked HTML files: a main file, then for each page a body file
 * and, where there is something to navigate, a file of buttons. The first WritePage call goes
 * through WriteMainFile, which either puts the whole page in the main file or writes a frameset
 * that the page files fill. WriteBody lends its stream to the page's instances through m_pCurrent,
 * and they write back through GetStream. Contents tables stay open from page to page until
 * CloseTocFiles ends them. Range, contents and queue settings must be in place before the first
 * page, since the frames are fixed there.
 */
#include "output/html/HtmlWriter.h"

#include "output/html/HtmlButtons.h"
#include "output/instances/HtmlText.h"
#include "output/instances/InRepObj.h"

#include "layout/model/AtRepObj.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQueryMediator.h"

#include "AtExpr.h"
#include "CString.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fs = std::filesystem;

namespace {

// These names tie the frameset, the link targets and the script in each body file together. A
// target that matches no frame makes the browser open a new window.
constexpr const char* kNavigateFrame = "navigate";
constexpr const char* kBodyFrame = "body";

std::string Text(std::string_view text) { return HtmlEscape(text, HtmlContext::Text); }
std::string Attribute(std::string_view text) { return HtmlEscape(text, HtmlContext::Attribute); }
std::string Url(std::string_view text) { return HtmlEscape(text, HtmlContext::Url); }

// The type is an index into the table, so the order of the words matters: 2 gives "Number", while
// -1 or 9 gives an empty word.
const char* DataTypeWord(int nType) {
    static const char* const kWords[] = {"Null", "Boolean", "Number", "Character", "Date",
                                         "Time", "DateTime", "Interval", "TextBlob"};
    return nType >= 0 && nType <= 8 ? kWords[nType] : "";
}

}  // namespace

// Refuses names that could step out of the output folder. ".." is refused anywhere, so "a..b"
// fails too, while a single leading dot passes here.
bool IsValidHtmlBaseName(const std::string& baseName) {
    if (baseName.empty() || baseName == "." || baseName.find("..") != std::string::npos) return false;
    for (char ch : baseName) {
        // Where char is signed, a byte from 0x80 up would be negative and fail the control
        // character test below, refusing accented names.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    }
    return true;
}

// Both numbers count from 0. Panel 0 gets no letter and panel 1 gets "b", so page 2, panel 1 is
// "3b". Letters are built from the right in base 26: panel 26 gives "a", which no lower panel
// uses, and 27 gives "bb". Links to neighbouring pages are built from the same labels, so a change
// here must hold for both.
std::string FormatPageLabel(unsigned nPage, unsigned nPanel) {
    std::string letters;
    if (nPanel > 0) {
        for (unsigned n = nPanel;; n /= 26) {
            letters.insert(letters.begin(), static_cast<char>('a' + n % 26));
            if (n <= 26) break;
        }
    }
    return std::to_string(nPage + 1) + letters;
}

// ---- construction ----

HtmlWriter::HtmlWriter(fs::path folder, std::string baseName, std::string title, HtmlReportInfo report)
    : m_folder(std::move(folder)), m_baseName(std::move(baseName)), m_title(std::move(title)),
      m_report(std::move(report)) {
    if (!IsValidHtmlBaseName(m_baseName))
        throw HtmlException(HTML_ERROR_FILE, "not a bare file name: " + m_baseName);
    // Read once for each writer; any value other than exactly "1" leaves the layout comments off.
    const char* pComments = std::getenv("ZEL_HTML_COMMENTS");
    m_bCommentsOn = pComments != nullptr && std::strcmp(pComments, "1") == 0;
    m_tocTitle = ZelGetString(IDS_HTML_TOC_TITLE);
    m_pageColumnHeading = ZelGetString(IDS_HTML_PAGE_HEADING);
    m_generator = ZelGetString(IDS_HTML_GENERATOR);
}

HtmlWriter::~HtmlWriter() { CloseTocFiles(); }

void HtmlWriter::CloseTocFiles() {
    CloseTocFile(m_columnToc);
    CloseTocFile(m_pageToc);
}

// Runs from the destructor too, so a failed write must not leave as an exception: it becomes a
// warning and a flag. The publisher reports the last warning when the flag says that a contents
// file is unwritten. A file that is not open is passed over, which lets CloseTocFiles be called
// more than once.
void HtmlWriter::CloseTocFile(HtmlFile& file) {
    if (!file.IsOpen()) return;
    try {
        file.Stream() << "</table></body>\n</html>\n";
        file.Close();
    } catch (const HtmlException& e) {
        m_warnings.emplace_back(e.what());
        m_bTocUnwritten = true;
    }
}

void HtmlWriter::WriteButtonFile(HtmlButton button, bool bEnabled) {
    const std::string_view fileName = HtmlButtonFileName(button, bEnabled);
    // The name is recorded before the write, so a button that fails gives one warning for the run
    // instead of one for each page that shows it.
    if (!m_writtenButtons.insert(fileName).second) return;
    const fs::path path = MakeDirPath(std::string(fileName));
    if (WriteHtmlBinaryFile(path, MakeHtmlButtonGif(button, bEnabled))) return;
    std::string message = ZelGetString(IDS_HTML_BUTTON_NOT_WRITTEN);
    if (const size_t at = message.find("%1"); at != std::string::npos) message.replace(at, 2, path.string());
    m_warnings.push_back(message);
}

void HtmlWriter::WriteFilesInBackground(HtmlFileQueue::WrittenCallback onWritten) {
    // The first queue stays for the writer's life; a second call is ignored, along with its
    // callback.
    if (m_pFileQueue) return;
    m_pFileQueue = std::make_unique<HtmlFileQueue>(std::move(onWritten));
    m_pageFile.SetQueue(m_pFileQueue.get());
}

void HtmlWriter::FinishFiles() {
    if (m_pFileQueue) m_pFileQueue->Finish();
}

// Keeps one seen flag for each column and sets all of them back to false, so columns belong before
// the first page. Duplicates are not looked for here; the publisher's own list already drops them.
void HtmlWriter::AddTocColumn(const ReportQColMediator& column) {
    m_tocColumns.push_back(column);
    m_columnsSeen.assign(m_tocColumns.size(), false);
}

void HtmlWriter::ClearTocSettings() {
    m_bPageToc = false;
    m_bTocLinked = false;
    m_tocColumns.clear();
    m_columnsSeen.clear();
}

// ---- names ----

std::string HtmlWriter::MakeFileName(const std::string& label, const char* pPrefix) const {
    return m_baseName + (pPrefix != nullptr ? pPrefix : "") + label + ".htm";
}

// Gives an instance the same key each time it is asked for while a page is written, so a link and
// its anchor can agree. The key is the number in upper-case hexadecimal: 26 gives "1A".
std::string HtmlWriter::FormatInstanceKey(const InRepObj& instance) {
    auto [it, bNew] = m_anchorNumbers.try_emplace(&instance, m_nNextAnchor);
    if (bNew) ++m_nNextAnchor;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", it->second);
    return buffer;
}

// The counter makes names differ within one writer only. With base name "sales", counter 10 and
// extension ".gif" the file is "salesa.gif".
fs::path HtmlWriter::MakeUniqueFileName(const std::string& extension) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%x", m_nPictureCounter++);
    return MakeDirPath(m_baseName + buffer + extension);
}

// ---- the head ----

void HtmlWriter::WritePageHead(std::ostream& out, const std::string& subtitle, bool bTocMarker, InFrame* pPage) const {
    out << "<!--TOC=" << (bTocMarker ? 1 : 0) << "-->\n";
    out << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\n";
    out << "<html>\n<head>\n";
    out << "<title>" << Text(m_title);
    if (!subtitle.empty()) out << " : " << Text(subtitle);
    out << "</title>\n";
    out << "<meta name= \"Generator\" content=\"" << Attribute(m_generator) << "\">\n";
    out << "<meta name= \"Report\" content=\"" << Attribute(m_report.reportName) << "\">\n";
    out << "<meta name= \"Catalog\" content=\"" << Attribute(m_report.catalogName) << "\">\n";
    // Needs both a page and the export setting; callers without a page pass null and get no column
    // data.
    if (pPage != nullptr && m_bExportMetaTags) WriteDataMetaTag(out, *pPage);
    out << "</head>\n";
    // A stream that has failed stays failed and ignores further output, so one check after a group
    // of writes covers them all.
    CheckHtmlStream(out);
}

// Lists the query's columns as name, expression serial and type word, for example "Region, 12,
// Character". A column without an expression gets serial 0. Without a query the list stays empty
// and the tag is still written, with no columns in it.
void HtmlWriter::WriteDataMetaTag(std::ostream& out, InFrame& page) const {
    out << "<meta name = \"Data\" content = \"\n";
    QMedList columns;
    if (ReportQueryMediator* pQuery = page.FindQueryMediator(); pQuery != nullptr && pQuery->GetQuery() != nullptr)
        pQuery->GetColumns(columns);
    bool bFirst = true;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        const ReportQColMediator* pColumn = columns.MediatorAt(pos);
        // GetNext moves pos on, so the mediator has to be fetched before it.
        columns.GetNext(pos);
        if (!bFirst) out << ",\n";
        bFirst = false;
        const AtExpr* pExpr = pColumn->GetExpression();
        out << "          " << Attribute(pColumn->GetName().GetString()) << ", "
            << (pExpr != nullptr ? pExpr->GetID().GetSerial() : 0) << ", " << DataTypeWord(pColumn->GetDataType());
    }
    out << "\">\n";
}

// ---- pages ----

void HtmlWriter::WritePage(InFrame& page, unsigned nPage, unsigned nPanel) {
    // True means that the main file already holds the whole page and no page files are needed. On
    // false, the first page still gets its own files below, which the frameset names.
    if (WriteMainFile(page, nPage, nPanel)) return;
    const std::string label = FormatPageLabel(nPage, nPanel);
    const std::string navigationFile = MakeFileName(label, "n");
    const std::string bodyFile = MakeFileName(label, "b");
    HtmlFile& file = m_pageFile;
    // The navigation and body files share m_pageFile, so the first is closed before the second is
    // opened. For base name "sales" the first page gives "salesn1.htm" and "salesb1.htm".
    if (HasNavigationFrame()) {
        file.Open(MakeDirPath(navigationFile));
        std::ostream& out = file.Stream();
        WritePageHead(out, label, false, &page);
        out << "<body>\n";
        WriteNavigationButtons(out, page, nPage, nPanel);
        out << "</body>\n</html>\n";
        CheckHtmlStream(out);
        file.Close();
    }
    {
        file.Open(MakeDirPath(bodyFile));
        std::ostream& out = file.Stream();
        WritePageHead(out, label, false, &page);
        WriteBody(out, page, HasNavigationFrame() ? &navigationFile : nullptr);
        out << "</html>\n";
        CheckHtmlStream(out);
        file.Close();
    }
    if (m_bPageToc && m_pageToc.IsOpen()) {
        std::ostream& out = m_pageToc.Stream();
        out << "<tr>\n<td><a href=\"" << Url(bodyFile) << "\"";
        WriteTarget(out, kBodyFrame);
        out << ">" << Text(label) << "</a></td>\n</tr>\n";
        CheckHtmlStream(out);
    }
    if (HasColumnToc()) WriteTocTable(bodyFile);
    // The keys go by address. A later page's instance may sit at an address used before and would
    // otherwise take over the old number.
    m_anchorNumbers.clear();
}

// Returns true when the page itself went into the main file, false when the file holds frames.
bool HtmlWriter::WriteMainFile(InFrame& page, unsigned nPage, unsigned nPanel) {
    if (!m_bFirstPagePending) return false;
    m_bFirstPagePending = false;
    // Decided on the first page for the whole run: whether rows follow within the range, and
    // whether panels follow across. Later pages then show the same set of buttons, greyed where
    // there is no neighbour.
    m_bDownNavigation = nPage < m_nLastPage && page.HasMore(1);
    m_bAcrossNavigation = page.HasMore(2) != FALSE;

    HtmlFile& file = m_pageFile;
    file.Open(MakeDirPath(m_baseName + ".htm"));
    std::ostream& out = file.Stream();
    WritePageHead(out, std::string(), false, &page);
    const bool bFrames = HasNavigation() || HasToc();
    if (bFrames) {
        // Comes before the frames below that use m_tocFileName, and before WritePage adds the
        // first page's row.
        if (HasToc()) WriteTocFiles();
        const std::string label = FormatPageLabel(nPage, nPanel);
        const std::string navigationFile = MakeFileName(label, "n");
        const std::string bodyFile = MakeFileName(label, "b");
        const auto navigationFrame = [&] {
            out << "<frame src=\"" << Url(navigationFile) << "\" scrolling=no marginheight=0 name=\"" << kNavigateFrame
                << "\">\n";
        };
        const auto bodyFrame = [&] {
            out << "<frame src=\"" << Url(bodyFile) << "\" name=\"" << kBodyFrame << "\">\n";
        };
        if (IsTocInFrame() && !HasNavigationFrame()) {
            // Nothing to navigate (one page, no link to the contents): the
            // contents and the page, without an empty frame above them.
            out << "<frameset cols=\"20%,*\">\n";
            out << "<frame src=\"" << Url(m_tocFileName) << "\">\n";
            bodyFrame();
            out << "</frameset>\n";
        } else if (IsTocInFrame()) {
            // The left column holds the buttons above the contents, and the page takes the rest of
            // the width.
            out << "<frameset cols=\"20%,*\">\n<frameset rows=\"35,*\">\n";
            navigationFrame();
            out << "<frame src=\"" << Url(m_tocFileName) << "\">\n</frameset>\n";
            bodyFrame();
            out << "</frameset>\n";
        } else {
            // No frame for the contents here; when they are linked, the way to them is the link
            // among the buttons.
            out << "<frameset rows=\"35,*\">\n";
            navigationFrame();
            bodyFrame();
            out << "</frameset>\n";
        }
    } else {
        // A lone page without contents or navigation: the settings are cleared so that nothing
        // later treats the run as having contents.
        ClearTocSettings();
        WriteBody(out, page, nullptr);
    }
    out << "</html>\n";
    CheckHtmlStream(out);
    file.Close();
    return !bFrames;
}

void HtmlWriter::WriteBody(std::ostream& out, InFrame& page, const std::string* pNavigationFile) {
    // The page's instances write into this file until it is done, even when
    // one of them throws.
    struct CurrentStream {
        std::ostream*& rCurrent;
        ~CurrentStream() { rCurrent = nullptr; }
    } current{m_pCurrent};
    m_pCurrent = &out;
    out << "<body>\n";
    // Page and contents links load just the body frame. This script makes the body load its own
    // navigation file into the other frame, so the buttons keep in step with the page shown.
    if (pNavigationFile != nullptr) {
        out << "<script language=\"JavaScript\">\n";
        out << "window.open(\"" << Url(*pNavigationFile) << "\",\"" << kNavigateFrame << "\")\n";
        out << "</script>\n";
    }
    out << "<table width=\"100%\"><tr><td align=center>\n";
    page.WriteHtml(*this);
    out << "</td></tr></table>\n</body>\n";
    CheckHtmlStream(out);
}

void HtmlWriter::WriteTarget(std::ostream& out, const char* pFrameName) {
    out << " target=\"" << pFrameName << '"';
}

// The image file is written on first use. If that fails the tag still goes out, and the page is
// finished with a warning.
void HtmlWriter::WriteButtonImage(std::ostream& out, HtmlButton button, bool bEnabled) {
    WriteButtonFile(button, bEnabled);
    out << "<img src=\"" << Url(HtmlButtonFileName(button, bEnabled)) << "\" border=0>";
}

void HtmlWriter::WritePageLink(std::ostream& out, HtmlButton button, unsigned nPage, unsigned nPanel) {
    out << "<a href=\"" << Url(MakeFileName(FormatPageLabel(nPage, nPanel), "b")) << '"';
    WriteTarget(out, kBodyFrame);
    out << '>';
    WriteButtonImage(out, button, true);
    out << "</a>";
}

// With pages 0 to 2 in the range, page 1 links Up to label "1" and, if more rows follow, Down to
// "3", staying on the same panel.
void HtmlWriter::WriteNavigationButtons(std::ostream& out, InFrame& page, unsigned nPage, unsigned nPanel) {
    if (m_bDownNavigation) {
        if (m_nFirstPage < nPage)
            WritePageLink(out, HtmlButton::Up, nPage - 1, nPanel);
        else
            WriteButtonImage(out, HtmlButton::Up, false);
        // Tested again for this page, because m_bDownNavigation speaks for the first page; the
        // last one gets the disabled image.
        if (nPage < m_nLastPage && page.HasMore(1))
            WritePageLink(out, HtmlButton::Down, nPage + 1, nPanel);
        else
            WriteButtonImage(out, HtmlButton::Down, false);
        out << "&nbsp;";
    }
    if (m_bAcrossNavigation) {
        if (nPanel != 0)
            WritePageLink(out, HtmlButton::Left, nPage, nPanel - 1);
        else
            WriteButtonImage(out, HtmlButton::Left, false);
        if (page.HasMore(2))
            WritePageLink(out, HtmlButton::Right, nPage, nPanel + 1);
        else
            WriteButtonImage(out, HtmlButton::Right, false);
    }
    if (IsTocLinked()) {
        // Opens in the body frame, so the contents replace the page while the buttons stay.
        out << "      <a href=\"" << Url(m_tocFileName) << '"';
        WriteTarget(out, kBodyFrame);
        out << '>' << Text(m_tocTitle) << "</a>\n";
    }
    CheckHtmlStream(out);
}

// ---- the stream and the comments ----

std::ostream& HtmlWriter::GetStream() {
    // The stream is set only while WriteBody runs, so an instance that writes at another time gets
    // an exception.
    if (m_pCurrent == nullptr) throw HtmlException(HTML_ERROR_FILE, "no HTML file is being written");
    CheckHtmlStream(*m_pCurrent);
    return *m_pCurrent;
}

// Gives the object's name, position and size, with "DYNAMIC" for a dimension whose layout mode is
// not 0, as in "Total at (100,250) size (DYNAMIC,50)". An instance without a layout object has an
// empty name and its measured size.
void HtmlWriter::WriteBeginComment(const InRepObj& instance) {
    if (!m_bCommentsOn) return;
    const AtRepObj* pObject = instance.GetLayoutObject();
    const std::string name = pObject != nullptr ? pObject->GetName().GetString() : "";
    std::ostream& out = GetStream();
    // Escaped for a comment, since "-->" inside a name would end it early and spill the rest onto
    // the page.
    out << "<!-- BEG ** " << HtmlEscape(name, HtmlContext::Comment) << " at (" << instance.GetPosition().x << ","
        << instance.GetPosition().y << ") size (";
    if (pObject != nullptr && pObject->GetHorizontalMode() != 0)
        out << "DYNAMIC";
    else
        out << instance.GetWidth();
    out << ",";
    if (pObject != nullptr && pObject->GetVerticalMode() != 0)
        out << "DYNAMIC";
    else
        out << instance.GetHeight();
    out << ") -->\n";
    CheckHtmlStream(out);
}

void HtmlWriter::WriteEndComment(const InRepObj& instance) {
    if (!m_bCommentsOn) return;
    const AtRepObj* pObject = instance.GetLayoutObject();
    const std::string name = pObject != nullptr ? pObject->GetName().GetString() : "";
    std::ostream& out = GetStream();
    out << "<!-- END ** " << HtmlEscape(name, HtmlContext::Comment) << " -->\n";
    CheckHtmlStream(out);
}

void HtmlWriter::WriteComment(const std::string& text) {
    if (!m_bCommentsOn) return;
    std::ostream& out = GetStream();
    out << "<!-- " << HtmlEscape(text, HtmlContext::Comment) << " -->\n";
    CheckHtmlStream(out);
}

// ---- pictures ----

void HtmlWriter::WriteImageTag(const fs::path& path, int nWidth, int nHeight) {
    std::ostream& out = GetStream();
    // Only the file name goes into the tag: during a run the path points into the temporary
    // folder, which the files leave at the commit. Width and height come in tenths of a millimetre
    // and are written in pixels.
    out << "<img src=\"" << Url(path.filename().string()) << "\" width=" << TenthsMmToPixels(nWidth)
        << " height=" << TenthsMmToPixels(nHeight) << '>';
    CheckHtmlStream(out);
}
