// Publish as HTML on the toolkit: the publish dialog ("publish-html" for
// the modal runner), a save dialog of HTML files with an Options button,
// which asks again while the chosen name cannot be used or the user does
// not want its files replaced; the options dialog ("html-options"); and the
// command of a report window (File > Publish as HTML).
#pragma once

#include <string>

#include "app/HtmlPublishCommand.h"

class ChildFrame;
class CZelDoc;
class IWxModalRunner;
class wxWindow;

// The report view's command 40617, by an id the toolkit's menus take
// (theirs end at 0x7fff).
constexpr int ID_FILE_PUBLISH_HTML = 21617;

// The options dialog's controls (tests set them).
constexpr int ID_HTML_TOC = 11190;
constexpr int ID_HTML_COLUMNS = 11191;
constexpr int ID_HTML_IN_FRAME = 11192;
constexpr int ID_HTML_LINKED = 11193;
constexpr int ID_HTML_BY_PAGE = 11194;
constexpr int ID_HTML_ALL_PAGES = 11195;
constexpr int ID_HTML_PAGE_RANGE = 11196;
constexpr int ID_HTML_FROM = 11197;
constexpr int ID_HTML_TO = 11198;
constexpr int ID_HTML_SUPPRESS = 11229;

// The options dialog over data; false when cancelled (data unchanged).
bool RunHtmlOptionsDialog(wxWindow* pParent, IWxModalRunner& runner, HtmlOptionsDialogData& data);
// What the publish dialog's Options button does for the document.
bool EditHtmlOptionsOf(CZelDoc& doc, wxWindow* pParent, IWxModalRunner& runner);
// The publish dialog with the proposed name in the folder; false when
// cancelled. The path is one CheckHtmlPublishPath accepts (or whose files
// the user agreed to replace).
bool AskHtmlPublishPath(wxWindow* pParent, IWxModalRunner& runner, CZelDoc& doc, std::string& rFolder,
                        std::string& rPath);

// The command for the report window: the dialog, then the run; a failed run
// is told (IDS_HTML_PUBLISH_FAILED). True when the files were written.
bool PublishReportWindowAsHtml(ChildFrame& window, IWxModalRunner& runner);
