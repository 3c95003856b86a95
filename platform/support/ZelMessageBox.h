// Message boxes of the support library. Every box goes through one presenter:
// the standard-error presenter by default (prints the box and answers its
// default button, for runs without a user), a recording presenter in tests,
// and the GUI's own presenter once it installs one.
#pragma once

#include "wintypes.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

// Button sets (low nibble of the style).
#ifndef MB_OK
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_ICONHAND 0x00000010u
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_APPLMODAL 0x00000000u
#define MB_TASKMODAL 0x00002000u
#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONMASK 0x000000F0u
#define MB_DEFMASK 0x00000F00u
#endif

// Answers.
#ifndef IDOK
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#endif

// Shows one box and answers the button pressed (IDOK, IDCANCEL, IDYES, ...).
class IZelMessagePresenter {
public:
    virtual ~IZelMessagePresenter() = default;
    virtual int Show(const char* text, const char* caption, UINT style, UINT helpId) = 0;
};

// The answer a box gives when nobody presses a button: its default button.
int ZelDefaultButtonAnswer(UINT style);

// Prints "caption: text" (and the buttons) on standard error; answers the
// default button.
class ZelStderrPresenter : public IZelMessagePresenter {
public:
    int Show(const char* text, const char* caption, UINT style, UINT helpId) override;
};

// Keeps every box it is asked to show and answers from a script; once the
// script is used up it answers the default button.
class ZelRecordingPresenter : public IZelMessagePresenter {
public:
    struct Shown {
        std::string text;
        std::string caption;
        UINT style = 0;
        UINT helpId = 0;
    };
    int Show(const char* text, const char* caption, UINT style, UINT helpId) override;

    void Answer(int button) { std::lock_guard<std::mutex> l(m_mutex); m_answers.push_back(button); }
    std::vector<Shown> Boxes() const { std::lock_guard<std::mutex> l(m_mutex); return m_shown; }
    void Clear() { std::lock_guard<std::mutex> l(m_mutex); m_shown.clear(); m_answers.clear(); }

private:
    mutable std::mutex m_mutex;
    std::vector<Shown> m_shown;
    std::deque<int> m_answers;
};

// Installs the presenter every box goes through (not owned; it must outlive
// its use). Null goes back to the standard-error presenter. Returns the one
// installed before.
IZelMessagePresenter* ZelSetMessagePresenter(IZelMessagePresenter* presenter);
IZelMessagePresenter* ZelGetMessagePresenter();

// Installs a presenter for one scope (tests).
class ZelScopedMessagePresenter {
public:
    explicit ZelScopedMessagePresenter(IZelMessagePresenter* p) : m_old(ZelSetMessagePresenter(p)) {}
    ~ZelScopedMessagePresenter() { ZelSetMessagePresenter(m_old); }
    ZelScopedMessagePresenter(const ZelScopedMessagePresenter&) = delete;
    ZelScopedMessagePresenter& operator=(const ZelScopedMessagePresenter&) = delete;

private:
    IZelMessagePresenter* m_old;
};

// Replaces %1 and %2 of a format by the inserts (null is empty); every other
// character, including other % sequences, is kept.
std::string ZelInsertTexts(const std::string& format, const char* insert1, const char* insert2 = nullptr);

// Message box by string number (support ordinal 100): the text of the string
// with %1 and %2 replaced and the product placeholders filled in; the caption
// is the application title. An unknown number still shows a box, naming the
// number. `mode` is accepted for the callers that pass one and not used.
int ZelMessageBoxById(UINT stringId, UINT style = MB_OK, const char* insert1 = nullptr,
                      const char* insert2 = nullptr, UINT helpId = 0, int mode = 0);

// Message box for a ready text (support ordinal 101).
int ZelMessageBoxText(const char* text, UINT style = MB_OK, UINT helpId = 0);

// Sound of a message-box style (support ordinal 103; -1 as UINT is the simple
// beep). The hook does the sounding; by default nothing sounds.
using ZelBeepHook = void (*)(UINT style, void* context);
void ZelSetBeepHook(ZelBeepHook hook, void* context);
void ZelMessageBeep(UINT style);
