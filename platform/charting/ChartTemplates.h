// The built-in chart templates: for each template name, a short text of the
// defaults of its kind (chart type, text heights, legend, grid). A caller
// finds a template here, copies it into a memory file and has the engine
// read it with Load_TIFFGraphPath, as it would a template of its own.
#pragma once

#include "ChartModel.h"

#include <optional>
#include <string_view>

// The text of the built-in template of the name; none for an unknown name.
std::optional<std::string_view> FindChartTemplate(std::string_view name);

// Reads a template's text into the chart; false when the text is no
// template (its first line is not the template header) or a line is bad.
bool ReadChartTemplate(std::string_view text, ChartGraph& graph);
