// Applying one received attribute record to a chart (ChartAttributes.cpp).
#pragma once

#include "ChartModel.h"

// The record's bytes are as long as chartattr::RecordSize says.
ChartStatus ApplyChartRecord(ChartGraph& graph, const ChartRecord& record);
