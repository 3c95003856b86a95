// The Lua 5.4 state a report script runs in, and its budget.
//
// The state has no files, programs, environment, output or code loading, a
// cap on its memory, and a budget of steps: every instruction of the
// interpreter is a step, and the library functions that work in C (text
// functions, patterns, the table functions, the report's operations) charge
// steps for the work they do as they do it. A clock backs the count: it
// counts the processor time the script's thread spends (so that a loaded
// machine, which slows every thread, does not end a script early), but not
// the time the program works on
// its behalf inside an automation call (ProgramWork), so that a batch job
// may publish for hours while a script that loops on its own ends within
// the limit. When the budget or the time is spent the script ends,
// whatever it catches: pcall and xpcall pass the budget's error on, and
// once it has been raised every further instruction raises it again.
// Finalizers (__gc) are refused, since Lua runs them with its hooks off
// where no budget can stop them.
//
// The functions that charge steps raise a Lua error when the budget is
// spent: call them only from Lua's side (a lua_CFunction), in frames that
// hold nothing with a destructor.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

struct lua_State;
struct lua_Debug;

// The processor time of the calling thread, as a steady clock: a script's
// time is what it ran, not what the machine's other work took from it.
struct ScriptThreadClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ScriptThreadClock>;
    static constexpr bool is_steady = true;
    static time_point now() noexcept;
};

class ScriptSandbox {
public:
    // What one run may use.
    static constexpr size_t kMemoryCap = 32u * 1024u * 1024u;
    static constexpr long long kStepBudget = 20'000'000;
    static constexpr std::chrono::milliseconds kTimeLimit{1000};
    // Bytes of text that a C function copies, compares or scans per step.
    static constexpr size_t kBytesPerStep = 8;

    // timeLimit: the script's time (tests that show what the count of steps
    // ends give a longer one).
    explicit ScriptSandbox(std::chrono::milliseconds timeLimit = kTimeLimit);
    ~ScriptSandbox();
    ScriptSandbox(const ScriptSandbox&) = delete;
    ScriptSandbox& operator=(const ScriptSandbox&) = delete;

    // Loads the script's text and runs it; prepare (when given) adds the
    // caller's globals first, inside the protected run. False with the
    // error's text when the script failed to load or run; a run ended by
    // its budget answers the budget's text whatever error the script made
    // of it.
    bool Run(const char* lpszScript, size_t nLength, void (*prepare)(lua_State*, void*), void* pContext,
             std::string& error);

    bool IsExhausted() const { return m_bExhausted; }
    // The budget was spent by the clock rather than by the count of steps
    // (work that charged too little for what it took).
    bool EndedByClock() const { return m_bEndedByClock; }

    // The program's work on the script's behalf while the scope lasts (an
    // automation call): the clock does not count it. Only in a frame that
    // no Lua error leaves while the scope lives; scopes may nest.
    class ProgramWork {
    public:
        explicit ProgramWork(lua_State* L);
        ~ProgramWork();
        ProgramWork(const ProgramWork&) = delete;
        ProgramWork& operator=(const ProgramWork&) = delete;

    private:
        ScriptSandbox& m_box;
        ScriptThreadClock::time_point m_start;
    };

    // Charges steps of work done outside the interpreter; raises the
    // budget's error when the budget or the time is spent.
    static void Charge(lua_State* L, long long nSteps);
    static void ChargeBytes(lua_State* L, size_t nBytes) {
        Charge(L, static_cast<long long>(nBytes / kBytesPerStep) + 1);
    }
    // The steps a C function may spend before it must stop (it then calls
    // Exhaust); at least 1.
    static long long StepsLeft(lua_State* L);
    // Ends the run: raises the budget's error (and every instruction after
    // it raises it again).
    [[noreturn]] static void Exhaust(lua_State* L);
    static bool IsExhaustedIn(lua_State* L);
    // True when the time limit has passed (a long C loop asks now and then).
    static bool TimeIsUp(lua_State* L);

private:
    static ScriptSandbox& Of(lua_State* L);
    static void CountHook(lua_State* L, lua_Debug* pDebug);
    // Ends the run when the steps or the time are spent.
    static void CheckBudget(lua_State* L, ScriptSandbox& box);
    static void* Allocate(void* pUser, void* p, size_t nOld, size_t nNew);

    lua_State* m_pState = nullptr;
    std::chrono::milliseconds m_timeLimit;
    size_t m_nMemoryUsed = 0;
    long long m_nStepsLeft = kStepBudget;
    // The script's time ends at the deadline; the program's work moves it on.
    ScriptThreadClock::time_point m_deadline;
    // Steps until the next look at the clock.
    long long m_nStepsToClock = 0;
    int m_nProgramWork = 0;
    bool m_bExhausted = false;
    bool m_bEndedByClock = false;
};
