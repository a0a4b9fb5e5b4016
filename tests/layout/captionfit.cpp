#include "captionfit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include <QtMath>

#include <climits>
#include <cmath>

namespace captionfit {

namespace {

constexpr int kTextFlags = Qt::TextShowMnemonic;

/** A control's caption and the room it needs and has, in pixels, along both axes. */
struct Measure {
    QString caption;
    QSize need;
    QSize room;
    QString how;
};

QString describe(const QWidget *w, const Measure &m)
{
    QString shown = m.caption;
    shown.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    const QFontInfo face(w->font());
    return QStringLiteral("%1 \"%2\" needs %3x%4 px, has %5x%6 (%7, %8 %9 px)")
        .arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                       : w->objectName(),
             shown)
        .arg(m.need.width())
        .arg(m.need.height())
        .arg(m.room.width())
        .arg(m.room.height())
        .arg(m.how, face.family())
        .arg(face.pixelSize());
}

/** The widest single word of a caption: a word wider than its line never wraps away. */
int widestWord(const QFontMetrics &fm, const QString &text, int flags)
{
    int widest = 0;
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")),
                                         Qt::SkipEmptyParts);
    for (const QString &word : words)
        widest = qMax(widest, fm.size(flags, word).width());
    return widest;
}

/** Lines wrapped into a given width, as word-wrapping controls draw them. */
QSize wrapped(const QFontMetrics &fm, int width, const QString &text, int flags = kTextFlags)
{
    const QRect r = fm.boundingRect(QRect(0, 0, width, INT_MAX / 2),
                                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | flags, text);
    return QSize(qMax(r.width(), widestWord(fm, text, flags)), r.height());
}

bool measure(QWidget *w, Measure *m)
{
    if (auto *l = qobject_cast<QLabel *>(w)) {
        if (l->text().isEmpty())
            return false;
        m->caption = l->text();
        if (l->wordWrap()) {
            // Lines against the height; no single word may be wider than the line.
            const QRect cr = l->contentsRect();
            const int room = cr.width() - qMax(0, l->indent()) - 2 * l->margin();
            // A label shows its '&' as a shortcut marker only when it has a buddy.
            const int flags = l->buddy() ? kTextFlags : 0;
            const QSize lines = wrapped(l->fontMetrics(), room, l->text(), flags);
            m->need = lines;
            m->room = QSize(room, cr.height() - 2 * l->margin());
            m->how = QStringLiteral("wrapped label");
        } else {
            m->need = l->sizeHint();
            m->room = l->size();
            m->how = QStringLiteral("label");
        }
        return true;
    }
    if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        if (b->text().isEmpty())
            return false;
        m->caption = b->text();
        const QFontMetrics fm = b->fontMetrics();
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.rect = b->rect();
        opt.text = b->text();
        if (qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b)) {
            const bool radio = qobject_cast<QRadioButton *>(b) != nullptr;
            if (b->inherits("WrapCheckBox")) {
                // Its caption wraps beside the indicator, from where a one-line box puts it.
                const int left =
                    b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b).left();
                const int room = b->width() - left;
                m->need = wrapped(fm, room, b->text());
                m->room = QSize(room, b->height());
                m->how = QStringLiteral("wrapping check box");
            } else {
                // Indicator, spacing and caption on one line, as the style lays them out;
                // upwards only the caption's line counts (the indicator is centred on it).
                m->need = QSize(b->sizeHint().width(), fm.size(kTextFlags, b->text()).height());
                m->room = b->size();
                m->how = radio ? QStringLiteral("option button") : QStringLiteral("check box");
            }
            return true;
        }
        if (qobject_cast<QPushButton *>(b)) {
            // The caption, centred, inside the style's contents rectangle (the button less
            // its frame); the style's minimum button width is no part of the caption.
            const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt,
                                                              b);
            m->need = fm.size(kTextFlags, b->text());
            m->room = contents.size();
            m->how = QStringLiteral("command button");
            return true;
        }
        return false;
    }
    if (auto *g = qobject_cast<QGroupBox *>(w)) {
        if (g->title().isEmpty())
            return false;
        m->caption = g->title();
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.rect = g->rect();
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.textAlignment = g->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt,
                                                       QStyle::SC_GroupBoxLabel, g);
        // The title with the room the style keeps before it, against the frame's width.
        m->need = QSize(label.left() + g->fontMetrics().size(kTextFlags, g->title()).width(),
                        label.height());
        m->room = QSize(g->width(), g->height());
        m->how = QStringLiteral("frame title");
        return true;
    }
    return false;
}

