#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// Holds a page's reactions to device reports back while one of the page's own handlers lets
// events run (a wait mask, a pause, a modal box): a report that arrives then runs one
// event-loop turn after the last such handler has ended, never in the middle of it, and the
// reports keep their order. The gate is a child of its page; the panels and dialogs inside the
// page find it with of(). A handler's hold may outlive the gate (the page deleted while events
// ran): the reactions still waiting then never run.
class ReportGate : public QObject
{
    Q_OBJECT

    struct State
    {
        int holds = 0;
        bool alive = true;
        ReportGate *gate = nullptr;
        QList<std::function<void()>> waiting;
    };

public:
    explicit ReportGate(QObject *page);
    ~ReportGate() override;
    ReportGate(const ReportGate &) = delete;
    ReportGate &operator=(const ReportGate &) = delete;

    // The gate of the page `object` belongs to: its own or that of the nearest parent with
    // one; null when none has one.
    static ReportGate *of(const QObject *object);

    // Marks a handler that lets events run, for its scope; a null gate holds nothing.
    class Hold
    {
    public:
        explicit Hold(ReportGate *gate);
        explicit Hold(ReportGate &gate)
            : Hold(&gate)
        {
        }
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        std::shared_ptr<State> m_state;
    };

    bool isHeld() const { return m_state->holds > 0; }

    // Runs `reaction` now, or after the handlers holding the gate and the reactions waiting
    // before it.
    void run(std::function<void()> reaction);
    // Runs `reaction` through the gate of `object`'s page, or now when it has none.
    static void run(const QObject *object, std::function<void()> reaction);

    // Follows a report: `slot` (a member of `receiver` or a callable, taking the signal's
    // arguments) runs queued and through the gate of the receiver's page as it is when the
    // report arrives; never after the receiver has gone.
    template<typename Sender, typename Signal, typename Receiver, typename Slot>
    static QMetaObject::Connection follow(const Sender *sender, Signal signal, Receiver *receiver, Slot slot)
    {
        const QPointer<Receiver> guard(receiver);
        return QObject::connect(
            sender, signal, receiver,
            [guard, slot](auto... args) {
                run(guard.data(), [guard, slot, args...] {
                    if (!guard)
                        return;
                    if constexpr (std::is_member_function_pointer_v<Slot>)
                        (guard.data()->*slot)(args...);
                    else
                        slot(args...);
                });
            },
            Qt::QueuedConnection);
    }

private:
    static void run(const std::shared_ptr<State> &state, std::function<void()> reaction);
    static void flushLater(const std::shared_ptr<State> &state);
    static void flush(const std::shared_ptr<State> &state);

    std::shared_ptr<State> m_state = std::make_shared<State>();
};
