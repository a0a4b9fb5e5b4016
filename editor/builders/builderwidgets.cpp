/*
 * Makes the fonts, labels, rules and pictures of the builder windows and routes Enter to a
 * window's default button. Positions arrive in twips and are divided down to whole pixels, which
 * is why addRule() has to correct its second line. DefaultButtonKeys acts only on controls handed
 * to watch(), through the event filter it installs there.
 */
#include "builderwidgets.h"

#include "common/classicfont.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

namespace builderwidgets {

QFont classicFace()
{
    return classicfont::dialogFont(8, classicfont::StandIns::TahomaFirst);
}

QFont tahoma()
{
    QFont face(QStringLiteral("Tahoma"));
    face.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Nimbus Sans"),
                      QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    face.setStyleHint(QFont::SansSerif);
    face.setPointSizeF(8.25);
    return face;
}

QLabel *label(QWidget *parent, const QString &text, const char *name, int left, int top, int width,
              int height)
{
    auto *l = place(new QLabel(text, parent), name, left, top, width, height);
    // Without this, a caption holding a tag could be taken for rich text and the tag would vanish
    // from view.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

namespace {

QFrame *line(QWidget *parent, const char *name, int left, int top, int width, QRgb color)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::NoFrame);
    // The extra pixel takes in the end point: 150 twips give 11 pixels, not 10.
    f->setGeometry(twips::toPixels(left), twips::toPixels(top), twips::toPixels(width) + 1, 1);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    // A frame without a shape draws nothing, so the colour comes from the filled background.
    // QColor ignores the alpha bits here, so 0x404040 is opaque.
    p.setColor(QPalette::Window, QColor(color));
    f->setPalette(p);
    return f;
}

} // namespace

void addRule(QWidget *parent, int left, int top, int right, int gap)
{
    line(parent, "Line1", left, top, right - left, 0x404040);
    // With top 90 and gap 10 both lines divide down to pixel 6, and the light one is moved to 7.
    QFrame *light = line(parent, "Line2", left, top + gap, right - left, 0xE0E0E0);
    // Keep the light line one pixel under the dark one even when the gap rounds away.
    if (light->y() <= twips::toPixels(top))
        light->move(light->x(), twips::toPixels(top) + 1);
}

QPixmap imagePicture()
{
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(QColor(0xA6, 0xD8, 0xF5));
    // Half-pixel coordinates centre the one-pixel outline on whole pixels, so antialiasing does
    // not blur it over two.
    p.drawRect(QRectF(2.5, 6.5, 42, 34));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF5, 0xC8, 0x2A));
    p.drawEllipse(QPointF(33, 16), 4.5, 4.5);
    p.setBrush(QColor(0x3C, 0x9A, 0x4A));
    const QPointF hills[] = {{3, 40}, {16, 22}, {25, 32}, {31, 27}, {44, 40}};
    p.drawPolygon(hills, 5);
    return pm;
}

QPixmap metaPicture()
{
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(Qt::white);
    const QPointF page[] = {{8.5, 3.5}, {32.5, 3.5}, {40.5, 11.5}, {40.5, 44.5}, {8.5, 44.5}};
    p.drawPolygon(page, 5);
    p.drawLine(QPointF(32.5, 3.5), QPointF(32.5, 11.5));
    p.drawLine(QPointF(32.5, 11.5), QPointF(40.5, 11.5));
    p.setPen(QPen(QColor(0x20, 0x50, 0xA0), 2));
    // Gives four lines, at y 18, 24, 30 and 36, the first one shorter.
    for (int y = 18; y <= 38; y += 6)
        p.drawLine(QPointF(13, y), QPointF(y == 18 ? 26 : 36, y));
    return pm;
}

QString crlfText(const QPlainTextEdit *box)
{
    QString text = box->toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

DefaultButtonKeys::DefaultButtonKeys(QAbstractButton *defaultButton, QObject *parent)
    : QObject(parent), m_button(defaultButton)
{}

void DefaultButtonKeys::watch(QWidget *control)
{
    // The inner line edit exists only once the combo is editable, so watch() has to be called
    // after making it so.
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        if (combo->lineEdit())
            combo->lineEdit()->installEventFilter(this);
    }
    control->installEventFilter(this);
}

bool DefaultButtonKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return QObject::eventFilter(watched, event);
    // An open drop-down list takes Enter itself.
    auto *combo = qobject_cast<QComboBox *>(watched);
    // The key may have reached the combo's line edit, whose parent is the combo.
    if (!combo)
        combo = qobject_cast<QComboBox *>(watched->parent());
    if (combo && combo->view() && combo->view()->isVisible())
        return QObject::eventFilter(watched, event);
    if (auto *box = qobject_cast<QPlainTextEdit *>(watched)) {
        if (key->modifiers() & Qt::ControlModifier) {
            box->textCursor().insertText(QStringLiteral("\n"));
            return true;
        }
    }
    if (m_button && m_button->isEnabled())
        m_button->click();
    // Enter is swallowed even when the button is disabled, so a multi-line box gets no line break
    // from it.
    return true;
}

} // namespace builderwidgets
