#pragma once

#include <QFrame>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace glyphbox {

/** The decorative picture at the top right: a few of the characters the list offers. */
class GlyphPicture : public QFrame
{
    Q_OBJECT
public:
    explicit GlyphPicture(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

/** The one window of Glyphbox: the list of names, the reference text and Copy. */
class Form1 : public QWidget
{
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);

    /** Selection change of the list: the text box takes the selected entry's text. */
    void List1_Click();
    /** Puts the text box's current text on the clipboard as plain text. */
    void Command1_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListWidget *List1;
    GlyphPicture *Picture1;
    QLineEdit *Text1;
    QPushButton *Command1;
};

} // namespace glyphbox
