/*
 * Runs a small colour picker: three sliders, a code box, a colour swatch and a second window, the
 * wizard. Moving a slider updates one of three hex members, and the code and swatch are then
 * rebuilt from all three. The colour dialog sets code and swatch directly and leaves those members
 * alone. Typing in the code box can replace the text with a colour name but does not repaint the
 * swatch. The picker and the wizard take turns on screen: opening one hides the other, and the
 * wizard's unloaded signal brings the picker back.
 */
#include "form1.h"

#include "fonts.h"
#include "form2.h"
#include "module1.h"

#include "common/dialogs.h"
#include "common/twips.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace {
// CustomizeWindowHint switches off the default title bar set, so each wanted part is named;
// minimize and maximize buttons are left out.
constexpr Qt::WindowFlags kFixedWindow = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                       | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                       | Qt::MSWindowsFixedSizeDialogHint;

QLabel *rowLabel(QWidget *parent, const char *name, const QString &caption, int left, int top,
                 int width, int height)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(swatchlyfonts::tahoma(8.25));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    twips::place(label, left, top, width, height);
    return label;
}

// Six positions, 0 to 5, one per colour step. The page step of 5 spans the whole range, so one
// page key goes from end to end.
QSlider *stepSlider(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QLatin1String(name));
    slider->setRange(0, 5);
    slider->setSingleStep(1);
    slider->setPageStep(5);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    slider->setValue(0);
    twips::place(slider, left, top, width, height);
    return slider;
}

// With tahoma false the button keeps the font it inherits; only the Wizard button asks for that.
QPushButton *button(QWidget *parent, const char *name, const QString &caption, int left, int top,
                    int width, int height, const QString &tip, bool tahoma)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    if (tahoma)
        b->setFont(swatchlyfonts::tahoma(8.25));
    twips::place(b, left, top, width, height);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}
} // namespace

Form1::Form1(Dialogs &dialogs, QWidget *parent) : QWidget(parent, kFixedWindow), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Swatchly"));
    setFixedSize(twips::toPixels(4590), twips::toPixels(2550));
    // Creates Text1 and the swatch, so it has to run before the start values are set. Text1_Change
    // is already connected by then and sees the first code too.
    buildControls();

    // Load: the members start at "00", the code box at black; the swatch is black by design.
    red_hex = green_hex = blue_hex = QStringLiteral("00");
    Text1->setText(QStringLiteral("#000000"));
    loadWizard();
}

// The wizard is created without a parent, so Qt does not delete it along with this window. This
// covers a picker destroyed without having been closed.
Form1::~Form1()
{
    delete m_wizard.data();
}

void Form1::buildControls()
{
    // The control numbers do not follow the rows: Slider3 is red, Slider1 green and Slider2 blue.
    // sliderScrolled depends on this mapping.
    rowLabel(this, "Label4", tr("Red"), 120, 120, 735, 375);
    Slider3 = stepSlider(this, "Slider3", 840, 120, 1575, 375);
    rowLabel(this, "Label2", tr("Green"), 120, 600, 735, 375);
    Slider1 = stepSlider(this, "Slider1", 840, 600, 1575, 375);
    rowLabel(this, "Label3", tr("Blue"), 120, 1080, 735, 375);
    Slider2 = stepSlider(this, "Slider2", 840, 1080, 1575, 375);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(swatchlyfonts::named(QStringLiteral("Fixedsys"), 9.75, QFont::Monospace));
    QPalette codePalette = Text1->palette();
    // Gives the code box the background colour of menus. Only this widget's copy of the palette
    // changes.
    codePalette.setColor(QPalette::Base, QApplication::palette("QMenu").color(QPalette::Window));
    Text1->setPalette(codePalette);
    twips::place(Text1, 2640, 120, 1815, 495);
    Text1->setToolTip(tr("Here's your color code."));

    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label5->setLineWidth(1);
    // A label does not normally paint its own background; without this the colour that setSwatch
    // puts in the palette would not show.
    Label5->setAutoFillBackground(true);
    twips::place(Label5, 2640, 720, 1815, 495);
    Label5->setToolTip(tr("Here's your color."));
    setSwatch(Qt::black);

    auto *Command3 = button(this, "Command3", tr("Choose Color"), 240, 1560, 1815, 375,
                            tr("Choose a color from palette."), true);
    auto *Command1 = button(this, "Command1", tr("Copy Color"), 2640, 1560, 1815, 375,
                            tr("Copy the selected color to clipboard."), true);
    auto *Command4 = button(this, "Command4", tr("Wizard"), 240, 2040, 1815, 375,
                            tr("Choose background color, text and links color and save "
                               "the result to a file or copy to clipboard."),
                            false);
    // The doubled ampersand shows as one; a single one would mark a shortcut key.
    auto *Command2 = button(this, "Command2", tr("Copy && Exit"), 2640, 2040, 1815, 375,
                            tr("Copy the selected color to clipboard and exit the "
                               "program."),
                            true);

    // One handler serves all three sliders, so each connection captures its own slider pointer by
    // value.
    for (QSlider *s : {Slider3, Slider1, Slider2})
        connect(s, &QSlider::valueChanged, this, [this, s] { sliderScrolled(s); });
    connect(Text1, &QLineEdit::textChanged, this, &Form1::Text1_Change);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);

    // The pointer over a button or slider gives it the focus, so the keys act on it.
    for (QWidget *w : std::initializer_list<QWidget *>{Command1, Command2, Command3, Command4,
                                                       Slider3, Slider1, Slider2}) {
        // Without tracking, a widget reports pointer moves only while a button is held down.
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }

    // Each call places the second widget right after the first, so the pairs have to run in chain
    // order: the sliders from the top, the code box, then the buttons row by row.
    setTabOrder(Slider3, Slider1);
    setTabOrder(Slider1, Slider2);
    setTabOrder(Slider2, Text1);
    setTabOrder(Text1, Command3);
    setTabOrder(Command3, Command1);
    setTabOrder(Command1, Command4);
    setTabOrder(Command4, Command2);
}

