// The catalog contents report: a plain-text description of one catalog that
// the catalog administrator saves to a file - the catalog's identity, its
// databases with their tables and columns, its folder tree, its joins and
// the settings of the active user class and the classes below it.
//
// The report shows only what the active user class (and every class above
// it) may see: denied folders, items, tables and columns are left out, and
// so are joins that touch a denied table. A class that is not allowed to see
// part of the catalog cannot learn its structure from the report either.
//
// The file is written whole into a temporary file beside the target and
// renamed over it, so a failed write never leaves half a report or spoils
// an older one; any failure is shown (message IDS_CCR_CANNOT_WRITE) and answered FALSE.
//
// Lines end with CR LF; indentation is by TAB characters. All texts except
// names and values are taken from the resource library by string number.
//
// User-interface thread only.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <string>
#include <vector>

class AtCatalogAdmin;
class AtCatList;
class AtFolder;
class AtMap;
class AtParent;
class AtRoot;
class AtUserProfile;
class CatFile;
class CObject;

// Which sections the report holds (the options dialog edits them).
struct CcrOptions {
    BOOL bJoins = TRUE;        // the joins section
    BOOL bTables = TRUE;       // tables and columns under each database
    BOOL bFolders = TRUE;      // the folders section
    BOOL bUserClasses = TRUE;  // the user-class section
};

class CatalogContentsReport;

// Asks where the report goes and which sections it holds (the save dialog
// with its Options button). Process-wide because the dialog is a window of a
// layer above the catalog, which the report cannot name; installed by
// InstallCatalogServices (the headless form below) or a window layer over
// it. WriteInteractive raises the not-built error when none is installed.
class ICcrSaveDialog {
public:
    virtual ~ICcrSaveDialog() = default;
    // FALSE: the user cancelled, nothing is written.
    virtual BOOL AskForFile(const CatalogContentsReport& report, CString& rPath, CcrOptions& rOptions) = 0;
};
// The dialog without windows: answers the catalog's path with the extension
// ".txt" and leaves the options as they are.
class HeadlessCcrSaveDialog : public ICcrSaveDialog {
public:
    BOOL AskForFile(const CatalogContentsReport& report, CString& rPath, CcrOptions& rOptions) override;
};
// Installs the dialog (not owned; null uninstalls) and answers the one
// before (ZelService<ICcrSaveDialog>).
ICcrSaveDialog* SetCcrSaveDialog(ICcrSaveDialog* pDialog);

// The description text of the prompt a backslash-prompt item holds. The
// prompt layer installs the real answer; by default the prompt's name.
using CcrPromptTextFn = CString (*)(const CObject* pPromptItem);
CcrPromptTextFn SetCcrPromptTextProvider(CcrPromptTextFn pfn);

class CatalogContentsReport {
public:
    // Binds the catalog's parts (loading them when missing) and its active
    // user class; all sections on.
    explicit CatalogContentsReport(CatFile* pCatalog);
    CatalogContentsReport(const CatalogContentsReport&) = delete;
    CatalogContentsReport& operator=(const CatalogContentsReport&) = delete;

    CcrOptions& GetOptions() { return m_options; }
    const CcrOptions& GetOptions() const { return m_options; }
    void SetOptions(const CcrOptions& options) { m_options = options; }
    CatFile* GetCatalog() const { return m_pCatalog; }

    // Asks for the file (and the sections) through the installed save
    // dialog and writes the report there. FALSE when cancelled or failed.
    BOOL WriteInteractive();
    // Writes the report to the path; FALSE (after the message) when the file
    // cannot be created or written.
    BOOL Write(const char* lpszPath);
    // The report's text as Write would put it in the file.
    std::string BuildText();

    // Appends nTabs TAB characters, the text, the suffix, then nBreaks CR LF
    // pairs.
    void WriteLine(const char* lpszText, int nTabs, int nBreaks, const char* lpszSuffix = nullptr);
    void WriteLine(UINT nStringId, int nTabs, int nBreaks, const char* lpszSuffix = nullptr);

private:
    void WriteHeader();
    void WriteDatabases();
    void WriteTableListing(AtParent* pParent, int nDepth);
    void WriteFolders();
    void WriteFolderListing(AtFolder* pFolder, int nDepth);
    void WriteItem(CObject* pChild, int nDepth);
    void WriteJoins();
    void WriteUserClasses();
    void WriteClassBlock(AtUserProfile* pClass);
    void WriteGovernorNumber(UINT nLabelId, unsigned long long nValue, int nBreaks);

    BOOL IsMetaVisible(CObject* pMeta) const;

    CcrOptions m_options;
    CatFile* m_pCatalog;
    AtRoot* m_pRoot = nullptr;
    AtMap* m_pMap = nullptr;
    AtCatList* m_pCatList = nullptr;
    AtCatalogAdmin* m_pAdmin = nullptr;
    AtUserProfile* m_pActive = nullptr;

    std::string m_text;                    // the report being built
    std::vector<CString> m_classPath;      // active class down to the class written
};
