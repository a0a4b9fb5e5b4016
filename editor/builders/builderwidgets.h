#pragma once

#include "common/twips.h"

#include <QObject>
#include <QPixmap>
#include <QString>

class QAbstractButton;
class QFont;
class QLabel;
class QPlainTextEdit;
class QWidget;

/** Small pieces the four builder windows share. */
namespace builderwidgets {

/** Names a control and places it at a position and size given in twips. */
template <typename W>
W *place(W *widget, const char *name, int left, int top, int width, int height);

/** The classic 8 pt dialog face, with narrow stand-ins where it is missing. */
QFont classicFace();
/** Tahoma 8.25 pt, or the nearest sans face. */
QFont tahoma();

/** A label whose text wraps inside its box, from the top left, as dialog labels do. */
QLabel *label(QWidget *parent, const QString &text, const char *name, int left, int top, int width,
              int height);

/** The two-tone rule above a button row: a dark grey line from (left, top) to (right, top)
 *  and a light grey one `gap` twips below it. */
void addRule(QWidget *parent, int left, int top, int right, int gap);

/** The small decorative pictures at the top right of the image and meta tools. */
QPixmap imagePicture();
QPixmap metaPicture();

/** A multi-line box of a window with a default button: its text with CR LF breaks. */
QString crlfText(const QPlainTextEdit *box);

/**
 * Enter in a control that would otherwise keep it (a multi-line box, an editable combo)
 * presses the window's default button, as in every other field; Ctrl+Enter starts a new
 * line in a multi-line box.
 */
class DefaultButtonKeys : public QObject
{
public:
    DefaultButtonKeys(QAbstractButton *defaultButton, QObject *parent);
    void watch(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractButton *m_button;
};

} // namespace builderwidgets

template <typename W>
W *builderwidgets::place(W *widget, const char *name, int left, int top, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    twips::place(widget, left, top, width, height);
    return widget;
}
