// The message a page sends to the main window when its job starts and
// ends: busy 1 from the moment the action button starts a job, 0 when the
// page is idle again. Sent on the UI thread only.
#pragma once

#include <QEvent>

inline const QEvent::Type WM_JOBBUSY = QEvent::Type(QEvent::User + 1002);

class JobBusyEvent : public QEvent {
public:
    explicit JobBusyEvent(bool busy) : QEvent(WM_JOBBUSY), m_bBusy(busy) {}
    bool Busy() const { return m_bBusy; }

private:
    bool m_bBusy;
};
