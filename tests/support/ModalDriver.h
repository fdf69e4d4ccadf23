#pragma once
// Drives a modal dialog that the code under test shows and waits for: once a
// dialog of class Dialog is the active modal widget, Action acts on it.
// Whatever goes wrong, the dialog is closed, so that a test never hangs:
// another modal widget is closed at once (Found stays false), a dialog the
// action leaves open is rejected (Stuck), and a watchdog closes whatever is
// modal after ten seconds (TimedOut). Create the driver just before the call
// that shows the dialog.

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

template <typename Dialog>
class TModalDriver
{
public:
    explicit TModalDriver(std::function<void(Dialog *)> action)
    {
        QTimer::singleShot(0, &m_context, [this, action] {
            QWidget *modal = QApplication::activeModalWidget();
            auto *dialog = qobject_cast<Dialog *>(modal);
            if (!dialog) {
                if (modal)
                    modal->close();
                return;
            }
            Found = true;
            action(dialog);
            if (dialog->isVisible()) {
                Stuck = true;
                dialog->reject();
            }
        });
        m_watchdog.setSingleShot(true);
        QObject::connect(&m_watchdog, &QTimer::timeout, &m_context, [this] {
            TimedOut = true;
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        m_watchdog.start(WatchdogMs);
    }
    TModalDriver(const TModalDriver &) = delete;
    TModalDriver &operator=(const TModalDriver &) = delete;

    bool Found = false;
    bool Stuck = false;
    bool TimedOut = false;

    // The dialog came, the action closed it, in time.
    bool Clean() const { return Found && !Stuck && !TimedOut; }

private:
    static constexpr int WatchdogMs = 10000;
    QObject m_context; // ends the timers' work with the driver
    QTimer m_watchdog;
};
