// The template sheet without its window: the report templates to start a
// new report from (File New, Generate Reports) or to apply to the open
// report (Apply Template), one page per template folder that holds any, and
// the personal base folder's page of favourite templates; the chosen
// template, the shortcuts the sheet makes in the base folder (symbolic links
// named "<name>.<shortcut extension>") and the default template a new report
// starts from when the sheet is not shown.
//
// The sheet never changes the process's current folder: every path it
// handles is whole. What it asks of the program (whether a file makes a
// usable template, the default-template preference, the folder messages)
// goes through ITemplateSheetHost.
#pragma once

#include <memory>
#include <string>
#include <vector>

enum TemplateSheetMode { TEMPLATE_SHEET_NEW = 0, TEMPLATE_SHEET_APPLY = 1 };
enum TemplateItemKind { TEMPLATE_ITEM_TEMPLATE = 0, TEMPLATE_ITEM_SHORTCUT = 1 };
// The list's view: small entries in columns, or large icons.
enum TemplateViewMode { TEMPLATE_VIEW_ICONS = 0, TEMPLATE_VIEW_LIST = 3 };

class ITemplateSheetHost {
public:
    virtual ~ITemplateSheetHost() = default;
    // Whether the file would make a report from its template (asked
    // without telling the user why not).
    virtual bool IsUsableTemplate(const std::string& path) = 0;
    // Writes the default-template preference.
    virtual void SetDefaultTemplate(const std::string& path) = 0;
    // A folder that does not exist and cannot be made (an error box).
    virtual void FolderNotCreated(const std::string& folder) = 0;
    // The base folder did not exist when the templates were looked for.
    virtual void BaseFolderMissing() = 0;
};

struct TemplateSheetSettings {
    std::string templateFolder;
    std::string secondTemplateFolder;
    std::string baseFolder;
    std::string defaultTemplate;  // the preference as it stands
    int nMode = TEMPLATE_SHEET_NEW;
};

struct TemplateItem {
    std::string name;  // the file's name without its extension
    int nKind = TEMPLATE_ITEM_TEMPLATE;
    // The blank entry: a report without a template (no file behind it).
    bool bBlank = false;
};

struct TemplatePage {
    std::string caption;
    std::string folder;
    bool bBase = false;
    // The blank report is offered here (the base page, or the only page of
    // a sheet without a base folder).
    bool bOffersBlank = false;
    bool bListed = false;
    std::vector<TemplateItem> items;
    int nSelected = -1;
};

class TemplateSheet {
public:
    // Builds the pages (the folders are looked at now; missing ones made).
    TemplateSheet(const TemplateSheetSettings& settings, ITemplateSheetHost& host);

    const std::vector<TemplatePage>& Pages() const { return m_pages; }
    int GetMode() const { return m_settings.nMode; }
    bool IsBaseValid() const { return m_bBaseValid; }

    // The page shown: its list made at the first activation, its items
    // marked again at every later one.
    void ActivatePage(size_t nPage);
    // The list's notifications: an item chosen, or the choice taken away.
    void Select(size_t nPage, int nItem);
    void Deselect(size_t nPage);
    // The whole path of a page's item (a shortcut followed to its target;
    // the blank entry has none).
    std::string ItemPath(size_t nPage, int nItem) const;

    // The chosen template (empty: a blank report) and its kind's text.
    const std::string& GetTemplatePath() const { return m_chosenPath; }
    void SetTemplatePath(const std::string& path) { m_chosenPath = path; }
    int GetChosenKind() const { return m_nChosenKind; }
    bool IsOkEnabled() const { return m_bOkEnabled; }
    bool IsAddToBaseEnabled() const { return m_bAddEnabled; }
    bool IsMakeDefaultEnabled() const { return m_bDefaultEnabled; }

    // Open the template itself (true) rather than a new report from it.
    void SetEditTemplate(bool bEdit) { m_bEditTemplate = bEdit; }
    bool IsEditTemplate() const { return m_bEditTemplate; }
    // The report wizard's end button: a chosen template the program accepts
    // while a new report is made from it.
    bool IsWizardEnabled() const;
    int GetViewMode() const { return m_nViewMode; }
    void SetViewMode(int nMode) { m_nViewMode = nMode; }
    bool IsPreviewShown() const { return m_bPreview; }
    void SetPreviewShown(bool bShown) { m_bPreview = bShown; }

    // Add to the base folder: a shortcut to the selected template.
    bool AddToBase(size_t nPage);
    // The selected template becomes the default (a template outside the
    // base folder through a shortcut there).
    bool MakeDefault(size_t nPage);
    // The list deleted one of its files.
    void FileDeleted(size_t nPage, const std::string& name);

    const std::string& DefaultPath() const { return m_defaultPath; }
    const std::string& DefaultName() const { return m_defaultName; }
    bool HasShortcut(const std::string& name) const;

private:
    void AddFolderPages(const std::string& folder);
    void ListPage(TemplatePage& page);
    void MarkPage(TemplatePage& page);
    void SetDefault(const std::string& path);
    bool MakeShortcut(const std::string& name, const std::string& target);
    int FindItem(const TemplatePage& page, const std::string& name) const;
    bool IsBlankFilePresent() const;
    bool HasDefault() const { return !m_defaultName.empty(); }
    void ClearChoice();
    void AddBaseShortcuts(TemplatePage& page);

    TemplateSheetSettings m_settings;
    ITemplateSheetHost& m_host;
    std::vector<TemplatePage> m_pages;
    std::string m_shortcutExtension;  // with its dot
    std::string m_templateExtension;
    std::string m_blankName;
    std::string m_defaultPath;
    std::string m_defaultName;
    std::string m_chosenPath;
    int m_nChosenKind = TEMPLATE_ITEM_TEMPLATE;
    int m_nViewMode = TEMPLATE_VIEW_LIST;
    bool m_bEditTemplate = false;
    bool m_bPreview = true;
    bool m_bBaseValid = false;
    bool m_bBasePageAdded = false;
    bool m_bBaseMissingTold = false;
    bool m_bShortcutMade = false;
    bool m_bOkEnabled = false;
    bool m_bAddEnabled = false;
    bool m_bDefaultEnabled = false;
};
