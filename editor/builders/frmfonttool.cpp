/*
 * Collects font settings and inserts them as a font tag or as a stylesheet block. Nearly every
 * change in frmFontTool calls rebuild(), which has Builders remake both result texts in its font
 * module; Command3 inserts the tag as last built and closes the tool. Command1 instead opens
 * frmFontToolEnterObject, where a selector is picked, and its OK button rebuilds the style text,
 * inserts it and closes the Font tool. The Font tool is destroyed on closing, while the prompt is
 * only hidden.
 */
#include "frmfonttool.h"

#include "builders.h"
#include "builderwidgets.h"
#include "common/dialogs.h"
#include "common/twips.h"
#include "resources/strings.h"
#include "tags/inserttag.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

using builderwidgets::label;
using builderwidgets::place;

namespace {

QPushButton *button(QWidget *parent, const QString &caption, const char *name, int left, int top,
                    int width, int height)
{
    return place(new QPushButton(caption, parent), name, left, top, width, height);
}

/** An editable combo that keeps what is typed as typed: no completion, no new entries. */
QComboBox *editableCombo(QWidget *parent, const char *name, int left, int top, int width,
                         int height)
{
    auto *combo = place(new QComboBox(parent), name, left, top, width, height);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->setMaxVisibleItems(16);
    return combo;
}

} // namespace

frmFontTool::frmFontTool(Builders &builders, Dialogs &dialogs)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_builders(builders), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("frmFontTool"));
    // A close() destroys the window, so nothing may keep using it afterwards, and the next opening
    // starts with fresh fields.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFont(builderwidgets::classicFace());
    setFixedSize(twips::toPixels(4680), twips::toPixels(2325));

    // Left column: tooltip, colour, background; right column: bold, italic, font, size.
    Label3 = label(this, QString(), "Label3", 0, 120, 1335, 615);
    Text1 = place(new QPlainTextEdit(this), "Text1", 1320, 120, 1695, 495);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setTabChangesFocus(true);
    Label1 = label(this, QString(), "Label1", 0, 765, 855, 255);
    Text2 = place(new QLineEdit(this), "Text2", 1320, 720, 975, 375);
    Label2 = label(this, QString(), "Label2", 0, 1035, 1335, 495);
    Text3 = place(new QLineEdit(this), "Text3", 1320, 1080, 975, 375);
    Check1 = place(new QCheckBox(this), "Check1", 3120, 120, 1335, 255);
    Check2 = place(new QCheckBox(this), "Check2", 3120, 360, 1455, 255);
    Label4 = label(this, QString(), "Label4", 2400, 765, 615, 375);
    Combo1 = editableCombo(this, "Combo1", 3120, 720, 1455, 315);
    Label5 = label(this, QString(), "Label5", 2400, 1200, 615, 255);
    Text4 = place(new QLineEdit(this), "Text4", 3120, 1080, 1455, 375);

    builderwidgets::addRule(this, 120, 1680, 4560, 15);
    Command4 = button(this, QString(), "Command4", 120, 1800, 495, 375);
    Command3 = button(this, QString(), "Command3", 720, 1800, 1215, 375);
    Command1 = button(this, QString(), "Command1", 2040, 1800, 1455, 375);
    Command2 = button(this, QString(), "Command2", 3600, 1800, 975, 375);
    Command3->setDefault(true);

    auto *keys = new builderwidgets::DefaultButtonKeys(Command3, this);
    keys->watch(Text1);
    keys->watch(Combo1);

    // Runs before the connects below, so filling the widgets cannot call into Builders while the
    // window is still being built.
    Form_Load();

    connect(Text1, &QPlainTextEdit::textChanged, this, &frmFontTool::Text1_Change);
    // textChanged also fires when code sets the text, so a value put in by other code rebuilds the
    // results as well.
    for (QLineEdit *field : {Text2, Text3, Text4})
        connect(field, &QLineEdit::textChanged, this, &frmFontTool::rebuild);
    // A list entry chosen; typing into the combo's field has no handler of its own.
    connect(Combo1, &QComboBox::activated, this, &frmFontTool::rebuild);
    connect(Check1, &QCheckBox::toggled, this, &frmFontTool::rebuild);
    connect(Check2, &QCheckBox::toggled, this, &frmFontTool::rebuild);
    connect(Command3, &QPushButton::clicked, this, &frmFontTool::Command3_Click);
    connect(Command1, &QPushButton::clicked, this, &frmFontTool::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmFontTool::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &frmFontTool::Command4_Click);
}

void frmFontTool::Form_Load()
{
    const QStringList fonts = fontmodule::fontList(QFontDatabase::families());
    Combo1->addItems(fonts);
    // A default face that is not in the list gives -1, which leaves no entry selected and the
    // combo's text empty.
    Combo1->setCurrentIndex(int(fonts.indexOf(fontmodule::defaultFace())));
    // Show the start of a long font text, as the field does before it is first entered.
    Combo1->lineEdit()->setCursorPosition(0);

    setWindowTitle(LoadResString(123));
    Label3->setText(LoadResString(124));
    Label1->setText(LoadResString(125));
    Label2->setText(LoadResString(126));
    Check1->setText(LoadResString(127));
    Check2->setText(LoadResString(128));
    Command3->setText(LoadResString(129));
    Command1->setText(LoadResString(130));
    Label4->setText(LoadResString(131));
    Label5->setText(LoadResString(132));
    Command2->setText(LoadResString(119));
    Command4->setText(LoadResString(112));
}

