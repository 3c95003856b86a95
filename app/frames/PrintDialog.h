// The print dialog ("print" for the modal runner): the printer (the file
// printer writes a PDF file), all pages or a range, the copies and whether
// they are collated. With Collate on, the program prints the range once per
// copy and the printer each page once (the print job's collated copies).
#pragma once

#include <string>

#include "view/PrintJob.h"

class IWxModalRunner;
class wxWindow;

// The control ids (tests set them; the collate, copies and help ids are
// those the print dialog's extension has always had).
constexpr int ID_PRINT_PRINTER = 1139;
constexpr int ID_PRINT_FILE = 1160;
constexpr int ID_PRINT_ALL = 1056;
constexpr int ID_PRINT_RANGE = 1058;
constexpr int ID_PRINT_FROM = 1152;
constexpr int ID_PRINT_TO = 1155;
constexpr int ID_PRINT_COLLATE = 1041;
constexpr int ID_PRINT_COPIES = 1154;
constexpr int ID_PRINT_HELP = 1038;

// Shows the dialog with data's values; on OK data holds the answer (the
// output file in port for the file printer). false when cancelled.
bool RunPrintDialog(wxWindow* pParent, IWxModalRunner& runner, PrintDialogData& data);
