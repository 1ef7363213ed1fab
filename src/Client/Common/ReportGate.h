#pragma once

#include <QList>

#include <functional>
#include <memory>

// Holds a page's reactions to device reports back while one of the page's own handlers lets
// events run (a wait mask, a pause, a modal box): a report that arrives then runs when the
// last such handler has ended, never in the middle of it. The gate belongs to the page; a
// handler's hold may outlive it (the page deleted while events ran), and the reactions still
// waiting then never run.
class ReportGate
{
    struct State {
        int holds = 0;
        bool alive = true;
        QList<std::function<void()>> waiting;
    };

public:
    ReportGate() = default;
    ~ReportGate() { m_state->alive = false; }
    ReportGate(const ReportGate &) = delete;
    ReportGate &operator=(const ReportGate &) = delete;

    // Marks a handler that lets events run, for its scope.
    class Hold
    {
    public:
        explicit Hold(ReportGate &gate)
            : m_state(gate.m_state)
        {
            ++m_state->holds;
        }
        ~Hold()
        {
            if (--m_state->holds == 0)
                flush(m_state);
        }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        std::shared_ptr<State> m_state;
    };

    bool isHeld() const { return m_state->holds > 0; }

    // Runs `reaction` now, or once no handler holds the gate.
    void run(std::function<void()> reaction) { run(m_state, std::move(reaction)); }

private:
    static void run(const std::shared_ptr<State> &state, std::function<void()> reaction)
    {
        if (!state->alive)
            return;
        if (state->holds > 0) {
            state->waiting.append(std::move(reaction));
            return;
        }
        reaction();
    }

    static void flush(const std::shared_ptr<State> &state)
    {
        const QList<std::function<void()>> waiting = std::move(state->waiting);
        state->waiting.clear();
        for (const std::function<void()> &reaction : waiting)
            run(state, reaction);
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};
