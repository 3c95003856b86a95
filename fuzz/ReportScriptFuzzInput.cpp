/*
 * Turns a list of calls into script text and runs it on a sample report opened just for that run.
 * The report's queries run whatever the script reported, and the document is closed last. The
 * document is new each time, but the catalog session behind it is shared by the whole process.
 */
#include "ReportScriptFuzzInput.h"

#include <cstdio>
#include <memory>

#include "PromptErrors.h"
#include "ReportScript.h"
#include "SampleReportFuzzSetting.h"
#include "app/ReportDocument.h"

const std::vector<std::pair<const char*, const char*>>& ScriptOperations() {
    // The script target takes an input byte modulo the size of this list, so adding, removing or
    // reordering entries changes which operations saved inputs call.
    static const std::vector<std::pair<const char*, const char*>> operations = {
        {"report", "add_column"},   {"report", "delete_object"},  {"report", "apply_template"},
        {"report", "primary_frame"}, {"report", "insert_position"}, {"query", "add_column"},
        {"query", "remove_column"}, {"query", "and_detail"},      {"query", "or_detail"},
        {"query", "and_summary"},   {"query", "or_summary"},      {"query", "sort"},
        {"query", "group_sort"},    {"query", "set_limit"},       {"query", "prompt_value"},
        {"query", "associate"},     {"query", "define_condition"}, {"object", "style"},
        {"object", "conditional_style"}, {"object", "set_text"},  {"object", "valign"},
        {"object", "halign"},       {"object", "halign_to"},      {"object", "justify"},
        {"title", "text"},          {"title", "style"},           {"title", "justify"},
    };
    return operations;
}

// For query and sort, the number -1 and the text A give the line query.sort(-1, "\065"); with
// neither, the brackets stay empty.
std::string ScriptOfCalls(const std::vector<ScriptCall>& calls) {
    std::string script;
    for (const ScriptCall& call : calls) {
        script += std::string(call.lpszTable) + "." + call.lpszOperation + "(";
        bool bFirst = true;
        if (call.hasNumber) {
            script += std::to_string(call.nNumber);
            bFirst = false;
        }
        for (const std::string& text : call.texts) {
            if (!bFirst) script += ", ";
            bFirst = false;
            // Every byte as a decimal escape: the text reaches the operation
            // whole, whatever it holds.
            script += '"';
            // The byte must be unsigned so that 0xFF prints as \255; the buffer then holds exactly
            // a backslash, three digits and the closing NUL.
            for (unsigned char c : text) {
                char escape[5];
                std::snprintf(escape, sizeof escape, "\\%03u", static_cast<unsigned>(c));
                script += escape;
            }
            script += '"';
        }
        script += ")\n";
    }
    return script;
}

void RunScriptCalls(const std::vector<ScriptCall>& calls) {
    std::unique_ptr<CZelDoc> pDoc = OpenFuzzSampleReport();
    CTVScriptErrorHandler errors;
    (void)ExecuteReportScript(*pDoc, ScriptOfCalls(calls).c_str(), errors);
    try {
        (void)pDoc->RunReportQueries();
    } catch (const PromptAnswerError&) {
        // A prompt the script brought in has no answer, and nobody is there
        // to ask: the run says so.
    }
    // Also reached after an unanswered prompt, so the document is closed before its pointer
    // destroys it.
    pDoc->OnCloseDocument();
}
