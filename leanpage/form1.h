#pragma once

#include "common/dialogs.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace leanpage {

/** Leanpage's one window: Optimize reads a file, joins its lines into one and writes the
 *  result over the source or into a file the user names. */
class Form1 : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(Dialogs &dialogs, QWidget *parent = nullptr);

    /** The Optimize operation. A click while a run is reading shows the open dialog and
     *  ends without effect; the first run goes on. */
    void Command1_Click();

    bool isRunning() const { return m_running; }
    /** How long the reading loop works between two turns of the event loop (ms); 0 gives
     *  the event loop a turn before every line. */
    void setYieldInterval(int ms) { m_yieldMs = ms; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void setCounter(qint64 lines);

    Dialogs &m_dialogs;
    QPushButton *Command1;
    QCheckBox *Check1;
    QCheckBox *Check2;
    QLabel *Label1;

    // The one file dialog serves open and save: its settings, and the name last chosen.
    Dialogs::FileRequest CommonDialog1;

    bool m_running = false;
    bool m_closing = false;
    int m_yieldMs = 16;
};

} // namespace leanpage
