/*
 * Asks which characters to leave alone, using two check boxes that start from the options passed
 * in and are read back through options() once the dialog closes. OK and Cancel only set the
 * dialog's result.
 */
#include "frmentityoptions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QVBoxLayout>

frmEntityOptions::frmEntityOptions(QWidget *parent, const htmlentities::EntityOptions &options)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEntityOptions"));
    setWindowTitle(tr("Characters to Entities"));
    chkLeaveAscii = new QCheckBox(tr("Leave &ASCII alone"), this);
    chkLeaveAscii->setObjectName(QStringLiteral("chkLeaveAscii"));
    chkLeaveAscii->setToolTip(tr("When off, & < > \" become &amp; &lt; &gt; &quot;"));
    chkLeaveAscii->setChecked(options.leaveAscii);
    chkLeaveEncodable = new QCheckBox(tr("Leave characters the page's &encoding can hold alone"),
                                      this);
    chkLeaveEncodable->setObjectName(QStringLiteral("chkLeaveEncodable"));
    chkLeaveEncodable->setChecked(options.leaveEncodable);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(chkLeaveAscii);
    layout->addWidget(chkLeaveEncodable);
    layout->addWidget(buttons);
}

// Reads the boxes as they stand, whichever button closed the dialog, so the caller has to check
// the dialog's result to honour Cancel. It builds a new value and leaves the options given to the
// constructor untouched.
htmlentities::EntityOptions frmEntityOptions::options() const
{
    htmlentities::EntityOptions o;
    o.leaveAscii = chkLeaveAscii->isChecked();
    o.leaveEncodable = chkLeaveEncodable->isChecked();
    return o;
}
