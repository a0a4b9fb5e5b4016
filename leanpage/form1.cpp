#include "form1.h"

#include "linejoiner.h"
#include "wrapcheckbox.h"

#include "common/codepage.h"
#include "common/textfile.h"
#include "common/twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace leanpage {

namespace {
/** Opens a regular file for reading without blocking on a FIFO or device; its size
 *  goes to *size. */
bool openRegularFile(QFile &file, const QString &path, qint64 *size)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > textfile::kMaxFileSize) {
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    *size = st.st_size;
    return true;
}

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
            p.drawLine(QPointF(2 * u, (2.5 + 2.5 * i) * u), QPointF((7 - i) * u, (2.5 + 2.5 * i) * u));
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

    Command1 = new QPushButton(QStringLiteral("Optimize"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips::rect(360, 120, 1695, 375));

    Check1 = new QCheckBox(QStringLiteral("Replace source file"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(twips::rect(120, 600, 2775, 255));

    Check2 = new WrapCheckBox(QStringLiteral("Insert space instead of line wrap"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setGeometry(twips::rect(120, 960, 2295, 495));

    Label1 = new QLabel(QStringLiteral("Changes made:"), this);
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
    open.title = QStringLiteral("Open");
    const QString source = m_dialogs.openFile(this, open);
    if (m_running) {
        // Clicked while a run reads its file: the dialog was shown, nothing else happens.
        return;
    }
    if (source.isEmpty())
        return;
    CommonDialog1.startName = source;

    // The source, read as bytes in the code page.
    QFile file;
    qint64 size = 0;
    if (!openRegularFile(file, source, &size))
        return;
    RunScope scope(m_running);
    m_closing = false;

    // The reading loop. The event loop gets a turn on a time slice, not after every
    // line, and the counter is repainted then; it ends on the count of lines read.
    LineJoiner joiner;
    joiner.reserve(size);
    textfile::LineReader reader(&file, CodePage::system());
    QByteArray line;
    qint64 n = 0;
    qint64 nextCheck = kLinesPerClockCheck;
    qint64 bytesAtCheck = 0;
    QElapsedTimer slice;
    slice.start();
    while (!reader.atEnd()) {
        // Reading the clock is cheap but not free: look at it every few hundred lines or
        // every 64 KiB, whichever comes first (a slice of 0 gives a turn for every line).
        if (n >= nextCheck || reader.bytesRead() - bytesAtCheck >= kBytesPerClockCheck
            || m_yieldMs <= 0) {
            nextCheck = n + kLinesPerClockCheck;
            bytesAtCheck = reader.bytesRead();
            if (slice.elapsed() >= m_yieldMs) {
                if (n > 0)
                    setCounter(n);
                QCoreApplication::processEvents();
                slice.restart();
                if (m_closing)
                    return;
            }
        }
        if (!reader.readLineBytes(line))
            break;
        joiner.addLine(line, Check2->isChecked());
        ++n;
    }
    if (n > 0)
        setCounter(n);
    // A read error looks like the end of the file to the reader: never write a part.
    if (file.error() != QFileDevice::NoError)
        return;
    file.close();

    // The first "<pre>" in any letter case. The joined text is searched where it was
    // built, as bytes in the code page: they fold letter case exactly as the text does, and
    // copying a text of many megabytes into the work area would cost more than reading it.
    const qsizetype pre = findPre(joiner.joined());

    // Only a first match written "<pre>" warns.
    if (pre >= 0 && needsPreWarning(QString::fromLatin1(joiner.joined().mid(pre, 5)))) {
        const Dialogs::Answer a = m_dialogs.message(this, kPreWarning, kPreWarningTitle,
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
        save.title = QStringLiteral("Save As");
        target = m_dialogs.saveFile(this, save);
        if (target.isEmpty())
            return;
        CommonDialog1.startName = target;
    }

    // The joined text and CR LF, written beside the target and renamed into place, so a
    // failed write leaves the old file whole.
    QByteArray bytes = joiner.take();
    bytes.append("\r\n", 2);
    textfile::writeBytes(target, bytes);
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Closing during a run abandons it before anything is written.
    if (m_running)
        m_closing = true;
    event->accept();
}

} // namespace leanpage
