// What file location, internal links and the summary holders need of the
// application, without any GUI: the application's own FileLocation, the
// active report document, the folder of the last catalog, the user's
// personalisation record, the file dialogs and the Document Properties
// dialog.
//
// A process-wide service (ZelService<ZelDocumentServices>). The application
// may install its own services object (derived from ZelDocumentServices);
// runs without one install this class itself (InstallBaseServices,
// BaseServices.h): no active report, the catalog folder of the preferences,
// the personalisation record of the registry, and every dialog is
// cancelled. With nothing installed the getter raises the not-installed
// error.
//
// User-interface thread only.
#pragma once

#include "CString.h"
#include "wintypes.h"

class FileLocation;
class ZelLinkDocument;

// Open-file-name flags the callers pass (the values of the common dialog).
constexpr DWORD ZEL_OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD ZEL_OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD ZEL_OFN_FILEMUSTEXIST = 0x00001000;

// One file dialog to show. (Its name is its own: the windows' file dialog
// request of platform/wxui has another layout, and two classes of one name
// in one program share one constructor, the wrong one for one of them.)
struct ZelDocumentFileRequest {
    enum Kind {
        fileDialog,        // the common file dialog
        openReportDialog,  // the open-report dialog (with its report preview)
    };
    Kind kind = fileDialog;
    BOOL bOpen = TRUE;
    UINT nTitleId = 0;          // string number of the title, 0 for none
    CString defaultExtension;   // empty for none
    CString filter;             // "|"-separated filter text the dialog shows
    CString initialFolder;
    UINT nCustomId = 0;         // string number of the custom text, 0 for none
    DWORD flags = 0;            // ZEL_OFN_... flags
};

class ZelDocumentServices {
public:
    ZelDocumentServices();
    virtual ~ZelDocumentServices();
    ZelDocumentServices(const ZelDocumentServices&) = delete;
    ZelDocumentServices& operator=(const ZelDocumentServices&) = delete;

    // The application's FileLocation: created with the application and never
    // given paths; it serves files looked up outside any document.
    virtual FileLocation& GetFileLocation();

    // The active report document, null when none.
    virtual ZelLinkDocument* GetActiveReport() { return nullptr; }

    // The folder of the last catalog path, else the catalog folder of the
    // preferences.
    virtual CString GetLastCatalogDirectory();

    // The user name and company of the personalisation record.
    virtual void GetUserName(CString& rName);
    virtual void GetCompany(CString& rCompany);

    // Shows the dialog (parented to the application's main window); TRUE
    // with the chosen path when the user confirms. Headless: FALSE.
    virtual BOOL ChooseFile(const ZelDocumentFileRequest& request, CString& rPath);

private:
    FileLocation* m_pLocation;
};

// The installed services; raises the not-installed error naming the service
// when none is. Never null.
ZelDocumentServices* ZelGetDocumentServices();
// Installs pServices (not owned; null uninstalls) and answers the one
// installed before (null when none was).
ZelDocumentServices* ZelSetDocumentServices(ZelDocumentServices* pServices);

class ZelDocumentServicesScope {
public:
    explicit ZelDocumentServicesScope(ZelDocumentServices* pServices)
        : m_pPrevious(ZelSetDocumentServices(pServices)) {}
    ~ZelDocumentServicesScope() { ZelSetDocumentServices(m_pPrevious); }
    ZelDocumentServicesScope(const ZelDocumentServicesScope&) = delete;
    ZelDocumentServicesScope& operator=(const ZelDocumentServicesScope&) = delete;

private:
    ZelDocumentServices* m_pPrevious;
};
