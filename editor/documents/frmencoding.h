#pragma once

#include "common/encoding.h"

#include <QDialog>

class QCheckBox;
class QListWidget;

/** What the encoding chooser answered. */
struct EncodingChoice {
    bool ok = false; // false: Cancel
    Encoding encoding;
    bool useForNew = false; // "Use for new documents" was ticked
};

/**
 * The encoding chooser: a small modal window listing every encoding the editor reads and
 * writes (encoding::chooserGroups(): the detected ones first, then the others under
 * headings by script), with OK and Cancel, and optionally the check box "Use for new
 * documents". It only answers; the caller does the rest.
 */
class frmEncoding : public QDialog
{
    Q_OBJECT

public:
    frmEncoding(QWidget *parent, const QString &title, Encoding current, bool offerUseForNew);

    Encoding selectedEncoding() const;
    bool useForNew() const;
    /** Selects an encoding in the list (for tests). */
    void selectEncoding(Encoding encoding);

    /** Shows the window modally over parent and returns the answer. */
    static EncodingChoice ask(QWidget *parent, const QString &title, Encoding current,
                              bool offerUseForNew);

    QListWidget *lstEncodings = nullptr;
    QCheckBox *chkUseForNew = nullptr;
};
