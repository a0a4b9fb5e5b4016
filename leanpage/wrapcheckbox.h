#pragma once

#include <QCheckBox>

/** A check box whose caption wraps onto further lines within its width, as a caption too
 *  long for one line does in the window's layout; the whole box takes clicks. */
class WrapCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit WrapCheckBox(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};
