#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

/**
 * Keeps the order in which the program's top-level windows came into being, so that
 * closing the main window can close the others newest first. A window counts from the
 * first event it receives (its creation, its polish or its first show); windows
 * that slipped past that count as the newest.
 */
class WindowRegistry : public QObject
{
    Q_OBJECT

public:
    /** Watches the application's events from now on. */
    explicit WindowRegistry(QObject *parent = nullptr);
    ~WindowRegistry() override;

    /** Every top-level window except `except` and menus, the newest first. */
    QList<QPointer<QWidget>> windowsNewestFirst(const QWidget *except) const;

    /** Records a window now (when it was seen before, nothing changes). */
    void note(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHash<const QWidget *, quint64> m_order;
    quint64 m_next = 1;
};
