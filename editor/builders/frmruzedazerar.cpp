/*
 * Shows a window for the settings of a new table: row and column counts, eight optional attributes
 * with a tick box and value each, and one further option. The attributes are reached by index
 * through attributeBox and attributeField, which lets the caption fitting and options() loop over
 * them. Command2_Click leaves the insertion to Builders and closes the window if that succeeds.
 * Closing destroys the window, so a later opening starts from the values set in the constructor.
 */
#include "frmruzedazerar.h"

#include "builders.h"
#include "builderwidgets.h"
#include "common/twips.h"
#include "resources/strings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using builderwidgets::label;
using builderwidgets::place;

namespace {

// Layout of the parameter rows in twips: row 0 is at 720, row 2 at 720 + 2 * 360 = 1440 and the
// last, row 9, at 3960. Fields are 285 or 315 high, so a step of 360 keeps a gap between them.
constexpr int kRowTop = 720;
constexpr int kRowStep = 360;
constexpr int kFieldLeft = 1440;
constexpr int kFieldWidth = 855;

int rowTop(int row)
{
    return kRowTop + kRowStep * row;
}

QLineEdit *textField(QWidget *parent, const char *name, int row, const char *text)
{
    return place(new QLineEdit(QString::fromLatin1(text), parent), name, kFieldLeft, rowTop(row),
                 kFieldWidth, 285);
}

QComboBox *comboField(QWidget *parent, const char *name, int row, const QStringList &items,
                      const char *text)
{
    auto *combo = place(new QComboBox(parent), name, kFieldLeft, rowTop(row), kFieldWidth, 315);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->addItems(items);
    // Must follow addItems, which selects the first entry of an empty combo and would replace this
    // text. It changes the text but not the index: cmbAlign shows center while its index still
    // points to left, so read the value with currentText, not by index.
    combo->setEditText(QString::fromLatin1(text));
    return combo;
}

// Takes a top in twips, not a row, because the taller boxes begin above their row: chkValign
// starts at 1680 for row 3 at 1800, so that its height of 495 is roughly centred on the field.
QCheckBox *box(QWidget *parent, const char *name, int top, int width, int height)
{
    return place(new QCheckBox(parent), name, 120, top, width, height);
}

} // namespace

frmRuzedAzerar::frmRuzedAzerar(Builders &builders)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_builders(builders)
{
    setObjectName(QStringLiteral("frmRuzedAzerar"));
    // Makes close() discard the window by deferred deletion, so a click handler that calls close()
    // can still return normally.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFont(builderwidgets::classicFace());
    setFixedSize(twips::toPixels(5100), twips::toPixels(5520));

    Label1 = label(this, QString(), "Label1", 120, 120, 4935, 495);

    // One row per parameter: caption (label or box), value field, description.
    Label2 = label(this, QString(), "Label2", 120, rowTop(0), 1215, 255);
    Text1 = textField(this, "Text1", 0, "3");
    Label3 = label(this, QString(), "Label3", 120, rowTop(1), 1215, 255);
    Text2 = textField(this, "Text2", 1, "3");
    chkAlign = box(this, "chkAlign", 1440, 1335, 255);
    cmbAlign = comboField(this, "cmbAlign", 2,
                          {QStringLiteral("left"), QStringLiteral("center"),
                           QStringLiteral("right")},
                          "center");
    chkValign = box(this, "chkValign", 1680, 1215, 495);
    cmbValign = comboField(this, "cmbValign", 3,
                           {QStringLiteral("top"), QStringLiteral("bottom"),
                            QStringLiteral("middle")},
                           "middle");
    chkBorder = box(this, "chkBorder", 2040, 1215, 495);
    txtBorder = textField(this, "txtBorder", 4, "0");
    chkCellpadding = box(this, "chkCellpadding", 2400, 1215, 495);
    txtCellpadding = textField(this, "txtCellpadding", 5, "0");
    chkCellspacing = box(this, "chkCellspacing", 2760, 1215, 495);
    txtCellspacing = textField(this, "txtCellspacing", 6, "0");
    chkHeight = box(this, "chkHeight", 3120, 1215, 495);
    txtHeight = textField(this, "txtHeight", 7, "100%");
    chkWidth = box(this, "chkWidth", rowTop(8), 1215, 255);
    txtWidth = textField(this, "txtWidth", 8, "100%");
    chkBGColor = box(this, "chkBGColor", rowTop(9), 1215, 255);
    txtBGColor = textField(this, "txtBGColor", 9, "green");

    const QFont descriptionFace = builderwidgets::tahoma();
    // The position in Label4 equals the row number, and Form_Load depends on that order when it
    // assigns the descriptions.
    for (int i = 0; i < 10; ++i) {
        const QByteArray name = "Label4_" + QByteArray::number(i);
        QLabel *l = label(this, QString(), name.constData(), 2400, rowTop(i), 2655, 255);
        l->setFrameStyle(QFrame::Box | QFrame::Plain);
        l->setFont(descriptionFace);
        l->setProperty("index", i);
        Label4 << l;
    }
    chkNbsp = box(this, "chkNbsp", 4440, 2175, 255);
    Label5 = label(this, QString(), "Label5", 2400, 4320, 2655, 495);
    Label5->setFrameStyle(QFrame::Box | QFrame::Plain);

    builderwidgets::addRule(this, 120, 4920, 5040, 20);
    Command3 = place(new QPushButton(this), "Command3", 1440, 5040, 1215, 375);
    Command2 = place(new QPushButton(this), "Command2", 2760, 5040, 1215, 375);
    Command1 = place(new QPushButton(this), "Command1", 4080, 5040, 975, 375);
    Command2->setDefault(true);

    auto *keys = new builderwidgets::DefaultButtonKeys(Command2, this);
    keys->watch(cmbAlign);
    keys->watch(cmbValign);

    // Needs the complete set of controls, since it writes to each caption and walks through Label4
    // and the attribute boxes.
    Form_Load();

    connect(Command1, &QPushButton::clicked, this, &frmRuzedAzerar::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmRuzedAzerar::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmRuzedAzerar::Command3_Click);
}

