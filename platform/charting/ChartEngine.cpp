// The engine's calls: starting, charts and their data-information record,
// memory files and templates, data, texts and attribute records.
#include "ChartEngine.h"
#include "ChartApply.h"
#include "ChartAttributes.h"
#include "ChartModel.h"
#include "ChartTemplates.h"

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <string>

using namespace chartattr;

// A file held in memory. The caller of AllocRamFile owns it; the table of names only points to it.
struct ChartRamFile {
    std::string name;
    std::string bytes;
};

namespace {

std::atomic<bool> g_started{false};
std::atomic<uint32_t> g_nextKey{1};

// The engine's version, bytes 40 to 63 of the data-information record.
constexpr char kVersion[] = "ZELCHART 1";

// Memory files by name (the engine's own table, as a file system would be).
std::map<std::string, ChartRamFile*>& RamFiles() {
    // Built on first use, so it is ready whenever the first file is allocated.
    static std::map<std::string, ChartRamFile*> files;
    return files;
}

// Reads a little-endian word with its sign: the bytes FF FF give -1, so negative counts in a
// record show up as negative.
int GetWord(const BYTE* p, int at) {
    return static_cast<SHORT>(p[at] | (p[at + 1] << 8));
}
uint32_t GetLong(const BYTE* p, int at) {
    // The top byte is widened to unsigned before the shift, because shifting it as an int could
    // run into the sign bit.
    return p[at] | (p[at + 1] << 8) | (p[at + 2] << 16) | (static_cast<uint32_t>(p[at + 3]) << 24);
}

// The common path of the three attribute calls: it copies the value into a record, logs it, and
// then applies it to the chart.
ChartStatus ReceiveAttribute(GraphPtr h, ChartRecord::Call call, SHORT layer, SHORT object, SHORT series,
                             SHORT group, SHORT attribute, const void* pValue) {
    if (h == nullptr) return kChartBadArgument;
    ChartRecord record;
    record.call = call;
    record.layer = layer;
    record.object = object;
    record.series = series;
    record.group = group;
    record.attribute = attribute;
    // The attribute alone tells how many bytes are read from pValue, so the caller's buffer must
    // hold at least that many. An unknown attribute has no size, and its value is not read.
    const std::optional<size_t> size = RecordSize(attribute);
    if (pValue == nullptr) {
        record.nullValue = true;
    } else if (size) {
        const BYTE* bytes = static_cast<const BYTE*>(pValue);
        record.value.assign(bytes, bytes + *size);
    }
    // Logged before any check of the attribute, so the log also holds the records refused below.
    h->log.Add(record);
    if (!size) return kChartUnknownAttribute;
    // An attribute of size 0 carries no value, so null is accepted for it.
    if (*size > 0 && pValue == nullptr) return kChartBadRecord;
    return ApplyChartRecord(*h, record);
}

// Logs the text and stores a copy in target, which is a field of the chart. Callers must therefore
// test h themselves before they name that field.
ChartStatus ReceiveText(GraphPtr h, ChartRecord::Call call, int index, const char* pText, std::string& target) {
    if (h == nullptr || pText == nullptr) return kChartBadArgument;
    ChartRecord record;
    record.call = call;
    record.index = index;
    record.text = pText;
    h->log.Add(record);
    target = pText;
    return kChartOk;
}

}  // namespace

// ---- start and stop ----

ChartStatus InitTDGLIB() {
    g_started = true;
    return kChartOk;
}

void FiniTDGLIB() {
    g_started = false;
}

bool IsChartEngineStarted() {
    return g_started;
}

// ---- charts ----

GraphPtr AllocGraphPtr() {
    // Charts can be allocated only between InitTDGLIB and FiniTDGLIB; the caller must expect null
    // otherwise.
    if (!g_started) return nullptr;
    auto graph = std::make_unique<ChartGraph>();
    // A key is given to each chart in turn, starting at 1. SetGraphDataInfo uses it to tell
    // whether a record belongs to this chart.
    graph->key = g_nextKey++;
    std::memcpy(graph->info.data() + 40, kVersion, sizeof kVersion);
    // Titles start out bold, until a template or an attribute changes the style.
    graph->Text(kObjTitle).style = 1;
    return graph.release();
}

void FreeGraphPtr(GraphPtr h) {
    delete h;
}

// The log belongs to the chart, so the pointer is good only until FreeGraphPtr.
const ChartRecordLog* GetGraphRecordLog(GraphPtr h) {
    return h == nullptr ? nullptr : &h->log;
}

