#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <functional>

// Sees each queued call to `receiver` (a call handed over from another
// thread) as the receiver's thread delivers it, just before it runs: there a
// test knows that the caller has handed its call over and waits for it,
// whatever the delay of the caller's thread. `beforeCall` runs there.
class QueuedCallWatch : public QObject {
public:
    explicit QueuedCallWatch(QObject* receiver, std::function<void()> beforeCall = {})
        : m_receiver(receiver), m_beforeCall(std::move(beforeCall))
    {
        receiver->installEventFilter(this);
    }
    ~QueuedCallWatch() override
    {
        if (m_receiver)
            m_receiver->removeEventFilter(this);
    }

    // How many queued calls have reached the receiver.
    int arrivals() const { return m_arrivals; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter on the application object sees every object's events.
        if (watched == m_receiver && event->type() == QEvent::MetaCall) {
            ++m_arrivals;
            if (m_beforeCall)
                m_beforeCall();
        }
        return false;
    }

private:
    QPointer<QObject> m_receiver;
    std::function<void()> m_beforeCall;
    int m_arrivals = 0;
};
