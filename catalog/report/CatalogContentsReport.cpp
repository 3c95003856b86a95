/*
 * Builds a plain-text listing of a catalog in memory and then writes it to a file in one step. The
 * constructor gathers the catalog's parts and the active user class; BuildText runs the section
 * writers in a fixed order, and they all append to m_text through WriteLine. Databases, folders
 * and joins are filtered by what the active class may see, and without an active class nothing is
 * filtered. The save dialog and the prompt text function are replaceable, so a caller can install
 * its own before the report runs.
 */
#include "CatalogContentsReport.h"

#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/model/AtDbCol.h"
#include "AtExpr.h"
#include "AtExprToken.h"
#include "catalog/model/AtFolder.h"
#include "catalog/joins/AtMap.h"
#include "catalog/model/AtMeta.h"
#include "catalog/joins/AtPath.h"
#include "catalog/model/AtTable.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/catfile/CatFile.h"
#include "EnvHelpers.h"
#include "NlsInfo.h"
#include "ZelAppContext.h"
#include "ZelAtomicFile.h"
#include "ZelService.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

namespace {

// The creation date's format when multi-byte texts are off.
constexpr const char* kDateFormat = "%A, %B %d, %Y";

// ---- installed services -----------------------------------------------------

CString PromptNameOf(const CObject* pPromptItem) {
    // Gives the name held by the first prompt token of the expression. An object that is not an
    // expression, or an expression without a prompt token, gives an empty text.
    const auto* pExpr = dynamic_cast<const AtExpr*>(pPromptItem);
    if (pExpr == nullptr) return CString();
    for (const AtExprToken* pToken : pExpr->GetTokens()) {
        if (pToken->IsPromptToken()) return pToken->GetPromptName();
    }
    return CString();
}

// Never null: SetCcrPromptTextProvider puts PromptNameOf back when given null, so WriteItem can
// call it without a check.
CcrPromptTextFn g_pfnPromptText = &PromptNameOf;

const char* Text(UINT nId) { return ZelGetString(nId); }

// Zero becomes an empty text, so a governor line with value 0 shows its label and no number, while
// 500 shows "500".
CString Number(unsigned long long nValue) {
    if (nValue == 0) return CString();
    return CString(std::to_string(nValue));
}

// A code outside the three known ones still gets a label, so the governor lines are never left
// without an answer.
UINT PermissionLabel(int nCode) {
    switch (nCode) {
        case AT_PERMISSION_ALLOWED:
            return IDS_CCR_PERM_ALLOWED;
        case AT_PERMISSION_WARN:
            return IDS_CCR_PERM_WARN;
        case AT_PERMISSION_DENIED:
            return IDS_CCR_PERM_DENIED;
        default:
            return IDS_CCR_PERM_OTHER;
    }
}

UINT JoinTypeLabel(int nType) {
    switch (nType) {
        case AT_JOIN_INNER:
            return IDS_CCR_JOIN_INNER;
        case AT_JOIN_OUTER_1:
            return IDS_CCR_JOIN_OUTER_1;
        case AT_JOIN_OUTER_2:
            return IDS_CCR_JOIN_OUTER_2;
        case AT_JOIN_FULL_OUTER:
            return IDS_CCR_JOIN_FULL;
        default:
            return IDS_CCR_JOIN_OTHER;
    }
}

UINT LevelLabel(int nKind) {
    switch (nKind) {
        case AT_LEVEL_CATALOG:
            return IDS_CCR_LEVEL_CATALOG;
        case AT_LEVEL_SCHEMA:
            return IDS_CCR_LEVEL_SCHEMA;
        case AT_LEVEL_UNSETTLED:
            return IDS_CCR_LEVEL_UNSETTLED;
        // Levels of local result files have no label of their own.
        default:
            return IDS_CCR_QUALIFIER;
    }
}

// Makes the report's catalog the catalog in use while it is written, so
// that joins and column items resolve their tables in it.
class CatalogInUseScope {
public:
    // The switch is made only for a non-null catalog that is not already in use, and not while
    // another catalog is being read. m_pPrevious is initialized from m_pApp, so m_pApp must stay
    // declared before it.
    explicit CatalogInUseScope(CatFile* pCatalog) : m_pApp(GetZelApp()), m_pPrevious(m_pApp->GetOpenCatalog()) {
        m_bChanged = pCatalog != nullptr && m_pApp->GetCatalogInUse() != pCatalog &&
                     m_pApp->GetCatalogBeingRead() == nullptr;
        if (m_bChanged) m_pApp->SetOpenCatalog(pCatalog);
    }
    ~CatalogInUseScope() {
        // Restores only what the constructor changed; if it left the application alone, so does
        // this.
        if (m_bChanged) m_pApp->SetOpenCatalog(m_pPrevious);
    }
    CatalogInUseScope(const CatalogInUseScope&) = delete;
    CatalogInUseScope& operator=(const CatalogInUseScope&) = delete;

private:
    ZelAppContext* m_pApp;
    IZelCatalogInUse* m_pPrevious;
    BOOL m_bChanged = FALSE;
};

}  // namespace

