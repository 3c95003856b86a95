// The application's report styles in list order, kept in step with the
// styles profile (the preferences' INI file with the style-list section and
// one section per style). The Styles dialog changes both at once; the
// report objects and the conditional formats find a style here by name.
//
// Names are unique regardless of letter case: the profile's sections and
// keys are found regardless of case, so "Total" and "total" would share one
// section and overwrite each other.
#pragma once

#include "CString.h"
#include "layout/props/ZVStyle.h"

#include <memory>
#include <vector>

class StyleList {
public:
    StyleList() = default;
    StyleList(const StyleList&) = delete;
    StyleList& operator=(const StyleList&) = delete;

    // The styles the profile's style-list section names, each read from its
    // own section; names the profile cannot hold are skipped.
    void LoadFromProfile();

    int Count() const { return static_cast<int>(m_styles.size()); }
    ZVStyle* At(int nIndex) const { return m_styles[static_cast<size_t>(nIndex)].get(); }
    int IndexOf(const ZVStyle* pStyle) const;
    // The style of exactly that name; null when none.
    ZVStyle* Find(const CString& name) const;
    // Another style than pExcept whose name equals this one in any letter case.
    bool IsNameTaken(const CString& name, const ZVStyle* pExcept) const;

    ZVStyle* Append(std::unique_ptr<ZVStyle> pStyle);
    // Deletes the style.
    void Remove(ZVStyle* pStyle);

    // ---- the profile ----
    // The style-list key and the style's section; FALSE with the error
    // text when the profile cannot hold the name or cannot be written.
    static BOOL WriteToProfile(const ZVStyle& style, CString* pError);
    // The style-list key and the section of that name.
    static void DeleteFromProfile(const CString& name);
    static void DeleteSection(const CString& name);
    static void DeleteIndexKey(const CString& name);

private:
    std::vector<std::unique_ptr<ZVStyle>> m_styles;
};

