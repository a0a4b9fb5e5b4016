#pragma once

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

/** The numbered captions of the preferences window (and its tip text). */
QString preferencesString(int id);

/**
 * The preferences window: three browser paths, two colour swatches, the button that
 * clears the stored recent list, Tip, OK and Cancel. Thin: Preferences wires the buttons.
 * Always on top, fixed size, no close button; Esc (and any close) means Cancel.
 */
class frmPreferences : public QDialog
{
    Q_OBJECT

public:
    explicit frmPreferences(QWidget *parent = nullptr);

    QGroupBox *Frame1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QGroupBox *Frame3 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr; // text colour swatch
    QLabel *Label5 = nullptr; // background colour swatch
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text3 = nullptr;
    QPushButton *Command1 = nullptr; // OK
    QPushButton *Command2 = nullptr; // Cancel
    QPushButton *Command3 = nullptr; // "..." for Text1
    QPushButton *Command4 = nullptr; // "..." for Text2
    QPushButton *Command5 = nullptr; // "..." for Text3
    QPushButton *Command6 = nullptr; // Background...
    QPushButton *Command7 = nullptr; // Tip
    QPushButton *cmdTextColor = nullptr;
    QPushButton *cmdClearRecentItems = nullptr;

    /** Back colours of the swatches, as 0x00BBGGRR. */
    quint32 textColor() const { return m_textColor; }
    void setTextColor(quint32 bgr);
    quint32 backColor() const { return m_backColor; }
    void setBackColor(quint32 bgr);

    static QColor toQColor(quint32 bgr);
    static quint32 fromQColor(const QColor &color);

signals:
    /** Cancel, Esc or a close by the window system. */
    void cancelled();

public slots:
    void reject() override;

private:
    quint32 m_textColor = 0x000000;
    quint32 m_backColor = 0xFFFFFF;
};