// Answers without asking anyone: the report goes beside the catalog, under the same name with the
// extension .txt. It fails when there is no catalog or the catalog has no path yet, and it leaves
// the options as they came.
BOOL HeadlessCcrSaveDialog::AskForFile(const CatalogContentsReport& report, CString& rPath, CcrOptions& rOptions) {
    (void)rOptions;
    const CatFile* pCatalog = report.GetCatalog();
    if (pCatalog == nullptr || pCatalog->GetPathName().IsEmpty()) return FALSE;
    CString path = pCatalog->GetPathName();
    // Replace the extension of the file part (not of a folder).
    int nDot = -1;
    // Searches backwards and stops at the first separator, so a dot in a folder name is not taken
    // for an extension: "/a.b/cat" has no dot in its file part and becomes "/a.b/cat.txt", while
    // "/a.b/cat.x" loses only ".x".
    for (int i = path.GetLength() - 1; i >= 0; --i) {
        if (path[i] == '.') {
            nDot = i;
            break;
        }
        if (path[i] == '/' || path[i] == '\\') break;
    }
    // A dot at position 0 is kept as part of the name, so ".cat" becomes ".cat.txt" and not just
    // ".txt".
    if (nDot > 0) path = path.Left(nDot);
    rPath = path + ".txt";
    return TRUE;
}

ICcrSaveDialog* SetCcrSaveDialog(ICcrSaveDialog* pDialog) { return ZelService<ICcrSaveDialog>::Install(pDialog); }

// Returns the function that was active before, so that a caller can put it back later. Null
// selects the built-in one.
CcrPromptTextFn SetCcrPromptTextProvider(CcrPromptTextFn pfn) {
    CcrPromptTextFn pPrevious = g_pfnPromptText;
    g_pfnPromptText = pfn != nullptr ? pfn : &PromptNameOf;
    return pPrevious;
}

// ---- the report ---------------------------------------------------------------

CatalogContentsReport::CatalogContentsReport(CatFile* pCatalog) : m_pCatalog(pCatalog) {
    // Each part is loaded from the catalog if it is not in memory yet. Any of them may still be
    // null, which is why the section writers test their own part before using it.
    if (m_pCatalog == nullptr) return;
    m_pRoot = m_pCatalog->GetRoot(CATFILE_LOAD_IF_MISSING);
    m_pMap = m_pCatalog->GetMap(CATFILE_LOAD_IF_MISSING);
    m_pCatList = m_pCatalog->GetCatList(CATFILE_LOAD_IF_MISSING);
    m_pAdmin = m_pCatalog->GetCatalogAdmin(CATFILE_LOAD_IF_MISSING);
    if (m_pAdmin != nullptr) m_pActive = m_pAdmin->GetActiveProfile();
}

BOOL CatalogContentsReport::WriteInteractive() {
    ICcrSaveDialog& dialog = ZelService<ICcrSaveDialog>::Get();
    CString path;
    // The dialog works on a copy, so a cancelled dialog leaves m_options as it was. FALSE
    // therefore means either that no file was chosen or that writing failed; only the second shows
    // a message.
    CcrOptions options = m_options;
    if (!dialog.AskForFile(*this, path, options) || path.IsEmpty()) return FALSE;
    m_options = options;
    return Write(path);
}

BOOL CatalogContentsReport::Write(const char* lpszPath) {
    ZelWaitCursorScope wait;
    // The whole text exists before the file is touched, so building it never leaves a half-written
    // report behind. A null or empty path takes the same error path as a failed write.
    const std::string text = BuildText();
    if (lpszPath == nullptr || *lpszPath == '\0' || !ZelWriteFileAtomic(lpszPath, text, ZelNewFileMode::Readable)) {
        ZelMessageBoxById(IDS_CCR_CANNOT_WRITE, MB_OK | MB_ICONEXCLAMATION, lpszPath != nullptr ? lpszPath : "");
        return FALSE;
    }
    return TRUE;
}

