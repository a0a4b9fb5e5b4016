/*
 * Paints a check box in two parts so that its caption can wrap: the style draws the indicator and
 * supplies the positions, then the caption is drawn as wrapped text beside it.
 */
#include "wrapcheckbox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

WrapCheckBox::WrapCheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent) {}

void WrapCheckBox::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    opt.text.clear();
    // The indicator sits at the top, beside the first line of the caption.
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
    const int lineHeight = fontMetrics().height();
    QStyleOptionButton box = opt;
    box.rect = QRect(indicator.left(), qMax(0, (lineHeight - indicator.height()) / 2),
                     indicator.width(), indicator.height());
    p.drawPrimitive(QStyle::PE_IndicatorCheckBox, box);
    // The caption starts where a one-line check box puts it.
    const int left = style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, this).left();
    const QRect textRect(left, 0, width() - left, height());
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic,
               caption);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = p.boundingRect(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                    caption)
                         .adjusted(-1, 0, 1, 0);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool WrapCheckBox::hitButton(const QPoint &pos) const
{
    // The base class asks the style for the click area; the full rectangle lets the wrapped lines
    // toggle the box too.
    return rect().contains(pos);
}
