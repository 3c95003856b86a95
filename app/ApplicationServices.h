// The one start-up call of every program that runs the product: the
// program itself (CZelApp), the sample job, the benchmarks and the test
// programs that run the whole tree. It installs the product's services
// (services/ProductServices.h) and then the application's own that sit on
// the report documents, so that each of them runs the product's
// configuration: a pick list, a data set or a snapshot table over a report
// opens that report through its file as the program does.
#pragma once

// Installs the product's services, then the report documents' services for
// the prompt layer and the snapshot tables (ReportSourceOpener.h), the
// program's styles (ApplicationStyles.h), the text frames' system values
// (ReportTextServices.h), the form frames' record navigator without a window
// (FormRecordNavigator.h) and the desktop's program starter
// (AppToolCommands.h). The desktop's windows put their own forms of some of
// these in front while they run. Installing twice changes nothing.
void InstallApplicationServices();

// At the end of the process: ends the product's services.
void EndApplicationServices();