std::string CatalogContentsReport::BuildText() {
    // Must outlive all the section writers below, since joins and column items resolve their
    // tables through the catalog in use.
    CatalogInUseScope inUse(m_pCatalog);
    // Clearing both buffers lets the same report object be built more than once without old text
    // or old class names showing up again.
    m_text.clear();
    m_classPath.clear();
    WriteHeader();
    WriteDatabases();
    if (m_options.bFolders) WriteFolders();
    if (m_options.bJoins) WriteJoins();
    if (m_options.bUserClasses) WriteUserClasses();
    std::string result;
    // Moves the text out without copying it and leaves m_text empty.
    result.swap(m_text);
    return result;
}

// Appends tabs, text and suffix, then the line breaks. The breaks decide the layout: 0 leaves the
// line open, 1 ends it, and 2 ends it and adds a blank line. A negative tab count acts as 0, and a
// null text or suffix adds nothing.
void CatalogContentsReport::WriteLine(const char* lpszText, int nTabs, int nBreaks, const char* lpszSuffix) {
    m_text.append(static_cast<size_t>(nTabs > 0 ? nTabs : 0), '\t');
    if (lpszText != nullptr) m_text += lpszText;
    if (lpszSuffix != nullptr) m_text += lpszSuffix;
    for (int i = 0; i < nBreaks; ++i) m_text += "\r\n";
}

void CatalogContentsReport::WriteLine(UINT nStringId, int nTabs, int nBreaks, const char* lpszSuffix) {
    WriteLine(Text(nStringId), nTabs, nBreaks, lpszSuffix);
}

// The test takes in the item's ancestors as well, so denying a table's parent also hides the
// table.
BOOL CatalogContentsReport::IsMetaVisible(CObject* pMeta) const {
    return m_pActive == nullptr || m_pActive->IsMetaPermittedInChain(pMeta);
}

void CatalogContentsReport::WriteHeader() {
    ZelAppContext* pApp = GetZelApp();
    const CString version = pApp->GetVersionText();
    const std::string versionLine = ZelInsertTexts(Text(IDS_CCR_VERSION_LINE), version);
    CString product = pApp->GetProductName();
    product += " ";
    product += versionLine.c_str();
    WriteLine(product, 6, 1);
    WriteLine(IDS_CCR_TITLE, 6, 3);
    WriteLine(IDS_CCR_TITLE_RULE, 0, 2);
    // Without a catalog the report consists of the title lines and whatever section headings the
    // options ask for.
    if (m_pCatalog == nullptr) return;
    WriteLine(IDS_CCR_CATALOG_PATH, 1, 1, m_pCatalog->GetPathName());
    WriteLine(IDS_CCR_DESCRIPTION, 1, 1, m_pCatalog->GetDescription(1));
    // The localized format replaces the fixed English-style one only when multi-byte texts are
    // enabled. The time is formatted as GMT, so the line does not depend on the time zone of the
    // machine.
    const char* lpszFormat = IsMultiByteEnabled() ? Text(IDS_CCR_MULTIBYTE_DATE_FORMAT) : kDateFormat;
    WriteLine(IDS_CCR_CREATED, 1, 3, m_pCatalog->GetCreateTime().FormatGmt(lpszFormat));
}

void CatalogContentsReport::WriteDatabases() {
    if (m_pRoot == nullptr) return;
    for (POSITION pos = m_pRoot->GetChildList().GetHeadPosition(); pos != nullptr;) {
        CObject* pChild = m_pRoot->GetChildList().GetNext(pos);
        if (auto* pDb = dynamic_cast<AtDBase*>(pChild)) {
            WriteLine(IDS_CCR_DATABASE, 0, 2);
            WriteLine(IDS_CCR_DB_NAME, 1, 1, pDb->GetName());
            // The definition's security string may hold credentials and is
            // never written; the physical name says where the data lives.
            WriteLine(IDS_CCR_DB_CONNECTION, 1, 1, pDb->GetPhysical());
            WriteLine(IDS_CCR_DB_CODE, 1, 1, pDb->GetCode());
            if (m_options.bTables) {
                WriteLine("", 0, 3);
                WriteLine(IDS_CCR_TABLES, 0, 2);
                WriteTableListing(pDb, 1);
            }
        } else if (auto* pLevel = dynamic_cast<AtTblParent*>(pChild)) {
            const int nKind = pLevel->GetLevelKind();
            // Of the other top-level levels only local databases and local folders are listed
            // here; any other kind is passed over together with its contents.
            if (nKind != AT_LEVEL_LOCAL_DATABASE && nKind != AT_LEVEL_LOCAL_FOLDER) continue;
            WriteLine("", 0, 3);
            WriteLine(IDS_CCR_QUALIFIER, 0, 2, pLevel->GetName());
            if (m_options.bTables) WriteTableListing(pLevel, 1);
        }
    }
}

