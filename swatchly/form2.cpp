/*
 * Runs a fixed-size window whose preview labels are the only store of the page colours: a Color
 * menu command asks the dialog for a colour and writes it into one label's palette, and colors()
 * reads the palettes back whenever the page text is built. That text then goes to the clipboard or
 * to a file. Questions and failure notices pass through the Dialogs reference, which has to
 * outlive the window. Closing announces itself through unloaded() before the window is deleted.
 */
#include "form2.h"

#include "fonts.h"
#include "module1.h"

#include "common/dialogs.h"
#include "common/twips.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>

namespace {
// CustomizeWindowHint switches off the default title bar set, so just the hints listed here remain
// and there is no minimise or maximise button.
constexpr Qt::WindowFlags kFixedWindow = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                       | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                       | Qt::MSWindowsFixedSizeDialogHint;

// Position and size are in twips. The parent owns the label, so callers keep the pointer without
// deleting it.
QLabel *sampleLabel(QWidget *parent, const char *name, const QString &caption, int left, int top,
                    int width, int height, const QFont &font, const QColor &color)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    twips::place(label, left, top, width, height);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
    return label;
}

// palette() gives a read-only reference, hence copy, change, set back; the other roles stay as
// they were. colors() must read the same role that is written here: Window for Label1, WindowText
// for the samples.
void setRole(QLabel *label, QPalette::ColorRole role, const QColor &color)
{
    QPalette p = label->palette();
    p.setColor(role, color);
    label->setPalette(p);
}
} // namespace

Form2::Form2(Dialogs &dialogs, QWidget *parent)
    : QMainWindow(parent, kFixedWindow), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tr("Color Wizard"));
    // The window deletes itself once closed, so it must be created with new, and a plain pointer
    // to it dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // Both builders run before the size is fixed: centralWidget() is null until buildControls()
    // sets it, and the menu bar's height hint depends on its entries.
    buildMenus();
    buildControls();
    // Fixed size: the client area of the layout plus the menu bar above it.
    setFixedSize(centralWidget()->width(),
                 centralWidget()->height() + menuBar()->sizeHint().height());
}

void Form2::buildControls()
{
    const wizardpage::PageColors start;
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    // At 96 dots per inch a pixel is 15 twips, which makes 3615 by 2970 twips 241 by 198 pixels.
    client->setFixedSize(twips::toPixels(3615), twips::toPixels(2970));
    setCentralWidget(client);

    // The page area lies under the three sample labels, which are transparent.
    Label1 = new QLabel(client);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label1->setLineWidth(1);
    // Without this the label would not paint its Window colour, and a chosen background would not
    // show.
    Label1->setAutoFillBackground(true);
    twips::place(Label1, 120, 120, 3375, 2415);
    setRole(Label1, QPalette::Window, Module1::colorFromValue(start.background));

    // Siblings created later are stacked on top, so the samples must come after Label1 or it would
    // cover them.
    Label2 = sampleLabel(client, "Label2", tr("Simple Text"), 360, 360, 2895, 495,
                         swatchlyfonts::tahoma(15.75), Module1::colorFromValue(start.text));
    Label3 = sampleLabel(client, "Label3", tr("Link"), 1200, 1080, 1335, 375,
                         swatchlyfonts::tahoma(12, true), Module1::colorFromValue(start.link));
    Label4 = sampleLabel(client, "Label4", tr("Visited link"), 600, 1800, 2415, 615,
                         swatchlyfonts::tahoma(12), Module1::colorFromValue(start.vlink));

    auto *Label5 = new QLabel(tr("Page title:"), client);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    twips::place(Label5, 120, 2640, 975, 255);

    Text1 = new QLineEdit(client);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(swatchlyfonts::tahoma(8.25));
    twips::place(Text1, 1080, 2640, 2415, 285);
}

