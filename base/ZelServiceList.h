// The process-wide services of the program, one line each: the interface
// and why the whole process shares one of it. Every ZelService<I> named
// here has a fixed slot of the services table (ZelServiceTable.h); a
// ZelService<I> not named here still works, on a slot claimed the first
// time it is used, but scripts/count-services.py flags it until its line
// is added.
//
// To register a service, add one line (any order; the interface need only
// be a class at namespace scope):
//     ZEL_SERVICE(IMyService, "why one serves the whole process")
//
// Every run of the product installs each service, with or without windows
// (InstallApplicationServices); a service whose only form is a window is
// marked with a second line that says why a run without windows never
// reaches it:
//     ZEL_WINDOW_ONLY(IMyDialog, "why no batch, automation or job run asks for it")
// The product-configuration tests hold the product to this list.
//
// Included only by ZelServiceTable.h and ZelServiceTable.cpp, which define
// ZEL_SERVICE (and ZEL_WINDOW_ONLY where they read it).
#ifndef ZEL_WINDOW_ONLY
#define ZEL_WINDOW_ONLY(Type, Reason)
#define ZEL_WINDOW_ONLY_UNREAD
#endif

// Catalog layers: what the catalog reaches up for.
ZEL_SERVICE(IAtColumnItemServices, "every column item of every catalog reports its errors through the one query layer")
ZEL_SERVICE(ICcrSaveDialog, "the contents report's save dialog is a window of a layer above the catalog")
ZEL_SERVICE(IImpactWarning, "the deletion warning is a window of the catalog dialogs, above the facades")
ZEL_SERVICE(IMetaLocalData, "the local-data subsystem that answers the reader sits above the catalog")
ZEL_SERVICE(ILogonSqlEnvironment, "the logon's statements go through the one SQL environment of the program")
ZEL_SERVICE(IMetaSqlEnvironment, "the metadata reader reads through the one SQL environment of the program")
ZEL_SERVICE(SettingStateTable, "the windows' catalog session's settings; a run passes its own session's table in its governor context")
ZEL_SERVICE(IAtAdminEnvironment, "the administration reads the catalog file and metadata tree of the layers above it, over the one catalog in use")
ZEL_SERVICE(IZelSecurityNamespaces, "the security service is one per machine; its namespaces are the same for every catalog")

// Expressions and SQL generation: fallbacks outside a catalog session.
ZEL_SERVICE(IExprEnvironment, "the layers above the expressions chain their environments at start-up; a catalog session's (per thread) passes on to it")
ZEL_SERVICE(ISqlColumnResolver, "the windows' catalog's resolver, for SQL generation outside a catalog session's resolver scope")

// Queries, prompts and data.
ZEL_SERVICE(ISqlEnvironmentHost, "the SQL environment asks the one application above it for its window, catalog database, governor and error dialog")
ZEL_SERVICE(IQuerySnapshotFactory, "the data layer that makes snapshot tables sits above the query model")
ZEL_SERVICE(IReportSourceOpener, "the report document layer that opens a source report sits above the query model")
ZEL_SERVICE(IDataSetSubqueryBuilder, "the prompt layer builds every data set's sub-query, above the expression tokens")
ZEL_SERVICE(IPromptDialogs, "the prompt dialogs are windows, above the prompt model")
ZEL_SERVICE(IPromptServices, "prompts reach the report documents through the one document layer above them")
ZEL_SERVICE(IWebQueryLauncher, "the desktop's web browser, one per session of the user; tests record the launches")
ZEL_SERVICE(IQueryRunPresenter, "a run's messages and progress are shown by the one window layer above the query model")
ZEL_SERVICE(IQueryPromptRun, "the prompt layer that asks a run's prompts sits above the query model")
ZEL_SERVICE(IQueryPromptServices, "the prompt layer that lists a query's prompts sits above the query model")

// Layout and instances: code, not state, of the one instance layer.
ZEL_SERVICE(ReportLayoutServices, "report objects ask the one application above them for its styles and the preferences' defaults")
ZEL_SERVICE(IFormControllerFactory, "a form's record navigator is a window of a layer above the layout model")
ZEL_SERVICE(IFormInstanceLayout, "there is one instance layer in the program")
ZEL_SERVICE(IListInstanceLayout, "there is one instance layer in the program")
ZEL_SERVICE(IListLineMetrics, "the measuring rules are those of the one drawing layer")
ZEL_SERVICE(IPageInstanceLayout, "there is one instance layer in the program")
ZEL_SERVICE(IPictureInstanceFactory, "the factory is code, not state: one per program")
ZEL_SERVICE(IXtabTitleLayout, "there is one instance layer in the program")
ZEL_SERVICE(TextInstanceFactory, "text frames' instances are made by the one instance layer above the layout model")

// The object base: what model code asks of the one application above it.
ZEL_SERVICE(ZelAppContext, "model code asks the one application object of the process for its state and names")
ZEL_SERVICE(IZelMessagePump, "model code pumps the user-interface thread's messages, of which there is one loop")
ZEL_SERVICE(IZelStatusBar, "the main window has one status bar; model code shows its progress there")
ZEL_SERVICE(ZelDocumentServices, "the one application's active report, file dialogs and personalisation record")

// The desktop: one of each per program.
ZEL_SERVICE(IAutomationObjectLinks, "automation clients' wrappers live in the one automation layer of the process")
ZEL_SERVICE(IDialogHelp, "one set of help pages serves every dialog")
ZEL_SERVICE(IProgramStarter, "every window starts programs through it, and tests record every start")
ZEL_SERVICE(OleFilePictureMaker, "the desktop's thumbnailers and icon theme are one per session, and tests give their own pictures")
ZEL_SERVICE(IZelClipboard, "the system clipboard is one per desktop session")

// The services whose only form is a window (installed by the desktop's
// windows while the toolkit runs), and why a run without windows never
// reaches them.
ZEL_WINDOW_ONLY(IPromptDialogs, "without a user a query takes its prompts' answers from the run or stops with the prompt-answer error; prompts are edited only in dialogs")
ZEL_WINDOW_ONLY(IZelClipboard, "only the report windows and the expression editor copy and paste; a run without windows has no desktop session")

// Outside the table, each keeping its one pointer where it is installed:
// - IZelMessagePresenter (platform/support, ZelSetMessagePresenter): the
//   message boxes of every layer go to the one window layer of the program;
//   it sits below the object base, so the table cannot hold it.
// - ZelLogonPrompter (platform/security): the security service's logon
//   questions go to the one user of the desktop session; below the object
//   base as well.
// - IFunctionTableDatabase (expr/FunctionTables.h, SetFunctionTableDatabase):
//   the source of the process's own function table, the windows' catalog's
//   database; a catalog session's table keeps a source of its own.

#ifdef ZEL_WINDOW_ONLY_UNREAD
#undef ZEL_WINDOW_ONLY
#undef ZEL_WINDOW_ONLY_UNREAD
#endif
