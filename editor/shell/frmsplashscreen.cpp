#include "frmsplashscreen.h"

#include <QLabel>

frmSplashScreen::frmSplashScreen(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen)
{
    setObjectName(QStringLiteral("frmSplashScreen"));
    Label1 = new QLabel(QStringLiteral("TAGLOOM"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("is being loaded. Please wait..."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QStringLiteral("version"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = new QLabel(QStringLiteral("Release date: "), this);
    Label4->setObjectName(QStringLiteral("Label4"));
}
