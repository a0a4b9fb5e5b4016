#pragma once

#include "common/version.h"

#include <QString>
#include <QWidget>

class QLabel;

/** The program's version as the splash window shows it. */
namespace appversion {
constexpr int kMajor = tagloom::kVersionMajor;
constexpr int kMinor = tagloom::kVersionMinor;
constexpr int kRevision = tagloom::kVersionPatch;
/** "Version: 1.2 build 111": each number in plain decimal. */
QString versionCaption(int major, int minor, int revision);
} // namespace appversion

/**
 * The splash window: black, no title bar, not in the task bar, always on top. It is
 * shown during start-up with its loading line (Label2) and stays loaded afterwards as the
 * About box, which shows only title, version and release date. A click on its
 * background, Label1 or Label2 hides it; Label3 and Label4 take no clicks.
 */
class frmSplashScreen : public QWidget
{
    Q_OBJECT

public:
    explicit frmSplashScreen(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr; // title
    QLabel *Label2 = nullptr; // loading line, hidden once start-up is over
    QLabel *Label3 = nullptr; // version
    QLabel *Label4 = nullptr; // release date

    /** Client area in twips. */
    static constexpr int kClientWidthTwips = 4680;
    static constexpr int kClientHeightTwips = 2355;

    /** Puts the window's top-left corner at a third of the screen's width and height. */
    void placeOnScreen(const QRect &screen);

    /** Help, About: shows the already loaded window (modeless) and brings it forward. */
    void ShowAbout();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
