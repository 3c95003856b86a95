// The seam through which a graph frame makes and fills its chart instance.
// The chart instance class lives in the instance layer, which the charts
// library sits above but does not name: the program installs the
// operations of its chart instance at start-up (InstallGraphInstance), and
// until then formatting a graph raises the not-built error.
//
// The chart instance owns the chart object in its slot (and deletes it with
// itself), and keeps the picture of the chart, a recording of the drawing
// layer, which it plays into its own rectangle when drawn.
//
// User-interface thread only.
#pragma once

#include "Geometry.h"
#include "wintypes.h"

class AtGraph;
class CDC;
class GdiMetafile;
class InRepObj;
class TDGChart;

struct GraphInstanceOps {
    // A new chart instance of the graph for the row under the parent.
    InRepObj* (*create)(CDC* pDC, AtGraph* pGraph, const SIZE& room, DWORD dwRow, InRepObj* pParent) = nullptr;
    // The address of the instance's chart pointer (null until a chart is
    // made).
    TDGChart** (*chartSlot)(InRepObj* pInstance) = nullptr;
    // Has the chart in the slot draw itself into a recording of the
    // instance's rectangle and keeps that recording as the picture.
    void (*renderChart)(InRepObj* pInstance, CDC* pDC) = nullptr;
    // Replaces the instance's picture (the placeholder picture).
    void (*setPicture)(InRepObj* pInstance, const GdiMetafile& picture) = nullptr;
};

// The installed operations (all null when none are installed).
const GraphInstanceOps& GetGraphInstanceOps();
// Installs the operations and answers the ones installed before.
GraphInstanceOps InstallGraphInstance(const GraphInstanceOps& ops);
