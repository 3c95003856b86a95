// The tool-bar customisation dialog (Tools > Customize Tool Bars): a
// modeless window over the headless customizer of services/toolbars. The
// bar list shows, hides, resets and deletes bars, New makes one, and a
// button dragged from the category's list onto a bar is dropped there.
// While it is open the main window ignores its commands.
#pragma once

#include <memory>
#include <string>

#include "controls/ZelDialog.h"
#include "services/toolbars/ToolBarCustomizer.h"

class CBitmapList;
class CCheckList;
class IWxModalRunner;
class MainToolBars;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxStaticText;

class ToolBarCustomizeDialog : public CZelDialog {
public:
    ToolBarCustomizeDialog(wxWindow* pParent, MainToolBars& bars, IWxModalRunner& runner);
    ~ToolBarCustomizeDialog() override;

    toolbars::ToolBarCustomizer& Model() { return m_model; }
    const MainToolBars& Bars() const { return m_bars; }
    // The button list's item under a point of the list; -1 below the last.
    int ButtonItemAt(const wxPoint& listPoint) const;
    // A button of the list dropped at a point of the screen: on a bar that
    // takes it, the bar gets it there (true); anywhere else nothing happens.
    bool DropButton(int nItem, const wxPoint& screenPoint);
    // The bars changed without the dialog (a bar closed): the checks follow.
    void FillBarList();

private:
    void FillButtonList(int nCategory);
    void ShowSelectedBar();
    void NewBar();
    void ShowBarChange();

    MainToolBars& m_bars;
    IWxModalRunner& m_runner;
    toolbars::ToolBarCustomizer m_model;
    std::vector<toolbars::ButtonListItem> m_buttons;
    CCheckList* m_pBarList = nullptr;
    wxChoice* m_pCategories = nullptr;
    CBitmapList* m_pButtonList = nullptr;
    wxStaticText* m_pPrompt = nullptr;
    wxButton* m_pShow = nullptr;
    wxButton* m_pReset = nullptr;
    wxButton* m_pDelete = nullptr;
    wxCheckBox* m_pToolTips = nullptr;
    int m_nDragItem = -1;
};

// Opens the dialog (modeless; it deletes itself when closed). The one that
// is open already is brought to the front.
ToolBarCustomizeDialog* OpenToolBarCustomizer(wxWindow* pParent, MainToolBars& bars, IWxModalRunner& runner);
// The bars go: a dialog open over them goes at once.
void CloseToolBarCustomizerOf(const MainToolBars& bars);
