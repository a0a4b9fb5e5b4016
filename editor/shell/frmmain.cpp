#include "frmmain.h"

#include "windowregistry.h"
#include "common/classicfont.h"
#include "common/dialogs.h"
#include "common/textfield.h"
#include "common/twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSessionManager>
#include <QHash>
#include <QTabBar>
#include <QTimer>

namespace {

/** The documents' tab bar. Each change lays every tab out again and measures its name; all
 *  tabs are alike but for their names, so each name is measured once until the font or
 *  style changes. */
class DocumentTabBar : public QTabBar
{
public:
    using QTabBar::QTabBar;

    QSize tabSizeHint(int index) const override
    {
        const QString text = tabText(index);
        const auto found = m_sizes.constFind(text);
        if (found != m_sizes.cend())
            return *found;
        const QSize size = QTabBar::tabSizeHint(index);
        if (m_sizes.size() > 4096)
            m_sizes.clear();
        m_sizes.insert(text, size);
        return size;
    }

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            m_sizes.clear();
        QTabBar::changeEvent(event);
    }

private:
    mutable QHash<QString, QSize> m_sizes;
};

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

template <typename T> T *requiredChild(const QObject *window, const QString &name, const char *kind)
{
    if (T *child = window->findChild<T *>(name))
        return child;
    const QByteArray message = QStringLiteral("%1 has no %2 named \"%3\"")
                                   .arg(window->objectName(), QLatin1String(kind), name)
                                   .toUtf8();
    if (qEnvironmentVariableIsSet("TAGLOOM_STRICT_NAMES"))
        qFatal("%s", message.constData());
    qCritical("%s", message.constData());
    return nullptr;
}

} // namespace

frmMain::frmMain(Dialogs &dialogs, WindowRegistry &windows, CloseSteps closeSteps, QWidget *parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_windows(windows),
      m_closeSteps(std::move(closeSteps))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tagloom"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildControls();
    buildMenus();
    // The client area never gets smaller than the smallest outer size allows.
    centralWidget()->setMinimumSize(twips::toPixels(kMinOuterWidthTwips - kFrameWidthTwips),
                                    twips::toPixels(kMinOuterHeightTwips - kFrameHeightTwips));
    // The design's client area is below that minimum, so the window opens at the minimum.
    resize(twips::toPixels(kMinOuterWidthTwips - kFrameWidthTwips),
           twips::toPixels(kMinOuterHeightTwips - kFrameHeightTwips)
               + menuBar()->sizeHint().height());
    connect(qApp, &QGuiApplication::commitDataRequest, this, &frmMain::commitData);
}

frmMain::~frmMain() = default;