// Walks the tree depth first, one tab deeper per level: a table at depth 1 has its columns at
// depth 2. Skipping a denied table or level before the recursive call keeps everything under it
// out of the report too.
void CatalogContentsReport::WriteTableListing(AtParent* pParent, int nDepth) {
    for (POSITION pos = pParent->GetChildList().GetHeadPosition(); pos != nullptr;) {
        CObject* pChild = pParent->GetChildList().GetNext(pos);
        if (auto* pColumn = dynamic_cast<AtColumn*>(pChild)) {
            if (IsMetaVisible(pColumn)) WriteLine(IDS_CCR_COLUMN, nDepth, 1, pColumn->GetName());
        } else if (auto* pTable = dynamic_cast<AtTable*>(pChild)) {
            if (!IsMetaVisible(pTable)) continue;
            // An alias gets a line of its own before the table name, at the same depth.
            if (pTable->HasAlias()) WriteLine(IDS_CCR_ALIAS, nDepth, 1, pTable->GetAlias());
            WriteLine(IDS_CCR_TABLE, nDepth, 1, pTable->GetName());
            WriteTableListing(pTable, nDepth + 1);
        } else if (auto* pLevel = dynamic_cast<AtTblParent*>(pChild)) {
            if (!IsMetaVisible(pLevel)) continue;
            WriteLine(LevelLabel(pLevel->GetLevelKind()), nDepth, 1, pLevel->GetName());
            WriteTableListing(pLevel, nDepth + 1);
        }
    }
}

void CatalogContentsReport::WriteFolders() {
    WriteLine("", 0, 3);
    WriteLine(IDS_CCR_FOLDERS, 0, 2);
    if (m_pCatList != nullptr) WriteFolderListing(m_pCatList, 1);
}

void CatalogContentsReport::WriteFolderListing(AtFolder* pFolder, int nDepth) {
    for (POSITION pos = pFolder->GetChildren().GetHeadPosition(); pos != nullptr;) {
        CObject* pChild = pFolder->GetChildren().GetNext(pos);
        // Folders and items alike: what the class or one of its ancestors
        // denies is left out together with everything below it.
        if (auto* pNode = dynamic_cast<AtNode*>(pChild)) {
            // Tested before the folder branch, so a denied folder writes neither its own line nor
            // any of its contents.
            if (m_pActive != nullptr && !m_pActive->IsPermittedInChain(pNode)) continue;
        }
        if (auto* pSub = dynamic_cast<AtFolder*>(pChild)) {
            WriteLine(IDS_CCR_FOLDER, nDepth, 1, pSub->GetName());
            WriteFolderListing(pSub, nDepth + 1);
        } else {
            WriteItem(pChild, nDepth);
        }
    }
}

// Writes an expression in one of three forms: a plain column reference with its qualified source,
// a prompt with its prompt text, or a calculation with its definition. Children that are not
// expressions are dropped without a line.
void CatalogContentsReport::WriteItem(CObject* pChild, int nDepth) {
    auto* pExpr = dynamic_cast<AtExpr*>(pChild);
    if (pExpr == nullptr) return;
    if (pExpr->IsSingleValueReference()) {
        CString suffix;
        auto* pColumn = dynamic_cast<AtColumn*>(pExpr->GetSingleDatabaseColumn());
        // Permission on the folder item is not enough: if the column or its table is denied, the
        // item is left out, because its line would name them.
        if (pColumn != nullptr && !IsMetaVisible(pColumn)) return;
        AtTable* pTable = pColumn != nullptr ? pColumn->GetTable() : nullptr;
        if (pTable != nullptr && !IsMetaVisible(pTable)) return;
        // The source is added only when the table is known and is not a snapshot table; otherwise
        // the line shows just the item's name.
        if (pTable != nullptr && !pTable->IsSnapshotTable()) {
            CString qualified;
            pTable->GetFullQualifiedName(qualified);
            // Adds the dot before the column name only where it is needed: "S.T" becomes "S.T.", a
            // text already ending in a dot stays as it is, and an empty one gets no leading dot.
            if (!qualified.IsEmpty() && qualified[qualified.GetLength() - 1] != '.') qualified += ".";
            suffix = "  (" + qualified + AtMeta::QuoteIdentifier(pColumn->GetName()) + ")";
        }
        WriteLine(IDS_CCR_COLUMN, nDepth, 1, pExpr->GetName() + suffix);
    } else if (pExpr->IsSingleBackslashPrompt()) {
        WriteLine(IDS_CCR_PROMPT, nDepth, 1, pExpr->GetName());
        WriteLine("[ " + g_pfnPromptText(pExpr) + " ]", nDepth + 1, 1);
    } else {
        // Data type 1 gets the calculated-text label and every other type the general
        // calculated-item label. The definition follows in square brackets, one tab deeper.
        WriteLine(pExpr->GetDataType() == 1 ? IDS_CCR_CALC_TEXT : IDS_CCR_CALC_ITEM, nDepth, 1,
                  pExpr->GetName());
        CString text;
        pExpr->BuildText(text, nullptr);
        WriteLine("[" + text + "]", nDepth + 1, 1);
    }
}

