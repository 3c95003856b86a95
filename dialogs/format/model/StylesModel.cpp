/*
 * Holds two models that work on the same kind of style list. StylesDialogModel keeps a list
 * position, maps it to a style behind the reserved entries and runs the caller's editor callback
 * before it touches the profile. EditStyleModel serves the editing itself: part switches and data
 * formats go straight into the style, while the name and font wait in working members until
 * Accept. Edits therefore reach the style before OK, and undoing them is left to the dialog model.
 */
#include "dialogs/format/model/StylesModel.h"

#include "dialogs/format/model/FormatSheetModel.h"
#include "layout/model/AtRepObj.h"
#include "layout/props/AtFont.h"
#include "view/ReportView.h"

#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <memory>

namespace fmtdlg {

namespace {

bool IsBlank(const CString& text) {
    for (char c : text.Str())
        if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') return false;
    // Empty text counts as blank too, since the loop finds no character to reject.
    return true;
}

}  // namespace

bool IsReservedStyleName(const CString& name) {
    return name == ZelGetString(IDS_STYLE_NAME_DEFAULT) || name == ZelGetString(IDS_STYLE_NAME_HIDDEN) ||
           name == ZelGetString(IDS_STYLE_NAME_INVISIBLE);
}

// ---- the Styles dialog

StylesDialogModel::StylesDialogModel(StyleList& styles, bool bAllowApply)
    : m_styles(styles), m_bAllowApply(bAllowApply) {}

std::vector<CString> StylesDialogModel::Entries() const {
    // These two must stay in front and in this order, because Select and Current count the styles
    // from kFirstStyleEntry. The third reserved name is not listed.
    std::vector<CString> entries{ZelGetString(IDS_STYLE_NAME_DEFAULT), ZelGetString(IDS_STYLE_NAME_HIDDEN)};
    for (int i = 0; i < m_styles.Count(); ++i) entries.push_back(m_styles.At(i)->GetName());
    return entries;
}

void StylesDialogModel::Select(int nEntry) {
    // With three styles the valid entries are 0 to 4; anything else clears the selection to -1.
    m_nSelection = nEntry >= 0 && nEntry < kFirstStyleEntry + m_styles.Count() ? nEntry : -1;
}

ZVStyle* StylesDialogModel::Current() const {
    return m_nSelection >= kFirstStyleEntry ? m_styles.At(m_nSelection - kFirstStyleEntry) : nullptr;
}

bool StylesDialogModel::New(const AtFont& defaultFont, const Editor& edit, CString* pError) {
    auto pStyle = std::make_unique<ZVStyle>();
    pStyle->ResetToDefault(defaultFont);
    // The style is not in the list yet, so on a cancel the unique_ptr simply frees it and neither
    // list nor profile has changed.
    if (!edit(*pStyle)) return false;  // the kept selection stays current
    ZVStyle* pAdded = m_styles.Append(std::move(pStyle));
    // The position is looked up rather than taken as the last one, so the selection is right
    // wherever the list puts the style.
    m_nSelection = kFirstStyleEntry + m_styles.IndexOf(pAdded);
    StyleList::WriteToProfile(*pAdded, pError);
    return true;
}

bool StylesDialogModel::Modify(const Editor& edit, CString* pError) {
    ZVStyle* pStyle = Current();
    if (pStyle == nullptr) return false;
    // The editor changes the style in place as its pages accept; a copy
    // puts back exactly what was there, including parts the profile does
    // not hold (a style without data formats keeps their flags clear).
    const ZVStyle before(*pStyle);
    if (!edit(*pStyle)) {
        *pStyle = before;
        return false;
    }
    // The old name has to come from the copy, because the edited style may already bear a new one.
    // The index key goes only on a rename, while the section goes every time, so nothing from the
    // old section remains beside the newly written values.
    const CString& oldName = before.GetName();
    if (pStyle->GetName() != oldName) StyleList::DeleteIndexKey(oldName);
    StyleList::DeleteSection(oldName);
    StyleList::WriteToProfile(*pStyle, pError);
    m_bChanged = true;
    return true;
}

void StylesDialogModel::Delete() {
    ZVStyle* pStyle = Current();
    if (pStyle == nullptr) return;
    // The profile is handled first, while the style is still in the list to supply its name;
    // pStyle is not used after Remove.
    StyleList::DeleteFromProfile(pStyle->GetName());
    m_styles.Remove(pStyle);
    m_nSelection = m_styles.Count() > 0 ? kFirstStyleEntry : kStyleEntryDefault;
    m_bChanged = true;
}

CString StylesDialogModel::ApplyName() const {
    if (const ZVStyle* pStyle = Current()) return pStyle->GetName();
    if (m_nSelection == kStyleEntryHidden) return ZelGetString(IDS_STYLE_NAME_HIDDEN);
    // Entry 0 and a cleared selection both end here, so Apply gives the default name in either
    // case.
    return ZelGetString(IDS_STYLE_NAME_DEFAULT);
}

void StylesDialogModel::Apply(const std::vector<AtRepObj*>& selection, IReportViewUndo* pUndo) const {
    if (!m_bAllowApply) return;
    // The undo step has to be pushed before the first object changes, so that one step covers the
    // whole selection.
    if (pUndo != nullptr) pUndo->PushUndo(IDS_UNDO_APPLY_STYLE, TRUE);
    const CString name = ApplyName();
    for (AtRepObj* pObject : selection) pObject->ApplyStyleByName(name);
}

// ---- the style editor

EditStyleModel::EditStyleModel(ZVStyle& style, const StyleList& styles)
    : name(style.GetName()), m_style(style), m_styles(styles) {
    font.Merge(style.GetFont(), true);
}

bool EditStyleModel::Includes(int nPart) const {
    switch (nPart) {
    case kPageFont: return m_style.HasFont() != FALSE;
    case kPageDataFormat: return m_style.HasAnyFormat() != FALSE;
    case kPageBorder: return m_style.HasBorder() != FALSE;
    case kPagePattern: return m_style.HasPattern() != FALSE;
    default: return false;
    }
}

void EditStyleModel::SetIncludes(int nPart, bool bOn) {
    const BOOL b = bOn ? TRUE : FALSE;
    switch (nPart) {
    case kPageFont: m_style.SetHasFont(b); break;
    case kPageDataFormat: m_style.SetHasAnyFormat(b); break;
    case kPageBorder: m_style.SetHasBorder(b); break;
    case kPagePattern: m_style.SetHasPattern(b); break;
    default: break;
    }
}

// Includes answers false for ids that are not parts, so the Content page needs its own test to
// stay reachable when no part is included.
bool EditStyleModel::IsTabEnabled(int nPageId) const { return nPageId == kPageStyleContent || Includes(nPageId); }

bool EditStyleModel::CanOK() const {
    const bool bAnyPart =
        Includes(kPageFont) || Includes(kPageDataFormat) || Includes(kPageBorder) || Includes(kPagePattern);
    return bAnyPart && !IsBlank(name);
}

void EditStyleModel::SetDataFormat(int nType, const CString& storedPattern) {
    if (nType < 0 || nType >= STYLE_FORMAT_COUNT) return;
    m_style.SetFormatPattern(nType, storedPattern);
}

StyleNameCheck EditStyleModel::CheckName() const {
    // Passing the edited style exempts it from the search, so keeping its own name is not reported
    // as taken.
    if (IsReservedStyleName(name) || m_styles.IsNameTaken(name, &m_style)) return StyleNameCheck::Taken;
    if (!IsValidStyleProfileName(name)) return StyleNameCheck::NotStorable;
    return StyleNameCheck::Accepted;
}

StyleNameCheck EditStyleModel::Accept() {
    const StyleNameCheck check = CheckName();
    // Leaving before the setters means a refused name changes neither the style's name nor its
    // font. Part switches and data formats are already in the style by then.
    if (check != StyleNameCheck::Accepted) return check;
    m_style.SetName(name);
    m_style.SetFontFromLogFont(font.logFont, font.nPointSize, font.colour);
    return check;
}

}  // namespace fmtdlg
