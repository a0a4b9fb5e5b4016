#include "frmsplashscreen.h"

#include "resources/strings.h"
#include "common/twips.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QShowEvent>
#include <QPalette>

namespace appversion {
QString versionCaption(int major, int minor, int revision)
{
    return QCoreApplication::translate("frmSplashScreen", "Version: %1.%2 build %3")
        .arg(major)
        .arg(minor)
        .arg(revision);
}
} // namespace appversion

namespace {

QFont labelFont(const QStringList &families, QFont::StyleHint hint, qreal points)
{
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(hint);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &caption, int left, int top,
                  int width, int height, const QFont &font, const QColor &color)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    twips::place(label, left, top, width, height);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

// A stand-in face may run wider than the designed one: shrink the label's font in
// quarter points until its caption fits one line of the label, as it does by design.
void fitToWidth(QLabel *label)
{
    QFont font = label->font();
    while (font.pointSizeF() > 7.0
           && QFontMetrics(font).horizontalAdvance(label->text()) > label->width()) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
    }
    label->setFont(font);
}

} // namespace

frmSplashScreen::frmSplashScreen(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplashScreen"));
    setWindowTitle(QString());
    setFixedSize(twips::toPixels(kClientWidthTwips), twips::toPixels(kClientHeightTwips));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    // Missing faces fall back by style: Courier New to monospace, Tahoma to sans,
    // Comic Sans MS to a casual face or else sans.
    Label1 = makeLabel(this, "Label1", QStringLiteral("TAGLOOM"), 120, 240, 4455, 735,
                       labelFont({QStringLiteral("Courier New")}, QFont::Monospace, 27.75),
                       QColor(255, 255, 128));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label2 = makeLabel(this, "Label2", tr("is being loaded. Please wait..."), 240, 1200, 4215, 375,
                       labelFont({QStringLiteral("Tahoma")}, QFont::SansSerif, 12),
                       QColor(128, 255, 128));
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    const QFont comic = labelFont({QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"),
                                   QStringLiteral("Nimbus Sans"), QStringLiteral("Liberation Sans"),
                                   QStringLiteral("Arial")},
                                  QFont::SansSerif, 9.75);
    Label3 = makeLabel(this, "Label3", QStringLiteral("version"), 2040, 1800, 2295, 495, comic,
                       QColor(192, 255, 255));
    Label4 = makeLabel(this, "Label4", QString(), 2040, 2040, 2535, 255, comic,
                       QColor(192, 255, 255));
    // Label4 is opaque: it covers whatever of Label3 wraps under it.
    Label4->setAutoFillBackground(true);
    QPalette opaque = Label4->palette();
    opaque.setColor(QPalette::Window, Qt::black);
    Label4->setPalette(opaque);

    Label4->setText(tr("Release date: %1").arg(LoadResString(30001)));
    Label3->setText(
        appversion::versionCaption(appversion::kMajor, appversion::kMinor, appversion::kRevision));
    fitToWidth(Label3);
    fitToWidth(Label4);
}

void frmSplashScreen::placeOnScreen(const QRect &screen)
{
    move(screen.left() + screen.width() / 3, screen.top() + screen.height() / 3);
}

void frmSplashScreen::ShowAbout()
{
    show();
    raise();
}

void frmSplashScreen::showEvent(QShowEvent *event)
{
    // A caption may have changed since it was made (the user's language is put in when the
    // window shows): the version and date lines are fitted to one line again.
    fitToWidth(Label3);
    fitToWidth(Label4);
    QWidget::showEvent(event);
}

void frmSplashScreen::mouseReleaseEvent(QMouseEvent *event)
{
    // Labels pass their clicks up here; only the background, Label1 and Label2 hide.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        QWidget *hit = childAt(event->position().toPoint());
        if (hit != Label3 && hit != Label4)
            hide();
    }
    QWidget::mouseReleaseEvent(event);
}
