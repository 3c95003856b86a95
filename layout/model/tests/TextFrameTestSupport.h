// What the text-frame tests share: fakes of the application's preferences,
// font cache and system-value sources, and a list column that titles can
// name.
#pragma once

#include "layout/model/AtBreakEvent.h"
#include "layout/model/AtCondFormat.h"
#include "layout/model/AtTextSeg.h"
#include "layout/model/TextFrameServices.h"
#include "layout/props/AtAlign.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtFont.h"
#include "layout/props/AtPattrn.h"
#include "layout/props/CLine.h"
#include "layout/props/FontDeviceCaps.h"
#include "layout/props/ZVStyle.h"

#include "BuildNumbers.h"
#include "MFCArchive.h"
#include "ZelAppContext.h"
#include "ZelArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace laytest {

// A 96-dpi screen in text mapping.
class FakeFontDevice : public IFontDeviceCaps {
public:
    // The figures agree with each other: 1080 rows at 96 to the inch are 11.25 inches, or 285.75
    // mm, which rounds to the 286 given as the vertical size.
    int GetMapMode() const override { return mapText; }
    int GetLogPixelsY() const override { return 96; }
    int GetVertRes() const override { return 1080; }
    int GetVertSize() const override { return 286; }
};

// Answers from public fields that a test sets beforehand, and keeps what it was last asked in
// nFontsMade, lastLogFont and measured for the test to look at. A fixture only has to declare one:
// the scope member takes the fake's address, so nothing is passed to the segments under test.
class FakeTextServices : public TextFrameServices {
public:
    FakeTextServices() : m_scope(this) {
        // The four defaults all differ, so a value found later tells which getter it came from: 3
        // with 7 is the text border, 4 with 0x0A the title border.
        textBorder.SetAll(3, 0x000007);
        textPattern.Set(3, 0x000008, 0x000009);
        titleBorder.SetAll(4, 0x00000A);
        titlePattern.Set(4, 0x00000B, 0x00000C);
    }
    const AtFont& GetDefaultReportFont() override { return font; }
    const AtBorder& GetDefaultTextBorder() override { return textBorder; }
    const AtPattrn& GetDefaultTextPattern() override { return textPattern; }
    const AtBorder& GetDefaultTitleBorder() override { return titleBorder; }
    const AtPattrn& GetDefaultTitlePattern() override { return titlePattern; }
    const IFontDeviceCaps* GetFontDeviceCaps(CDC*) override { return &device; }
    // Nothing is looked up, despite the name: asking twice for the same LOGFONT counts twice. The
    // font pointer returned points into this fake and is good only while the fake lives.
    TextFontMetrics FindOrAddFont(CDC*, const LOGFONT& logFont) override {
        ++nFontsMade;
        lastLogFont = logFont;
        return TextFontMetrics{&font, 11, 14};
    }
    // The height is 17 for any text, the empty one included; only the last text measured is kept.
    int MeasureTextHeight(CDC*, AtTextFr&, const CString& text) override {
        measured = text;
        return 17;
    }
    // Both conditions must hold: a kind placed in the map still gives FALSE until bCatalogOpen is
    // set. On FALSE the caller's string is left as it was.
    BOOL GetCatalogValue(UINT nKind, CString& out) override {
        auto it = catalog.find(nKind);
        if (!bCatalogOpen || it == catalog.end()) return FALSE;
        out = it->second;
        return TRUE;
    }
    // Follows the same switch as GetCatalogValue, and likewise leaves both strings untouched when
    // the catalog is closed.
    BOOL GetLogonState(CString& user, CString& password) override {
        if (!bCatalogOpen) return FALSE;
        user = logonUser;
        password = logonPassword;
        return TRUE;
    }
    // The position is written even when the answer is FALSE, so with the fields as they start a
    // caller gets 0, 0 and FALSE.
    BOOL FindPage(InRepObj*, int& nDown, int& nAcross) override {
        nDown = pageDown;
        nAcross = pageAcross;
        return bOnPage;
    }
    DWORD GetPageTotal(AtTextFr&) override { return pageTotal; }
    CString GetReportPath(AtTextFr&) override { return "/reports/sales.rep"; }
    CString GetReportCatalogName(AtTextFr&) override { return "sample.cat"; }
    // Constants, so that text made from them does not change with the clock.
    void GetDataTime(AtTextFr&, LONG& date, LONG& time) override {
        date = 20210315;
        time = 134500000;
    }
    // Does not depend on bCatalogOpen; a kind missing from the map gives an empty string.
    CString GetFilterText(AtTextFr&, UINT nKind) override {
        auto it = filters.find(nKind);
        return it != filters.end() ? it->second : CString();
    }

