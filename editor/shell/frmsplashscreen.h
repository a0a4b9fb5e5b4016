#pragma once

#include <QWidget>

class QLabel;

/** The splash window: shown during start-up, later the About box. */
class frmSplashScreen : public QWidget
{
    Q_OBJECT

public:
    explicit frmSplashScreen(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
};
