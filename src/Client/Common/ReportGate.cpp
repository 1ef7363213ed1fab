#include "Common/ReportGate.h"

#include <QTimer>

ReportGate::ReportGate(QObject *page)
    : QObject(page)
{
    m_state->gate = this;
}

ReportGate::~ReportGate()
{
    m_state->alive = false;
    m_state->gate = nullptr;
    m_state->waiting.clear();
}

ReportGate *ReportGate::of(const QObject *object)
{
    for (; object; object = object->parent()) {
        if (auto *gate = object->findChild<ReportGate *>(QString(), Qt::FindDirectChildrenOnly))
            return gate;
    }
    return nullptr;
}

ReportGate::Hold::Hold(ReportGate *gate)
{
    if (!gate)
        return;
    m_state = gate->m_state;
    ++m_state->holds;
}

ReportGate::Hold::~Hold()
{
    if (m_state && --m_state->holds == 0)
        flushLater(m_state);
}

void ReportGate::run(std::function<void()> reaction)
{
    run(m_state, std::move(reaction));
}

void ReportGate::run(const QObject *object, std::function<void()> reaction)
{
    if (ReportGate *gate = of(object))
        gate->run(std::move(reaction));
    else
        reaction();
}

void ReportGate::run(const std::shared_ptr<State> &state, std::function<void()> reaction)
{
    if (!state->alive)
        return;
    // Behind the reactions still waiting too: the reports keep their order.
    if (state->holds > 0 || !state->waiting.isEmpty()) {
        state->waiting.append(std::move(reaction));
        return;
    }
    reaction();
}

void ReportGate::flushLater(const std::shared_ptr<State> &state)
{
    if (!state->alive || state->waiting.isEmpty())
        return;
    // A turn later: the handler that held the gate has returned by then, also when its hold
    // ended in an inner scope.
    QTimer::singleShot(0, state->gate, [state] { flush(state); });
}

void ReportGate::flush(const std::shared_ptr<State> &state)
{
    // A reaction may hold the gate itself (the rest waits for it) or delete the page.
    while (state->alive && state->holds == 0 && !state->waiting.isEmpty()) {
        const std::function<void()> reaction = state->waiting.takeFirst();
        reaction();
    }
}
