// The builds that changed the stored form of prompts, named by what they
// brought. A reader asks IsFileBuildOlderThan with one of these and reads the
// older form when the file predates it.
#pragma once

#include "wintypes.h"

namespace PromptBuild {
// Catalog pick lists stored their item ids as one 32-bit number.
constexpr WORD OldCatalogItemNumbers = 15113;
// Pick lists store whether they sort their values.
constexpr WORD SortFlag = 15921;
// Flags stored as one byte instead of a 16-bit value.
constexpr WORD ByteFlags = 15923;
// Prompts store their statement parameter type and length.
constexpr WORD ParameterType = 15929;
// Pick lists store the positions of their selected values.
constexpr WORD SelectedIndexes = 15932;
// Prompts store whether they are never asked.
constexpr WORD NeverAsked = 15933;
// Prompts store scale, precision and the parameter flag.
constexpr WORD ParameterPrecision = 15937;
// Catalog pick lists no longer store a time before their item paths.
constexpr WORD CatalogPickListWithoutTime = 15938;
// Prompts store their catalog id and no longer a spare word after the data
// type; prompt tokens read their holder into their own.
constexpr WORD CatalogId = 15970;
// Catalog prompt references store their path text (before: only a local
// name), and from 15926 to 15970 no local name.
constexpr WORD CatalogRefLocalName = 15897;
constexpr WORD CatalogRefPath = 15899;
constexpr WORD CatalogRefWithoutLocalName = 15926;
constexpr WORD CatalogRefLocalNameAgain = 15971;
}  // namespace PromptBuild
