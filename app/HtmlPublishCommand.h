// Publish as HTML of a report document, without windows: the name the
// command proposes, the check of a name chosen in the publish dialog, what
// the options dialog edits of the report's HTML options, and the run.
//
// The windows (app/frames/HtmlPublishDialogs.h) show the dialogs; what they
// decide is here so that it tests headless.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "output/html/HtmlWriter.h"
#include "wintypes.h"

class CDC;

class AtQuery;
class CZelDoc;
class HTMLOptions;

// The options dialog's data: its controls' values.
struct HtmlOptionsDialogData {
    struct Column {
        std::string name;  // the query column's display name
        bool bSelected = false;
    };
    bool bToc = true;
    int nPlacement = 1;  // 0 in a frame, 1 linked
    bool bTocByPageNumber = false;
    bool bSuppressDuplicates = true;
    int nPageRangeMode = 0;  // 0 all pages, 1 the range
    long fromPage = 1;
    long toPage = 65535;
    std::vector<Column> columns;

    // Whether the controls of the table of contents (its columns, its
    // placement, by page number, duplicate suppression) are enabled.
    bool AreTocControlsEnabled() const { return bToc; }
    // Whether the from and to pages are enabled.
    bool AreRangeEditsEnabled() const { return nPageRangeMode == 1; }
    // All pages: from 1 to 65535 with the edits disabled.
    void SetPageRangeMode(int nMode);
    // Whether the pages are in 1..65535 (the dialog stays open otherwise).
    bool ArePagesValid() const;
};

// The dialog's data from the report's options (the range mode is 1 when the
// range is not the whole report; the columns by their query column's name).
HtmlOptionsDialogData HtmlOptionsToDialog(const HTMLOptions& options, const AtQuery& query);
// The dialog's answer back into the options, the columns' choice position
// by position.
void HtmlOptionsFromDialog(const HtmlOptionsDialogData& data, HTMLOptions& options);

// The publish dialog's options button: the report's options brought up to
// its query's columns, shown through ask (false: cancelled); an answer goes
// back into the options and marks the document modified. False when the
// document has no query or the dialog was cancelled.
bool EditDocumentHtmlOptions(CZelDoc& doc, const std::function<bool(HtmlOptionsDialogData&)>& ask);

// What the publish dialog says of a chosen path.
enum class HtmlNameCheck {
    Usable,
    BadName,      // message IDS_HTML_BAD_FILE_NAME, the dialog stays
    MainExists,   // the main file (the name with ".htm") is there: ask
};
HtmlNameCheck CheckHtmlPublishPath(const std::string& path);
// The main file a path publishes into: its folder, its name without
// extension and ".htm".
std::string HtmlMainFileOf(const std::string& path);

// The document's name the command proposes (the title up to its first ".",
// its spaces taken out from the left).
std::string ProposedHtmlName(const CZelDoc& doc);

// What the head tags of a publish of the document name: the report's own
// file name (not the name the pages are published under; empty for a
// report never saved), its catalog's, and the report's folder for the
// includes of constant texts. The menu's publish and the automation
// publisher both use it.
HtmlReportInfo HtmlReportInfoOf(const CZelDoc& doc);

// The run of the command: the report's options (page range, table of
// contents and its columns) into the folder of the path under its name
// without extension. Throws HtmlException (the command shows
// IDS_HTML_PUBLISH_FAILED); the writer's warnings go to rWarnings.
// countPages counts the pages for "page n of m" on the run's context
// (empty: the plain count; 0 from it stops the run as cancelled).
void PublishDocumentAsHtml(CZelDoc& doc, const std::string& path, std::vector<std::string>& rWarnings,
                           std::function<WORD(CDC& dc)> countPages = {});
