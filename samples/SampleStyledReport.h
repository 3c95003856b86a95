// A list report over the sample catalog whose rows change their look with
// the data: the order lines with their quantity, in the order of their
// order ids, on a short sheet; the order id of a line of more than ten
// pieces shows in the report style SAMPLE_LARGE_STYLE (bold red text on
// yellow) through a conditional format: its condition is a hidden column of
// the query, the quantity less ten, which holds where it is above 0. The
// windows' tests and the report documents' tests compare its pages.
#pragma once

#include "catalog/catfile/CatFile.h"
#include "layout/model/AtRepFr.h"
#include "layout/props/ZVStyle.h"

#include <memory>
#include <string>

constexpr const char* SAMPLE_LARGE_STYLE = "Large order";

// The style of large order lines.
ZVStyle SampleLargeOrderStyle();

// The report, its conditional format already set: the program's style list
// (app/ApplicationStyles.h) must hold SAMPLE_LARGE_STYLE then, so that the
// report carries a copy of it in its file. FALSE with the reason when an
// item of the catalog is missing.
bool BuildSampleStyledReport(CatFile& catalog, std::unique_ptr<AtRepFr>& out, std::string& why);
