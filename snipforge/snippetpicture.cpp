/*
 * Paints a small sheet of paper with a folded corner and coloured bars standing for code, and
 * serves it as a picture and as a window icon. Both public functions build a pixmap and hand a
 * painter to paintCard, which scales its shapes from the rectangle it gets, so one drawing fits
 * all sizes. Pixmaps need a running QGuiApplication, so neither function may be called before it
 * exists.
 */
#include "snippetpicture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace snippets {

namespace {
// Leaves the painter with no pen and the last bar's brush, so a caller that draws afterwards must
// set its own pen.
void paintCard(QPainter &p, const QRectF &r)
{
    p.setRenderHint(QPainter::Antialiasing);
    const qreal fold = r.width() * 0.22;
    QPainterPath page;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    QLinearGradient paper(r.topLeft(), r.bottomRight());
    paper.setColorAt(0, QColor(0xFF, 0xFB, 0xEC));
    paper.setColorAt(1, QColor(0xF1, 0xE4, 0xC0));
    p.fillPath(page, paper);
    p.setPen(QPen(QColor(0x8A, 0x6D, 0x3B), qMax<qreal>(1, r.width() / 60)));
    p.drawPath(page);
    // The path stays open: filling closes it by itself, while drawPath strokes just the two inner
    // edges of the fold.
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.fillPath(corner, QColor(0xD9, 0xC4, 0x8F));
    p.drawPath(corner);

    // Code lines in tag colours, indented like markup.
    const QColor colours[] = {QColor(0x1F, 0x4E, 0xA8), QColor(0xB0, 0x3A, 0x2E),
                              QColor(0x2E, 0x7D, 0x32), QColor(0x6A, 0x1B, 0x9A)};
    const qreal margin = r.width() * 0.12;
    const qreal step = r.height() / 14;
    const int indents[] = {0, 1, 2, 2, 1, 2, 3, 2, 1};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        const qreal y = r.top() + step * (i + 2.2);
        const qreal x = r.left() + margin + indents[i] * r.width() * 0.08;
        // The width left after both margins and the indent is scaled by 0.45 to 0.90, so no bar
        // reaches the right margin. For i = 1, 37 % 10 is 7 and the factor is 0.45 + 0.35 = 0.80.
        const qreal len = (r.width() - 2 * margin - (x - r.left() - margin))
                        * (0.45 + 0.5 * ((i * 37) % 10) / 10.0);
        p.setBrush(colours[i % 4]);
        p.drawRoundedRect(QRectF(x, y, len, step * 0.45), step * 0.2, step * 0.2);
    }
}
} // namespace

QPixmap cardPicture()
{
    QPixmap pix(119, 153);
    pix.fill(QColor(0x5B, 0x4A, 0x2F));
    QPainter p(&pix);
    paintCard(p, QRectF(8, 8, 103, 137));
    QFont f(QStringLiteral("Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x8A, 0x6D, 0x3B));
    // The last bar ends near y = 112 (8 + 10.65 steps of 137 / 14), so the text box starting at
    // 122 stays clear of the bars.
    p.drawText(QRectF(8, 122, 103, 20), Qt::AlignCenter, QStringLiteral("</>"));
    return pix;
}

QIcon windowIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48}) {
        QPixmap pix(size, size);
        pix.fill(Qt::transparent);
        QPainter p(&pix);
        const qreal w = size * 0.74;
        // The half-pixel inset keeps the one-pixel outline inside the pixmap at top and bottom. At
        // size 32 the card is 23.68 wide and starts at x = 4.16.
        paintCard(p, QRectF((size - w) / 2, 0.5, w, size - 1));
        p.end();
        icon.addPixmap(pix);
    }
    return icon;
}

} // namespace snippets
