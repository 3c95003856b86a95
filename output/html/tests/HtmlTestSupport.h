// What the HTML tests share: text-frame services without a drawing context,
// a page of text instances (one row each, standing in for the report's page
// instance), segments whose text a test gives, the files of a folder, and
// the HTML checker script.
#pragma once

#include "output/html/HtmlWriter.h"
#include "output/instances/InRepObj.h"
#include "output/instances/InTextFr.h"

#include "layout/model/AtRect.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "layout/model/TextFrameServices.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtFont.h"
#include "layout/props/AtPattrn.h"

#include "AtQCol.h"
#include "query/mediators/ReportQColMediator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace htmltest {

namespace fs = std::filesystem;

class PlainTextServices : public TextFrameServices {
public:
    PlainTextServices() : m_scope(this) {
        LOGFONT logFont{};
        logFont.lfHeight = -16;
        logFont.lfWeight = 400;
        std::snprintf(logFont.lfFaceName, sizeof logFont.lfFaceName, "%s", "Arial");
        font.SetFromLogFont(nullptr, logFont, 12, 0);
        border.SetAll(0, 0);
        pattern.Set(0, 0, 0xFFFFFF);
    }
    const AtFont& GetDefaultReportFont() override { return font; }
    const AtBorder& GetDefaultTextBorder() override { return border; }
    const AtPattrn& GetDefaultTextPattern() override { return pattern; }
    const AtBorder& GetDefaultTitleBorder() override { return border; }
    const AtPattrn& GetDefaultTitlePattern() override { return pattern; }

    AtFont font;
    AtBorder border;
    AtPattrn pattern;

private:
    TextFrameServicesScope m_scope;
};

// A column value whose text the test gives.
class FixedValueSegment : public AtTextVal {
public:
    FixedValueSegment(const ReportQColMediator& column, std::string text) : AtTextVal(column), m_text(std::move(text)) {}
    void GetValueText(CString& out, BOOL& rbEditable, DWORD, InRepObj*, AtTextFr*, const ZVStyle*) override {
        out = m_text.c_str();
        rbEditable = FALSE;
    }

private:
    std::string m_text;
};

// A prompt's answer that the test gives.
class FixedPromptSegment : public AtTextPrompt {
public:
    explicit FixedPromptSegment(std::string text) : m_text(std::move(text)) {}
    void GetValueText(CString& out, BOOL& rbEditable, DWORD, InRepObj*, AtTextFr*, const ZVStyle*) override {
        out = m_text.c_str();
        rbEditable = FALSE;
    }

private:
    std::string m_text;
};

// A page of instances, one row each (each instance its own table of one
// cell), in a table of the page's border.
class TextPage : public InFrame {
public:
    void WriteHtml(IHtmlOutput& writer) override {
        writer.WriteBeginComment(*this);
        std::ostream& out = writer.GetStream();
        out << "<table cellspacing=0 cellpadding=0";
        WriteHtmlBorder(out);
        out << ">\n";
        for (int i = 0; i < GetChildCount(); ++i) {
            out << "<tr><td>\n";
            GetChild(i)->WriteHtml(writer);
            out << "</td></tr>\n";
        }
        out << "</table>\n";
        writer.WriteEndComment(*this);
    }
};

// The layout of a few pages: text frames are made by the test, instances
// through Page.
class PageBuilder {
public:
    PageBuilder() {
        m_pageObject.SetSize(SIZE{1900, 2700});
        m_pageObject.SetName("Page");
    }
    // A frame of literal text, or of the given segments (the frame owns
    // them).
    AtTextFr& Frame(const char* lpszName, const char* lpszText, std::vector<AtTextSeg*> segments = {}) {
        auto pFrame = segments.empty() ? std::make_unique<AtTextFr>(SIZE{480, 60}, CString(lpszText))
                                       : std::make_unique<AtTextFr>(SIZE{480, 60});
        pFrame->SetSize(SIZE{480, 60});
        pFrame->SetName(lpszName);
        for (AtTextSeg* pSegment : segments) pFrame->AddSegment(pSegment);
        m_frames.push_back(std::move(pFrame));
        return *m_frames.back();
    }
    AtTitleFr& Title(const char* lpszName, const char* lpszText) {
        auto pTitle = std::make_unique<AtTitleFr>();
        pTitle->SetSize(SIZE{480, 60});
        pTitle->SetName(lpszName);
        pTitle->SetTitleText(lpszText);
        m_titles.push_back(std::move(pTitle));
        return *m_titles.back();
    }
    // A page of instances of the frames for the row.
    std::unique_ptr<TextPage> Page(const std::vector<AtTextFr*>& frames, DWORD dwRow, BOOL bMoreDown) {
        auto pPage = std::make_unique<TextPage>();
        pPage->Init(nullptr, &m_pageObject, POINT{0, 0}, 0, nullptr);
        int y = 0;
        for (AtTextFr* pFrame : frames) {
            DWORD key = dwRow;
            InTextFr* pInstance = pFrame->IsKindOf(AtTitleFr::GetThisClass())
                                      ? new InTitleFr(nullptr, pFrame, POINT{0, y}, &key, pPage.get())
                                      : new InTextFr(nullptr, pFrame, POINT{0, y}, &key, pPage.get());
            pInstance->InitInstance(nullptr, FALSE, FALSE, nullptr);
            pPage->AddChild(pInstance);
            y += 60;
        }
        if (bMoreDown) pPage->SetMoreDown();
        return pPage;
    }

private:
    AtRect m_pageObject;
    std::vector<std::unique_ptr<AtTextFr>> m_frames;
    std::vector<std::unique_ptr<AtTitleFr>> m_titles;
};

