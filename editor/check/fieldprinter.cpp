/*
 * Prints a field through QsciPrinter, adding a header to each page. printRange calls back into
 * formatPage, which reserves the header's space and records the highest page number reached. print
 * then uses that number to tell whether any page came out.
 */
#include "fieldprinter.h"

#include "common/textfield.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>

FieldPrinter::FieldPrinter(PrinterMode mode) : QsciPrinter(mode)
{
    setWrapMode(QsciScintilla::WrapWord);
}

QString FieldPrinter::headerText(int page) const
{
    const QString name = m_name.isEmpty() ? QCoreApplication::translate("FieldPrinter", "Untitled")
                                          : QFileInfo(m_name).fileName();
    return QCoreApplication::translate("FieldPrinter", "%1 - page %2").arg(name).arg(page);
}

void FieldPrinter::formatPage(QPainter &painter, bool drawing, QRect &area, int pageNumber)
{
    // QsciPrinter counts pages from 1.
    m_pages = qMax(m_pages, pageNumber);
    const QFontMetrics metrics(painter.font(), painter.device());
    const int height = metrics.height();
    if (drawing) {
        painter.save();
        painter.setPen(Qt::black);
        painter.drawText(area.left(), area.top() + metrics.ascent(), headerText(pageNumber));
        painter.drawLine(area.left(), area.top() + height + height / 4, area.right(),
                         area.top() + height + height / 4);
        painter.restore();
    }
    // Done even when not drawing, so that measured and drawn pages break alike. With a height of
    // 20, the rule lies 25 below the top and the text area starts at 40.
    area.setTop(area.top() + height * 2);
}

bool FieldPrinter::print(TextField &field)
{
    m_pages = 0;
    return printRange(&field) && m_pages > 0;
}