// Only creates and connects the wizard; it stays hidden until Command4_Click shows it.
void Form1::loadWizard()
{
    m_wizard = new Form2(m_dialogs);
    connect(m_wizard, &Form2::unloaded, this, &Form1::wizardUnloaded);
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    // Moves count as well as entering, so a widget regains the focus when the keyboard has taken
    // it elsewhere while the pointer stayed over it.
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && !w->hasFocus())
            w->setFocus(Qt::MouseFocusReason);
    }
    // The event is not consumed, so the button or slider still handles it as usual.
    return QWidget::eventFilter(watched, event);
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Unloading the picker unloads the wizard too, without it showing the picker again.
    if (m_wizard) {
        disconnect(m_wizard, nullptr, this, nullptr);
        delete m_wizard.data();
    }
    event->accept();
}

Form2 *Form1::wizard() const
{
    return m_wizard.data();
}

// The label's palette is the only place the shown colour is kept; there is no separate member for
// it.
QColor Form1::swatchColor() const
{
    return Label5->palette().color(QPalette::Window);
}

void Form1::setSwatch(const QColor &color)
{
    QPalette p = Label5->palette();
    p.setColor(QPalette::Window, color);
    Label5->setPalette(p);
}

// Works from the three hex members and not from Text1, so a name or hand-typed code in the box has
// no effect here.
void Form1::display_color()
{
    setSwatch(QColor(Module1::stepIntensity(red_hex), Module1::stepIntensity(green_hex),
                     Module1::stepIntensity(blue_hex)));
}

void Form1::sliderScrolled(QSlider *slider)
{
    const QString step = Module1::stepText(slider->value());
    // An empty step leaves the channel at its last value, so the code always gets three parts.
    if (!step.isEmpty()) {
        if (slider == Slider3)
            red_hex = step;
        else if (slider == Slider1)
            green_hex = step;
        else if (slider == Slider2)
            blue_hex = step;
    }
    // Three members of "00" give "#000000". This fires Text1_Change before the swatch is painted,
    // which does no harm because display_color does not read the box.
    Text1->setText(QLatin1Char('#') + red_hex + green_hex + blue_hex);
    display_color();
}

void Form1::Text1_Change()
{
    // Setting the name fires the change again, where no rule matches any more.
    const QString text = Text1->text();
    const QString named = Module1::applyNamedColors(text);
    // Writing only on a difference ends the chain: the nested call finds nothing left to replace
    // and stops.
    if (named != text)
        Text1->setText(named);
}

void Form1::Command1_Click()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // Copies the box as it stands, whether it holds a hex code, a colour name or something typed.
    clipboard->setText(Text1->text());
}

void Form1::Command2_Click()
{
    // The copy comes first because whoever receives the signal may end the program. This window
    // does not close itself here.
    Command1_Click();
    emit copyAndExitRequested();
}

void Form1::Command3_Click()
{
    // Cancel leaves the dialog's previous value, and that value is used just the same.
    const Dialogs::ColorResult r = m_dialogs.chooseColor(this, m_dialogColor, true);
    // An invalid colour is not stored, so the previous choice stays for the lines below and for
    // the next opening of the dialog.
    if (r.color.isValid())
        m_dialogColor = r.color.toRgb();
    // Code and swatch both come from this one value, so they agree. The sliders do not move, and
    // the next slider change builds its code from the hex members again.
    const quint32 value = Module1::colorValue(m_dialogColor);
    Text1->setText(Module1::codeFromValue(value));
    setSwatch(Module1::colorFromValue(value));
}

void Form1::Command4_Click()
{
    // After a finished visit the pointer is null, so a new wizard is created here; the first visit
    // uses the one loaded at start.
    if (!m_wizard)
        loadWizard();
    hide();
    m_wizard->show();
}

void Form1::wizardUnloaded()
{
    // The leaving wizard is deleted on close; the next visit loads a fresh one.
    m_wizard = nullptr;
    show();
}
