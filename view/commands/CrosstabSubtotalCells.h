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
// The pivot's own total columns (a whole-edge total or the subtotals of an
// outer column item) are columns the pivot made of the cell: they get their
// summaries as its other columns do, so that with both summaries on the
// list's footer also holds the grand total of the total column.
//
// Windowless; user-interface thread only.
#pragma once

class AtListFr;
class AtXtabQuery;

// The crosstab's pivot has run (its cell columns exist) and the list shows
// them. Answers the number of summary columns added.
int RebuildCrosstabSubtotalCells(AtListFr& list, AtXtabQuery& crosstab);
