#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class Dialogs;
class Form2;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

/** The picker window: three sliders over the web-safe steps, the code box, the swatch,
 *  the colour dialog, the copy buttons and the way to the colour wizard. */
class Form1 : public QWidget
{
    Q_OBJECT
public:
    explicit Form1(Dialogs &dialogs, QWidget *parent = nullptr);
    ~Form1() override;

    QString redHex() const { return red_hex; }
    QString greenHex() const { return green_hex; }
    QString blueHex() const { return blue_hex; }
    /** The swatch's colour. */
    QColor swatchColor() const;
    /** The wizard window while it is loaded (hidden or shown), else nullptr. */
    Form2 *wizard() const;

    /** Sets the swatch to the colour of the three members. */
    void display_color();

signals:
    /** Copy & Exit: the code is on the clipboard; the program is to end. */
    void copyAndExitRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void loadWizard();
    void sliderScrolled(QSlider *slider);
    void Text1_Change();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void wizardUnloaded();
    void setSwatch(const QColor &color);

    Dialogs &m_dialogs;
    QString red_hex, green_hex, blue_hex;
    QColor m_dialogColor = Qt::black; // the colour dialog's value, kept after Cancel
    QPointer<Form2> m_wizard;

    QSlider *Slider3 = nullptr; // red
    QSlider *Slider1 = nullptr; // green
    QSlider *Slider2 = nullptr; // blue
    QLineEdit *Text1 = nullptr;
    QLabel *Label5 = nullptr;
};