    FakeFontDevice device;
    AtFont font;
    AtBorder textBorder, titleBorder;
    AtPattrn textPattern, titlePattern;
    int nFontsMade = 0;
    LOGFONT lastLogFont{};
    CString measured;
    BOOL bCatalogOpen = FALSE;
    std::map<UINT, CString> catalog;
    CString logonUser = "scott";
    CString logonPassword = "tiger-secret";
    BOOL bOnPage = FALSE;
    int pageDown = 0, pageAcross = 0;
    DWORD pageTotal = 0;
    std::map<UINT, CString> filters;

private:
    // Declared last, so it is built after the fields above and destroyed before them. The scope
    // therefore ends while the font, borders and maps it leads to still exist.
    TextFrameServicesScope m_scope;
};

// A list column: its title text, whether the user set it, its object.
class FakeEntry : public AtTitledEntry {
    DECLARE_SERIAL(FakeEntry)
public:
    // Reading from an archive creates the entry with this constructor and then calls Serialize, so
    // IMPLEMENT_SERIAL needs it beside the one that takes a title.
    FakeEntry() = default;
    explicit FakeEntry(const char* lpszTitle) : title(lpszTitle) {}
    CString GetTitleText() const override { return title; }
    void SetTitleText(const CString& text, BOOL bUserSet) override {
        title = text;
        bTitleUserSet = bUserSet;
    }
    AtRepObj* GetEntryObject() const override { return pObject; }
    void Serialize(MFCArchive& ar) override;

    CString title;
    // Neither this mark nor pObject is stored: an entry read back has FALSE and null here. The
    // object is only pointed to and is not deleted with the entry.
    BOOL bTitleUserSet = FALSE;
    AtRepObj* pObject = nullptr;
};

// Reads one owned object of kind T from the bytes as a report of that
// build; the bytes must be read to their end.
template <class T>
std::unique_ptr<T> ReadReportObject(const zeltest::Bytes& bytes, WORD wBuild = ZEL_CURRENT_BUILD) {
    // The report comes first because the reading scope points at it and has to be destroyed before
    // it. Both must be in place before the load, since the build decides which form is read.
    zeltest::TestReport report(wBuild);
    zeltest::ReportBeingRead loading(&report);
    std::unique_ptr<T> pObject;
    const ULONGLONG nLeft =
        zeltest::LoadBytesLeft(bytes, [&](MFCArchive& ar) { pObject.reset(ReadTypedOwnedObject<T>(ar)); });
    // A failed expectation does not end the function, so the object is still returned. When the
    // read throws, this line is not reached and the exception goes to the caller, as the tests of
    // cut streams need.
    EXPECT_EQ(nLeft, 0u);
    return pObject;
}

// An input of the layout fuzzer: the properties it reads first, in its
// order, then one object record.
inline zeltest::Bytes LayoutFuzzInput(CLine& line, AtBorder& border, AtPattrn& pattern, AtFont& font, AtAlign& align,
                                      ZVStyle& style, AtCondFormat& format, AtBreakEvent& event,
                                      const CObject* pRecord) {
    // The eight properties are written in place by their own Serialize, with no class record; only
    // the last object goes through WriteObject and gets one. Moving one call would make the reader
    // take every later part from the wrong bytes.
    return zeltest::StoreBytes([&](MFCArchive& ar) {
        line.Serialize(ar);
        border.Serialize(ar);
        pattern.Serialize(ar);
        font.Serialize(ar);
        align.Serialize(ar);
        style.Serialize(ar);
        format.Serialize(ar);
        event.Serialize(ar);
        ar.WriteObject(pRecord);
    });
}

}  // namespace laytest
