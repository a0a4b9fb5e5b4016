#include "frmmain.h"

#include "editor.h"
#include "common/textfield.h"
#include "common/twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

namespace {

struct ButtonDef {
    const char *name;
    const char *caption;
    int left, top, width;
    bool tahoma;
};

// Top row at top 0, then the right-hand column at design left 9000 (twips).
const ButtonDef kButtons[] = {
    {"cmdA", "<a>", 0, 0, 495, true},
    {"cmdB", "<b>", 600, 0, 495, true},
    {"cmdBIG", "<big>", 1200, 0, 615, true},
    {"cmdBR", "<br>", 1920, 0, 615, true},
    {"cmdCENTER", "<center>", 2640, 0, 855, true},
    {"cmdDIV", "<div>", 3600, 0, 735, true},
    {"cmdFONT", "<font>", 4440, 0, 735, true},
    {"cmdH", "<Hn>", 5280, 0, 615, true},
    {"cmdHR", "<hr>", 6000, 0, 615, true},
    {"cmdI", "<i>", 6720, 0, 495, true},
    {"cmdIMG", "<img>", 7320, 0, 735, true},
    {"cmdLI", "<li>", 8160, 0, 735, false},
    {"cmdMETA", "<meta>", 9000, 0, 735, false},
    {"cmdOL", "<ol>", 9000, 480, 735, false},
    {"cmdP", "<p>", 9000, 960, 735, false},
    {"cmdPRE", "<pre>", 9000, 1440, 735, false},
    {"cmdSMALL", "<small>", 9000, 1920, 735, false},
    {"cmdSTRIKE", "<strike>", 9000, 2400, 735, false},
    {"cmdSUB", "<sub>", 9000, 2880, 735, false},
    {"cmdSUP", "<sup>", 9000, 3360, 735, false},
    {"cmdTABLE", "<table>", 9000, 3840, 735, false},
    {"cmdTD", "<td>", 9000, 4320, 735, false},
    {"cmdTR", "<tr>", 9000, 4800, 735, false},
    {"cmdTH", "<th>", 9000, 5280, 735, false},
    {"cmdU", "<u>", 9000, 5760, 735, false},
    {"cmdUL", "<ul>", 9000, 6240, 735, false},
};
constexpr int kButtonHeight = 375;
constexpr int kFirstColumnButton = 13; // cmdOL

// One menu item: control name, caption, shortcut; an empty name is a separator.
struct ItemDef {
    const char *name;
    const char *caption;
    const char *shortcut;
};

} // namespace

frmMain::frmMain(Editor &editor, QWidget *parent)
    : QMainWindow(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tagloom"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildControls();
    buildMenus();
    setMouseTracking(true);
    centralWidget()->setMouseTracking(true);
    resize(twips::toPixels(8880), twips::toPixels(6945) + menuBar()->sizeHint().height());
}

frmMain::~frmMain() = default;

void frmMain::buildControls()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("frmMainClient"));
    setCentralWidget(central);

    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    tahoma.setStyleHint(QFont::SansSerif);
    for (const ButtonDef &b : kButtons) {
        auto *button = new QPushButton(QString::fromLatin1(b.caption), central);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setGeometry(twips::rect(b.left, b.top, b.width, kButtonHeight));
        button->setFocusPolicy(Qt::TabFocus);
        button->setMouseTracking(true);
        if (b.tahoma)
            button->setFont(tahoma);
    }

    txtMain = new TextField(central);
    txtMain->setObjectName(QStringLiteral("txtMain"));
    txtMain->setGeometry(twips::rect(0, 480, 8895, 6135));

    Label1 = new QLabel(central);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label1->setGeometry(twips::rect(0, 6650, 6735, 255));

    Label2 = new QLabel(QStringLiteral("File size:"), central);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label2->setGeometry(twips::rect(6960, 6645, 1935, 255));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        ShowStatus(QString());
        Timer1->stop();
    });
    Timer1->start();

    connect(txtMain, &TextField::changed, this, &frmMain::onTextChanged);
    connect(txtMain, &TextField::keyDown, this, &frmMain::onKeyDown);
    connect(txtMain, &TextField::mouseUp, this, &frmMain::onMouseUp);
}

