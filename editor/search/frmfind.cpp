/*
 * Runs a plain find window whose buttons all lead to one search routine that differs only in its
 * starting offset. After each search the field's selection is stored as start and length, and
 * their sum is where Find Next goes on; a new search text or another field sets both back to 0.
 */
#include "frmfind.h"

#include "searchcaptions.h"
#include "common/textfield.h"
#include "common/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmFind::frmFind(QWidget &window, TextField &field)
    : QDialog(&window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowStaysOnTopHint),
      m_window(window), m_field(&field)
{
    setObjectName(QStringLiteral("frmFind"));
    setModal(false);
    setFont(searchcaptions::dialogFont());
    setFixedSize(twips::toPixels(3975), twips::toPixels(1320));

    lblFindWhat = new QLabel(this);
    lblFindWhat->setObjectName(QStringLiteral("lblFindWhat"));
    twips::place(lblFindWhat, 120, 200, 855, 375);
    lblFindWhat->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    txtFindWhat = new QLineEdit(this);
    txtFindWhat->setObjectName(QStringLiteral("txtFindWhat"));
    twips::place(txtFindWhat, 1080, 120, 2775, 375);

    cmdFind = new QPushButton(this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    twips::place(cmdFind, 120, 840, 1095, 375);
    cmdFind->setDefault(true);

    cmdFindNext = new QPushButton(this);
    cmdFindNext->setObjectName(QStringLiteral("cmdFindNext"));
    twips::place(cmdFindNext, 1440, 840, 1095, 375);

    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    twips::place(cmdClose, 2760, 840, 1095, 375);
    // Enter runs Find wherever the focus is; Space still presses the focused button.
    cmdFindNext->setAutoDefault(false);
    cmdClose->setAutoDefault(false);

    // Window load: captions from the numbered texts, the position at the top.
    setWindowTitle(LoadResString(searchcaptions::kFind));
    lblFindWhat->setText(LoadResString(searchcaptions::kFindWhat));
    // The added ampersand makes the caption's first letter the button's Alt key.
    cmdFind->setText(QStringLiteral("&") + LoadResString(searchcaptions::kFind));
    cmdClose->setText(LoadResString(searchcaptions::kClose));
    cmdFindNext->setText(LoadResString(searchcaptions::kFindNext));
    lblFindWhat->setBuddy(txtFindWhat);
    nachalo_videleniya = 0;
    dlina_videlenya = 0;

    connect(cmdFind, &QPushButton::clicked, this, &frmFind::onFind);
    connect(cmdFindNext, &QPushButton::clicked, this, &frmFind::onFindNext);
    // Close and Esc (QDialog's reject) only hide the window.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // With both values at 0, Find Next starts a changed search text from the top.
    connect(txtFindWhat, &QLineEdit::textChanged, this, [this] {
        nachalo_videleniya = 0;
        dlina_videlenya = 0;
    });
}

void frmFind::onFind()
{
    searchFrom(0);
}

void frmFind::onFindNext()
{
    // Goes on right behind the last result: a hit at 10 with length 3 continues at 13.
    searchFrom(nachalo_videleniya + dlina_videlenya);
}

// m_field is not tested for null, since the constructor and setField both take a reference. It is
// a plain pointer, so the field must live as long as it is set here.
void frmFind::searchFrom(qsizetype start)
{
    const QString what = txtFindWhat->text();
    // An empty search text finds nothing and leaves everything as it was.
    if (what.isEmpty())
        return;
    TextField *field = m_field;
    field->Find(what, start);
    m_window.activateWindow();
    // Focus goes to the field only if the main window has no focused widget, so another control
    // there keeps it.
    if (!m_window.focusWidget())
        field->SetFocus();
    nachalo_videleniya = field->SelStart();
    dlina_videlenya = field->SelLength();
}
