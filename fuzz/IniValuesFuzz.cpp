// libFuzzer target for the values the program keeps inside INI entries and
// reads back at every start: any byte string is the text of the program's
// INI files, read as the preferences (every row of the preference table
// loaded: numbers, flags, texts, paths), as the report styles (the index
// and each style's section: border, pattern, font, formats) and as the
// tool-bar layout (the bar list, the button size, the launch items). A
// damaged value loads as a value or its default, never a crash or an
// over-read; the tool bars a layout gives, saved and loaded again, save to
// the same text (the layout settles at the first save).
//
// The seeds: the files as the program writes them (ZEL_FUZZ_SEED_DIR, see
// below) and fuzz/seeds/ini_values_fuzz.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PrefStore.h"
#include "layout/props/ZVStyle.h"
#include "ZelConfigPaths.h"
#include "ZelPreferences.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "services/toolbars/ToolBarLayout.h"

namespace {

std::string g_folder;

void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void CheckPreferences() {
    APref& prefs = PrefCreate();
    prefs.Reload();
    for (const PrefRow* pRow = PrefTableBegin(); pRow != PrefTableEnd(); ++pRow) {
        (void)prefs.GetNumber(pRow->nId);
        (void)prefs.GetText(pRow->nId);
    }
}

void CheckStyles() {
    std::vector<CString> names = ReadProfileStyleNames();
    if (names.size() > 16) names.resize(16);
    for (const CString& name : names) {
        ZVStyle style;
        CString error;
        (void)style.ReadFromProfile(name, &error);
    }
}

void CheckToolBars(const std::string& text) {
    const std::string file = g_folder + "/programs.ini";
    const std::string first = g_folder + "/first.ini";
    const std::string second = g_folder + "/second.ini";
    Write(file, text);
    toolbars::ToolBarSet set;
    (void)toolbars::LoadToolBarLayout(set, file);
    toolbars::LoadToolItems(set, file);
    unlink(first.c_str());
    if (!toolbars::SaveToolBarLayout(set, first)) return;
    toolbars::ToolBarSet again;
    (void)toolbars::LoadToolBarLayout(again, first);
    toolbars::LoadToolItems(again, first);
    unlink(second.c_str());
    if (!toolbars::SaveToolBarLayout(again, second)) return;
    if (Read(first) != Read(second)) std::abort();
}

// The files as the program writes them: the built-in tool bars, and a
// style with each of its parts set, in one text.
void WriteSeeds(const std::string& folder) {
    const std::string file = g_folder + "/seed-programs.ini";
    toolbars::ToolBarSet set;
    (void)toolbars::LoadToolBarLayout(set, g_folder + "/none.ini");
    if (!toolbars::SaveToolBarLayout(set, file)) std::abort();
    ZVStyle style;
    style.SetName("Heading");
    style.SetHasFont(TRUE);
    style.SetHasBorder(TRUE);
    style.SetHasPattern(TRUE);
    style.SetHasAnyFormat(TRUE);
    style.SetFormatPattern(0, "#,##0.00");
    if (!WriteProfileStyleIndex("Heading") || !style.WriteToProfile()) std::abort();
    Write(folder + "/written.ini", Read(file) + "\r\n" + Read(GetStyleProfilePath().GetString()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/zel-inivaluesfuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    g_folder = folder;
    setenv("XDG_CONFIG_HOME", folder, 1);
    if (!ZelEnsureFolder(ZelConfigFolder())) std::abort();
    ZelSupportInit(nullptr);
    // With ZEL_FUZZ_SEED_DIR set, the seed corpus is written there first
    // (scripts/run-fuzzers.sh asks for it).
    if (const char* lpszSeeds = std::getenv("ZEL_FUZZ_SEED_DIR"); lpszSeeds != nullptr && *lpszSeeds != '\0')
        WriteSeeds(lpszSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The files the preferences and the styles are read from.
    const std::string options = PrefGetIniFileForSection(IDS_SECTION_OPTIONS).GetString();
    const std::string styles = GetStyleProfilePath().GetString();
    Write(options, text);
    if (styles != options) Write(styles, text);
    CheckPreferences();
    CheckStyles();
    CheckToolBars(text);
    return 0;
}
