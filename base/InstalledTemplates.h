// The report templates that come with the program: a list and a crosstab
// on US Letter and on A4, each with its data frame, in the program's own
// folder (the build's bin/ and an installed program's folder alike):
//
//   <program folder>/templates/Letter/Standard/List.zmt, Crosstab.zmt
//   <program folder>/templates/A4/Standard/List.zmt, Crosstab.zmt
//
// The paper is the one of the user's locale (LC_ALL, else LC_PAPER, else
// LANG): the set of that paper is the shared template folder and its list
// the default template while the user has set neither.
#pragma once

#include <string>

enum class TemplatePaper { Letter, A4 };

// The paper of a locale name such as "de_DE.UTF-8" or "en_US": the
// locale's own paper when this system has the locale, else the one its
// country uses; US Letter, the program's default paper, for a locale
// without a country ("C", "POSIX", "").
TemplatePaper PaperOfLocale(const std::string& locale);
// The locale whose paper applies, from the environment as the C library
// reads it: LC_ALL, then LC_PAPER, then LANG (the first one set).
std::string PaperLocaleName();

// The folder name of a paper's set ("Letter", "A4") and its page size in
// tenths of a millimetre, upright.
const char* TemplatePaperFolderName(TemplatePaper paper);
void TemplatePaperSize(TemplatePaper paper, int& nWidth, int& nHeight);

// The folder of the set for the locale's paper below the program's
// templates; empty when the program has none there.
std::string InstalledTemplateFolder();
// The list template of that set; empty when it is not there.
std::string InstalledDefaultTemplate();

// The names below a set's folder, for whoever writes the set.
constexpr const char* kInstalledTemplatesFolder = "templates";
constexpr const char* kInstalledTemplateGroup = "Standard";
constexpr const char* kInstalledListTemplate = "List";
constexpr const char* kInstalledCrosstabTemplate = "Crosstab";
