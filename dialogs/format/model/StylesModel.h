// The Styles dialog and the style editor without windows.
//
// The Styles dialog lists the default-format entry, the hidden entry and
// then the application's styles; New, Modify and Delete change the style
// list and the styles profile at once (so Close cancels nothing), Apply
// gives the selected report objects a style by name as one undo step.
// The editor edits one style in place: its include switches (the Content
// tab), data formats, border and pattern as their pages accept them, and
// its name and font on OK. A cancelled Modify puts the style back as it was
// before the editor opened; a cancelled New drops the new style.
//
//     StylesDialogModel styles(list, !selection.empty());
//     styles.Select(2);
//     styles.Modify([&](ZVStyle& style) { return RunEditor(style); }, &error);
#pragma once

#include "CString.h"
#include "dialogs/format/model/FontPage.h"
#include "layout/props/StyleList.h"
#include "wintypes.h"

#include <functional>
#include <vector>

class AtFont;
class AtRepObj;
class IReportViewUndo;
class ZVStyle;

namespace fmtdlg {

// Page ids of the style editor, in tab order (the data-format, font,
// border and pattern ids are those of the Format sheet).
constexpr int kPageStyleContent = 11091;
// The id the Styles dialog opens the editor on: no page id, so the first
// enabled tab (Content) shows.
constexpr int kStyleEditorStartPage = 313;

// The list's two reserved entries before the styles.
constexpr int kStyleEntryDefault = 0;
constexpr int kStyleEntryHidden = 1;
constexpr int kFirstStyleEntry = 2;

// The three names no style may bear: the default-format entry and the two
// that hide an object.
bool IsReservedStyleName(const CString& name);

class StylesDialogModel {
public:
    // bAllowApply: the opener has selected objects to apply a style to.
    StylesDialogModel(StyleList& styles, bool bAllowApply);

    // The list box's entries: the default-format and hidden entries, then
    // every style's name in list order.
    std::vector<CString> Entries() const;
    int Selection() const { return m_nSelection; }
    // -1 for none.
    void Select(int nEntry);
    // The selected entry's style: none for the two reserved entries and for
    // no selection.
    ZVStyle* Current() const;

    bool CanApply() const { return m_bAllowApply; }
    bool CanModify() const { return Current() != nullptr; }
    bool CanDelete() const { return Current() != nullptr; }
    // Set by a successful Modify and by Delete.
    bool StylesChanged() const { return m_bChanged; }

    // The editor the commands run: true for OK.
    using Editor = std::function<bool(ZVStyle&)>;
    // A new style from the defaults (defaultFont: the report's default
    // font); on OK it joins the list, is selected and is written to the
    // profile. False when the editor was cancelled. A profile that cannot be
    // written leaves the style in the list and *pError says why.
    bool New(const AtFont& defaultFont, const Editor& edit, CString* pError);
    // The current style edited; on OK its old section goes and it is
    // written anew (a renamed style's list key too). Cancel restores it.
    bool Modify(const Editor& edit, CString* pError);
    // The current style leaves the list and the profile (no question asked);
    // the first style is selected next, or the default-format entry when no
    // style is left.
    void Delete();

    // The name Apply gives: the current style's, else the reserved entry's.
    CString ApplyName() const;
    // One undo step (pUndo may be null), then every object applies the name.
    void Apply(const std::vector<AtRepObj*>& selection, IReportViewUndo* pUndo) const;

    StyleList& Styles() { return m_styles; }

private:
    StyleList& m_styles;
    bool m_bAllowApply;
    int m_nSelection = kStyleEntryDefault;
    bool m_bChanged = false;
};

// What the style editor's OK decides about the name field.
enum class StyleNameCheck {
    Accepted,
    Taken,        // another style bears it (in any letter case) or it is reserved: message 32822
    NotStorable,  // the profile cannot hold it: the profile's own message
};

class EditStyleModel {
public:
    // pStyles: the application's styles a new name must not repeat.
    EditStyleModel(ZVStyle& style, const StyleList& styles);

    ZVStyle& Style() { return m_style; }
    // The name field's text (the editor starts it from the style's name).
    CString name;
    // The font page's working copy of the style's font.
    WorkingFont font;

    // The Content tab's switches: kPageFont, kPageDataFormat, kPageBorder,
    // kPagePattern name the parts.
    bool Includes(int nPart) const;
    void SetIncludes(int nPart, bool bOn);
    // The part's tab is enabled when the style includes it; the Content tab
    // always.
    bool IsTabEnabled(int nPageId) const;
    // Some part included and a name that is not all blanks.
    bool CanOK() const;

    // The data-format page's edit of one type (0 to 5; others ignored).
    void SetDataFormat(int nType, const CString& storedPattern);

    StyleNameCheck CheckName() const;
    // OK: the name check; when it passes the style takes the name and the
    // working font.
    StyleNameCheck Accept();

private:
    ZVStyle& m_style;
    const StyleList& m_styles;
};

}  // namespace fmtdlg
