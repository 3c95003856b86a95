// HtmlWriter: everything one HTML publish run writes into its folder. The
// publisher makes one writer per run, hands it every formatted page in page
// order (across-panels of a page row in panel order) and destroys it at the
// end. The first page decides the shape of the run: one main file holding
// the page (a single page without table of contents), or a main file that
// is a frameset of a navigation bar and the body of the page, with a
// navigation file and a body file per page, and the tables of contents
// (by page, by column values, or both) beside them. A navigation button's
// picture is written the first time a page shows it, so the folder holds
// only the buttons its pages use.
//
// File names: the main file is BASE.htm, a page labelled L has BASEnL.htm
// (navigation) and BASEbL.htm (body), the tables of contents BASE_toc.htm,
// BASE_ctoc.htm and BASE_ptoc.htm, pictures BASE followed by a counter in
// hexadecimal. The base name is a bare file name: one with a separator,
// "..", NUL or a control character is refused, so no file of the run lies
// outside its folder.
//
// Every text of the report (titles, names, values, headings, comments) is
// written through HtmlEscape. Files have CR LF line ends.
//
// Pages are InFrame instances: more down and more across are the page's
// HasMore(1) and HasMore(2), and the page writes its body through
// InRepObj::WriteHtml. User-interface thread only.
#pragma once

#include "output/html/HtmlButtons.h"
#include "output/html/HtmlFile.h"
#include "output/html/HtmlFileQueue.h"
#include "output/instances/HtmlOutput.h"

#include "query/mediators/ReportQColMediator.h"

#include "wintypes.h"

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class BMPEntry;
class InFrame;
class InRepObj;

// What the writer needs of the published report: the file names its head
// tags name (without folder and extension) and the folder in which the
// includes of constant texts lie.
struct HtmlReportInfo {
    std::string reportName;
    std::string catalogName;
    std::filesystem::path reportFolder;
};

// Whether the base name is a bare file name (not empty; no "/", "\", "..",
// NUL or control character).
bool IsValidHtmlBaseName(const std::string& baseName);

// The label of a page: the page number counted from 1, then for panels
// after the first the panel letters (panel 1 "b", 25 "z", 26 "a", 27 "bb").
std::string FormatPageLabel(unsigned nPage, unsigned nPanel);

class HtmlWriter : public IHtmlOutput {
public:
    // Writes the buttons into the folder (a button that cannot be written is
    // reported in GetWarnings). Throws HtmlException 3 for a base name that
    // IsValidHtmlBaseName refuses.
    HtmlWriter(std::filesystem::path folder, std::string baseName, std::string title, HtmlReportInfo report);
    // Closes the open tables of contents with their closing tags.
    ~HtmlWriter() override;
    HtmlWriter(const HtmlWriter&) = delete;
    HtmlWriter& operator=(const HtmlWriter&) = delete;

    // ---- settings, before the first page ----
    void SetSuppressDuplicates(bool bOn) { m_bSuppressDuplicates = bOn; }
    void SetTocLinked() { m_bTocLinked = true; }
    void ClearTocLinked() { m_bTocLinked = false; }
    void SetPageToc(bool bOn) { m_bPageToc = bOn; }
    void AddTocColumn(const ReportQColMediator& column);
    void SetFirstPage(WORD nPage) { m_nFirstPage = nPage; }
    void SetLastPage(WORD nPage) { m_nLastPage = nPage; }
    void SetExportMetaTags(bool bOn) { m_bExportMetaTags = bOn; }
    // The content of the "Generator" meta tag (the product's name unless
    // set; tests pin it).
    void SetGeneratorText(const std::string& text) { m_generator = text; }

    // The page files (main, navigation, body) are written by a thread of
    // their own from now on, each handed to the callback (on that thread)
    // once it is written; FinishFiles waits for them. Without it every file
    // is on the disk when WritePage returns.
    void WriteFilesInBackground(HtmlFileQueue::WrittenCallback onWritten = {});
    // Waits until every page file is written; throws HtmlException 3 with
    // the first failure.
    void FinishFiles();

    // Writes everything of one page or across-panel (numbers counted from 0).
    void WritePage(InFrame& page, unsigned nPage, unsigned nPanel);

    // Closes the open tables of contents with their closing tags now, so
    // that a problem in closing them shows in GetWarnings (the destructor
    // closes what is still open).
    void CloseTocFiles();

    // ---- queries ----
    bool HasPageToc() const { return m_bPageToc; }
    bool HasColumnToc() const { return !m_tocColumns.empty(); }
    bool HasToc() const { return HasPageToc() || HasColumnToc(); }
    bool IsTocLinked() const { return HasToc() && m_bTocLinked; }
    bool IsTocInFrame() const { return HasToc() && !m_bTocLinked; }
    bool HasNavigation() const { return m_bDownNavigation || m_bAcrossNavigation; }
    // The navigation frame holds page buttons or the link to the contents;
    // without either it is not written.
    bool HasNavigationFrame() const { return HasNavigation() || IsTocLinked(); }
    // Problems that did not stop the run (a button not written), as texts
    // for the user.
    const std::vector<std::string>& GetWarnings() const { return m_warnings; }
    // False when a table of contents could not be written whole (its reason
    // is the last warning): the run made a set of files that does not hold.
    bool TocFilesWritten() const { return !m_bTocUnwritten; }

