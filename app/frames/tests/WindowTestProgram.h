// The one program a window test process runs. The toolkit and the
// preferences start once per process, so the first suite that sets up
// starts the program, every test after it uses the same one, and the
// program is deleted when the process's tests end. Each test file keeps its
// own check of the display and of what its program must have done.
//
//   class MyTest : public ::testing::Test {
//       static void SetUpTestSuite() { WindowTestProgram<MyProgram>::Start("the program did not start"); }
//       MyProgram& P() { return *WindowTestProgram<MyProgram>::Get(); }
//   };
//   const ::testing::Environment* const g_pEnvironment =
//       ::testing::AddGlobalTestEnvironment(new WindowTestProgram<MyProgram>::Ending);
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>

#include "Exceptions.h"

template <class Program>
class WindowTestProgram {
public:
    // The program; null before it started or when it could not start.
    static Program* Get() { return Slot(); }

    // Starts the program unless it is up. Without a display nothing starts
    // when bNeedsDisplay (the tests then skip); a program that throws while
    // it starts fails the suite's set-up with lpszFailure and what it said.
    static void Start(const char* lpszFailure, bool bNeedsDisplay = true) {
        if (Slot() != nullptr || (bNeedsDisplay && std::getenv("DISPLAY") == nullptr)) return;
        try {
            Slot() = new Program;
        } catch (const CException& e) {
            FAIL() << lpszFailure << ": " << e.GetErrorMessageText().GetString();
        }
    }

    // Deletes the program when the tests end, then does what follows it
    // (ending the toolkit, say).
    class Ending : public ::testing::Environment {
    public:
        explicit Ending(std::function<void()> after = {}) : m_after(std::move(after)) {}
        void TearDown() override {
            delete Slot();
            Slot() = nullptr;
            if (m_after) m_after();
        }

    private:
        std::function<void()> m_after;
    };

private:
    static Program*& Slot() {
        static Program* pProgram = nullptr;
        return pProgram;
    }
};