void CatalogContentsReport::WriteJoins() {
    WriteLine("", 0, 3);
    WriteLine(IDS_CCR_JOINS, 0, 2);
    if (m_pMap == nullptr) return;
    for (POSITION pos = m_pMap->GetJoins().GetHeadPosition(); pos != nullptr;) {
        // The cast is unchecked, so the map's join list must hold nothing but AtPath objects or
        // null entries.
        auto* pJoin = static_cast<AtPath*>(m_pMap->GetJoins().GetNext(pos));
        if (pJoin == nullptr) continue;
        AtTable* pFirst = pJoin->GetFirstTable();
        AtTable* pSecond = pJoin->GetSecondTable();
        // A join whose table is gone or denied says nothing a reader may see.
        if (pFirst == nullptr || pSecond == nullptr || !IsMetaVisible(pFirst) || !IsMetaVisible(pSecond)) continue;
        CString first, second;
        pFirst->GetName(first);
        pSecond->GetName(second);
        CString line = first + " - " + second + " : ";
        line += Text(JoinTypeLabel(pJoin->GetJoinType()));
        WriteLine(line, 1, 1);

        CString condition;
        pJoin->GetExpressionText(condition);
        // One line per conjunct: the first at one tab, each further one
        // (starting with "and") at two, a blank line after the last.
        const std::string text = condition.Str();
        // The leading space matters. For "A.X = B.X and A.Y = B.Y" the match is at 9, the first
        // line takes characters 0 to 8, and nStart becomes 10, at "and". The next search cannot
        // match that same "and", because the space before it is already behind nStart, so the loop
        // moves on and ends.
        const std::string separator = " and ";
        size_t nStart = 0;
        int nIndent = 1;
        for (;;) {
            const size_t nAt = text.find(separator, nStart);
            if (nAt == std::string::npos) {
                // Also reached at once when there is a single conjunct or the condition is empty;
                // then the only line stays at one tab.
                WriteLine(CString(text.substr(nStart)), nIndent, 2);
                break;
            }
            WriteLine(CString(text.substr(nStart, nAt - nStart)), nIndent, 1);
            nStart = nAt + 1;  // the rest begins with "and"
            nIndent = 2;
        }
    }
}

void CatalogContentsReport::WriteUserClasses() {
    WriteLine("", 0, 3);
    WriteLine(IDS_CCR_USER_CLASSES, 0, 2);
    // Starts at the active class, so the section covers that class and its descendants, not its
    // parents or siblings. With no active class only the heading appears.
    if (m_pActive != nullptr) WriteClassBlock(m_pActive);
}

void CatalogContentsReport::WriteGovernorNumber(UINT nLabelId, unsigned long long nValue, int nBreaks) {
    WriteLine(nLabelId, 4, nBreaks, Number(nValue));
}