void frmMain::buildControls()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("frmMainClient"));
    central->setMouseTracking(true);
    central->installEventFilter(this);
    setCentralWidget(central);

    // "Tahoma" is a Windows face; a sans face stands in where it is missing.
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    tahoma.setStyleHint(QFont::SansSerif);
    // The controls that name no face use the classic dialog face, 8.25 pt, or a narrow
    // sans in its place, so that "<strike>" fits its 49-pixel button and a file size of
    // seven digits its size line.
    const QFont plain = classicfont::dialogFont(8.25, classicfont::StandIns::Narrow);
    for (const ButtonDef &b : kButtons) {
        auto *button = new QPushButton(QString::fromLatin1(b.caption), central);
        button->setObjectName(QString::fromLatin1(b.name));
        twips::place(button, b.left, b.top, b.width, kButtonHeight);
        button->setFocusPolicy(Qt::TabFocus);
        button->setMouseTracking(true);
        button->setFont(b.tahoma ? tahoma : plain);
    }

    txtMain = createTextField();
    txtMain->setObjectName(QStringLiteral("txtMain"));
    txtMain->show();

    Label1 = new QLabel(central);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label1->setFont(plain);
    twips::place(Label1, 0, 6650, 6735, 255);

    Label2 = new QLabel(tr("File size:"), central);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Label2->setFont(plain);
    twips::place(Label2, 6960, 6645, 1935, 255);

    // Added beside the size line, under the column of buttons: the document's encoding
    // and line-end style, in short (the tooltip says it in full).
    lblEncoding = new QLabel(central);
    lblEncoding->setObjectName(QStringLiteral("lblEncoding"));
    lblEncoding->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The file-size line's face and size; it narrows only for a name too long for it.
    lblEncoding->setFont(plain);
    twips::place(lblEncoding, kEncodingLabelLeft, 6645, 9840 - 30 - kEncodingLabelLeft, 255);
    // An addition: the caret's line and column, hidden until the View menu asks for it. It
    // takes the right end of the status line, which then narrows to make room for it (the
    // encoding label holds the place right of the size line).
    lblCaret = new QLabel(central);
    lblCaret->setObjectName(QStringLiteral("lblCaret"));
    lblCaret->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblCaret->setFont(tahoma);
    lblCaret->setAlignment(Qt::AlignCenter);
    lblCaret->setVisible(false);
    twips::place(lblCaret, kCaretLabelLeftTwips, 6650, kCaretLabelWidthTwips, 255);
    lblCaret->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        ShowStatus(QString());
        Timer1->stop();
    });
    Timer1->start();

    // The caret starts in the text field.
    txtMain->setFocus(Qt::OtherFocusReason);

    m_fieldConnections = {connect(txtMain, &TextField::changed, this, &frmMain::onTextChanged),
                          connect(txtMain, &TextField::keyDown, this, &frmMain::onKeyDown),
                          connect(txtMain, &TextField::mouseUp, this, &frmMain::onMouseUp),
                          connect(txtMain, &TextField::contextMenuKey, this,
                                  &frmMain::showContextMenu)};
}

TextField *frmMain::createTextField()
{
    auto *field = new TextField(centralWidget());
    field->setObjectName(QStringLiteral("txtMainHidden"));
    field->hide();
    if (txtMain)
        field->setGeometry(txtMain->geometry());
    else
        twips::place(field, 0, 480, 8895, 6135);
    field->SetBackColor(0xFFFFFF);
    // A vertical scroll bar only: long lines wrap at the field's width.
    field->setWrapMode(QsciScintilla::WrapWord);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return field;
}

void frmMain::showField(TextField *field)
{
    if (!field || field == txtMain)
        return;
    for (const QMetaObject::Connection &c : std::as_const(m_fieldConnections))
        disconnect(c);
    TextField *old = txtMain;
    // The keys go to the field shown whenever they went to a field before (also while the
    // window is not shown yet): never to a hidden document.
    QWidget *focused = focusWidget();
    const bool hadFocus = !focused || focused == old || qobject_cast<TextField *>(focused);
    if (old) {
        field->setGeometry(old->geometry());
        old->setObjectName(QStringLiteral("txtMainHidden"));
    }
    // Only the field shown answers to its control name.
    txtMain = field;
    field->setObjectName(QStringLiteral("txtMain"));
    field->show();
    if (old)
        old->hide();
    m_fieldConnections = {connect(field, &TextField::changed, this, &frmMain::onTextChanged),
                          connect(field, &TextField::keyDown, this, &frmMain::onKeyDown),
                          connect(field, &TextField::mouseUp, this, &frmMain::onMouseUp),
                          connect(field, &TextField::contextMenuKey, this,
                                  &frmMain::showContextMenu)};
    updateSizeLine();
    if (hadFocus)
        field->setFocus(Qt::OtherFocusReason);
}

QTabBar *frmMain::tabBar()
{
    if (!m_tabBar) {
        m_tabBar = new DocumentTabBar(centralWidget());
        m_tabBar->setObjectName(QStringLiteral("tabDocuments"));
        m_tabBar->setDocumentMode(true);
        m_tabBar->setTabsClosable(true);
        m_tabBar->setMovable(true);
        m_tabBar->setExpanding(false);
        m_tabBar->setUsesScrollButtons(true);
        // Names are shown whole, the bar scrolls: eliding them made every added tab lay out
        // every other one again (most of opening a hundred files at once).
        m_tabBar->setElideMode(Qt::ElideNone);
        m_tabBar->setFocusPolicy(Qt::NoFocus);
        m_tabBar->setContextMenuPolicy(Qt::CustomContextMenu);
        m_tabBar->hide();
    }
    return m_tabBar;
}

