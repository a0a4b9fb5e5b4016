/*
 * Fills a modal list with the encodings on offer and turns the chosen row back into an Encoding.
 * Each encoding's row carries its name as item data; that name links the three steps of
 * preselecting, reading the choice and looking it up again. ask() runs the whole sequence and
 * packs the result into an EncodingChoice.
 */
#include "frmencoding.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmEncoding::frmEncoding(QWidget *parent, const QString &title, Encoding current,
                         bool offerUseForNew)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEncoding"));
    setWindowTitle(title);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    lstEncodings = new QListWidget(this);
    lstEncodings->setObjectName(QStringLiteral("lstEncodings"));
    // Every encoding offered here, by group, the ones detection chooses among first; a
    // group's name is a heading that cannot be chosen.
    for (const encoding::EncodingGroup &group : encoding::chooserGroups()) {
        auto *heading = new QListWidgetItem(group.name, lstEncodings);
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        // Without flags the heading can be neither selected nor activated. It also gets no
        // UserRole data, which is how selectedEncoding() tells it from an encoding.
        heading->setFlags(Qt::NoItemFlags);
        for (const Encoding e : group.encodings) {
            auto *item = new QListWidgetItem(e.displayName(), lstEncodings);
            item->setData(Qt::UserRole, e.name());
        }
    }
    layout->addWidget(lstEncodings);
    chkUseForNew = new QCheckBox(tr("&Use for new documents"), this);
    chkUseForNew->setObjectName(QStringLiteral("chkUseForNew"));
    // The box is created even when it is not offered, so chkUseForNew can be used without a null
    // check.
    chkUseForNew->setVisible(offerUseForNew);
    layout->addWidget(chkUseForNew);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double click chooses, as OK does.
    connect(lstEncodings, &QListWidget::itemActivated, this, &QDialog::accept);
    // Needs the filled list, since it searches the rows.
    selectEncoding(current);
}

Encoding frmEncoding::selectedEncoding() const
{
    const QListWidgetItem *item = lstEncodings->currentItem();
    // With no current row, or one without a name, the answer is a default-constructed Encoding, as
    // it is for a name that byName() does not find.
    if (!item || !item->data(Qt::UserRole).isValid())
        return Encoding();
    return Encoding::byName(item->data(Qt::UserRole).toString()).value_or(Encoding());
}

bool frmEncoding::useForNew() const
{
    // isHidden() asks whether the box itself was hidden. isVisible() would be false for it once
    // the dialog has closed, which is when ask() calls this.
    return !chkUseForNew->isHidden() && chkUseForNew->isChecked();
}

// The first row with this name wins; if none matches, the current row stays as it was.
void frmEncoding::selectEncoding(Encoding encoding)
{
    for (int i = 0; i < lstEncodings->count(); ++i) {
        if (lstEncodings->item(i)->data(Qt::UserRole).toString() == encoding.name()) {
            lstEncodings->setCurrentRow(i);
            return;
        }
    }
}

EncodingChoice frmEncoding::ask(QWidget *parent, const QString &title, Encoding current,
                                bool offerUseForNew)
{
    frmEncoding window(parent, title, current, offerUseForNew);
    EncodingChoice choice;
    choice.ok = window.exec() == QDialog::Accepted;
    // Filled in after Cancel too, with whatever row is current, so callers must look at ok first.
    // useForNew, by contrast, is forced to false on Cancel.
    choice.encoding = window.selectedEncoding();
    choice.useForNew = choice.ok && window.useForNew();
    return choice;
}