QList<QWidget *> controls(QWidget *window)
{
    return window->findChildren<QWidget *>();
}

/** A caption drawn black on white in a font at a device pixel ratio: the width of its ink
 *  (device pixels darker than a quarter grey) and the ink's mass (the sum of every pixel's
 *  darkness), which grows with the square of the letters' size. */
struct Ink {
    int width = 0;
    double mass = 0;
};

Ink inkOf(const QString &caption, const QFont &font, qreal ratio)
{
    const QFontMetrics fm(font);
    const QSize logical = fm.size(kTextFlags, caption) + QSize(4, 4);
    QImage image(qCeil(logical.width() * ratio), qCeil(logical.height() * ratio),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRect(QPoint(2, 2), logical), Qt::AlignLeft | Qt::AlignTop | kTextFlags,
                   caption);
    }
    Ink ink;
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(line[x]);
            ink.mass += (255 - grey) / 255.0;
            if (grey < 192) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    ink.width = right < 0 ? 0 : right - left + 1;
    return ink;
}

bool scaled(double atOne, double atRatio, qreal ratio)
{
    const double want = atOne * ratio;
    return qAbs(atRatio - want) <= qMax(want * kScaleTolerance, double(kScaleSlack));
}

} // namespace

QList<qreal> checkedRatios()
{
    return {1.5, 2.0};
}

QStringList unscaledCaptions(QWidget *window, const QStringList &passedOver)
{
    QList<qreal> ratios = checkedRatios();
    if (!ratios.contains(window->devicePixelRatioF()) && window->devicePixelRatioF() != 1.0)
        ratios << window->devicePixelRatioF();
    QStringList out;
    for (QWidget *w : controls(window)) {
        if (passedOver.contains(w->objectName()))
            continue;
        Measure m;
        if (!measure(w, &m))
            continue;
        const Ink one = inkOf(m.caption, w->font(), 1.0);
        if (one.width == 0)
            continue;
        for (qreal ratio : ratios) {
            const Ink ink = inkOf(m.caption, w->font(), ratio);
            // The letters' size: the square root of the mass, against its size at 1; a face
            // whose glyphs keep their pixels (bitmaps) stays at 1 here, however wide its
            // letters are spread.
            const double grown = std::sqrt(ink.mass / one.mass);
            if (scaled(one.width, ink.width, ratio)
                && qAbs(grown - ratio) <= ratio * kScaleTolerance)
                continue;
            const QFontInfo face(w->font());
            out << QStringLiteral("%1 \"%2\" at %3: ink %4 device px wide (%5 at 1), letters "
                                  "%6 times their size at 1 (%7%8)")
                       .arg(w->objectName().isEmpty()
                                ? QString::fromLatin1(w->metaObject()->className())
                                : w->objectName(),
                            m.caption)
                       .arg(ratio)
                       .arg(ink.width)
                       .arg(one.width)
                       .arg(grown, 0, 'f', 2)
                       .arg(face.family(), QFontDatabase::isSmoothlyScalable(face.family())
                                               ? QString()
                                               : QStringLiteral(", a bitmap face"));
        }
    }
    return out;
}

QStringList misfits(QWidget *window, const QStringList &passedOver)
{
    QStringList out;
    for (QWidget *w : controls(window)) {
        if (passedOver.contains(w->objectName()))
            continue;
        Measure m;
        if (!measure(w, &m))
            continue;
        if (m.need.width() > m.room.width() + kTolerance
            || m.need.height() > m.room.height() + kTolerance)
            out << describe(w, m);
    }
    return out;
}

int measuredCount(QWidget *window)
{
    int n = 0;
    for (QWidget *w : controls(window)) {
        Measure m;
        if (measure(w, &m))
            ++n;
    }
    return n;
}

QString resolvedFaces()
{
    QStringList out;
    for (const char *face : {"MS Sans Serif", "Tahoma", "Fixedsys"}) {
        const QFontInfo info{QFont(QString::fromLatin1(face))};
        out << QStringLiteral("%1 -> %2").arg(QString::fromLatin1(face), info.family());
    }
    return out.join(QStringLiteral(", "));
}

} // namespace captionfit
