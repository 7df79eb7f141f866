// Posting work from a worker thread to the UI thread.
//
// A worker never touches a widget: it posts a function that runs later on
// the thread of `target`. The post never waits, so a UI thread that is
// joining the worker can't deadlock against it, and a function posted to an
// object that has been destroyed meanwhile is dropped by Qt.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <utility>

template <class F>
void PostToUi(QObject *target, F &&fn)
{
    QMetaObject::invokeMethod(target, std::forward<F>(fn), Qt::QueuedConnection);
}