void frmRuzedAzerar::Form_Load()
{
    setWindowTitle(LoadResString(143));
    Label1->setText(LoadResString(142));
    Label2->setText(LoadResString(144));
    Label3->setText(LoadResString(145));
    chkAlign->setText(LoadResString(146));
    chkValign->setText(LoadResString(147));
    chkBorder->setText(LoadResString(148));
    chkCellpadding->setText(LoadResString(149));
    chkCellspacing->setText(LoadResString(150));
    chkHeight->setText(LoadResString(151));
    chkWidth->setText(LoadResString(152));
    chkBGColor->setText(LoadResString(153));
    chkNbsp->setText(LoadResString(154));
    Command3->setText(LoadResString(155));
    Command2->setText(LoadResString(156));
    Command1->setText(LoadResString(140));
    // The ten descriptions have consecutive string numbers, 157 for row 0 up to 166 for row 9; 167
    // then belongs to Label5. A further row would run into that number.
    for (int i = 0; i < Label4.size(); ++i)
        Label4[i]->setText(LoadResString(157 + i));
    Label5->setText(LoadResString(167));

    // A check box caption does not wrap: where a stand-in face makes one wider than its
    // design box, the box grows up to the value field beside it.
    const int room = twips::toPixels(kFieldLeft) - chkAlign->x() - 2;
    for (int a = 0; a < ruzedazerar::AttributeCount; ++a) {
        QCheckBox *b = attributeBox(a);
        const int need = b->sizeHint().width();
        if (b->width() < need)
            b->resize(qMin(need, room), b->height());
    }
}

// Callers use the result without a null test for indexes below AttributeCount, so an attribute
// added to the enumeration needs a case here and one in attributeField.
QCheckBox *frmRuzedAzerar::attributeBox(int attribute) const
{
    using namespace ruzedazerar;
    switch (attribute) {
    case Align:
        return chkAlign;
    case Valign:
        return chkValign;
    case Border:
        return chkBorder;
    case Cellpadding:
        return chkCellpadding;
    case Cellspacing:
        return chkCellspacing;
    case Height:
        return chkHeight;
    case Width:
        return chkWidth;
    case BGColor:
        return chkBGColor;
    default:
        return nullptr;
    }
}

QWidget *frmRuzedAzerar::attributeField(int attribute) const
{
    using namespace ruzedazerar;
    switch (attribute) {
    case Align:
        return cmbAlign;
    case Valign:
        return cmbValign;
    case Border:
        return txtBorder;
    case Cellpadding:
        return txtCellpadding;
    case Cellspacing:
        return txtCellspacing;
    case Height:
        return txtHeight;
    case Width:
        return txtWidth;
    case BGColor:
        return txtBGColor;
    default:
        return nullptr;
    }
}

// Reads either kind of field through its displayed text, so typed combo values count too. An
// unknown index gives a null field, both casts fail and the result is an empty string.
QString frmRuzedAzerar::attributeValue(int attribute) const
{
    QWidget *field = attributeField(attribute);
    if (auto *combo = qobject_cast<QComboBox *>(field))
        return combo->currentText();
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        return edit->text();
    return QString();
}

// Values are copied whether or not their box is ticked, so the reader has to look at ticked first.
// The row and column counts in Text1 and Text2 are not part of the result.
ruzedazerar::TableOptions frmRuzedAzerar::options() const
{
    ruzedazerar::TableOptions s;
    for (int a = 0; a < ruzedazerar::AttributeCount; ++a) {
        s.attributes[size_t(a)].ticked = attributeBox(a)->isChecked();
        s.attributes[size_t(a)].value = attributeValue(a);
    }
    s.nbsp = chkNbsp->isChecked();
    return s;
}

void frmRuzedAzerar::Command2_Click()
{
    // A refused row or column count leaves the dialog open for a correction.
    if (m_builders.InsertTable())
        close();
}

void frmRuzedAzerar::Command1_Click()
{
    close();
}

// The window stays open with its values, and nothing is written to txtBGColor here.
void frmRuzedAzerar::Command3_Click()
{
    m_builders.startColorPicker();
}

// Escape takes the route of the Close button: the click calls close(), which leads to closeEvent
// and the deletion.
void frmRuzedAzerar::reject()
{
    Command1->click();
}

// Accepts directly instead of calling QDialog's version, which would go back to reject and from
// there to close() again.
void frmRuzedAzerar::closeEvent(QCloseEvent *event)
{
    event->accept();
}