// The texts of the font elements in the HTML, in order: the cells' texts.
inline std::vector<std::string> FontTexts(const std::string& html) {
    std::vector<std::string> texts;
    for (size_t at = html.find("<font "); at != std::string::npos; at = html.find("<font ", at)) {
        const size_t begin = html.find('>', at) + 1;
        const size_t end = html.find("</font>", begin);
        texts.push_back(html.substr(begin, end - begin));
        at = end;
    }
    return texts;
}

// A fresh folder of this process in the temporary folder (the test removes
// it).
// A new empty folder below the temporary folder, removed with everything in
// it when the test program ends.
inline fs::path NewFolder(const std::string& name) {
    static struct Made {
        std::vector<fs::path> folders;
        ~Made() {
            std::error_code ignored;
            for (const fs::path& folder : folders) fs::remove_all(folder, ignored);
        }
    } made;
    const fs::path folder = fs::temp_directory_path() / ("zel-html-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    made.folders.push_back(folder);
    return folder;
}

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file of the folder by name, with its bytes.
inline std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
}

// Runs the checker over the folder's .htm files: its faults, or nothing.
// Skipped (with a message) without python3.
inline std::string CheckHtmlFolder(const fs::path& folder) {
    std::string command = std::string("\"") + ZEL_PYTHON3 + "\" \"" + ZEL_HTML_CHECKER + "\"";
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".htm") command += " \"" + entry.path().string() + "\"";
    const fs::path report = folder.parent_path() / (folder.filename().string() + ".check");
    const int nResult = std::system((command + " > \"" + report.string() + "\" 2>&1").c_str());
    std::string faults = ReadFile(report);
    fs::remove(report);
    return nResult == 0 ? std::string() : (faults.empty() ? std::string("the checker failed") : faults);
}

inline bool HavePython() { return std::string(ZEL_PYTHON3).find("NOTFOUND") == std::string::npos && *ZEL_PYTHON3; }

// Compares the folder with the golden folder of the name; ZEL_WRITE_GOLDENS=1
// makes a missing golden folder (and fails, saying so).
inline void ExpectGoldenFolder(const fs::path& folder, const std::string& name) {
    const fs::path golden = fs::path(ZEL_HTML_GOLDEN_DIR) / name;
    const auto actual = FolderFiles(folder);
    if (!fs::exists(golden)) {
        const char* pWrite = std::getenv("ZEL_WRITE_GOLDENS");
        if (pWrite != nullptr && std::string(pWrite) == "1") {
            fs::create_directories(golden);
            for (const auto& [file, bytes] : actual) std::ofstream(golden / file, std::ios::binary) << bytes;
            FAIL() << "wrote the golden folder " << golden << "; look at it and run again";
        }
        FAIL() << "no golden folder " << golden << " (set ZEL_WRITE_GOLDENS=1 to make it)";
    }
    const auto expected = FolderFiles(golden);
    std::vector<std::string> actualNames, expectedNames;
    for (const auto& entry : actual) actualNames.push_back(entry.first);
    for (const auto& entry : expected) expectedNames.push_back(entry.first);
    ASSERT_EQ(actualNames, expectedNames);
    for (const auto& [file, bytes] : expected) EXPECT_TRUE(actual.at(file) == bytes) << file << " differs from the golden";
}

// The pictures of the folder that none of its pages names: a run writes
// only the pictures its pages show.
inline std::vector<std::string> UnusedPictures(const fs::path& folder) {
    std::string pages;
    std::vector<std::string> pictures;
    for (const auto& [name, text] : FolderFiles(folder)) {
        const std::string extension = fs::path(name).extension().string();
        if (extension == ".htm")
            pages += text;
        else if (extension == ".gif" || extension == ".jpg")
            pictures.push_back(name);
    }
    std::vector<std::string> unused;
    for (const std::string& name : pictures)
        if (pages.find("src=\"" + name + "\"") == std::string::npos) unused.push_back(name);
    return unused;
}

inline void ExpectValidHtml(const fs::path& folder) {
    EXPECT_EQ(UnusedPictures(folder), std::vector<std::string>()) << folder;
    if (!htmltest::HavePython()) {
        GTEST_SKIP() << "python3 is missing: the HTML of " << folder << " is not parsed";
    }
    EXPECT_EQ(htmltest::CheckHtmlFolder(folder), "");
}

}  // namespace htmltest
