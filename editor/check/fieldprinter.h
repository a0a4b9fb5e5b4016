#pragma once

#include <Qsci/qsciprinter.h>

#include <QString>

class TextField;

/**
 * The text of a field on paper or in a PDF file through QsciPrinter, with the field's
 * colours (its highlighting when that is on), long lines wrapped, and a header of the
 * file name and the page number on every page.
 */
class FieldPrinter : public QsciPrinter
{
public:
    explicit FieldPrinter(PrinterMode mode = QPrinter::HighResolution);

    /** The name shown in the header ("Untitled" when empty). */
    void setDocumentName(const QString &name) { m_name = name; }
    /** The header of a page (1-based). */
    QString headerText(int page) const;
    /** Prints the whole text; false when nothing could be printed. */
    bool print(TextField &field);
    int pagesPrinted() const { return m_pages; }

protected:
    void formatPage(QPainter &painter, bool drawing, QRect &area, int pageNumber) override;

private:
    QString m_name;
    int m_pages = 0;
};
