/*
 * Builds the image dialog and turns a chosen picture into an img tag. Command1 picks a file,
 * measures it through imagetool and puts size and path into the fields; Command2 makes the tag
 * from whatever those fields then hold and sends it to the Builders' field. The last valid size
 * stays in m_holder, so a failed measurement does not clear it. Closing only hides the window,
 * which keeps the fields for the next use.
 */
#include "frmduraviritool.h"

#include "builders.h"
#include "builderwidgets.h"
#include "imagetool.h"
#include "common/dialogs.h"
#include "common/textfield.h"
#include "common/twips.h"
#include "resources/strings.h"
#include "tags/inserttag.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using builderwidgets::label;
using builderwidgets::place;

frmDurAviriTool::frmDurAviriTool(Builders &builders, Dialogs &dialogs)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_builders(builders), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("frmDurAviriTool"));
    setModal(false);
    setFont(builderwidgets::classicFace());
    setFixedSize(twips::toPixels(4680), twips::toPixels(2415));
    setWindowTitle(LoadResString(122));

    Label1 = label(this, LoadResString(114), "Label1", 120, 300, 1215, 375);
    Text1 = place(new QLineEdit(QStringLiteral("0"), this), "Text1", 1320, 240, 1215, 375);
    Label2 = label(this, LoadResString(115), "Label2", 120, 650, 1215, 375);
    Text2 = place(new QLineEdit(QStringLiteral("0"), this), "Text2", 1320, 600, 1215, 375);
    Label3 = label(this, LoadResString(116), "Label3", 120, 1010, 1215, 375);
    Text3 = place(new QLineEdit(this), "Text3", 1320, 960, 1215, 375);
    Label5 = label(this, LoadResString(117), "Label5", 120, 1370, 1215, 375);
    Text5 = place(new QLineEdit(tr("Picture cannot be displayed"), this), "Text5", 1320, 1320, 1215,
                  375);
    // The user cannot type a size: both fields stay disabled and are filled by Command1_Click, so
    // a tag made before any picture is chosen carries 0 by 0.
    Text1->setEnabled(false);
    Text2->setEnabled(false);

    const QPixmap picture = builderwidgets::imagePicture();
    // place() is given twips, so the picture's pixel size is converted back first.
    Picture1 = place(new QLabel(this), "Picture1", 2640, 240, twips::fromPixels(picture.width()),
                     twips::fromPixels(picture.height()));
    Picture1->setPixmap(picture);
    Label6 = label(this, LoadResString(121), "Label6", 2640, 1080, 1935, 615);
    // A stand-in face may need a little more height than the design's; there is room
    // down to the buttons.
    Label6->resize(Label6->width(),
                   qBound(Label6->height(), Label6->heightForWidth(Label6->width()),
                          twips::toPixels(1920) - Label6->y() - 2));
    Text5->setCursorPosition(0);

    Command1 = place(new QPushButton(LoadResString(118), this), "Command1", 120, 1920, 1455, 375);
    Command2 = place(new QPushButton(LoadResString(120), this), "Command2", 1560, 1920, 1935, 375);
    Command3 = place(new QPushButton(LoadResString(119), this), "Command3", 3480, 1920, 1095, 375);
    Command1->setDefault(true);

    connect(Command1, &QPushButton::clicked, this, &frmDurAviriTool::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmDurAviriTool::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmDurAviriTool::Command3_Click);
}

void frmDurAviriTool::Command1_Click()
{
    Dialogs::FileRequest request;
    request.filters = imagetool::pictureFilters() + imagetool::addedPictureFilters();
    request.fileMustExist = true;
    request.hideReadOnly = true;
    const QString file = m_dialogs.openFile(this, request);

    // Each step goes on whatever became of the one before, without a message. A file that
    // is no picture leaves the holder with the picture it had.
    const QSize size = imagetool::pictureSize(file);
    // With 640 x 480 held, an unreadable file still shows 640 and 480 beside its own path.
    if (size.isValid())
        m_holder = size;
    Text1->setText(QString::number(m_holder.width()));
    Text2->setText(QString::number(m_holder.height()));
    Text3->setText(file);
    // No file chosen: Text3 is already empty, and the size fields are emptied too, though m_holder
    // keeps its value.
    if (file.isEmpty()) {
        Text1->clear();
        Text2->clear();
    }
}

void frmDurAviriTool::Command2_Click()
{
    const QString tag = imagetool::imgTag(Text3->text(), Text1->text(), Text2->text(),
                                          Text5->text());
    m_builders.field().SetSelText(tagTextForField(m_builders.field(), tag));
    // The window goes away before the main text takes the focus.
    hide();
    m_builders.focusMainText();
}

void frmDurAviriTool::Command3_Click()
{
    hide();
    m_builders.focusMainText();
}

// Clicking the button keeps Escape on the same path as Command3 and bypasses QDialog::reject(), so
// no rejected signal is sent.
void frmDurAviriTool::reject()
{
    Command3->click();
}
