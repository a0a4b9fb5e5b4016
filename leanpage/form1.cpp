#include "form1.h"

#include "linejoiner.h"
#include "wrapcheckbox.h"

#include "common/twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <utility>

namespace leanpage {

namespace {
/** The window icon: three short lines drawn together into one long line. */
QIcon joinIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap pix(size, size);
        pix.fill(Qt::transparent);
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal u = size / 16.0;
        p.setPen(QPen(QColor(0x1F, 0x4E, 0xA8), 1.6 * u, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(2 * u, (2.5 + 2.5 * i) * u),
                       QPointF((7 - i) * u, (2.5 + 2.5 * i) * u));
        p.setPen(QPen(QColor(0xB0, 0x3A, 0x2E), 1.2 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8.5 * u, 5 * u), QPointF(8.5 * u, 10 * u));
        p.drawLine(QPointF(7 * u, 8.5 * u), QPointF(8.5 * u, 10 * u));
        p.drawLine(QPointF(10 * u, 8.5 * u), QPointF(8.5 * u, 10 * u));
        p.setPen(QPen(QColor(0x2E, 0x7D, 0x32), 1.8 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2 * u, 13 * u), QPointF(14 * u, 13 * u));
        p.end();
        icon.addPixmap(pix);
    }
    return icon;
}

/** Marks a run as going on for as long as it lives. */
class RunScope
{
public:
    explicit RunScope(bool &running) : m_running(running) { m_running = true; }
    ~RunScope() { m_running = false; }

private:
    bool &m_running;
};
} // namespace

Form1::Form1(Dialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Leanpage"));
    // The program's own icon (the menu entry's) where it is set; the drawn one otherwise.
    if (QGuiApplication::windowIcon().isNull())
        setWindowIcon(joinIcon());
    resize(twips::toPixels(2475), twips::toPixels(1830));

    Command1 = new QPushButton(tr("Optimize"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips::rect(360, 120, 1695, 375));

    Check1 = new QCheckBox(tr("Replace source file"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(twips::rect(120, 600, 2775, 255));

    Check2 = new WrapCheckBox(tr("Insert space instead of line wrap"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setGeometry(twips::rect(120, 960, 2295, 495));

    Label1 = new QLabel(tr("Changes made:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips::rect(120, 1560, 3495, 255));

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    Form_Load();
}

void Form1::Form_Load()
{
    CommonDialog1.filters = fileFilters();
    // The chosen file must exist; no read-only check box. The save dialog uses the same.
    CommonDialog1.fileMustExist = true;
    CommonDialog1.hideReadOnly = true;
    CommonDialog1.confirmOverwrite = false;
}

void Form1::setCounter(qint64 lines)
{
    Label1->setText(counterCaption(lines));
}

void Form1::Command1_Click()
{
    // The one file dialog, in its open form.
    Dialogs::FileRequest open = CommonDialog1;
    open.title = tr("Open");
    const QString source = m_dialogs.openFile(this, open);
    if (m_running) {
        // Clicked while a run reads its file: the dialog was shown, nothing else happens.
        return;
    }
    if (source.isEmpty())
        return;
    CommonDialog1.startName = source;

    // The source, read as bytes in the code page. The event loop gets a turn on a time
    // slice, not after every line, and the counter is repainted then.
    RunScope scope(m_running);
    m_closing = false;
    JoinRun run;
    run.setYieldInterval(m_yieldMs);
    run.setSpaceForBreak(Check2->isChecked());
    JoinRun::Result read = run.joinFile(source, [this, &run](qint64 lines) {
        if (lines > 0)
            setCounter(lines);
        QCoreApplication::processEvents();
        // The check box can change only while the event loop has its turn.
        run.setSpaceForBreak(Check2->isChecked());
        return !m_closing;
    });
    // Not opened, or abandoned as the window closed: the counter stays as it is.
    if (read.status == JoinRun::Status::Unreadable || read.status == JoinRun::Status::Cancelled)
        return;
    // It ends on the count of lines read, also when the read failed part way.
    if (read.lines > 0)
        setCounter(read.lines);
    if (read.status != JoinRun::Status::Joined)
        return;

    // Only a first match written "<pre>" warns.
    if (joinedNeedsPreWarning(read.joined)) {
        const Dialogs::Answer a = m_dialogs.message(this, preWarning(), preWarningTitle(),
                                                    Dialogs::Buttons::YesNo, Dialogs::Icon::None);
        if (a != Dialogs::Answer::Yes)
            return;
    }

    // The target: the source itself, or the name chosen in the save form of the dialog,
    // which proposes the name chosen last.
    QString target;
    if (Check1->isChecked()) {
        target = source;
    } else {
        Dialogs::FileRequest save = CommonDialog1;
        save.title = tr("Save As");
        target = m_dialogs.saveFile(this, save);
        if (target.isEmpty())
            return;
        CommonDialog1.startName = target;
    }
    // A failed write leaves the old file whole and is said aloud, naming the file.
    const textfile::WriteResult w = writeJoined(target, std::move(read.joined), read.utf16);
    if (!w.ok)
        m_dialogs.message(this, w.message, QString(), Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Closing during a run abandons it before anything is written.
    if (m_running)
        m_closing = true;
    event->accept();
}

} // namespace leanpage