    // ---- IHtmlOutput ----
    std::ostream& GetStream() override;
    bool CommentsOn() const override { return m_bCommentsOn; }
    void WriteBeginComment(const InRepObj& instance) override;
    void WriteEndComment(const InRepObj& instance) override;
    void WriteComment(const std::string& text) override;
    bool IsCollectingTocAnchors() const override { return HasColumnToc() && !m_bWritingTocTable; }
    bool IsWritingTocTable() const override { return m_bWritingTocTable; }
    void AddTocEntry(InRepObj& instance) override;
    void WriteInstanceLink(const InRepObj& instance) override;
    bool ExportsMetaTags() const override { return m_bExportMetaTags; }
    const std::filesystem::path& GetReportFolder() const override { return m_report.reportFolder; }

    // ---- pictures ----
    // Writes the entry's picture once per run as a JPEG file; answers its
    // full path. Throws HtmlException 3 when it cannot be written.
    std::filesystem::path WriteInstanceImage(const BMPEntry& entry) override;
    // A new full path in the folder: base name, the picture counter in
    // hexadecimal, the extension (with its dot).
    std::filesystem::path MakeUniqueFileName(const std::string& extension) override;
    // "<img src=" the file's bare name, its width and height in pixels.
    void WriteImageTag(const std::filesystem::path& path, int nWidth, int nHeight) override;

    // ---- names ----
    std::filesystem::path MakeDirPath(const std::string& name) const { return m_folder / name; }
    // Base name, prefix, label, ".htm".
    std::string MakeFileName(const std::string& label, const char* pPrefix) const;
    // The name of the instance's anchor: a number of this run, in upper-case
    // hexadecimal.
    std::string FormatInstanceKey(const InRepObj& instance);

private:
    // Writes the button's picture into the folder unless this run already did.
    void WriteButtonFile(HtmlButton button, bool bEnabled);
    void WritePageHead(std::ostream& out, const std::string& subtitle, bool bTocMarker, InFrame* pPage) const;
    void WriteDataMetaTag(std::ostream& out, InFrame& page) const;
    bool WriteMainFile(InFrame& page, unsigned nPage, unsigned nPanel);
    void WriteBody(std::ostream& out, InFrame& page, const std::string* pNavigationFile);
    void WriteNavigationButtons(std::ostream& out, InFrame& page, unsigned nPage, unsigned nPanel);
    void WritePageLink(std::ostream& out, HtmlButton button, unsigned nPage, unsigned nPanel);
    void WriteButtonImage(std::ostream& out, HtmlButton button, bool bEnabled);
    void WriteTarget(std::ostream& out, const char* pFrameName);
    void WriteTocFiles();
    void OpenTocStream(HtmlFile& file, const std::string& name, bool bTocMarker);
    void WriteTocTable(const std::string& bodyFile);
    bool IsTocColumn(const ReportQColMediator& column) const;
    bool AllTocColumnsSeen() const;
    void ClearTocSettings();
    void CloseTocFile(HtmlFile& file);

    std::filesystem::path m_folder;
    std::string m_baseName;
    std::string m_title;
    HtmlReportInfo m_report;
    unsigned m_nPictureCounter = 0;
    bool m_bCommentsOn = false;
    bool m_bExportMetaTags = false;
    std::string m_tocFileName;
    // The main, navigation and body files, one after another: a file that
    // fails part-way is removed when the next one opens or the writer goes.
    std::unique_ptr<HtmlFileQueue> m_pFileQueue;
    HtmlFile m_pageFile;
    HtmlFile m_pageToc;
    HtmlFile m_columnToc;
    std::ostream* m_pCurrent = nullptr;
    WORD m_nFirstPage = 0;
    WORD m_nLastPage = 65535;
    bool m_bTocLinked = false;
    bool m_bPageToc = false;
    bool m_bSuppressDuplicates = true;
    std::vector<ReportQColMediator> m_tocColumns;
    bool m_bFirstPagePending = true;
    bool m_bWritingTocTable = false;
    std::string m_currentBodyFile;
    std::vector<bool> m_columnsSeen;  // one per TOC column
    bool m_bAcrossNavigation = false;
    bool m_bDownNavigation = false;
    std::string m_tocTitle;
    std::string m_pageColumnHeading;
    std::multimap<DWORD, InRepObj*> m_tocEntries;
    std::unordered_map<const InRepObj*, unsigned> m_anchorNumbers;
    unsigned m_nNextAnchor = 1;
    std::map<const BMPEntry*, std::filesystem::path> m_writtenPictures;
    std::set<std::string_view> m_writtenButtons;
    std::string m_generator;
    std::vector<std::string> m_warnings;
    bool m_bTocUnwritten = false;
};
