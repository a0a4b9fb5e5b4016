/*
 * Builds the preferences dialog from fixed twip coordinates and keeps the two colours it shows.
 * The constructor makes the widgets through small helpers that name, place and style them, then
 * paints the swatches. Colours travel as 0x00BBGGRR numbers, turned into QColor only for painting.
 * Preferences fills the path boxes and connects the other buttons; only Command2 is connected
 * here, to reject.
 */
#include "frmpreferences.h"

#include "common/classicfont.h"
#include "common/twips.h"
#include "resources/strings.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QString preferencesString(int id)
{
    return LoadResString(id);
}

namespace {

template <typename W>
W *place(W *widget, const char *name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    twips::place(widget, left, top, width, height);
    return widget;
}

QPushButton *button(QWidget *parent, const QString &caption, const char *name, int left, int top,
                    int width, int height)
{
    auto *b = place(new QPushButton(caption, parent), name, left, top, width, height);
    // Off, so that Enter reaches the dialog's default button rather than whichever button has the
    // focus.
    b->setAutoDefault(false);
    return b;
}

QLabel *swatch(QWidget *parent, const char *name, int left, int top)
{
    auto *l = place(new QLabel(parent), name, left, top, 855, 375);
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    // paintSwatch sets only the Window colour, which a label does not fill by itself without this.
    l->setAutoFillBackground(true);
    return l;
}

void paintSwatch(QLabel *label, quint32 bgr)
{
    QPalette p = label->palette();
    p.setColor(QPalette::Window, frmPreferences::toQColor(bgr));
    label->setPalette(p);
}

} // namespace

frmPreferences::frmPreferences(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmPreferences"));
    setWindowTitle(preferencesString(104));
    setModal(false);
    setFixedSize(twips::toPixels(4680), twips::toPixels(3765));
    // The design's face is the classic 8 pt dialog face; narrow stand-ins keep the
    // captions inside their design widths where it is missing.
    setFont(classicfont::dialogFont(8, classicfont::StandIns::TahomaFirst));

    Frame2 = place(new QGroupBox(preferencesString(105), this), "Frame2", 120, 120, 4455, 1335);
    Label1 = place(new QLabel(preferencesString(106), Frame2), "Label1", 120, 310, 735, 255);
    Text1 = place(new QLineEdit(Frame2), "Text1", 1080, 240, 2655, 285);
    Label2 = place(new QLabel(preferencesString(107), Frame2), "Label2", 120, 645, 975, 255);
    Text2 = place(new QLineEdit(Frame2), "Text2", 1080, 600, 2655, 285);
    Label3 = place(new QLabel(preferencesString(108), Frame2), "Label3", 120, 1005, 855, 255);
    Text3 = place(new QLineEdit(Frame2), "Text3", 1080, 960, 2655, 285);
    // A stand-in face may be a little wider than the design's: a path label then grows to
    // its caption, never past the text box beside it.
    for (QLabel *label : {Label1, Label2, Label3}) {
        // Measured in the font inherited from the dialog, so setFont has to come first. Text1
        // serves for all three rows because the boxes share the left edge 1080. With a label at x
        // 8 and the box at 72, room is 63, so a caption needing 70 gets 63.
        const int need = label->fontMetrics().horizontalAdvance(label->text()) + 2;
        const int room = Text1->x() - label->x() - 1;
        if (label->width() < need)
            label->resize(qMin(need, room), label->height());
    }
    QFont dots(QStringLiteral("Tahoma"));
    dots.setStyleHint(QFont::SansSerif);
    dots.setPointSizeF(8.25);
    dots.setBold(true);
    Command3 = button(Frame2, QStringLiteral("..."), "Command3", 3840, 240, 495, 255);
    Command4 = button(Frame2, QStringLiteral("..."), "Command4", 3840, 600, 495, 255);
    Command5 = button(Frame2, QStringLiteral("..."), "Command5", 3840, 960, 495, 255);
    for (QPushButton *b : {Command3, Command4, Command5})
        b->setFont(dots);

    cmdClearRecentItems = button(this, preferencesString(30004), "cmdClearRecentItems", 120, 1560,
                                 4455, 375);

    Frame3 = place(new QGroupBox(preferencesString(109), this), "Frame3", 120, 2040, 4455, 855);
    cmdTextColor = button(Frame3, preferencesString(110), "cmdTextColor", 240, 360, 1095, 375);
    // The left edge lies 15 twips inside cmdTextColor, which ends at 240 + 1095 = 1335; Label5
    // overlaps Command6 in the same way (3480 against 3495).
    Label4 = swatch(Frame3, "Label4", 1320, 360);
    Command6 = button(Frame3, preferencesString(111), "Command6", 2280, 360, 1215, 375);
    Label5 = swatch(Frame3, "Label5", 3480, 360);

    Frame1 = place(new QGroupBox(this), "Frame1", 120, 2880, 4455, 735);
    Command7 = button(Frame1, preferencesString(112), "Command7", 360, 240, 1215, 375);
    Command1 = button(Frame1, tr("OK"), "Command1", 1680, 240, 1215, 375);
    Command1->setDefault(true);
    Command1->setAutoDefault(true);
    Command2 = button(Frame1, preferencesString(113), "Command2", 3000, 240, 1335, 375);
    connect(Command2, &QPushButton::clicked, this, &frmPreferences::reject);

    // Has to follow the creation of Label4 and Label5, which the setters paint without a null
    // check.
    setTextColor(m_textColor);
    setBackColor(m_backColor);
}

void frmPreferences::setTextColor(quint32 bgr)
{
    // The top byte is dropped because the number is saved as it stands, and colorFromSetting
    // answers the fallback for anything above 0xFFFFFF.
    m_textColor = bgr & 0xFFFFFF;
    paintSwatch(Label4, m_textColor);
}

void frmPreferences::setBackColor(quint32 bgr)
{
    m_backColor = bgr & 0xFFFFFF;
    paintSwatch(Label5, m_backColor);
}

// Red sits in the lowest byte: 0x0080FF gives red 255, green 128, blue 0.
QColor frmPreferences::toQColor(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The inverse of toQColor, with alpha dropped: red 255, green 128, blue 0 gives 0x0080FF, stored
// in the settings as 33023.
quint32 frmPreferences::fromQColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return quint32(rgb.red()) | (quint32(rgb.green()) << 8) | (quint32(rgb.blue()) << 16);
}

// QDialog::reject is not called, so the dialog does not hide itself: Preferences::cancel, on the
// signal, hides it and deletes it with deleteLater, since this method is still running then.
void frmPreferences::reject()
{
    emit cancelled();
}
