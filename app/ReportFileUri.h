// The report as another program on this desktop takes a document: its saved
// file as a file URI ("text/uri-list", one line ended by CR LF), beside the
// page's pictures (PagePictures.h), on the clipboard and in drags of the
// whole report. A report never saved has no file to offer.
#pragma once

#include "ClipboardData.h"
#include "wintypes.h"

#include <string>
#include <vector>

class AtRepObj;

// The format's number (registered by name on first use).
UINT GetUriListClipboardFormat();

// The URI line of the file at an absolute path; empty for another path.
std::string FileUriLine(const std::string& path);

// Puts the report file's URI into data; FALSE (nothing set) when the path
// is empty or not absolute.
BOOL PutReportFileUri(ClipboardData& data, const std::string& path);

// The selection stands for the whole report: nothing, or the report frame
// among the selected objects.
bool IsWholeReportSelection(const std::vector<AtRepObj*>& selected);
