/*
 * Runs a one-window editor that turns form values into CSS rules and collects them in a text area.
 * The constructor builds and places the controls, connects the buttons, widens tick boxes whose
 * captions do not fit, and fills the font list last. "Add style" takes a snapshot of the controls
 * through fields(), has BuildRule format it and appends the result to the text area. From then on
 * the text area is the only source: Save and Copy both read it through txtMainText(), so hand
 * edits count and later changes to the controls do not. Document positions and text offsets
 * differ, because a line break is one character in the document and two (CR LF) in the text read
 * from it.
 */
#include "form1.h"

#include "stylerules.h"

#include "common/classicfont.h"
#include "common/dialogs.h"
#include "common/twips.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>

namespace stylewright {

namespace {
QCheckBox *makeCheck(QWidget *parent, const char *name, const QString &caption, int left, int top,
                     int width, int height, const QString &tip = QString())
{
    auto *check = new QCheckBox(caption, parent);
    check->setObjectName(QLatin1String(name));
    twips::place(check, left, top, width, height);
    if (!tip.isEmpty())
        check->setToolTip(tip);
    return check;
}

QLineEdit *makeText(QWidget *parent, const char *name, const QString &text, int left, int top,
                    int width, int height, const QString &tip)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1String(name));
    twips::place(edit, left, top, width, height);
    edit->setToolTip(tip);
    return edit;
}

/** An editable combo whose typed text stays exactly as typed: no completion that could
 *  change its case, and Enter adds nothing to the list. */
QComboBox *makeCombo(QWidget *parent, const char *name, const QStringList &items,
                     const QString &initial, int left, int top, int width, int height,
                     const QString &tip = QString())
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    // Has to come before the completer and cursor calls: a combo has a line edit, and accepts a
    // completer, only while it is editable.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->setMaxVisibleItems(8);
    combo->addItems(items);
    // An initial text that is not in the list gives index -1, meaning no current entry. The edit
    // text is set afterwards because changing the index overwrites it.
    combo->setCurrentIndex(items.indexOf(initial));
    combo->setEditText(initial);
    // Shows the beginning of a text too long for the field instead of its end.
    combo->lineEdit()->setCursorPosition(0);
    twips::place(combo, left, top, width, height);
    if (!tip.isEmpty())
        combo->setToolTip(tip);
    return combo;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, int left,
                        int top, int width, int height)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    twips::place(button, left, top, width, height);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}
} // namespace

// Compares whole names, case included, so a family such as "Noto Serif" stays. The order of the
// input is kept, and fontList sorts later.
QStringList withoutGenericAliases(const QStringList &families)
{
    static const QStringList aliases = {QStringLiteral("Monospace"), QStringLiteral("Sans Serif"),
                                        QStringLiteral("Serif")};
    QStringList out;
    for (const QString &family : families)
        if (!aliases.contains(family))
            out << family;
    return out;
}

QStringList screenFontFamilies()
{
    QStringList out;
    const QStringList families = QFontDatabase::families();
    // Private families are the ones the system reserves for its own interface; a page naming one
    // could not count on it.
    for (const QString &family : families)
        if (!QFontDatabase::isPrivateFamily(family))
            out << family;
    return withoutGenericAliases(out);
}