// Fills kGraphDataInfoSize bytes at pInfo, then writes the key over bytes 34 to 37, lowest byte
// first, as GetLong reads it back: key 258 becomes 02 01 00 00.
ChartStatus GetGraphDataInfo(GraphPtr h, BYTE* pInfo) {
    if (h == nullptr || pInfo == nullptr) return kChartBadArgument;
    std::memcpy(pInfo, h->info.data(), kGraphDataInfoSize);
    // The chart's key stands where a caller keeps its way back to the chart.
    for (int i = 0; i < 4; ++i) pInfo[34 + i] = static_cast<BYTE>(h->key >> (8 * i));
    return kChartOk;
}

// The usual order is to read the record with GetGraphDataInfo, set the counts of groups (byte 30)
// and series (byte 32), and pass it back with the key untouched.
ChartStatus SetGraphDataInfo(GraphPtr h, const BYTE* pInfo) {
    if (h == nullptr || pInfo == nullptr) return kChartBadArgument;
    const int groups = GetWord(pInfo, 30);
    const int series = GetWord(pInfo, 32);
    if (GetWord(pInfo, 28) != 1 || GetWord(pInfo, 38) != 1 || groups < 1 || series < 1 ||
        GetLong(pInfo, 34) != h->key) {
        return kChartBadRecord;
    }
    // Copied only after all the checks, so a refused record leaves the chart as it was.
    std::memcpy(h->info.data(), pInfo, kGraphDataInfoSize);
    // Replaces the counts, even with smaller ones, whereas SetGraphRowColData can only raise them.
    h->rows = series;
    h->columns = groups;
    return kChartOk;
}

// ---- memory files and templates ----

RamFilePtr AllocRamFile(long nInitialSize) {
    // The counter is never reset, so the name of a freed file is not handed out again. The first
    // is ram:1.
    static std::atomic<int> next{1};
    auto file = std::make_unique<ChartRamFile>();
    file->name = "ram:" + std::to_string(next++);
    // The size only reserves memory; the file itself starts empty.
    file->bytes.reserve(nInitialSize > 0 ? static_cast<size_t>(nInitialSize) : 0);
    RamFiles()[file->name] = file.get();
    return file.release();
}

const char* GetRamFileName(RamFilePtr m) {
    return m == nullptr ? nullptr : m->name.c_str();
}

void FreeRamFile(RamFilePtr m) {
    if (m == nullptr) return;
    // Leaves the table before the delete, because the name is read from the file. A ChartIO open
    // on it keeps a bare pointer and must be closed first.
    RamFiles().erase(m->name);
    delete m;
}

ChartStatus IOopen(ChartIO* io, const char* pName, int, int nMode) {
    if (io == nullptr || pName == nullptr) return kChartBadArgument;
    const auto found = RamFiles().find(pName);
    if (found == RamFiles().end()) return kChartBadArgument;
    io->file = found->second;
    io->position = 0;
    // Mode 1 writes and empties the file at once; other modes read and keep its contents.
    io->writable = nMode == 1;
    if (io->writable) io->file->bytes.clear();
    return kChartOk;
}

long IOwrite(ChartIO* io, const void* pBytes, long nCount) {
    if (io == nullptr || io->file == nullptr || !io->writable || pBytes == nullptr || nCount < 0) return 0;
    std::string& bytes = io->file->bytes;
    // Grows the file only when the write runs past its end: 4 bytes at position 8 of a 10-byte
    // file replace two and make it 12 long. Bytes inside are overwritten, not pushed along.
    if (bytes.size() < io->position + static_cast<size_t>(nCount)) bytes.resize(io->position + nCount);
    std::memcpy(bytes.data() + io->position, pBytes, static_cast<size_t>(nCount));
    io->position += static_cast<size_t>(nCount);
    return nCount;
}

// Moves only from the start of the file (origin 0) and at most to its end, so that a seek leaves
// no gap for the next write.
ChartStatus IOseek(ChartIO* io, long nOffset, int nOrigin) {
    if (io == nullptr || io->file == nullptr || nOrigin != 0 || nOffset < 0 ||
        static_cast<size_t>(nOffset) > io->file->bytes.size()) {
        return kChartBadArgument;
    }
    io->position = static_cast<size_t>(nOffset);
    return kChartOk;
}

ChartStatus IOclose(ChartIO* io) {
    if (io == nullptr || io->file == nullptr) return kChartBadArgument;
    // Without a file, later reads, writes and a second close are refused until IOopen is called
    // again.
    io->file = nullptr;
    io->position = 0;
    return kChartOk;
}

