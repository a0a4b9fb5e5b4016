#pragma once

#include "htmlentities.h"

#include <QDialog>

class QCheckBox;

/** The small question before Characters to Entities: which characters to leave alone. */
class frmEntityOptions : public QDialog
{
    Q_OBJECT

public:
    frmEntityOptions(QWidget *parent, const htmlentities::EntityOptions &options);

    htmlentities::EntityOptions options() const;

    QCheckBox *chkLeaveAscii = nullptr;
    QCheckBox *chkLeaveEncodable = nullptr;
};
