/*
 * One atomic state settles the race between a cancel and the first write: whichever leaves Running
 * first wins, for good. The free functions forward to the innermost Scope's Progress through a
 * thread-local pointer.
 */
#include "gamefiles/progress.h"

namespace gamefiles {

namespace progress {

namespace {
thread_local Progress* current = nullptr;
}  // namespace

bool Progress::requestCancel() {
    int expected = Running;
    // A failed exchange loads the actual state into expected, so asking twice still returns true.
    return m_state.compare_exchange_strong(expected, CancelAsked) || expected == CancelAsked;
}

bool Progress::step(qint64 bytes) {
    m_done += bytes;
    if (m_observer) m_observer(*this);
    return m_state.load() != CancelAsked;
}

bool Progress::enterWriting() {
    int expected = Running;
    if (m_state.compare_exchange_strong(expected, Writing)) {
        setPhase(Phase::Writing);
        return true;
    }
    return expected == Writing;
}

Scope::Scope(Progress* progress) : m_previous(current) {
    current = progress;
}

Scope::~Scope() {
    current = m_previous;
}

void enter(Phase phase, qint64 bytes) {
    if (!current) return;
    // After writing starts, later phases only add their bytes; the phase stays Writing.
    if (!current->writing()) current->setPhase(phase);
    current->addTotal(bytes);
}

bool step(qint64 bytes) {
    return !current || current->step(bytes);
}

bool enterWriting() {
    return !current || current->enterWriting();
}

bool cancelled() {
    return current && current->cancelAsked();
}

QString cancelledMessage() {
    return QStringLiteral("취소했습니다. 아무 파일도 바꾸지 않았습니다.");
}

}  // namespace progress

}  // namespace gamefiles