ChartStatus Load_TIFFGraphPath(ChartIO* io, GraphPtr h, SHORT nCode) {
    if (io == nullptr || io->file == nullptr || h == nullptr || nCode != 223) return kChartBadArgument;
    // Reads from the current position to the end as a view, without copying, so a caller who has
    // just written must seek back first.
    const std::string_view text = std::string_view(io->file->bytes).substr(io->position);
    // On failure neither the position nor templateLoaded changes.
    if (!ReadChartTemplate(text, *h)) return kChartBadTemplate;
    io->position = io->file->bytes.size();
    h->templateLoaded = true;
    return kChartOk;
}

// ---- data, texts and attributes ----

ChartStatus CreateRisers(GraphPtr h, SHORT nSeries) {
    if (h == nullptr || nSeries < 1) return kChartBadArgument;
    ChartRecord record;
    record.call = ChartRecord::Call::createRisers;
    record.index = nSeries;
    h->log.Add(record);
    // Only notes the number of series; nothing is drawn here.
    h->risers = nSeries;
    return kChartOk;
}

// This call and SetGraphAttrSL address a layer only, so object, series and group are passed as
// kChartNone.
ChartStatus SetGraphAttrSI(GraphPtr h, SHORT nLayer, SHORT nAttribute, const void* pValue) {
    return ReceiveAttribute(h, ChartRecord::Call::attrSI, nLayer, kChartNone, kChartNone, kChartNone, nAttribute,
                            pValue);
}

ChartStatus SetGraphAttrSL(GraphPtr h, SHORT nLayer, SHORT nAttribute, const void* pValue) {
    return ReceiveAttribute(h, ChartRecord::Call::attrSL, nLayer, kChartNone, kChartNone, kChartNone, nAttribute,
                            pValue);
}

ChartStatus SetGraphAttr(GraphPtr h, SHORT nLayer, SHORT nObject, SHORT nSeries, SHORT nGroup, SHORT nAttribute,
                         const void* pValue) {
    return ReceiveAttribute(h, ChartRecord::Call::attr, nLayer, nObject, nSeries, nGroup, nAttribute, pValue);
}

// Cells may come in any order. A value at row 2, column 4 of an empty chart makes it 3 by 5, and
// setting a cell again replaces its value.
ChartStatus SetGraphRowColData(GraphPtr h, SHORT nRow, SHORT nColumn, double value) {
    if (h == nullptr || nRow < 0 || nColumn < 0) return kChartBadArgument;
    ChartRecord record;
    record.call = ChartRecord::Call::rowColData;
    record.index = nRow;
    record.column = nColumn;
    record.number = value;
    h->log.Add(record);
    h->data[{nRow, nColumn}] = value;
    h->rows = std::max(h->rows, nRow + 1);
    h->columns = std::max(h->columns, nColumn + 1);
    return kChartOk;
}

ChartStatus SetGraphTitle(GraphPtr h, const char* pText) {
    // The test for null comes first because h->title is bound as a reference before ReceiveText
    // can check anything.
    return h == nullptr ? kChartBadArgument : ReceiveText(h, ChartRecord::Call::title, 0, pText, h->title);
}
ChartStatus SetGraphSeriesTitle(GraphPtr h, const char* pText) {
    return h == nullptr ? kChartBadArgument
                        : ReceiveText(h, ChartRecord::Call::seriesTitle, 0, pText, h->seriesTitle);
}
ChartStatus SetGraphGroupsTitle(GraphPtr h, const char* pText) {
    return h == nullptr ? kChartBadArgument
                        : ReceiveText(h, ChartRecord::Call::groupsTitle, 0, pText, h->groupsTitle);
}
ChartStatus SetGraphY1AxisTitle(GraphPtr h, const char* pText) {
    return h == nullptr ? kChartBadArgument : ReceiveText(h, ChartRecord::Call::y1AxisTitle, 0, pText, h->y1Title);
}
ChartStatus SetGraphSeriesLabel(GraphPtr h, SHORT nIndex, const char* pText) {
    // Index and text are tested before the label is looked up, so a refused call does not touch
    // the series labels.
    if (h == nullptr || nIndex < 0 || pText == nullptr) return kChartBadArgument;
    return ReceiveText(h, ChartRecord::Call::seriesLabel, nIndex, pText, h->seriesLabels[nIndex]);
}
ChartStatus SetGraphGroupsLabel(GraphPtr h, SHORT nIndex, const char* pText) {
    if (h == nullptr || nIndex < 0 || pText == nullptr) return kChartBadArgument;
    return ReceiveText(h, ChartRecord::Call::groupsLabel, nIndex, pText, h->groupLabels[nIndex]);
}
