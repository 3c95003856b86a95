/*
 * Turns a failed publish into message text, either from the exception being handled or from a text
 * id, path and reason.
 */
#include "PublishFailure.h"

#include "Exceptions.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <exception>

CString CurrentPublishFailureText() {
    try {
        // Rethrows the exception in flight to sort it by type, so a call outside a catch handler
        // would end the program.
        throw;
    } catch (const CException& failure) {
        char text[256] = {0};
        if (failure.GetErrorMessage(text, sizeof text)) return CString(text);
    } catch (const std::exception& failure) {
        return CString(failure.what());
    } catch (...) {
    }
    return CString(ZelGetString(IDS_PDF_UNKNOWN_EXCEPTION));
}

CString PublishNotWritten(UINT nTextId, const std::string& path, const std::string& reason) {
    std::string message = ZelGetString(nTextId);
    if (const size_t at = message.find("%1"); at != std::string::npos) message.replace(at, 2, path);
    // A reason of "disk full" is appended as " disk full.".
    if (!reason.empty()) message += " " + reason + ".";
    return CString(message.c_str());
}
