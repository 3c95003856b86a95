// The file named on the command line, opened once the start is over: looked
// for, then run as a macro ("m"), opened as a catalog (its header says so;
// the start-up choice follows) or opened as a report.
//
// The look-up: a name that holds a "/" is used as it stands; otherwise the
// first existing file of the name itself (the current folder), the program's
// folder, the default catalog folder, then each folder of the ":"-separated
// list in the environment variable IDS_APP_FILE_SEARCH_VARIABLE.
#pragma once

#include <functional>
#include <string>

class CZelApp;
class IStartupChoiceHost;

struct CommandLineFileFolders {
    std::string programFolder;
    std::string catalogFolder;
    std::string searchList;  // the variable's value
};

class IStartupFileHost {
public:
    virtual ~IStartupFileHost() = default;
    virtual bool FileExists(const std::string& path) = 0;
    // The file's header reads as a catalog's.
    virtual bool IsCatalogFile(const std::string& path) = 0;
    // The interactive open of a catalog; false when it did not open.
    virtual bool OpenCatalog(const std::string& path) = 0;
    // The open catalog has no folders (its folder tree is empty): it is
    // closed without asking and the New Catalog dialog is offered for its
    // path.
    virtual bool IsOpenCatalogEmpty() = 0;
    virtual void OfferNewCatalog(const std::string& path) = 0;
    virtual void ShowStartupChoice() = 0;
    virtual void OpenReport(const std::string& path) = 0;
};

// The program's form: catalogs through the application's catalog session,
// whose dialogs ask for the new catalog; the start-up choice through its
// host (the main frame); reports through the windows' open, the recent-file
// list written at once after one opened.
class DesktopStartupFileHost : public IStartupFileHost {
public:
    // openReport answers whether the report opened.
    DesktopStartupFileHost(CZelApp& app, IStartupChoiceHost& choice, std::function<bool(const std::string&)> openReport)
        : m_app(app), m_choice(choice), m_openReport(std::move(openReport)) {}
    bool FileExists(const std::string& path) override;
    bool IsCatalogFile(const std::string& path) override;
    bool OpenCatalog(const std::string& path) override;
    bool IsOpenCatalogEmpty() override;
    void OfferNewCatalog(const std::string& path) override;
    void ShowStartupChoice() override;
    void OpenReport(const std::string& path) override;

private:
    CZelApp& m_app;
    IStartupChoiceHost& m_choice;
    std::function<bool(const std::string&)> m_openReport;
};

// The folders of this process (program folder, catalog folder preference,
// the variable).
CommandLineFileFolders CurrentCommandLineFileFolders();

// The path of the file; false when none exists (rPath then the last path
// tried).
bool LocateCommandLineFile(const std::string& name, const CommandLineFileFolders& folders,
                           IStartupFileHost& host, std::string& rPath);

// The start-up choice is offered: preference ShowStartupDialog on, the
// application lets it show now, the start neither automated nor embedded,
// and preference RunStartupFile off.
bool ShouldShowStartupChoice(const CZelApp& app);

// What happened to the command-line file.
enum class CommandLineFileOutcome { None, MacroPending, NotFound, CatalogOpened, CatalogFailed, ReportOpened };

// The main frame's deferred step after an interactive start.
CommandLineFileOutcome OpenCommandLineFile(CZelApp& app, IStartupFileHost& host,
                                           const CommandLineFileFolders& folders);

// The application's open of a document by name (a file handed over by a
// later start, a recent file): the name made a full path against the
// current folder; a file that is not there is told (ReportPathError) and
// nothing is answered.
std::string ResolveDocumentFile(const std::string& name);
