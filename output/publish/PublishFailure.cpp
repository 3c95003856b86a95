#include "PublishFailure.h"

#include "Exceptions.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <exception>

CString CurrentPublishFailureText() {
    try {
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
