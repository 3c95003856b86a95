#include "ZelMessageBox.h"

#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <atomic>
#include <cstdio>

namespace {

ZelStderrPresenter g_stderrPresenter;
std::atomic<IZelMessagePresenter*> g_presenter{nullptr};

struct BeepHook {
    ZelBeepHook hook = nullptr;
    void* context = nullptr;
};
std::mutex g_beepMutex;
BeepHook g_beep;

// The buttons of a style, in the order they appear.
int Buttons(UINT style, int out[3]) {
    switch (style & MB_TYPEMASK) {
        case MB_OKCANCEL: out[0] = IDOK; out[1] = IDCANCEL; return 2;
        case MB_ABORTRETRYIGNORE: out[0] = IDABORT; out[1] = IDRETRY; out[2] = IDIGNORE; return 3;
        case MB_YESNOCANCEL: out[0] = IDYES; out[1] = IDNO; out[2] = IDCANCEL; return 3;
        case MB_YESNO: out[0] = IDYES; out[1] = IDNO; return 2;
        case MB_RETRYCANCEL: out[0] = IDRETRY; out[1] = IDCANCEL; return 2;
        default: out[0] = IDOK; return 1;
    }
}

const char* ButtonName(int id) {
    switch (id) {
        case IDOK: return "OK";
        case IDCANCEL: return "Cancel";
        case IDABORT: return "Abort";
        case IDRETRY: return "Retry";
        case IDIGNORE: return "Ignore";
        case IDYES: return "Yes";
        case IDNO: return "No";
        default: return "?";
    }
}

const char* IconName(UINT style) {
    switch (style & MB_ICONMASK) {
        case MB_ICONSTOP: return "error";
        case MB_ICONQUESTION: return "question";
        case MB_ICONEXCLAMATION: return "warning";
        case MB_ICONINFORMATION: return "information";
        default: return "message";
    }
}

std::string Caption() {
    std::string title = ZelGetString(IDS_APP_TITLE);
    if (title.empty()) title = ZelGetProductName();
    ZelReplaceProductPlaceholders(title);
    return title;
}

int Present(const std::string& text, UINT style, UINT helpId) {
    std::string caption = Caption();
    return ZelGetMessagePresenter()->Show(text.c_str(), caption.c_str(), style, helpId);
}

}  // namespace

int ZelDefaultButtonAnswer(UINT style) {
    int buttons[3] = {IDOK, IDOK, IDOK};
    int count = Buttons(style, buttons);
    int index = static_cast<int>((style & MB_DEFMASK) >> 8);
    return buttons[index < count ? index : 0];
}

int ZelStderrPresenter::Show(const char* text, const char* caption, UINT style, UINT) {
    int buttons[3] = {IDOK, IDOK, IDOK};
    int count = Buttons(style, buttons);
    int answer = ZelDefaultButtonAnswer(style);
    std::string line = std::string(caption ? caption : "") + " (" + IconName(style) + "): " + (text ? text : "") + " [";
    for (int i = 0; i < count; ++i) {
        if (i) line += '/';
        line += ButtonName(buttons[i]);
    }
    line += std::string("] -> ") + ButtonName(answer) + "\n";
    std::fputs(line.c_str(), stderr);
    return answer;
}

int ZelRecordingPresenter::Show(const char* text, const char* caption, UINT style, UINT helpId) {
    std::lock_guard<std::mutex> l(m_mutex);
    m_shown.push_back(Shown{text ? text : "", caption ? caption : "", style, helpId});
    if (m_answers.empty()) return ZelDefaultButtonAnswer(style);
    int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

IZelMessagePresenter* ZelSetMessagePresenter(IZelMessagePresenter* presenter) {
    IZelMessagePresenter* old = g_presenter.exchange(presenter);
    return old ? old : &g_stderrPresenter;
}

IZelMessagePresenter* ZelGetMessagePresenter() {
    IZelMessagePresenter* p = g_presenter.load();
    return p ? p : &g_stderrPresenter;
}

std::string ZelInsertTexts(const std::string& format, const char* insert1, const char* insert2) {
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == '1' || format[i + 1] == '2')) {
            const char* insert = format[i + 1] == '1' ? insert1 : insert2;
            if (insert) out += insert;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

int ZelMessageBoxById(UINT stringId, UINT style, const char* insert1, const char* insert2, UINT helpId, int) {
    std::string text;
    if (ZelHasString(stringId)) {
        // Placeholders first, so that an inserted text is never rewritten.
        std::string format = ZelGetString(stringId);
        ZelReplaceProductPlaceholders(format);
        text = ZelInsertTexts(format, insert1, insert2);
    } else {
        // Still tell the user something happened, and what it concerned.
        text = "Message " + std::to_string(stringId);
        if (insert1 && *insert1) text += std::string(": ") + insert1;
        if (insert2 && *insert2) text += std::string(", ") + insert2;
    }
    return Present(text, style, helpId);
}

int ZelMessageBoxText(const char* text, UINT style, UINT helpId) { return Present(text ? text : "", style, helpId); }

void ZelSetBeepHook(ZelBeepHook hook, void* context) {
    std::lock_guard<std::mutex> l(g_beepMutex);
    g_beep = BeepHook{hook, context};
}

void ZelMessageBeep(UINT style) {
    BeepHook b;
    {
        std::lock_guard<std::mutex> l(g_beepMutex);
        b = g_beep;
    }
    if (b.hook) b.hook(style, b.context);
}
