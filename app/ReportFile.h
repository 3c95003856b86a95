// The report file: a compound file whose root storage holds the header
// stream, the contents stream (and, written by others, the summary
// information, the preview picture, snapshot data and OLE item storages).
//
// The contents stream holds, in this order: the document's OLE items (a
// 32-bit count and each item, through a plain archive that is flushed), then
// on the same stream an object archive with the report object, the
// document's link list, the HTML publishing options (one object reference,
// from build 15874) and the report style list (from build 15920). Files
// below build 15617 hold an older layout.
//
// Reading refuses a damaged file as a whole: the caller gets the report, its
// links and styles only when every part read; nothing half-built. Writing
// goes through the storage layer's transacted commit, which writes a
// temporary file and renames it over the old one, so that a failed save
// leaves the old file as it was.
#pragma once

#include "CFile.h"
#include "AtPromptHolder.h"
#include "CollLists.h"
#include "ReportFileHeader.h"
#include "StorageInterfaces.h"
#include "wintypes.h"

#include <memory>
#include <vector>

class AtRepObj;
class CZelCntrItem;
class HTMLOptions;
class PreviewPicture;
class IZelLoadingReport;

constexpr WORD REPORT_BUILD_NEW_CONTENTS = 15617;
// Old contents: read through the old object tags from this build on.
constexpr WORD REPORT_BUILD_OLD_TAGS = 15147;
// Old contents: prompt holders follow the links in these builds only.
constexpr WORD REPORT_BUILD_PROMPT_LIST_FIRST = 15145;
constexpr WORD REPORT_BUILD_PROMPT_LIST_LAST = 15157;
constexpr WORD REPORT_BUILD_HTML_OPTIONS = 15874;
constexpr WORD REPORT_BUILD_STYLE_LIST = 15920;

// The stream names of the root storage.
const char* ReportHeaderStreamName();
const char* ReportContentsStreamName();
const char* ReportPreviewStreamName();
// The storage of a crosstab's detail table (its column subtotals) in a
// report saved with its rows; only such a report holds it.
const char* ReportCrosstabDetailStorageName();

// What a report file holds below its header, owned.
class ReportFileContents {
public:
    ReportFileContents() = default;
    ~ReportFileContents() { Clear(); }
    ReportFileContents(const ReportFileContents&) = delete;
    ReportFileContents& operator=(const ReportFileContents&) = delete;

    // Deletes everything held.
    void Clear();
    // Exchanges what two holders hold.
    void Swap(ReportFileContents& other);

    // The root of the layout tree.
    AtRepObj* pReport = nullptr;
    // ZelDocInternalLink objects.
    CObList links;
    // ZVStyle objects read with the report (the application takes copies
    // of those it lacks); on writing, the styles to store.
    CObList styles;
    // The report's HTML publishing options; may be null.
    HTMLOptions* pHtmlOptions = nullptr;
    // The OLE items, joined to the report's OLE objects of their numbers;
    // their storages are read and written with the root storage's.
    std::vector<std::shared_ptr<CZelCntrItem>> items;
};