// Reads the widgets afresh at each call, so a font name typed into the combo counts from the next
// build on, although typing it triggers none.
fontmodule::FontFields frmFontTool::fields() const
{
    fontmodule::FontFields f;
    f.face = Combo1->currentText();
    f.tooltip = builderwidgets::crlfText(Text1);
    f.color = Text2->text();
    f.background = Text3->text();
    f.size = Text4->text();
    f.bold = Check1->isChecked();
    f.italic = Check2->isChecked();
    return f;
}

// Only warns: the callers carry on with the text whatever it holds.
void frmFontTool::testRudeWord(const QString &text)
{
    if (fontmodule::isRudeWord(text))
        m_dialogs.message(this, fontmodule::rudeWordMessage(), QStringLiteral("Tagloom"),
                          Dialogs::Buttons::Ok, Dialogs::Icon::None);
}

void frmFontTool::Text1_Change()
{
    // The box also reports changes that leave its text as it was; only real ones count.
    const QString text = builderwidgets::crlfText(Text1);
    if (text == m_lastTooltip)
        return;
    // Stored before the message can appear, so a repeated signal for the same text returns above
    // instead of warning twice.
    m_lastTooltip = text;
    testRudeWord(text);
    rebuild();
}

// Both texts are remade together, since the tool can end in either insertion.
void frmFontTool::rebuild()
{
    m_builders.BuildFontTag();
    m_builders.BuildFontStyle();
}

// Inserts font_tag_text as the last rebuild left it; nothing is rebuilt here. The insertion comes
// before CloseFontTool, which ends this window.
void frmFontTool::Command3_Click()
{
    testRudeWord(Text2->text());
    InsertTag(m_builders.field(), m_builders.module1().font_tag_text);
    m_builders.CloseFontTool();
    m_builders.focusMainText();
}

// The prompt is not modal and may already be open behind another window, hence raise and activate
// after show. This tool stays open, because the prompt's OK still builds the style from its
// fields.
void frmFontTool::Command1_Click()
{
    frmFontToolEnterObject *prompt = m_builders.fontToolEnterObject();
    prompt->show();
    prompt->raise();
    prompt->activateWindow();
}

void frmFontTool::Command2_Click()
{
    m_builders.CloseFontTool();
}

void frmFontTool::Command4_Click()
{
    const Dialogs::Answer answer = m_dialogs.message(this, fontmodule::tipMessage(), tr("Tip"),
                                                     Dialogs::Buttons::YesNo, Dialogs::Icon::None);
    if (answer == Dialogs::Answer::Yes)
        m_builders.startColorPicker();
}

// Escape takes the same route as Command2, through CloseFontTool, rather than QDialog's own
// reject.
void frmFontTool::reject()
{
    Command2->click();
}

// QDialog's handler would call reject() and so click Command2. Accepting directly leaves the
// deletion to WA_DeleteOnClose, and a close() from code cannot loop back through the button.
void frmFontTool::closeEvent(QCloseEvent *event)
{
    // Unlike QDialog's own close handling, no Close button runs here.
    event->accept();
}

frmFontToolEnterObject::frmFontToolEnterObject(Builders &builders)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_builders(builders)
{
    setObjectName(QStringLiteral("frmFontToolEnterObject"));
    setModal(false);
    setFont(builderwidgets::classicFace());
    setFixedSize(twips::toPixels(4890), twips::toPixels(750));

    Label1 = label(this, LoadResString(133), "Label1", 0, 120, 3015, 615);
    // A stand-in face may need a little more height for the three lines: the window grows
    // with the label rather than cutting its last line off.
    const int needed = qMax(Label1->height(), Label1->heightForWidth(Label1->width()));
    Label1->resize(Label1->width(), needed);
    // Two pixels stay free below the label: at y 8 with 50 needed, a window under 60 pixels high
    // is made 60.
    if (Label1->y() + needed + 2 > height())
        setFixedSize(width(), Label1->y() + needed + 2);
    txtObject = editableCombo(this, "txtObject", 3000, 240, 1095, 315);
    const QStringList objects = fontmodule::cssObjects();
    txtObject->addItems(objects);
    // The list must hold span for it to be preselected; otherwise the index is -1 and the field
    // starts empty.
    txtObject->setCurrentIndex(int(objects.indexOf(QStringLiteral("span"))));
    Command1 = place(new QPushButton(tr("OK"), this), "Command1", 4200, 240, 615, 315);
    Command1->setDefault(true);
    setWindowTitle(LoadResString(134));
    placeAtStoredPosition();

    auto *keys = new builderwidgets::DefaultButtonKeys(Command1, this);
    keys->watch(txtObject);
    connect(Command1, &QPushButton::clicked, this, &frmFontToolEnterObject::Command1_Click);
}

// The primary screen need not start at 0,0 on a desktop with several screens, so its corner is
// added. Without a screen the origin stays 0,0.
void frmFontToolEnterObject::placeAtStoredPosition()
{
    QPoint origin;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        origin = screen->geometry().topLeft();
    move(origin + twips::point(1830, 1680));
}

void frmFontToolEnterObject::closeEvent(QCloseEvent *event)
{
    // The window system's close (there is no close box, but Alt+F4) is refused; the
    // program's own closing at shutdown goes through.
    if (event->spontaneous())
        event->ignore();
    else
        event->accept();
}

// The selector may have changed since the Font tool's last rebuild, and no signal of txtObject is
// connected, so the style is built again here. That has to happen before CloseFontTool discards
// the window whose fields the build reads.
void frmFontToolEnterObject::Command1_Click()
{
    hide();
    m_builders.BuildFontStyle();
    InsertTag(m_builders.field(), m_builders.module1().font_style_text);
    m_builders.CloseFontTool();
    m_builders.focusMainText();
}
