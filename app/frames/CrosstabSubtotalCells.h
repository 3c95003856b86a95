// The summary cells of a crosstab report's list after an edit of its
// crosstab: each cell whose row summaries are on gets, under every column
// the pivot made of it, its sum (or the cell's own aggregate) in the
// footer of each row group the cell is summed at, and its grand total in
// the list's footer. Summaries the crosstab holds already stay as they
// are; those the edit switched off went with the columns the edit took out
// (the crosstab writer discards them, the layout update removes their
// objects).
//
// The group of the innermost row level is a single row of the pivot: it
// gets no summary.
//
// A pivot that makes total columns across the column edge reads them from
// a second table joined row by row; its statement cannot yet carry a
// summary across the crosstab's rows as well (the running total's break
// key lands in the joined table's select). Such a crosstab gets no row
// summaries: those it has are taken out before it runs, so that the report
// keeps running, and the cells' row-summary flags stay for the next edit.
//
// Windowless; user-interface thread only.
#pragma once

class AtListFr;
class AtXtabQuery;

// The crosstab's cells make total columns across the column edge: a
// whole-edge total or the subtotals of an outer column item.
bool PivotMakesTotalColumns(AtXtabQuery& crosstab);

// The crosstab's summaries of its cells taken out of it, each listed for
// the dialog driver to delete; their objects are the caller's to remove.
// Answers how many.
int TakeOutRowSummaries(AtXtabQuery& crosstab);

// The crosstab's pivot has run (its cell columns exist) and the list shows
// them. Answers the number of summary columns added.
int RebuildCrosstabSubtotalCells(AtListFr& list, AtXtabQuery& crosstab);
