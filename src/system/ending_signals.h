// The signals whose default action ends the process (SIGKILL and SIGSTOP aside: they
// cannot be caught), in the groups the programs' handlers treat differently. POSIX only.
#ifndef TRB2ASC_SYSTEM_ENDING_SIGNALS_H_
#define TRB2ASC_SYSTEM_ENDING_SIGNALS_H_

#include <signal.h>

namespace trb2asc {

// Sent from outside: a user, a terminal, a parent, a timer or a resource limit. SIGPOLL,
// where it exists, ends the process (BSD's SIGIO, ignored by default, does not).
inline constexpr int kRequestSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT,   SIGUSR1, SIGUSR2, SIGALRM,
    SIGTERM,   SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
};

// The program's own faults: their report and core dump are the point.
inline constexpr int kFaultSignals[] = {SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV};

// Raised by a write that fails (a closed pipe, the file-size limit).
inline constexpr int kWriteSignals[] = {SIGPIPE, SIGXFSZ};

// Calls visit(signal) for every request signal and every real-time signal (which also end
// the process by default; their numbers are known only at run time on some systems).
template <typename Visit>
void forEachRequestSignal(Visit visit) {
  for (const int signalNumber : kRequestSignals) {
    visit(signalNumber);
  }
#ifdef SIGRTMIN
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
    visit(signalNumber);
  }
#endif
}

}  // namespace trb2asc

#endif  // TRB2ASC_SYSTEM_ENDING_SIGNALS_H_
