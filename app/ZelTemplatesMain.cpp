// zeltemplates FOLDER
//
// Writes the report templates that come with the program into FOLDER (the
// program folder's "templates"): the build runs it after the program's
// libraries, and `make install` installs what it wrote. Status 0 when every
// template was written; 1 with "error: ..." on standard error otherwise.
#include "ApplicationServices.h"
#include "InstalledTemplateFiles.h"
#include "ZelCommandLine.h"
#include "ZelSupport.h"

#include <iostream>

int main(int argc, char** argv) {
    ZelCommandLine line("zeltemplates", "zeltemplates FOLDER",
                        "Writes the report templates that come with the program (a list and a crosstab,\n"
                        "on US Letter and on A4) into FOLDER.");
    line.RefuseDashOperands();
    if (const int status = line.Parse(argc, argv); status >= 0) return status;
    if (line.Operands().size() != 1) return line.Refuse("expects the folder of the templates");
    if (ZelSupportInit(nullptr) != ZEL_SUPPORT_OK) {
        std::cerr << "error: the text resource library could not be loaded\n";
        return 1;
    }
    InstallApplicationServices();
    std::string why;
    const bool bWritten = WriteInstalledTemplates(line.Operands()[0], why);
    EndApplicationServices();
    if (!bWritten) {
        std::cerr << "error: " << why << "\n";
        return 1;
    }
    return 0;
}