void frmMain::buildMenus()
{
    auto addItems = [this](QMenu *menu, std::initializer_list<ItemDef> items) {
        for (const ItemDef &it : items) {
            if (!it.name[0]) {
                menu->addSeparator();
                continue;
            }
            QAction *a = menu->addAction(QString::fromUtf8(it.caption));
            a->setObjectName(QString::fromLatin1(it.name));
            if (it.shortcut[0])
                a->setShortcut(QKeySequence(QString::fromLatin1(it.shortcut)));
        }
    };
    auto addMenu = [this](QMenu *parentMenu, const char *name, const char *caption) {
        QMenu *m = parentMenu ? parentMenu->addMenu(QString::fromUtf8(caption))
                              : menuBar()->addMenu(QString::fromUtf8(caption));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Action"));
        return m;
    };

    QMenu *file = addMenu(nullptr, "mnuFile", "&File");
    addItems(file, {{"mnuFileNew", "&New", "Ctrl+N"},
                    {"mnuFileOpen", "&Open...", "Ctrl+O"},
                    {"", "", ""},
                    {"mnuFileSave", "Save", "Ctrl+S"},
                    {"mnuFileSaveAs", "Save &As...", ""},
                    {"", "", ""}});
    // The recent files go between these two separators (hidden while empty).
    QAction *recentSep = file->addSeparator();
    recentSep->setObjectName(QStringLiteral("mnuFileRecentSeparator"));
    recentSep->setVisible(false);
    QAction *sep6 = file->addSeparator();
    sep6->setObjectName(QStringLiteral("sep6"));
    addItems(file, {{"mnuFileInfo", "File Info", ""}, {"", "", ""}, {"mnuFileExit", "E&xit", ""}});
    connect(file, &QMenu::aboutToShow, this, [this] { ShowStatus(QStringLiteral("File operations")); });
    connect(menuItem(QStringLiteral("mnuFileExit")), &QAction::triggered, this, &QWidget::close);

    QMenu *edit = addMenu(nullptr, "mnuEdit", "&Edit");
    addItems(edit, {{"mnuEditUndo", "Undo", "Ctrl+Z"},
                    {"mnuEditRedo", "Redo", ""},
                    {"", "", ""},
                    {"mnuEditCut", "Cut", "Ctrl+X"},
                    {"mnuEditCopy", "Copy", "Ctrl+C"},
                    {"mnuEditPaste", "Paste", "Ctrl+V"},
                    {"", "", ""},
                    {"mnuEditSelectAll", "Select All", "Ctrl+A"},
                    {"", "", ""},
                    {"mnuEditFind", "Find...", "F3"},
                    {"mnuEditFindReplace", "Find && Replace", "Ctrl+F3"},
                    {"", "", ""},
                    {"mnuEditPreferences", "Preferences...", "Ctrl+P"}});
    menuItem(QStringLiteral("mnuEditUndo"))->setEnabled(false);
    menuItem(QStringLiteral("mnuEditRedo"))->setEnabled(false);
    connect(menuItem(QStringLiteral("mnuEditSelectAll")), &QAction::triggered, this, [this] {
        txtMain->SetSelStart(0);
        txtMain->SetSelLength(txtMain->length());
    });

    QMenu *insert = addMenu(nullptr, "mnuInsert", "&Insert");
    addItems(insert, {{"mnuInsertHTMLTemplate", "HTML template", "Ctrl+H"},
                      {"", "", ""},
                      {"mnuInsertQuot", "&&quot;", "Ctrl+Q"},
                      {"mnuInsertLt", "&&lt;", "Ctrl+L"},
                      {"mnuInsertNdash", "&&ndash;", "Ctrl+D"},
                      {"mnuInsertAmpersand", "&&amp;", "Ctrl+U"},
                      {"", "", ""},
                      {"mnuInsertDateAndTime", "Date && Time", ""},
                      {"mnuInsertDate", "Date Only", ""},
                      {"mnuInsertTime", "Time only", ""}});

    QMenu *tools = addMenu(nullptr, "mnuTools", "&Tools");
    addItems(tools, {{"mnuToolsFont", "Font", ""},
                     {"mnuToolsDurAviri", "DurAviri", ""},
                     {"mnuToolsDidaVevavu", "DidaVevavu", ""},
                     {"mnuToolsRuzedAzerar", "RuzedAzerar", ""},
                     {"", "", ""},
                     {"mnuToolsSwatchly", "Swatchly", ""},
                     {"mnuToolsStylewright", "Stylewright", ""},
                     {"mnuToolsLeanpage", "Leanpage", ""},
                     {"mnuToolsGlyphbox", "Glyphbox", ""},
                     {"mnuToolsSnipforge", "Snipforge", ""}});

    QMenu *other = addMenu(nullptr, "mnuFunctions", "&Other");
    QMenu *caseMenu = addMenu(other, "mnuFunctionsCase", "Case");
    addItems(caseMenu, {{"mnuFunctionsCaseTransformUpperCase", "Transform to uppercase", ""},
                        {"mnuFunctionsCaseTransformLowerCase", "Transform to lowercase", ""},
                        {"", "", ""},
                        {"mnuFunctionsCaseRandom", "Random", ""}});
    QMenu *charset = addMenu(other, "mnuOtherConvertCharset", "Convert Charset");
    addItems(charset, {{"mnuOtherConvertCharsetWinKoi", "Windows-1251 --> KOI-8R", ""},
                       {"mnuOtherConvertCharsetKoiWin", "KOI8-R --> Windows-1251", ""}});

    QMenu *preview = addMenu(nullptr, "mnuPreview", "&Preview");
    addItems(preview, {{"mnuPreviewIE", "IE", ""},
                       {"mnuPreviewOpera", "Opera", ""},
                       {"mnuPreviewMozilla", "Mozilla", ""},
                       {"", "", ""},
                       {"mnuPreviewQuick", "Quick Preview", "F12"}});

    QMenu *help = addMenu(nullptr, "mnuHelp", "&Help");
    // A box of text drawn with disabled items; the blanks line the bars up.
    addItems(help, {{"mnuHelp0", "/~~~~~~~~~\\", ""},
                    {"mnuHelp1", "| Comments,     |", ""},
                    {"mnuHelp2", "| questions,      |", ""},
                    {"mnuHelp3", "| suggestions?  |", ""},
                    {"mnuHelp4", "| Send them to |", ""},
                    {"mnuHelp6", "| tagloom@localhost |", ""},
                    {"mnuHelpDontremember", "\\___________ /", ""},
                    {"mnuHelpAbout", "About", "F1"}});
    for (const char *n : {"mnuHelp0", "mnuHelp1", "mnuHelp2", "mnuHelp3", "mnuHelp4", "mnuHelp6",
                          "mnuHelpDontremember"})
        menuItem(QString::fromLatin1(n))->setEnabled(false);

    mnuPopUpTXTMAIN = new QMenu(this);
    mnuPopUpTXTMAIN->setObjectName(QStringLiteral("mnuPopUpTXTMAIN"));
    addItems(mnuPopUpTXTMAIN, {{"mnuPopUpTXTMAINCut", "Cut", ""},
                               {"mnuPopUpTXTMAINCopy", "Copy", ""},
                               {"mnuPopUpTXTMAINPaste", "Paste", ""},
                               {"", "", ""},
                               {"mnuPopUpTXTMAINSave", "Save", ""},
                               {"", "", ""},
                               {"mnuPopUpTXTMAINQuickPreview", "Quick Preview", ""}});
    mnuPopUpTXTMAIN->setDefaultAction(menuItem(QStringLiteral("mnuPopUpTXTMAINCopy")));
}