// Writes the contents stream's content at the file's position. Of the OLE
// items, those that an OLE object of the report still names are written
// (a deleted object's item goes).
// The archive's and the file's exceptions pass on.
void WriteReportContents(CFile& file, const ReportFileContents& contents);
// Reads the contents of a file of build wBuild into contents (which must be
// empty); the objects' serializers read the stored forms of that build.
// Every exception passes on, and contents is then left empty.
// The OLE items' stored forms are read here, their storages by
// ReadOleItemStorages.
// Files below 15617 hold the old layout: the report object (the group
// bindings of its header, body and footer frames are dropped: the old
// builds bound them to columns that no longer exist), the OLE items as a
// 32-bit count and each item's object record with its 16-bit geometry
// (joined to the report's OLE objects as the newer layout's are), the
// links; below 15147 through the current object tags,
// from 15147 through the old 32-bit ones; in builds 15145 to 15157 a prompt
// list follows (see AddOldReportPrompts).
void ReadReportContents(CFile& file, WORD wBuild, ReportFileContents& contents);
// The same, with report as what the objects' serializers see of the report
// they are read from (its build may differ from wBuild, the build of the
// contents' layout: tests pair an old layout with today's objects).
void ReadReportContents(CFile& file, WORD wBuild, const IZelLoadingReport& report, ReportFileContents& contents);
// Builds 15145 to 15157 kept the report's prompts in a list behind the links:
// each prompt goes into the report's query (one it holds already stays one).
void AddOldReportPrompts(AtRepObj* pReport, AtPromptHolder::List& prompts);
// The prompt holders and prompts an old report frame kept in lists of its
// own join the report's query the same way (ReadReportContents does it).
void AddOldReportFramePrompts(AtRepObj* pReport);
// ReadReportContents for the file whose header is given, with the header's
// version as the build and its signature text as what the objects'
// serializers see of the report while they read.
void LoadReportContents(CFile& file, const ReportFileHeader& header, ReportFileContents& contents);

enum ReportFileStatus {
    REPORT_FILE_OK = 0,
    REPORT_FILE_NOT_FOUND,         // no such file or folder
    REPORT_FILE_BAD_HEADER,        // no compound file, no header, or a damaged one
    REPORT_FILE_REFUSED_VERSION,   // a version this program does not read
    REPORT_FILE_BAD_CONTENTS,      // the contents stream is missing or damaged
    REPORT_FILE_CANNOT_SAVE,       // writing or committing failed
};

// The message that tells the user of a status (0 for REPORT_FILE_OK).
UINT ReportFileStatusMessage(ReportFileStatus status);

// Reads the file at path (a stored path). On REPORT_FILE_OK header and
// contents hold the file's; on REPORT_FILE_REFUSED_VERSION header holds
// what was read of it; otherwise neither changes.
ReportFileStatus ReadReportFile(LPCTSTR lpszPath, ReportFileHeader& header, ReportFileContents& contents);

// Writes header and contents into the file at path, creating it when it
// does not exist, and the preview picture when one is given; other elements
// of an existing file are kept. On any failure nothing is committed and an
// existing file keeps its bytes.
ReportFileStatus WriteReportFile(LPCTSTR lpszPath, const ReportFileHeader& header, const ReportFileContents& contents,
                                 const PreviewPicture* pPreview = nullptr);

// The header stream and the contents stream of an open root storage: read
// (the header first; contents only when it is accepted) and written (the
// storage is not committed here). Exceptions pass on.
int ReadReportHeaderStream(IStorage* pStorage, ReportFileHeader& header);
void WriteReportHeaderStream(IStorage* pStorage, const ReportFileHeader& header);
void ReadReportContentsStream(IStorage* pStorage, const ReportFileHeader& header, ReportFileContents& contents);
void WriteReportContentsStream(IStorage* pStorage, const ReportFileContents& contents);
// A root element stream: opened for reading (null when it is not there),
// and opened for writing, created when missing and emptied.
IStream* OpenReportStreamForReading(IStorage* pStorage, const char* lpszName);
IStream* OpenReportStreamForWriting(IStorage* pStorage, const char* lpszName);

// The OLE items' storages: read from the root storage after the contents
// (each item keeps what it could read; a damaged one draws a placeholder
// with its number), and written beside them, the storages of items no
// longer kept removed. ReadReportContentsStream, WriteReportContentsStream,
// ReadReportFile and WriteReportFile do both.
void ReadOleItemStorages(IStorage* pStorage, ReportFileContents& contents);
HRESULT WriteOleItemStorages(IStorage* pStorage, const ReportFileContents& contents);
// The items that an OLE object of the report names, in their order, each
// number once.
std::vector<std::shared_ptr<CZelCntrItem>> GetKeptOleItems(const ReportFileContents& contents);
