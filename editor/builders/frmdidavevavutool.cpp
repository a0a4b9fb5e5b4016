/*
 * A modeless dialog that composes a meta tag and puts it into the current text field. A change in
 * Combo1, Text1 or Text3 runs rebuild, which refills Text4. Command1 inserts whatever Text4 holds
 * at that moment, so edits made there by hand count if no other field changes afterwards. Both
 * buttons hide the window instead of destroying it, so its fields are still filled when
 * Builders::openTool shows it again.
 */
#include "frmdidavevavutool.h"

#include "builders.h"
#include "builderwidgets.h"
#include "metatool.h"
#include "common/textfield.h"
#include "common/twips.h"
#include "resources/strings.h"
#include "tags/inserttag.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using builderwidgets::label;
using builderwidgets::place;

// Has no Qt parent, so no parent deletes it; Builders does. The window flags ask for a title bar
// without a close button, which leaves the two buttons and Escape as the ways out.
frmDidaVevavuTool::frmDidaVevavuTool(Builders &builders)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_builders(builders)
{
    setObjectName(QStringLiteral("frmDidaVevavuTool"));
    setModal(false);
    setFont(builderwidgets::classicFace());
    setFixedSize(twips::toPixels(4140), twips::toPixels(3225));

    // Two pairs of labels share their table strings, 136 and 137, and these suffixes tell them
    // apart.
    const QString one = QStringLiteral(" 1");
    const QString two = QStringLiteral(" 2");
    Label1 = label(this, QString(), "Label1", 120, 165, 975, 255);
    Combo1 = place(new QComboBox(this), "Combo1", 1080, 120, 1455, 315);
    Combo1->addItems({QStringLiteral("name"), QStringLiteral("http-equiv")});
    // Adding items to an empty combo box selects the first one. Clearing that makes the user
    // choose, and until then rebuild passes an empty text for it.
    Combo1->setCurrentIndex(-1);
    Combo1->setToolTip(
        tr("Select whether a meta tag will be transmitted as a part of HTTP header or not."));
    Label2 = label(this, QString(), "Label2", 120, 525, 975, 375);
    Text1 = place(new QLineEdit(this), "Text1", 1080, 480, 1455, 285);
    Label3 = label(this, QString(), "Label3", 120, 1245, 975, 375);
    Text2 = place(new QLineEdit(QStringLiteral("content"), this), "Text2", 1080, 1200, 1455, 285);
    // Shows a fixed word and can't be edited; rebuild doesn't read it.
    Text2->setEnabled(false);
    Label4 = label(this, QString(), "Label4", 120, 1605, 975, 255);
    Text3 = place(new QLineEdit(this), "Text3", 1080, 1560, 1455, 285);

    const QPixmap picture = builderwidgets::metaPicture();
    Picture1 = place(new QLabel(this), "Picture1", 2640, 120, twips::fromPixels(picture.width()),
                     twips::fromPixels(picture.height()));
    Picture1->setPixmap(picture);

    Label5 = label(this, QString(), "Label5", 120, 2040, 975, 255);
    Text4 = place(new QPlainTextEdit(metatool::initialResult(), this), "Text4", 1080, 2040, 2970,
                  645);
    Text4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text4->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control instead of typing a tab character into the result.
    Text4->setTabChangesFocus(true);

    Command1 = place(new QPushButton(this), "Command1", 1080, 2760, 1695, 375);
    Command2 = place(new QPushButton(this), "Command2", 2880, 2760, 1095, 375);
    Command1->setDefault(true);

    // The load step: caption and labels from the string table.
    setWindowTitle(LoadResString(135));
    Label1->setText(LoadResString(136) + one);
    Label2->setText(LoadResString(137) + one);
    Label3->setText(LoadResString(136) + two);
    Label4->setText(LoadResString(137) + two);
    Label5->setText(LoadResString(138));
    Command1->setText(LoadResString(139));
    Command2->setText(LoadResString(140));

    // A multi-line box keeps Enter for itself, so Text4 needs this filter for Enter to press
    // Command1 as it does from the line edits.
    auto *keys = new builderwidgets::DefaultButtonKeys(Command1, this);
    keys->watch(Text4);

    // The activated signal comes only from the user's choice, even of the item already selected,
    // so picking the same entry again also rebuilds the text. Setting the index from code does
    // not.
    connect(Combo1, &QComboBox::activated, this, &frmDidaVevavuTool::rebuild);
    connect(Text1, &QLineEdit::textChanged, this, &frmDidaVevavuTool::rebuild);
    connect(Text3, &QLineEdit::textChanged, this, &frmDidaVevavuTool::rebuild);
    connect(Command1, &QPushButton::clicked, this, &frmDidaVevavuTool::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmDidaVevavuTool::Command2_Click);
}

void frmDidaVevavuTool::rebuild()
{
    // Overwrites any hand edit of the result.
    Text4->setPlainText(metatool::metaTag(Combo1->currentText(), Text1->text(), Text3->text()));
}

void frmDidaVevavuTool::Command1_Click()
{
    // Fetched at each click, because Builders::setField may have switched to another document's
    // field while this window was open.
    TextField *txt = &m_builders.field();
    txt->SetSelText(tagTextForField(*txt, builderwidgets::crlfText(Text4)));
    txt->SetFocus();
    // Hidden first, so that the main window is activated once this one is out of the way.
    hide();
    m_builders.focusMainText();
}

void frmDidaVevavuTool::Command2_Click()
{
    hide();
    m_builders.focusMainText();
}

// Escape ends up here. Going through Command2 gives the focus back to the text field, which
// QDialog's own reject would not do.
void frmDidaVevavuTool::reject()
{
    Command2->click();
}
