// The catalog logon dialog without a window: who the user is before a
// catalog is used (the user class and its password, and the database user
// id and password when the class does not store them), whether to connect
// at once, the distributed-catalog option and whether the dialog shows at
// every open. At most three tries; the third failure cancels.
//
// The dialog works on a copy of the caller's logon record; its OK checks
// what was typed (a class, the class's own password, letter case counting,
// and the database logon parts when it connects) and hands the values back
// (Values) only once they pass. It never makes the class active nor
// connects: the caller performs the logon with the values, in one place for
// every road (the catalog session), after the dialog closed. The passwords
// typed are never shown, logged or recorded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "wintypes.h"

class CatalogLogonInfo;

namespace catdlg {

// Modes: 0 and 2 for the tables dialog (2 fixed to the active class),
// 1 and 3 for the catalog open, the class change and the logon command.
enum CatalogLogonMode : int {
    kLogonTables = 0,
    kLogonAtOpen = 1,
    kLogonTablesActiveClass = 2,
    kLogonChangeClass = 3,
};

constexpr int kCatalogLogonAttempts = 3;

class ICatalogLogonUi {
public:
    virtual ~ICatalogLogonUi() = default;
    // A message box by text id with one insert.
    virtual void Message(UINT nTextId, UINT nStyle, const std::string& insert) = 0;
    // The catalog's database definition (its engine code and connection
    // text) is confirmed before the dialog shows; FALSE cancels.
    virtual bool ConfirmDatabaseDefinition(const std::string& code, const std::string& connection) = 0;
    // The application's skip-logon flag and its preference, after every OK.
    virtual void SetShowAtEveryOpen(bool bShow) = 0;
};

// The caption: the catalog file's name, upper-cased, in its text.
std::string CatalogLogonCaption(const std::string& catalogPath);

struct CatalogLogonSetup {
    int mode = kLogonAtOpen;
    std::string catalogPath;
    bool distributed = false;
    // The connect-at-logon preference, the skip-logon flag of the
    // application and the class last used with this catalog.
    bool connectPreference = false;
    bool logonSkipped = false;
    std::string recentClass;
};

enum class LogonOkResult { Accepted, TryAgain, Cancelled };

// How the logon names the way an ODBC database is reached, so that the
// user knows where the user id and password go: the data source of the
// definition's connection text, or, for a driver connection string, the
// driver. No label (0) for any other engine. The name never carries a
// password: a connection string may hold one.
struct LogonDataSource {
    UINT nLabel = 0;
    std::string name;
};
LogonDataSource DescribeLogonDataSource(const std::string& code, const std::string& connection);

class CatalogLogonModel {
public:
    CatalogLogonModel(const CatalogLogonInfo& record, const CatalogLogonSetup& setup);
    ~CatalogLogonModel();
    CatalogLogonModel(const CatalogLogonModel&) = delete;
    CatalogLogonModel& operator=(const CatalogLogonModel&) = delete;

    // The dialog's start; FALSE when it ends at once with Cancel.
    bool Start(ICatalogLogonUi& ui);
    // Mode 2 with nothing missing: OK runs at once.
    bool OkAtStart() const;

    const std::vector<std::string>& Classes() const { return m_classes; }
    std::string ClassName() const;
    // Choosing a class asks every part again.
    void SelectClass(const std::string& name);
    void TypeClassPassword(const std::string& text);
    void TypeDatabaseUserId(const std::string& text);
    void TypeDatabasePassword(const std::string& text);
    std::string DatabaseUserId() const;
    // The check boxes.
    void SetConnect(bool bOn) { m_bConnect = IsConnectEnabled() ? bOn : m_bConnect; }
    void SetMasterOption(bool bOn);
    void SetAlwaysShow(bool bOn) { m_bAlwaysShow = bOn; }
    bool Connect() const { return m_bConnect; }
    bool MasterOption() const { return m_bMaster; }
    bool AlwaysShow() const { return m_bAlwaysShow; }

    // ---- what the controls show ----
    bool ClassEnabled() const;
    bool ClassPasswordEnabled() const;
    bool DatabaseUserIdEnabled() const;
    bool DatabasePasswordEnabled() const;
    bool OkEnabled() const;
    bool IsConnectEnabled() const;
    bool AlwaysShowEnabled() const { return m_setup.mode != kLogonTablesActiveClass; }
    bool MasterOptionShown() const;
    bool MasterOptionEnabled() const;
    bool UsesAlternateUserIdControl() const;
    std::string Caption() const { return CatalogLogonCaption(m_setup.catalogPath); }
    // The catalog's database as the sign-on reaches it (ODBC only).
    LogonDataSource DataSource() const;

    // OK. Accepted: Values holds what passed. TryAgain: refused with its
    // message, the dialog stays. Cancelled: the third failure.
    LogonOkResult Ok(ICatalogLogonUi& ui);
    int Attempts() const { return m_nAttempts; }
    // The class and the texts the dialog stands at (after Accepted: the
    // logon to perform).
    const CatalogLogonInfo& Values() const { return *m_pWork; }

private:
    bool IsCreatorClass(const std::string& name) const;
    void RefreshMasterOption();

    std::unique_ptr<CatalogLogonInfo> m_pWork;
    CatalogLogonSetup m_setup;
    std::vector<std::string> m_classes;
    bool m_bConnect = false;
    bool m_bMaster = false;
    bool m_bAlwaysShow = true;
    int m_nAttempts = 0;
};

}  // namespace catdlg
