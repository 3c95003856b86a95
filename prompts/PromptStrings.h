// Texts of the prompt layer by string number (the resource library holds
// them; strings-prompts.txt gives the wording of those the program owns).
#pragma once

#include "CString.h"
#include "wintypes.h"

namespace PromptText {
// Appended to a date to make a time stamp of the first and of the last
// instant of that day.
constexpr UINT StartOfDaySuffix = 37436;
constexpr UINT EndOfDaySuffix = 37557;
// The sample and default value of a number prompt, and the strftime
// patterns of the current time for time, date, date-time and interval.
constexpr UINT NumberSample = 37520;
constexpr UINT TimePattern = 37521;
constexpr UINT DatePattern = 37522;
constexpr UINT DateTimePattern = 37523;
constexpr UINT IntervalPattern = 37524;
// Flag words of the definition texts.
constexpr UINT FlagSet = 37637;
constexpr UINT FlagClear = 37638;
// Markers around references in definition texts.
constexpr UINT CatalogItemMarker = 37654;
constexpr UINT DataSetMarker = 37655;
constexpr UINT ClosingMarker = 37656;
constexpr UINT LostCatalogItemMarker = 37668;
// Kind words of the definition texts.
constexpr UINT TypeInWord = 37657;
constexpr UINT FilePickListWord = 37658;
constexpr UINT ReportPickListWord = 37659;
constexpr UINT CatalogPickListWord = 37660;
constexpr UINT DataSetWord = 37661;
// Data-type words of the definition texts (string, number, date, time,
// date-time, interval, any other).
constexpr UINT StringTypeWord = 37662;
constexpr UINT NumberTypeWord = 37663;
constexpr UINT DateTypeWord = 37664;
constexpr UINT TimeTypeWord = 37665;
constexpr UINT DateTimeTypeWord = 37666;
constexpr UINT IntervalTypeWord = 37667;
constexpr UINT OtherTypeWord = 37669;
// The word of an unknown parameter type.
constexpr UINT UnknownParameterTypeWord = 37763;
// The word of a data-set prompt in expression texts.
constexpr UINT DataSetName = 33112;
// Pick-list data files: the title of the file dialog that looks for a lost
// one, and the message about a pair line without a value.
constexpr UINT DataFileDialogTitle = 32925;
constexpr UINT DataFileLineWithoutValue = 35882;
constexpr UINT ReportDialogTitle = 32926;
// A catalog prompt reference whose item is gone.
constexpr UINT LostCatalogPrompt = 32964;
}  // namespace PromptText

// The text of a string number; empty when the resource library lacks it.
CString LoadPromptString(UINT stringId);

// The word of a parameter type (1 to 19) in definition texts.
UINT ParameterTypeWordId(int parameterType);
