/*
 * Loads the known styles from the profile into an owning list, finds them by pointer or name, and
 * writes or deletes their profile entries. List and file are changed by separate calls: Append and
 * Remove touch memory, the static functions touch the file, so a caller needs both to keep them in
 * step. Pointers handed out stay valid while the list grows, until Remove or LoadFromProfile frees
 * the style.
 */
#include "layout/props/StyleList.h"

#include "ZelProfile.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <algorithm>
#include <string>

namespace {

std::string SectionOf(const CString& name) { return std::string(ZelGetString(IDS_SECTION_STYLE_PREFIX)) + name.Str(); }

}  // namespace

void StyleList::LoadFromProfile() {
    m_styles.clear();
    for (const CString& name : ReadProfileStyleNames()) {
        auto pStyle = std::make_unique<ZVStyle>();
        // The name is checked against the styles already loaded, so of "Total" and "total" in the
        // index the first one stays.
        if (pStyle->ReadFromProfile(name) && !IsNameTaken(name, nullptr)) m_styles.push_back(std::move(pStyle));
    }
}

int StyleList::IndexOf(const ZVStyle* pStyle) const {
    for (size_t i = 0; i < m_styles.size(); ++i)
        if (m_styles[i].get() == pStyle) return static_cast<int>(i);
    return -1;
}

ZVStyle* StyleList::Find(const CString& name) const {
    for (const auto& pStyle : m_styles)
        if (pStyle->GetName() == name) return pStyle.get();
    return nullptr;
}

bool StyleList::IsNameTaken(const CString& name, const ZVStyle* pExcept) const {
    return std::any_of(m_styles.begin(), m_styles.end(), [&](const std::unique_ptr<ZVStyle>& pStyle) {
        return pStyle.get() != pExcept && pStyle->GetName().CompareNoCase(name) == 0;
    });
}

ZVStyle* StyleList::Append(std::unique_ptr<ZVStyle> pStyle) {
    m_styles.push_back(std::move(pStyle));
    return m_styles.back().get();
}

void StyleList::Remove(ZVStyle* pStyle) {
    // A pointer that is not in the list removes nothing.
    std::erase_if(m_styles, [&](const std::unique_ptr<ZVStyle>& p) { return p.get() == pStyle; });
}

BOOL StyleList::WriteToProfile(const ZVStyle& style, CString* pError) {
    // The index key goes first; when that fails, the section is not written.
    return WriteProfileStyleIndex(style.GetName(), pError) && style.WriteToProfile(pError);
}

void StyleList::DeleteFromProfile(const CString& name) {
    DeleteIndexKey(name);
    DeleteSection(name);
}

void StyleList::DeleteSection(const CString& name) {
    // Without this check an empty name would address a section named by the bare prefix.
    if (!IsValidStyleProfileName(name)) return;
    ZelProfileDeleteSection(GetStyleProfilePath().Str().c_str(), SectionOf(name));
}

void StyleList::DeleteIndexKey(const CString& name) {
    if (!IsValidStyleProfileName(name)) return;
    // No value deletes the key; an empty one, as WriteProfileStyleIndex passes, is how a style is
    // listed.
    ZelProfileWrite(GetStyleProfilePath().Str().c_str(), ZelGetString(IDS_SECTION_STYLES_INDEX), name.Str(),
                    std::nullopt);
}

