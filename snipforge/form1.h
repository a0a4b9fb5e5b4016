#pragma once

#include "snippetlibrary.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace snipforge {

/** Snipforge's one window: the snippet titles, and for the selected one the tag it belongs
 *  in, its code and its comment, with a button that copies the code. */
class Form1 : public QWidget
{
    Q_OBJECT

public:
    /** Reads the library from codesDir (the folder `codes` beside the program). */
    explicit Form1(const QString &codesDir, QWidget *parent = nullptr);
    /** Reads the library from several folders in turn (snippets::loadLibrary). */
    explicit Form1(const QStringList &codesDirs, QWidget *parent = nullptr);

    /** Shows the texts of the selected entry; edits in the boxes are dropped. */
    void List1_Click();
    /** Puts the current text of the code box on the clipboard. */
    void Command1_Click();
    /** Shows or hides the picture over the code box. */
    void Label3_DblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load(const QStringList &codesDirs);

    QListWidget *List1;
    QLabel *Label1;
    QPlainTextEdit *Text1;
    QLabel *Label2;
    QPushButton *Command1;
    QPlainTextEdit *Text2;
    QLabel *Picture1;
    QLabel *Label4;
    QPlainTextEdit *Text3;
    QLabel *Label3;

    snippets::Library m_library;
    bool m_codeCut = false; // the code box shows the selected code with its long lines cut
};

} // namespace snipforge