// Writes one class and then, recursively, its child classes. m_classPath holds the names from the
// starting class down to this one, so the push at the top and the pop at the end must stay paired;
// a return added in between would leave a stale name in the paths that follow.
void CatalogContentsReport::WriteClassBlock(AtUserProfile* pClass) {
    m_classPath.push_back(pClass->GetName());
    CString path;
    for (size_t i = 0; i < m_classPath.size(); ++i) {
        // The separator goes only between names, so a class "B" under "A" is shown as "A :: B" and
        // the starting class as "A" alone.
        if (i > 0) path += " :: ";
        path += m_classPath[i];
    }
    WriteLine(IDS_CCR_USER_CLASS, 1, 1, path);

    const AtClientServer& options = pClass->GetClientServer();
    WriteLine(IDS_CCR_CLIENT_SERVER, 2, 1);
    // Stays empty for an unknown processing value, so the line is still written, with its label
    // only.
    const char* lpszProcessing = "";
    switch (options.GetQueryProcessing()) {
        case 0:
            lpszProcessing = Text(IDS_CCR_QP_SERVER);
            break;
        case 1:
            lpszProcessing = Text(IDS_CCR_QP_CLIENT);
            break;
        case AT_QUERY_PROCESSING_ANY:
            lpszProcessing = Text(IDS_CCR_QP_ANY);
            break;
        default: break;
    }
    WriteLine(IDS_CCR_QUERY_PROCESSING, 3, 1, lpszProcessing);
    WriteLine(IDS_CCR_MINIMIZE_CONNECT, 3, 2,
              Text(options.GetMinimizeConnectTime() ? IDS_CCR_YES : IDS_CCR_NO));

    const AtGovernor& governor = pClass->GetGovernor();
    WriteLine(IDS_CCR_GOVERNOR, 2, 1);
    auto yesNo = [](BOOL b) { return Text(b ? IDS_CCR_YES : IDS_CCR_NO); };
    WriteLine(IDS_CCR_CAN_CREATE_REPORTS, 3, 1, yesNo(governor.CanCreateNewReports()));
    WriteLine(IDS_CCR_CAN_MODIFY_FOLDERS, 3, 1, yesNo(governor.CanAddOrModifyFolders()));
    WriteLine(IDS_CCR_CAN_MODIFY_CLASSES, 3, 1, yesNo(governor.CanAddOrModifyUserClasses()));
    WriteLine(IDS_CCR_CAN_ENTER_SQL, 3, 1, yesNo(governor.CanDirectEnterSQL()));
    WriteLine(IDS_CCR_NON_INDEX_SORT, 3, 1, Text(PermissionLabel(governor.GetNonIndexSortingPermission())));
    WriteLine(IDS_CCR_OUTER_JOIN, 3, 1, Text(PermissionLabel(governor.GetOuterJoinPermission())));
    WriteLine(IDS_CCR_SELECT_DISTINCT, 3, 1, Text(PermissionLabel(governor.GetSelectDistinctPermission())));
    WriteLine(IDS_CCR_CROSS_PRODUCT, 3, 1, Text(PermissionLabel(governor.GetCrossProductPermission())));
    WriteLine(IDS_CCR_TABLES_PER_REPORT, 3, 1);
    WriteGovernorNumber(IDS_CCR_WARNING_AT, governor.GetTablesPerReportWarnAfter(), 1);
    WriteGovernorNumber(IDS_CCR_LIMIT, governor.GetMaxTablesPerReport(), 1);
    WriteLine(IDS_CCR_ROWS, 3, 1);
    WriteGovernorNumber(IDS_CCR_WARNING_AT, governor.GetRowsRetrievedWarnAfter(), 1);
    WriteGovernorNumber(IDS_CCR_LIMIT, governor.GetMaxRowsRetrieved(), 1);
    // Times are kept in minutes and reported in seconds.
    WriteLine(IDS_CCR_QUERY_TIME, 3, 1);
    // The factor 60ull makes the product unsigned long long, the type the helper takes: 5 minutes
    // become 300. A stored 0 stays 0 and so prints no number.
    WriteGovernorNumber(IDS_CCR_WARNING_AT, governor.GetQueryExecutionTimeWarnAfter() * 60ull, 1);
    WriteGovernorNumber(IDS_CCR_LIMIT, governor.GetMaxQueryExecutionTime() * 60ull, 2);

    WriteLine(IDS_CCR_DATABASE, 2, 1);
    if (pClass->GetDbLogIn().GetUseOwnLogon()) {
        WriteLine(IDS_CCR_OWN_LOGON, 3, 1);
    } else {
        WriteLine(IDS_CCR_CATALOG_LOGON, 3, 2);
    }
    WriteLine("", 0, 2);

    for (POSITION pos = pClass->GetChildList().GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on even when the cast fails, so an entry that is not a user class is
        // skipped and the loop still ends.
        if (auto* pChild = dynamic_cast<AtUserProfile*>(pClass->GetChildList().GetNext(pos))) WriteClassBlock(pChild);
    }
    m_classPath.pop_back();
}