Form1::Form1(Dialogs &dialogs, const QStringList &systemFonts, QWidget *parent)
    : QWidget(parent, Qt::Window), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Stylewright"));
    // The places were drawn for the classic 8-point dialog face; without it, narrow faces
    // with Arial's metrics (named before any generic sans face) keep the captions inside.
    setFont(classicfont::dialogFont(8, classicfont::StandIns::Narrow));
    // Sizeable, but the controls keep their design places.
    resize(twips::toPixels(6720), twips::toPixels(3600));

    // The bold face is derived from the label's inherited font, so the window's font has to be set
    // before this.
    Label1 = new QLabel(tr("CSS object:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(classicfont::bolded(Label1->font()));
    twips::place(Label1, 120, 180, 1215, 255);
    Combo1 = makeCombo(this, "Combo1", selectorList(), QStringLiteral("span"), 1440, 120, 2055,
                       315);

    // All six boxes start unticked. The values beside them are only suggestions, and BuildRule
    // writes a property only when its box is ticked.
    Check1 = makeCheck(this, "Check1", QStringLiteral("font-family"), 120, 480, 1095, 375,
                       QString::fromUtf8("Выбор гарнитуры для текста"));
    // Filled at load; its edit text is set there too.
    Combo2 = makeCombo(this, "Combo2", {}, QString(), 1440, 480, 2055, 315,
                       tr("List of available fonts"));

    Check2 = makeCheck(this, "Check2", QStringLiteral("font-size"), 120, 1000, 1215, 255,
                       QString::fromUtf8("Размер шрифта"));
    Text1 = makeText(this, "Text1", QStringLiteral("10"), 1440, 960, 1215, 315, tr("Font size"));
    Combo3 = makeCombo(this, "Combo3", sizeUnitList(), QStringLiteral("pt"), 2760, 960, 735, 315,
                       tr("Unit"));

    Check3 = makeCheck(this, "Check3", QStringLiteral("color"), 120, 1440, 1335, 255,
                       QString::fromUtf8("Цвет элемента"));
    Text2 = makeText(this, "Text2", QStringLiteral("#FFCCCC"), 1800, 1440, 1695, 285,
                     tr("Color. Use Swatchly program."));

    Check4 = makeCheck(this, "Check4", QStringLiteral("background-color"), 120, 1800, 1575, 255);
    Text3 = makeText(this, "Text3", QStringLiteral("white"), 1800, 1800, 1695, 285,
                     tr("Color. Use Swatchly program."));

    Check5 = makeCheck(this, "Check5", QStringLiteral("text-decoration"), 120, 2180, 1455, 255);
    Combo4 = makeCombo(this, "Combo4", textDecorationList(), QStringLiteral("none"), 1800, 2160,
                       1695, 315);

    Check6 = makeCheck(this, "Check6", QStringLiteral("text-align"), 120, 2580, 1575, 195);
    Combo5 = makeCombo(this, "Combo5", textAlignList(), QStringLiteral("justify"), 1800, 2520, 1695,
                       315);

    txtMain = new QPlainTextEdit(this);
    txtMain->setObjectName(QStringLiteral("txtMain"));
    twips::place(txtMain, 3600, 120, 3015, 2775);
    txtMain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without a horizontal bar, long lines wrap at the edge of the area; wrapping adds no line
    // break to the text that is saved or copied.
    txtMain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtMain->setTabChangesFocus(false);

    Command5 = makeButton(this, "Command5", tr("Add style"), 0, 3120, 1455, 375);
    Command4 = makeButton(this, "Command4", tr("Tip"), 1560, 3120, 1215, 375);
    Command1 = makeButton(this, "Command1", tr("Save"), 2880, 3120, 1215, 375);
    Command3 = makeButton(this, "Command3", tr("Copy"), 4200, 3120, 1215, 375);
    Command2 = makeButton(this, "Command2", tr("Exit"), 5520, 3120, 1095, 375);

    connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);

    // Needs every tick box and its right-hand neighbour in place, since it measures the gap
    // between them.
    fitCheckBoxes();
    Form_Load(systemFonts);
}

void Form1::Form_Load(const QStringList &systemFonts)
{
    // Adding entries to an empty combo makes the first one current and copies it into the edit
    // field, so the index and the text are set only after this.
    Combo2->addItems(fontList(systemFonts));
    // The lower-case initial text is not one of the entries.
    Combo2->setCurrentIndex(-1);
    Combo2->setEditText(QStringLiteral("Helvetica,Arial,sans-serif"));
    Combo2->lineEdit()->setCursorPosition(0);
}

// Compares each box's design place with the size its caption asks for and only ever enlarges for
// the caption, up to the space available in the row.
void Form1::fitCheckBoxes()
{
    // The window's font may be wider than the one the places were drawn for: a caption that
    // does not fit grows its box into the free space up to the value control on its right.
    const struct {
        QCheckBox *check;
        QWidget *right;
    } rows[] = {
        {Check1, Combo2}, {Check2, Text1},  {Check3, Text2},
        {Check4, Text3},  {Check5, Combo4}, {Check6, Combo5},
    };
    for (const auto &row : rows) {
        QRect place = row.check->geometry();
        const QSize hint = row.check->sizeHint();
        // Leaves two pixels free before the value control. With the box at x = 8 and the control
        // at x = 96, room is 86: a caption needing 80 gets 80, one needing 100 gets 86.
        const int room = row.right->x() - place.x() - 2;
        if (hint.width() > place.width())
            place.setWidth(qMin(hint.width(), room));
        if (hint.height() > place.height()) {
            // Splits the extra height above and below so the row stays centred. For grow = 5 the
            // top moves up 2 and the bottom down 3, which loses no pixel to rounding.
            const int grow = hint.height() - place.height();
            place.adjust(0, -grow / 2, 0, grow - grow / 2);
        }
        row.check->setGeometry(place);
    }
}

// Starts from the raw text because toPlainText() would turn no-break spaces into ordinary ones.
QString Form1::txtMainText() const
{
    return crLfFromDocumentText(txtMain->document()->toRawText());
}