void Form2::buildMenus()
{
    const auto item = [this](QMenu *menu, const char *name, const QString &caption) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    QMenu *mnuFile = menuBar()->addMenu(tr("File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    connect(item(mnuFile, "mnuSave", tr("Save...")), &QAction::triggered, this,
            &Form2::mnuSave_Click);
    connect(item(mnuFile, "mnuBuffer", tr("Copy to clipboard")), &QAction::triggered, this,
            &Form2::mnuBuffer_Click);
    mnuFile->addSeparator()->setObjectName(QStringLiteral("Sep"));
    // Exit takes the same path as the close box, so closeEvent() runs and unloaded() is emitted
    // either way.
    connect(item(mnuFile, "mnuExit", tr("Exit")), &QAction::triggered, this, &QWidget::close);

    QMenu *mnuColor = menuBar()->addMenu(tr("Color"));
    mnuColor->setObjectName(QStringLiteral("mnuColor"));
    connect(item(mnuColor, "mnuFon", tr("Background")), &QAction::triggered, this,
            [this] { chooseColor(Target::Background); });
    connect(item(mnuColor, "mnuText", tr("Text")), &QAction::triggered, this,
            [this] { chooseColor(Target::Text); });
    connect(item(mnuColor, "mnuLink", tr("Link")), &QAction::triggered, this,
            [this] { chooseColor(Target::Link); });
    connect(item(mnuColor, "mnuVlink", tr("Visited link")), &QAction::triggered, this,
            [this] { chooseColor(Target::Vlink); });
}

wizardpage::PageColors Form2::colors() const
{
    wizardpage::PageColors c;
    // Red sits in the lowest byte, so the yellow (255, 255, 0) reads back as 0x00FFFF.
    c.background = Module1::colorValue(Label1->palette().color(QPalette::Window));
    c.text = Module1::colorValue(Label2->palette().color(QPalette::WindowText));
    c.link = Module1::colorValue(Label3->palette().color(QPalette::WindowText));
    c.vlink = Module1::colorValue(Label4->palette().color(QPalette::WindowText));
    return c;
}

QString Form2::pageText() const
{
    return wizardpage::buildPageText(colors(), Text1->text());
}

// One dialog value serves all four targets. After red is picked for the background, cancelling the
// dialog for the link turns the link red too.
void Form2::chooseColor(Target target)
{
    // Cancel leaves the dialog's previous value, and that value is applied just the same.
    const Dialogs::ColorResult r = m_dialogs.chooseColor(this, m_dialogColor, true);
    if (r.color.isValid())
        m_dialogColor = r.color.toRgb();
    // Passing through the packed value keeps just red, green and blue, so the preview shows what
    // colors() will later report.
    const QColor color = Module1::colorFromValue(Module1::colorValue(m_dialogColor));
    switch (target) {
    case Target::Background:
        setRole(Label1, QPalette::Window, color);
        break;
    case Target::Text:
        setRole(Label2, QPalette::WindowText, color);
        break;
    case Target::Link:
        setRole(Label3, QPalette::WindowText, color);
        break;
    case Target::Vlink:
        setRole(Label4, QPalette::WindowText, color);
        break;
    }
}

// The copied text has no line break after its last line; savePage() adds one to the file.
void Form2::mnuBuffer_Click()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(pageText());
}

void Form2::mnuSave_Click()
{
    // The text is taken before any dialog opens, so the file gets the page as it was when the
    // command was chosen.
    const QString page = pageText();
    Dialogs::FileRequest request;
    request.title = tr("Save As");
    request.startName = m_lastSaveName;
    // The replace question is asked below, through Dialogs, so it is asked once.
    request.confirmOverwrite = false;
    QString path;
    // The loop ends with a name that is free or that the user agreed to replace. Cancelling the
    // file dialog leaves the method with nothing written and the remembered name unchanged.
    for (;;) {
        path = m_dialogs.saveFile(this, request);
        if (path.isEmpty())
            return;
        const QFileInfo info(path);
        // exists() follows links and is false for a link whose target is gone; the second test
        // makes sure the question is asked for such a link as well.
        if (!info.exists() && !info.isSymLink())
            break;
        const QString question = tr("%1 already exists.\nDo you want to replace it?")
                                     .arg(QDir::toNativeSeparators(path));
        if (m_dialogs.message(this, question, tr("Save As"), Dialogs::Buttons::YesNo,
                              Dialogs::Icon::Warning)
            == Dialogs::Answer::Yes)
            break;
        // No: back to the file dialog with the declined name, as a save dialog does.
        request.startName = path;
    }
    // Remembered before the write, so after a failure the next save still starts from this name.
    m_lastSaveName = path;
    // The write replaces the file only when it fully succeeds; a failure is said aloud,
    // naming the file and the reason, so the page is not believed saved.
    const textfile::WriteResult w = wizardpage::savePage(path, page);
    if (!w.ok)
        m_dialogs.message(this, w.message, QString(), Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
}

void Form2::closeEvent(QCloseEvent *event)
{
    // Emitted while the window still exists, so directly connected slots can still use it. The
    // close is then accepted without conditions.
    emit unloaded();
    event->accept();
}
