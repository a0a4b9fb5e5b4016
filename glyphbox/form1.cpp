/*
 * Shows the entity names in a list, puts the chosen entry's reference text in an edit box and
 * copies that box to the clipboard on request. Selecting a row, by mouse or keyboard, leads
 * through List1_Click to textForIndex. The event filter covers the state just after opening, when
 * the list has the focus but no row is selected. GlyphPicture is decoration and takes no part in
 * this flow.
 */
#include "form1.h"

#include "entities.h"

#include "common/twips.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

namespace glyphbox {

GlyphPicture::GlyphPicture(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
}

// Stacks three lines of text in bands sized from the inner height. With 150 pixels the fonts come
// to 60, 16 and 12 pixels; with 80 the lower two would be 8 and 6 and are raised to 10 and 9.
void GlyphPicture::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    // The area inside the frame, so the fill below leaves the border drawn by QFrame intact.
    const QRect inner = contentsRect();
    p.fillRect(inner, QColor(0xFF, 0xFF, 0xF0));
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // A large ampersand over the names of a few references, like a page of a type specimen.
    QFont big(QStringLiteral("Serif"));
    big.setStyleHint(QFont::Serif);
    big.setPixelSize(inner.height() * 2 / 5);
    big.setBold(true);
    p.setFont(big);
    p.setPen(QColor(0x80, 0x00, 0x00));
    const QRect top(inner.left(), inner.top() + 4, inner.width(), inner.height() / 2);
    // The flags lack Qt::TextShowMnemonic, so "&" is drawn as itself and not taken as a shortcut
    // mark.
    p.drawText(top, Qt::AlignCenter, QStringLiteral("&"));

    QFont small(QStringLiteral("Serif"));
    small.setStyleHint(QFont::Serif);
    small.setPixelSize(qMax(10, inner.height() / 9));
    p.setFont(small);
    p.setPen(QColor(0x00, 0x00, 0x80));
    const QString glyphs = QString::fromUtf8("\xC2\xA9 \xC2\xA7 \xC2\xB0 \xE2\x82\xAC");
    const QRect middle(inner.left(), top.bottom(), inner.width(), inner.height() / 5);
    p.drawText(middle, Qt::AlignCenter, glyphs);

    p.setPen(QColor(0x40, 0x40, 0x40));
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(qMax(9, inner.height() / 12));
    p.setFont(mono);
    // Takes whatever height the two bands above leave over.
    const QRect bottom(inner.left(), middle.bottom(), inner.width(),
                       inner.bottom() - middle.bottom());
    p.drawText(bottom, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("&amp;"));
}

Form1::Form1(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Glyphbox"));
    // Fixed single border: the client area keeps its design size.
    setFixedSize(twips::toPixels(4020), twips::toPixels(3600));

    // Rows go in table order and the list is not sorted, so a row number is also an index into
    // entities().
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    twips::place(List1, 120, 120, 2535, 3375);
    for (const Entity &e : entities())
        List1->addItem(shownLabel(e));

    Picture1 = new GlyphPicture(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    twips::place(Picture1, 2760, 120, 1200, 2340);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    twips::place(Text1, 2760, 2640, 1200, 375);
    Text1->setText(initialText());

    Command1 = new QPushButton(tr("Copy"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    twips::place(Command1, 2760, 3120, 1200, 375);
    Command1->setAutoDefault(false);
    Command1->setDefault(false);

    // Selection, not the current row: focus alone moves the current row without selecting.
    connect(List1, &QListWidget::itemSelectionChanged, this, &Form1::List1_Click);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);

    List1->installEventFilter(this);

    setTabOrder(List1, Text1);
    setTabOrder(Text1, Command1);
    List1->setFocus();
}

// Also runs when the selection is cleared; the edit box then keeps its text.
void Form1::List1_Click()
{
    const QList<QListWidgetItem *> selected = List1->selectedItems();
    if (selected.isEmpty())
        return;
    if (const std::optional<QString> text = textForIndex(List1->row(selected.constFirst())))
        Text1->setText(*text);
}

// Sees the list's key presses before the list does. Returning true swallows the key: with row 0
// current but unselected, Down selects row 0, where the list itself would move on to row 1.
bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    // With nothing selected yet, the first arrow key selects the row that has the focus
    // frame (the first one) instead of stepping past it.
    if (watched == List1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && List1->selectedItems().isEmpty()) {
            const int row = List1->currentRow() >= 0 ? List1->currentRow() : 0;
            // Changes the selection, so List1_Click runs and fills the edit box.
            List1->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Copies what the box holds now, including anything the user typed over the chosen reference.
void Form1::Command1_Click()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(Text1->text());
}

} // namespace glyphbox