// Values are read whether or not their box is ticked; the ticks travel along as flags. For the
// editable combos currentText() is what was typed, even if it is not in the list.
RuleFields Form1::fields() const
{
    RuleFields f;
    f.selector = Combo1->currentText();
    f.fontFamily = Check1->isChecked();
    f.fontFamilyValue = Combo2->currentText();
    f.fontSize = Check2->isChecked();
    f.fontSizeValue = Text1->text();
    f.fontSizeUnit = Combo3->currentText();
    f.color = Check3->isChecked();
    f.colorValue = Text2->text();
    f.backgroundColor = Check4->isChecked();
    f.backgroundColorValue = Text3->text();
    f.textDecoration = Check5->isChecked();
    f.textDecorationValue = Combo4->currentText();
    f.textAlign = Check6->isChecked();
    f.textAlignValue = Combo5->currentText();
    return f;
}

void Form1::Command5_Click()
{
    // Appended at the end, whatever the user typed there stays; the caret follows the rule.
    QTextCursor cursor(txtMain->document());
    cursor.movePosition(QTextCursor::End);
    // insertText turns each CR LF of the rule into a single paragraph break, which txtMainText()
    // later turns back into CR LF.
    cursor.insertText(BuildRule(fields()));
    // The widget has to take over this cursor first, since ensureCursorVisible() scrolls to the
    // widget's own caret.
    txtMain->setTextCursor(cursor);
    txtMain->ensureCursorVisible();
}

void Form1::Command4_Click()
{
    m_dialogs.message(this, tipText(), tipTitle(), Dialogs::Buttons::Ok, Dialogs::Icon::None);
}

// An empty path means the dialog was cancelled, and nothing happens. Success is silent; only a
// failure shows a message.
void Form1::Command1_Click()
{
    Dialogs::FileRequest request;
    request.title = tr("Save As");
    request.filters = saveFilters();
    request.confirmOverwrite = true;
    const QString path = m_dialogs.saveFile(this, request);
    if (path.isEmpty())
        return;
    // Read once, so that the offset in the result and the line named in the message refer to the
    // same string. Both calls below rely on the default code page and have to keep using the same
    // one.
    const QString text = txtMainText();
    const SaveResult result = SaveStylesheet(path, text);
    if (result.ok)
        return;
    // An offset of -1 means the failure has nothing to do with a character. Otherwise the
    // character is selected before the message opens, so it is already marked when the user
    // returns.
    if (result.firstUnencodable >= 0)
        selectTextAreaOffset(result.firstUnencodable);
    m_dialogs.message(this, saveFailureMessage(path, text, result), QString(), Dialogs::Buttons::Ok,
                      Dialogs::Icon::Critical);
}

void Form1::selectTextAreaOffset(qsizetype offset)
{
    // The document holds one separator where the text has CR LF.
    const QString text = txtMainText();
    // Each CR LF before the offset counts one too many. In "ab", CR LF, "cdX" the X has offset 6,
    // one pair precedes it, and its document position is 5.
    const qsizetype position = offset - text.left(offset).count(QStringLiteral("\r\n"));
    // A character outside the basic plane takes two UTF-16 units and is selected whole. The bounds
    // test comes first so a lone surrogate at the very end does not stretch the selection past the
    // text.
    const int width = offset + 1 < text.size() && text.at(offset).isHighSurrogate() ? 2 : 1;
    QTextCursor cursor(txtMain->document());
    cursor.setPosition(int(position));
    // Keeping the anchor at the first position turns the move into a selection.
    cursor.setPosition(int(position) + width, QTextCursor::KeepAnchor);
    txtMain->setTextCursor(cursor);
    txtMain->ensureCursorVisible();
}

// Copies the rules alone; the header line is added only when saving.
void Form1::Command3_Click()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(txtMainText());
}

void Form1::Command2_Click()
{
    close();
}

void Form1::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The two-tone rule above the buttons: black, and light grey 20 twips below it.
    QPainter p(this);
    // Lies between the foot of the text area (120 + 2775 = 2895 twips) and the top of the buttons
    // (3120).
    const int y = twips::toPixels(3000);
    p.setPen(QColor(0x00, 0x00, 0x00));
    p.drawLine(0, y, twips::toPixels(6600), y);
    p.setPen(QColor(0xE0, 0xE0, 0xE0));
    // At least one pixel lower, so that a small scale cannot round the grey line onto the black
    // one.
    p.drawLine(0, y + qMax(1, twips::toPixels(20)), twips::toPixels(6600),
               y + qMax(1, twips::toPixels(20)));
}

} // namespace stylewright
