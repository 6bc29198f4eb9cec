#pragma once
// The progress of a long piece of file work (a restore of the 64 MB picture store) that the window follows
// from another thread, and the player's wish to cancel it.
//
// The work runs under a Scope on its own thread; the file routines it calls report their steps to that
// thread's Progress (code that runs without one reports to nobody). A cancel is honoured only before the
// work writes anything: the routine that is about to write a game file or a backup copy calls enterWriting,
// and a cancel asked from then on is refused, so a cancelled work has changed no file.

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <functional>

namespace gamefiles {

namespace progress {

enum class Phase : int {
    Reading,    // the backup copy is read
    Comparing,  // the file is compared with this run's copy
    BackingUp,  // the file as it is now is copied into a backup (a cancel removes the part copied)
    Writing,    // the file is written: no cancel any more
};

class Progress {
public:
    // From the window: asks the work to stop. True when it will (nothing has been written), false when the
    // work is already writing and goes on to the end.
    bool requestCancel();
    bool cancelAsked() const { return m_state.load() == CancelAsked; }
    bool writing() const { return m_state.load() == Writing; }

    Phase phase() const { return Phase(m_phase.load()); }
    qint64 done() const { return m_done.load(); }
    // What the work expects to handle, in bytes; done() may pass it when the work had more to do.
    qint64 total() const { return m_total.load(); }

    // Runs on the working thread after every step (tests cancel at a chosen moment with it).
    void setObserver(std::function<void(const Progress&)> observer) { m_observer = std::move(observer); }

    // For the work, through the functions below.
    void setPhase(Phase phase) { m_phase.store(int(phase)); }
    void addTotal(qint64 bytes) { m_total += bytes; }
    bool step(qint64 bytes);
    bool enterWriting();

private:
    enum State : int { Running, CancelAsked, Writing };
    std::atomic<int> m_state{Running};
    std::atomic<int> m_phase{int(Phase::Reading)};
    std::atomic<qint64> m_done{0}, m_total{0};
    std::function<void(const Progress&)> m_observer;
};

// Makes progress the one the file routines of this thread report to, for the scope's lifetime.
class Scope {
public:
    explicit Scope(Progress* progress);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Progress* m_previous;
};

// The work's side, for the thread's progress (each does nothing without one):
// the work enters a phase, of about `bytes` more bytes;
void enter(Phase phase, qint64 bytes = 0);
// `bytes` more are done; false when the player asked to cancel and nothing has been written yet: the caller
// undoes what it made, stops and reports a cancel;
bool step(qint64 bytes);
// the work is about to write: false when a cancel was asked before (the caller stops); afterwards a cancel
// is refused;
bool enterWriting();
// true when the thread's work stopped on a cancel.
bool cancelled();

// What a cancelled work tells the player: nothing was changed.
QString cancelledMessage();

}  // namespace progress

}  // namespace gamefiles