QAction *frmMain::menuItem(const QString &name) const
{
    return findChild<QAction *>(name);
}

QMenu *frmMain::menu(const QString &name) const
{
    return findChild<QMenu *>(name);
}

QPushButton *frmMain::tagButton(const QString &name) const
{
    return findChild<QPushButton *>(name);
}

QList<QPushButton *> frmMain::columnButtons() const
{
    QList<QPushButton *> list;
    for (int i = kFirstColumnButton; i < int(std::size(kButtons)); ++i)
        list << tagButton(QString::fromLatin1(kButtons[i].name));
    return list;
}

void frmMain::ShowStatus(const QString &text)
{
    Label1->setText(text);
    Timer1->start();
}

void frmMain::onTextChanged()
{
    Label2->setText(QStringLiteral("File size: %1 bytes.").arg(txtMain->length()));
    text_is_changed = true;
    emit textChanged();
}

void frmMain::onKeyDown(int key, int mask)
{
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mask != 0)
        txtMain->SetSelText(QStringLiteral("<br>"));
}

void frmMain::onMouseUp(int button, const QPoint &pos)
{
    if (button == 2)
        mnuPopUpTXTMAIN->popup(txtMain->mapToGlobal(pos));
}

void frmMain::layoutForOuterSize(int outerWidthTwips, int outerHeightTwips)
{
    for (QPushButton *b : columnButtons())
        b->move(twips::toPixels(outerWidthTwips - 960), b->y());
    txtMain->setGeometry(txtMain->x(), txtMain->y(), twips::toPixels(outerWidthTwips - 1000),
                         twips::toPixels(outerHeightTwips - 1550));
    const int statusTop = twips::toPixels(outerHeightTwips - 985);
    Label1->move(Label1->x(), statusTop);
    Label2->move(Label2->x(), statusTop);
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (isMinimized())
        return;
    const QSize frameExtra = frameGeometry().size() - geometry().size();
    setMinimumSize(twips::toPixels(kMinOuterWidthTwips) - frameExtra.width(),
                   twips::toPixels(kMinOuterHeightTwips) - frameExtra.height());
    const QSize outer = size() + frameExtra;
    layoutForOuterSize(twips::fromPixels(outer.width()), twips::fromPixels(outer.height()));
}

void frmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
}

void frmMain::mouseMoveEvent(QMouseEvent *event)
{
    ShowStatus(QString());
    QMainWindow::mouseMoveEvent(event);
}

bool frmMain::confirmClose()
{
    return true;
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    event->accept();
}
