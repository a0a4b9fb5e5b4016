#include "form1.h"

#include "shippedtexts.h"
#include "snippetpicture.h"

#include "common/classicfont.h"
#include "common/shownline.h"
#include "common/twips.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace snipforge {

namespace {
QPlainTextEdit *textBox(QWidget *parent, const char *name, bool verticalScrollBar)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(verticalScrollBar ? Qt::ScrollBarAlwaysOn
                                                      : Qt::ScrollBarAlwaysOff);
    box->setTabChangesFocus(true);
    return box;
}

QLabel *label(QWidget *parent, const char *name, const QString &caption)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}
} // namespace

Form1::Form1(const QString &codesDir, QWidget *parent) : Form1(QStringList{codesDir}, parent) {}

Form1::Form1(const QStringList &codesDirs, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Snipforge"));
    // The program's own icon (the menu entry's) where it is set; the drawn one otherwise.
    if (QGuiApplication::windowIcon().isNull())
        setWindowIcon(snippets::windowIcon());
    resize(twips::toPixels(6330), twips::toPixels(4725));
    // The classic 8-point dialog face the places were drawn for, narrow stand-ins without it.
    setFont(classicfont::dialogFont(8, classicfont::StandIns::Narrow));

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setSortingEnabled(false);
    twips::place(List1, 120, 120, 3255, 3960);

    Label1 = label(this, "Label1", tr("Must be inside tag:"));
    twips::place(Label1, 3600, 120, 1215, 495);
    Text1 = textBox(this, "Text1", false);
    twips::place(Text1, 4800, 120, 1455, 495);

    Label2 = label(this, "Label2", tr("Code:"));
    twips::place(Label2, 3600, 960, 975, 375);
    Command1 = new QPushButton(tr("Copy to clipboard"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    twips::place(Command1, 4680, 960, 1575, 375);

    Text2 = textBox(this, "Text2", true);
    twips::place(Text2, 3600, 1440, 2655, 2655);

    // Lies over the upper left part of the code box; hidden until ":::" is double-clicked.
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(snippets::cardPicture());
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    twips::place(Picture1, 3600, 1440, 1815, 2295);
    Picture1->hide();

    Label4 = label(this, "Label4", tr("Comments:"));
    twips::place(Label4, 120, 4200, 1455, 495);
    Text3 = textBox(this, "Text3", true);
    twips::place(Text3, 1560, 4200, 4695, 495);

    Label3 = new QLabel(QStringLiteral(":::"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    // A scalable face: the classic one has no 9-pixel size.
    QFont small = QApplication::font();
    small.setPixelSize(9);
    Label3->setFont(small);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    twips::place(Label3, 6120, 4080, 255, 135);
    Label3->installEventFilter(this);

    // The list's selection may change by mouse or by keys; both show the entry. A click on
    // the entry already selected shows it again, dropping edits made in the boxes.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int) { List1_Click(); });
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem *) { List1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    Form_Load(codesDirs);
}

void Form1::Form_Load(const QStringList &codesDirs)
{
    m_library = snippets::loadLibrary(codesDirs);
    for (const snippets::Entry &e : std::as_const(m_library.entries))
        List1->addItem(shownline::cut(snippets::shownText(e.title)));
    if (m_library.selectFirst)
        List1->setCurrentRow(0);
}

void Form1::List1_Click()
{
    const int i = List1->currentRow();
    if (i < 0 || i >= m_library.entries.size())
        return;
    const snippets::Entry &e = m_library.entries.at(i);
    // The shipped library's titles, comments and "(none: ...)" line show in the interface's
    // language; the code is copied, so it stays as it is. Lines too long to lay out are shown cut. A code shown cut cannot be edited, so that
    // Copy always has the whole code to copy.
    Text1->setPlainText(shownline::cut(snippets::shownText(e.insideTag)));
    m_codeCut = shownline::needsCut(e.code);
    Text2->setPlainText(m_codeCut ? shownline::cutLines(e.code) : e.code);
    Text2->setReadOnly(m_codeCut);
    Text3->setPlainText(shownline::cut(snippets::shownText(e.comment)));
}

void Form1::Command1_Click()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    const int i = List1->currentRow();
    if (m_codeCut && i >= 0 && i < m_library.entries.size()) {
        clipboard->setText(m_library.entries.at(i).code);
        return;
    }
    // The raw text keeps no-break spaces, which plain text would turn into blanks.
    clipboard->setText(snippets::clipboardText(Text2->document()->toRawText()));
}

void Form1::Label3_DblClick()
{
    Picture1->setVisible(Picture1->isHidden());
    if (Picture1->isVisible())
        Picture1->raise();
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label3 && event->type() == QEvent::MouseButtonDblClick) {
        Label3_DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace snipforge
