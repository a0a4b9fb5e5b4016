/*
 * An event filter on the whole application gives each non-menu window a growing serial number at
 * the first of a few early events that reaches it. windowsNewestFirst then sorts the live
 * top-level widgets by that number, so the hash supplies only the order and never decides which
 * windows are listed.
 */
#include "windowregistry.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <limits>

WindowRegistry::WindowRegistry(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

WindowRegistry::~WindowRegistry()
{
    // qApp is null once the application object is gone, which happens first if this object
    // outlives it.
    if (qApp)
        qApp->removeEventFilter(this);
}

void WindowRegistry::note(QWidget *window)
{
    if (!window || m_order.contains(window))
        return;
    m_order.insert(window, m_next++);
    // The entry goes with the window, so a new window at the same address counts anew.
    connect(window, &QObject::destroyed, this, [this, window] { m_order.remove(window); });
}

bool WindowRegistry::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Create:
    case QEvent::Polish:
    case QEvent::PolishRequest:
    case QEvent::Show:
    case QEvent::WindowTitleChange:
    case QEvent::WinIdChange:
        if (watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow() && !qobject_cast<QMenu *>(w))
                note(w);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

QList<QPointer<QWidget>> WindowRegistry::windowsNewestFirst(const QWidget *except) const
{
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != except && !qobject_cast<QMenu *>(w))
            windows << w;
    }
    // A window without a number gets the largest value and so ranks above those with one: numbers
    // 1 and 2 plus an unrecorded window come out as unrecorded, 2, 1.
    auto rank = [this](const QWidget *w) {
        return m_order.value(w, std::numeric_limits<quint64>::max());
    };
    std::stable_sort(windows.begin(), windows.end(),
                     [&](const QWidget *a, const QWidget *b) { return rank(a) > rank(b); });
    // Closing one window may delete others in the list; a QPointer then turns null instead of
    // dangling.
    QList<QPointer<QWidget>> out;
    for (QWidget *w : windows)
        out << QPointer<QWidget>(w);
    return out;
}
