// The charting engine: the calls through which the chart wrappers make one
// chart, give it its data, texts and attributes, and draw it into a device
// context or a recording.
//
// A chart is an opaque handle; a status is a 16-bit value, 0 = success.
// Attributes arrive as records of little-endian values (ChartAttributes.h
// lists the numbers and the size the engine reads of each); every record a
// chart receives is kept in its record log (ChartRecordLog.h), so that what
// a caller sent can be checked exactly.
//
// Drawing goes through the device context of the drawing layer, so a chart
// draws alike into an image, a PDF page, a window or a recording whose
// picture is played later. Nothing is ever shown to the user: a failing call
// answers a non-zero status (or null) and leaves the chart as it was.
//
// Templates are built in: a template is a short text of per-kind defaults
// (ChartTemplates.h) that the caller copies into a memory file and the
// engine reads back from it with Load_TIFFGraphPath.
//
// User-interface thread only, as the device contexts it draws on.
#pragma once

#include "ChartRecordLog.h"
#include "GdiDC.h"
#include "wintypes.h"

#include <cstddef>

struct ChartGraph;
struct ChartDrawEnv;
struct ChartRamFile;
using GraphPtr = ChartGraph*;
using DrawEnvPtr = ChartDrawEnv*;
using RamFilePtr = ChartRamFile*;
using ChartStatus = SHORT;

// Statuses.
constexpr ChartStatus kChartOk = 0;
constexpr ChartStatus kChartBadArgument = 1;      // a null handle, a bad index or size
constexpr ChartStatus kChartUnknownAttribute = 2;
constexpr ChartStatus kChartBadRecord = 3;        // a record the engine refuses
constexpr ChartStatus kChartBadTemplate = 4;
constexpr ChartStatus kChartNotStarted = 5;
constexpr ChartStatus kChartBadState = 6;         // a call out of order (drawing)

// "No series", "no group", "no object" in SetGraphAttr.
constexpr SHORT kChartNone = -3;

// The size of the data-information record.
constexpr int kGraphDataInfoSize = 64;

// ---- start and stop ----
// Non-zero on failure. Charts can be made only between the two.
ChartStatus InitTDGLIB();
void FiniTDGLIB();
// Whether the engine is started (the application's "is it loaded" test).
bool IsChartEngineStarted();

// ---- charts ----
GraphPtr AllocGraphPtr();  // null when the engine is not started
void FreeGraphPtr(GraphPtr h);
// What the chart received so far (null for a null chart).
const ChartRecordLog* GetGraphRecordLog(GraphPtr h);

// The data-information record (kGraphDataInfoSize bytes). The engine fills
// bytes 40 to 63 with its own version and bytes 34 to 37 with the chart's
// key; SetGraphDataInfo takes the record back only when byte 28 and byte 38
// are 1, the group and series counts (30, 32) lie in 1 to 32767 and the key
// is the chart's own.
ChartStatus GetGraphDataInfo(GraphPtr h, BYTE* pInfo);
ChartStatus SetGraphDataInfo(GraphPtr h, const BYTE* pInfo);

// ---- templates through memory files ----
// A memory file that grows as it is written; its name opens it.
RamFilePtr AllocRamFile(long nInitialSize);
const char* GetRamFileName(RamFilePtr m);
void FreeRamFile(RamFilePtr m);

// A caller-owned I/O record over a memory file.
struct ChartIO {
    ChartRamFile* file = nullptr;
    size_t position = 0;
    bool writable = false;
};
// Opens the memory file of the name; mode 1 writes, 0 reads. Non-zero when
// no memory file has the name.
ChartStatus IOopen(ChartIO* io, const char* pName, int nFlags, int nMode);
long IOwrite(ChartIO* io, const void* pBytes, long nCount);  // the bytes written
ChartStatus IOseek(ChartIO* io, long nOffset, int nOrigin);  // origin 0: from the start
ChartStatus IOclose(ChartIO* io);
// Reads a chart definition (a built-in template's text) from the stream into
// the chart: its per-kind defaults. Code 223 is the only definition code.
ChartStatus Load_TIFFGraphPath(ChartIO* io, GraphPtr h, SHORT nCode);

// ---- data, texts and attributes ----
ChartStatus CreateRisers(GraphPtr h, SHORT nSeries);
ChartStatus SetGraphAttrSI(GraphPtr h, SHORT nLayer, SHORT nAttribute, const void* pValue);
ChartStatus SetGraphAttrSL(GraphPtr h, SHORT nLayer, SHORT nAttribute, const void* pValue);
ChartStatus SetGraphAttr(GraphPtr h, SHORT nLayer, SHORT nObject, SHORT nSeries, SHORT nGroup, SHORT nAttribute,
                         const void* pValue);
ChartStatus SetGraphRowColData(GraphPtr h, SHORT nRow, SHORT nColumn, double value);
ChartStatus SetGraphTitle(GraphPtr h, const char* pText);
ChartStatus SetGraphSeriesTitle(GraphPtr h, const char* pText);
ChartStatus SetGraphGroupsTitle(GraphPtr h, const char* pText);
ChartStatus SetGraphY1AxisTitle(GraphPtr h, const char* pText);
ChartStatus SetGraphSeriesLabel(GraphPtr h, SHORT nIndex, const char* pText);
ChartStatus SetGraphGroupsLabel(GraphPtr h, SHORT nIndex, const char* pText);

// ---- drawing ----
// Port kinds.
constexpr SHORT kPortDeviceContext = 1;
constexpr SHORT kPortMetafile = 3;
// The way drawing reaches a device context; null for a null DC or an unknown
// port kind.
DrawEnvPtr AllocDrawEnvPtr(CDC* pDC, SHORT nPort);
ChartStatus DESetPortInfo(DrawEnvPtr env, CDC* pDC, SHORT nPort);
// The chart's rectangle in the DC's logical units; an empty one is refused.
ChartStatus DESetDestRect(DrawEnvPtr env, const RECT* pRect);
// Null: the engine's own drawing procedures (the only ones there are).
ChartStatus DESetDrawProcs(DrawEnvPtr env, const void* pProcs);
void FreeDrawEnvPtr(DrawEnvPtr env);
// A text height of engine units (thousandths of the chart's height) in the
// environment's logical units, at least 1; 0 before the rectangle is set.
SHORT dvScaleHeight(DrawEnvPtr env, SHORT nHeight);

// A layout pass (PlaceDefaultElements) and a drawing pass (DrawTheGraph),
// each between DrawBegin and DrawEnd.
ChartStatus DrawBegin(DrawEnvPtr env);
ChartStatus PlaceDefaultElements(DrawEnvPtr env, GraphPtr h, WORD nFlags, SHORT nReserved);
ChartStatus DrawTheGraph(DrawEnvPtr env, GraphPtr h, BOOL bBackground, BOOL bFrame, BOOL bRisers);
ChartStatus DrawEnd(DrawEnvPtr env);