bool frmMain::tabBarShown() const
{
    return m_tabBar && !m_tabBar->isHidden();
}

void frmMain::setTabBarShown(bool shown)
{
    if (shown == tabBarShown())
        return;
    tabBar()->setVisible(shown);
    const QSize outer = outerSizeTwips();
    layoutForOuterSize(outer.width(), outer.height());
}

void frmMain::buildMenus()
{
    auto addItems = [this](QMenu *menu, std::initializer_list<ItemDef> items) {
        for (const ItemDef &it : items) {
            if (!it.name[0]) {
                menu->addSeparator();
                continue;
            }
            QAction *a = menu->addAction(tr(it.caption));
            a->setObjectName(QString::fromLatin1(it.name));
            if (it.shortcut[0])
                a->setShortcut(QKeySequence(QString::fromLatin1(it.shortcut)));
        }
    };
    auto addMenu = [this](QMenu *parentMenu, const char *name, const char *caption) {
        QMenu *m = parentMenu ? parentMenu->addMenu(tr(caption)) : menuBar()->addMenu(tr(caption));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name) + QStringLiteral("Action"));
        return m;
    };

    QMenu *file = addMenu(nullptr, "mnuFile", QT_TR_NOOP("&File"));
    addItems(file, {{"mnuFileNew", QT_TR_NOOP("&New"), "Ctrl+N"},
                    {"mnuFileOpen", QT_TR_NOOP("&Open..."), "Ctrl+O"},
                    {"", "", ""},
                    {"mnuFileSave", QT_TR_NOOP("Save"), "Ctrl+S"},
                    {"mnuFileSaveAs", QT_TR_NOOP("Save &As..."), ""},
                    // Added after the designed items: the document's own encoding.
                    {"mnuFileReopenEncoding", QT_TR_NOOP("Reopen with En&coding..."), ""},
                    {"mnuFileSaveEncoding", QT_TR_NOOP("Save with Encodin&g..."), ""},
                    {"", "", ""}});
    // The recent files go between these two separators (hidden while empty).
    QAction *recentSep = file->addSeparator();
    recentSep->setObjectName(QStringLiteral("mnuFileRecentSeparator"));
    recentSep->setVisible(false);
    QAction *sep6 = file->addSeparator();
    sep6->setObjectName(QStringLiteral("sep6"));
    addItems(file, {{"mnuFileInfo", QT_TR_NOOP("File Info"), ""},
                    {"", "", ""},
                    {"mnuFileExit", QT_TR_NOOP("E&xit"), ""}});
    // Added at the end, so that no designed item moves: several documents in tabs.
    addItems(file, {{"", "", ""},
                    {"mnuFileNewTab", QT_TR_NOOP("New &Tab"), "Ctrl+T"},
                    {"mnuFileOpenInNewTab", QT_TR_NOOP("Open in New Ta&b..."), "Ctrl+Shift+O"},
                    {"mnuFileSaveAll", QT_TR_NOOP("Save A&ll"), "Ctrl+Shift+S"},
                    {"mnuFileCloseTab", QT_TR_NOOP("Clos&e Tab"), "Ctrl+W"},
                    {"mnuFileOpenInTabs", QT_TR_NOOP("Open &Files in New Tabs"), ""}});
    requireMenuItem(QStringLiteral("mnuFileOpenInTabs"))->setCheckable(true);
    // Added with them: the document's line breaks made one kind.
    QMenu *lineEnds = addMenu(file, "mnuFileLineEnds", QT_TR_NOOP("L&ine Ends"));
    addItems(lineEnds, {{"mnuFileLineEndsLf", QT_TR_NOOP("&LF (Linux, macOS)"), ""},
                        {"mnuFileLineEndsCrLf", QT_TR_NOOP("&CR LF (Windows)"), ""},
                        {"mnuFileLineEndsCr", QT_TR_NOOP("C&R (old Mac)"), ""}});
    connect(file, &QMenu::aboutToShow, this, [this] { ShowStatus(tr("File operations")); });
    connect(requireMenuItem(QStringLiteral("mnuFileExit")), &QAction::triggered, this,
            &QWidget::close);

    QMenu *edit = addMenu(nullptr, "mnuEdit", QT_TR_NOOP("&Edit"));
    addItems(edit, {{"mnuEditUndo", QT_TR_NOOP("Undo"), "Ctrl+Z"},
                    {"mnuEditRedo", QT_TR_NOOP("Redo"), ""},
                    {"", "", ""},
                    {"mnuEditCut", QT_TR_NOOP("Cut"), "Ctrl+X"},
                    {"mnuEditCopy", QT_TR_NOOP("Copy"), "Ctrl+C"},
                    {"mnuEditPaste", QT_TR_NOOP("Paste"), "Ctrl+V"},
                    {"", "", ""},
                    {"mnuEditSelectAll", QT_TR_NOOP("Select All"), "Ctrl+A"},
                    {"", "", ""},
                    {"mnuEditFind", QT_TR_NOOP("Find..."), "F3"},
                    {"mnuEditFindReplace", QT_TR_NOOP("Find && Replace"), "Ctrl+F3"},
                    {"", "", ""},
                    {"mnuEditPreferences", QT_TR_NOOP("Preferences..."), "Ctrl+P"}});
    // Additions, after the designed items.
    addItems(edit,
             {{"", "", ""},
              {"mnuEditManyUndo", QT_TR_NOOP("Many &Undo Levels"), ""},
              {"mnuEditTagsWrap", QT_TR_NOOP("Tags &Wrap Selection"), ""},
              {"mnuEditAdvancedFind", QT_TR_NOOP("&Advanced Find && Replace..."), "Ctrl+Shift+F"},
              {"mnuEditCharsToEntities", QT_TR_NOOP("Characters to &Entities"), ""},
              {"mnuEditEntitiesToChars", QT_TR_NOOP("E&ntities to Characters"), ""}});
    for (const char *n : {"mnuEditManyUndo", "mnuEditTagsWrap"})
        requireMenuItem(QString::fromLatin1(n))->setCheckable(true);
    requireMenuItem(QStringLiteral("mnuEditUndo"))->setEnabled(false);
    QAction *redo = requireMenuItem(QStringLiteral("mnuEditRedo"));
    redo->setEnabled(false);
    // Two more keys for Redo; the designed item still shows no shortcut.
    redo->setShortcuts({QKeySequence(), QKeySequence(Qt::CTRL | Qt::Key_Y),
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    QAction *selectAll = requireMenuItem(QStringLiteral("mnuEditSelectAll"));
    connect(selectAll, &QAction::triggered, this, [this] {
        txtMain->SetSelStart(0);
        txtMain->SetSelLength(txtMain->length());
    });

    QMenu *insert = addMenu(nullptr, "mnuInsert", QT_TR_NOOP("&Insert"));
    addItems(insert, {{"mnuInsertHTMLTemplate", QT_TR_NOOP("HTML template"), "Ctrl+H"},
                      {"", "", ""},
                      {"mnuInsertQuot", "&&quot;", "Ctrl+Q"},
                      {"mnuInsertLt", "&&lt;", "Ctrl+L"},
                      {"mnuInsertNdash", "&&ndash;", "Ctrl+D"},
                      {"mnuInsertAmpersand", "&&amp;", "Ctrl+U"},
                      {"", "", ""},
                      {"mnuInsertDateAndTime", QT_TR_NOOP("Date && Time"), ""},
                      {"mnuInsertDate", QT_TR_NOOP("Date Only"), ""},
                      {"mnuInsertTime", QT_TR_NOOP("Time only"), ""}});

    QMenu *tools = addMenu(nullptr, "mnuTools", QT_TR_NOOP("&Tools"));
    addItems(tools, {{"mnuToolsFont", QT_TR_NOOP("Font"), ""},
                     {"mnuToolsDurAviri", QT_TR_NOOP("DurAviri"), ""},
                     {"mnuToolsDidaVevavu", QT_TR_NOOP("DidaVevavu"), ""},
                     {"mnuToolsRuzedAzerar", QT_TR_NOOP("RuzedAzerar"), ""},
                     {"", "", ""},
                     {"mnuToolsSwatchly", QT_TR_NOOP("Swatchly"), ""},
                     {"mnuToolsStylewright", QT_TR_NOOP("Stylewright"), ""},
                     {"mnuToolsLeanpage", QT_TR_NOOP("Leanpage"), ""},
                     {"mnuToolsGlyphbox", QT_TR_NOOP("Glyphbox"), ""},
                     {"mnuToolsSnipforge", QT_TR_NOOP("Snipforge"), ""}});

    QMenu *other = addMenu(nullptr, "mnuFunctions", QT_TR_NOOP("&Other"));
    QMenu *caseMenu = addMenu(other, "mnuFunctionsCase", QT_TR_NOOP("Case"));
    addItems(caseMenu,
             {{"mnuFunctionsCaseTransformUpperCase", QT_TR_NOOP("Transform to uppercase"), ""},
              {"mnuFunctionsCaseTransformLowerCase", QT_TR_NOOP("Transform to lowercase"), ""},
              {"", "", ""},
              {"mnuFunctionsCaseRandom", QT_TR_NOOP("Random"), ""}});
    QMenu *charset = addMenu(other, "mnuOtherConvertCharset", QT_TR_NOOP("Convert Charset"));
    addItems(charset,
             {{"mnuOtherConvertCharsetWinKoi", QT_TR_NOOP("Windows-1251 --> KOI-8R"), ""},
              {"mnuOtherConvertCharsetKoiWin", QT_TR_NOOP("KOI8-R --> Windows-1251"), ""}});

    QMenu *preview = addMenu(nullptr, "mnuPreview", QT_TR_NOOP("&Preview"));
    addItems(preview, {{"mnuPreviewIE", QT_TR_NOOP("IE"), ""},
                       {"mnuPreviewOpera", QT_TR_NOOP("Opera"), ""},
                       {"mnuPreviewMozilla", QT_TR_NOOP("Mozilla"), ""},
                       {"", "", ""},
                       {"mnuPreviewQuick", QT_TR_NOOP("Quick Preview"), "F12"}});

    // Additions: switches of how the field looks and of the window, each one remembered.
    QMenu *view = addMenu(nullptr, "mnuView", QT_TR_NOOP("&View"));
    addItems(view, {{"mnuViewHighlighting", QT_TR_NOOP("Syntax &Highlighting"), ""},
                    {"mnuViewLineNumbers", QT_TR_NOOP("Line &Numbers"), ""},
                    {"mnuViewCaretPosition", QT_TR_NOOP("&Caret Position"), ""},
                    {"mnuViewLivePreview", QT_TR_NOOP("&Live Preview"), ""},
                    {"", "", ""},
                    {"mnuViewRememberSize", QT_TR_NOOP("&Remember Window Size"), ""},
                    {"mnuViewFileNameInTitle", QT_TR_NOOP("Show File Name in &Title"), ""},
                    {"mnuViewRestoreSession", QT_TR_NOOP("Restore Open &Documents"), ""},
                    {"mnuViewOneWindow", QT_TR_NOOP("Use One &Window"), ""},
                    {"", "", ""},
                    {"mnuViewNextTab", QT_TR_NOOP("Ne&xt Tab"), "Ctrl+PgDown"},
                    {"mnuViewPreviousTab", QT_TR_NOOP("&Previous Tab"), "Ctrl+PgUp"}});
    for (const char *n : {"mnuViewHighlighting", "mnuViewLineNumbers", "mnuViewCaretPosition",
                          "mnuViewLivePreview", "mnuViewRememberSize", "mnuViewFileNameInTitle",
                          "mnuViewRestoreSession", "mnuViewOneWindow"})
        requireMenuItem(QString::fromLatin1(n))->setCheckable(true);

    QMenu *help = addMenu(nullptr, "mnuHelp", QT_TR_NOOP("&Help"));
    // A box of text drawn with disabled items; the blanks line the bars up.
    addItems(help, {{"mnuHelp0", "/~~~~~~~~~\\", ""},
                    {"mnuHelp1", QT_TR_NOOP("| Comments,     |"), ""},
                    {"mnuHelp2", QT_TR_NOOP("| questions,      |"), ""},
                    {"mnuHelp3", QT_TR_NOOP("| suggestions?  |"), ""},
                    {"mnuHelp4", QT_TR_NOOP("| Send them to |"), ""},
                    {"mnuHelp6", "| tagloom@example.org  |", ""},
                    {"mnuHelpDontremember", "\\___________ /", ""},
                    {"mnuHelpAbout", QT_TR_NOOP("About"), "F1"}});
    // Added beside About: the user guide in the browser.
    help->addAction(tr("Guide"))->setObjectName(QStringLiteral("mnuHelpGuide"));
    for (const char *n : {"mnuHelp0", "mnuHelp1", "mnuHelp2", "mnuHelp3", "mnuHelp4", "mnuHelp6",
                          "mnuHelpDontremember"})
        requireMenuItem(QString::fromLatin1(n))->setEnabled(false);

    mnuPopUpTXTMAIN = new QMenu(this);
    mnuPopUpTXTMAIN->setObjectName(QStringLiteral("mnuPopUpTXTMAIN"));
    addItems(mnuPopUpTXTMAIN, {{"mnuPopUpTXTMAINCut", QT_TR_NOOP("Cut"), ""},
                               {"mnuPopUpTXTMAINCopy", QT_TR_NOOP("Copy"), ""},
                               {"mnuPopUpTXTMAINPaste", QT_TR_NOOP("Paste"), ""},
                               {"", "", ""},
                               {"mnuPopUpTXTMAINSave", QT_TR_NOOP("Save"), ""},
                               {"", "", ""},
                               {"mnuPopUpTXTMAINQuickPreview", QT_TR_NOOP("Quick Preview"), ""}});
    mnuPopUpTXTMAIN->setDefaultAction(requireMenuItem(QStringLiteral("mnuPopUpTXTMAINCopy")));

    // Added: a click on the encoding label offers the two encoding commands of the File menu.
    mnuPopUpEncoding = new QMenu(this);
    mnuPopUpEncoding->setObjectName(QStringLiteral("mnuPopUpEncoding"));
    addItems(mnuPopUpEncoding,
             {{"mnuPopUpEncodingReopen", QT_TR_NOOP("Reopen with En&coding..."), ""},
              {"mnuPopUpEncodingSave", QT_TR_NOOP("Save with Encodin&g..."), ""}});
    lblEncoding->installEventFilter(this);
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

QAction *frmMain::requireMenuItem(const QString &name) const
{
    return requiredChild<QAction>(this, name, "menu item");
}

QMenu *frmMain::requireMenu(const QString &name) const
{
    return requiredChild<QMenu>(this, name, "menu");
}

QPushButton *frmMain::requireTagButton(const QString &name) const
{
    return requiredChild<QPushButton>(this, name, "tag button");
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
    // Enabling a running timer does not restart it: the text goes at the next tick.
    if (!Timer1->isActive())
        Timer1->start();
}

void frmMain::onTextChanged()
{
    updateSizeLine();
    text_is_changed = true;
    emit textChanged();
}

void frmMain::updateSizeLine()
{
    const QString sizeLine = tr("File size: %1 bytes.").arg(txtMain->length());
    Label2->setText(sizeLine);
    // Eight digits and more do not fit the design's width in the stand-in face: the face
    // narrows step by step rather than cutting the line off.
    QFont f = Label2->font();
    f.setPointSizeF(8.25);
    const int room = Label2->contentsRect().width() - 2;
    while (QFontMetrics(f).horizontalAdvance(sizeLine) > room && f.pointSizeF() > 6.0)
        f.setPointSizeF(f.pointSizeF() - 0.25);
    if (f != Label2->font())
        Label2->setFont(f);
}

void frmMain::onKeyDown(int key, int mask)
{
    // Enter with Shift, Ctrl or Alt puts a line-break tag before the usual new line.
    const int modifiers = TextField::ShiftBit | TextField::CtrlBit | TextField::AltBit;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (mask & modifiers) != 0)
        txtMain->SetSelText(QStringLiteral("<br>"));
}

void frmMain::onMouseUp(int button, const QPoint &pos)
{
    // The selection is left alone, so the menu's Cut and Copy act on it.
    if (button == 2)
        showContextMenu(pos);
}

void frmMain::showContextMenu(const QPoint &pos)
{
    if (m_beforeContextMenu && m_beforeContextMenu(pos))
        return;
    mnuPopUpTXTMAIN->setDefaultAction(menuItem(QStringLiteral("mnuPopUpTXTMAINCopy")));
    mnuPopUpTXTMAIN->popup(txtMain->viewport()->mapToGlobal(pos));
}

// The resize rules are written for the outer size of a window with the classic frame:
// caption, borders and menu bar included. Here the outer size is the client area (the
// central widget, below Qt's own menu bar) plus that classic frame (kFrameWidthTwips,
// kFrameHeightTwips), whatever frame and menu bar height the window system really uses.
// So the controls keep the design's distances to the client area's edges: the column
// 7 px from the right edge, the status lines 2 px above the bottom, under the text field.
QSize frmMain::outerSizeTwips() const
{
    const QSize client = centralWidget()->size();
    return QSize(twips::fromPixels(client.width()) + kFrameWidthTwips,
                 twips::fromPixels(client.height()) + kFrameHeightTwips);
}

void frmMain::layoutForOuterSize(int outerWidthTwips, int outerHeightTwips)
{
    // Below the smallest outer size the window snaps back to it (the resize runs these
    // rules again), so the rules below work with the snapped size.
    const int width = qMax(outerWidthTwips, int(kMinOuterWidthTwips));
    const int height = qMax(outerHeightTwips, int(kMinOuterHeightTwips));
    const QSize now = outerSizeTwips();
    if (now.width() < kMinOuterWidthTwips || now.height() < kMinOuterHeightTwips) {
        resize(size()
               + QSize(twips::toPixels(qMax(0, kMinOuterWidthTwips - now.width())),
                       twips::toPixels(qMax(0, kMinOuterHeightTwips - now.height()))));
    }

    for (QPushButton *b : columnButtons())
        b->move(twips::toPixels(width - 960), b->y());
    placeField(width, height);
    const int statusTop = twips::toPixels(height - 985);
    Label1->move(Label1->x(), statusTop);
    Label2->move(Label2->x(), statusTop);
    lblCaret->move(lblCaret->x(), statusTop);
    lblEncoding->setGeometry(lblEncoding->x(), statusTop,
                             qMax(1, twips::toPixels(width - kFrameWidthTwips - 30)
                                         - lblEncoding->x()),
                             lblEncoding->height());
    fitEncodingLabel();
}

void frmMain::placeField(int widthTwips, int heightTwips)
{
    const int top = twips::toPixels(480);
    const int fieldWidth = twips::toPixels(widthTwips - 1000);
    int tabs = 0;
    if (tabBarShown()) {
        tabs = m_tabBar->sizeHint().height();
        m_tabBar->setGeometry(txtMain->x(), top, fieldWidth, tabs);
    }
    txtMain->setGeometry(txtMain->x(), top + tabs, fieldWidth,
                         qMax(1, twips::toPixels(heightTwips - 1550) - tabs));
}

void frmMain::ShowEncoding(const QString &shortText, const QString &description)
{
    lblEncoding->setText(shortText);
    lblEncoding->setToolTip(description);
    fitEncodingLabel();
}

void frmMain::fitEncodingLabel()
{
    // As the size line does, the face narrows rather than cutting the text off.
    // The label's own size hint counts its frame and margins beside the text.
    QFont f = lblEncoding->font();
    f.setPointSizeF(8.25);
    lblEncoding->setFont(f);
    while (lblEncoding->sizeHint().width() > lblEncoding->width() && f.pointSizeF() > 5.0) {
        f.setPointSizeF(f.pointSizeF() - 0.25);
        lblEncoding->setFont(f);
    }
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblCaret && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        const int full = 6735;
        Label1->resize(twips::toPixels(event->type() == QEvent::Show ? kCaretLabelLeftTwips - 30
                                                                     : full),
                       Label1->height());
    }
    if (watched == lblEncoding && event->type() == QEvent::MouseButtonRelease) {
        mnuPopUpEncoding->popup(lblEncoding->mapToGlobal(QPoint(0, 0)));
        return true;
    }
    if (watched == centralWidget()) {
        if (event->type() == QEvent::Resize) {
            if (!isMinimized()) {
                const QSize outer = outerSizeTwips();
                layoutForOuterSize(outer.width(), outer.height());
            }
        } else if (event->type() == QEvent::MouseMove) {
            // Only the bare surface clears the status line; moves over a control that
            // reach here from the control are not the window's own.
            auto *move = static_cast<QMouseEvent *>(event);
            if (!centralWidget()->childAt(move->position().toPoint()))
                ShowStatus(QString());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    // The layout follows the client area's own resize (eventFilter), which comes after
    // the menu bar took its height.
    QMainWindow::resizeEvent(event);
}

void frmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        emit activated();
    // Sizes that changed while minimised take effect when the window comes back.
    if (event->type() == QEvent::WindowStateChange && !isMinimized()) {
        const QSize outer = outerSizeTwips();
        layoutForOuterSize(outer.width(), outer.height());
    }
}

void frmMain::mouseMoveEvent(QMouseEvent *event)
{
    // The client area's own moves are handled in eventFilter(); what arrives here came
    // up from a control.
    QMainWindow::mouseMoveEvent(event);
}

QString frmMain::saveFailedOnCloseText()
{
    return tr("The document could not be saved. The editor stays open, so that "
              "it can be saved under another name.");
}

bool frmMain::confirmClose()
{
    if (m_closeSteps.eachDocument)
        return m_closeSteps.eachDocument([this] { return confirmCloseOne(); });
    return confirmCloseOne();
}

bool frmMain::confirmCloseOne()
{
    if (text_is_changed && !m_askOnClose && m_closeSteps.keep)
        m_closeSteps.keep();
    if (!text_is_changed || !m_askOnClose)
        return true;
    const Dialogs::Answer answer = m_dialogs.message(this, tr("Save document?"),
                                                     tr("Document Not Saved"),
                                                     Dialogs::Buttons::YesNoCancel,
                                                     Dialogs::Icon::None);
    switch (answer) {
    case Dialogs::Answer::Yes:
        // Leaving the save dialog with Cancel still closes the window. A write that
        // failed would lose the document without a word: the window stays open instead.
        if (m_closeSteps.save && !m_closeSteps.save()) {
            m_dialogs.message(this, saveFailedOnCloseText(), QString(), Dialogs::Buttons::Ok,
                              Dialogs::Icon::Warning);
            return false;
        }
        return true;
    case Dialogs::Answer::No:
        if (m_closeSteps.discard)
            m_closeSteps.discard();
        return true;
    default:
        return false;
    }
}

void frmMain::closeOtherWindows()
{
    if (m_closeSteps.storeRecentList)
        m_closeSteps.storeRecentList();
    for (const QPointer<QWidget> &w : m_windows.windowsNewestFirst(this)) {
        if (w)
            w->close();
    }
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    // A window that closes the main window from its own close handling finds it closing.
    m_closing = true;
    closeOtherWindows();
    m_closing = false;
    event->accept();
}

bool frmMain::closeForSessionEnd(bool interactionAllowed)
{
    if (!isVisible())
        return true;
    m_askOnClose = interactionAllowed;
    const bool closed = close();
    m_askOnClose = true;
    return closed;
}

void frmMain::commitData(QSessionManager &manager)
{
    if (!closeForSessionEnd(manager.allowsInteraction()))
        manager.cancel();
}
