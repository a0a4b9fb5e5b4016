#include "classicfont.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace classicfont {

QFont dialogFont(qreal points, StandIns standIns)
{
    const QString classic = QStringLiteral("MS Sans Serif");
    const QStringList narrow = {QStringLiteral("Nimbus Sans"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("Arial")};
    QFont font(classic);
    switch (standIns) {
    case StandIns::Nearest:
        break;
    case StandIns::Narrow:
        font.setFamilies(QStringList{classic} + narrow);
        break;
    case StandIns::TahomaFirst:
        font.setFamilies(QStringList{classic, QStringLiteral("Tahoma")} + narrow);
        break;
    }
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    // The loaded face joins "TM" into a trade mark sign (it would turn "HTML" into
    // "H\u2122L"); drawn unshaped, as the classic platform drew it, each letter stays.
    // The stand-ins keep their kerning, which their fit was measured with.
    if (classicFacesLoaded())
        font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

namespace {

/** What this program has loaded so far: the files (so that none is added twice) and the
 *  families they brought. */
struct Loaded {
    QStringList files;
    QStringList families;
};

Loaded &loaded()
{
    static Loaded state;
    return state;
}

} // namespace

QStringList loadClassicFaces(const QString &folder)
{
    // The files of fonts-wine that hold the designed faces; the other faces in that
    // folder (System, Courier, Small Fonts) are no part of the windows and stay out.
    static const char *const kFiles[] = {"ms_sans_serif.ttf", "tahoma.ttf", "tahomabd.ttf",
                                         "fixedsys.ttf"};
    Loaded &state = loaded();
    const QDir dir(folder);
    for (const char *name : kFiles) {
        const QFileInfo file(dir.filePath(QString::fromLatin1(name)));
        if (!file.isFile())
            continue;
        const QString path = file.canonicalFilePath();
        if (state.files.contains(path))
            continue;
        state.files << path;
        // A file the font system cannot read is passed over; the stand-ins stay.
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0)
            continue;
        for (const QString &family : QFontDatabase::applicationFontFamilies(id)) {
            if (!state.families.contains(family))
                state.families << family;
        }
    }
    return state.families;
}

bool classicFacesLoaded()
{
    const QStringList &have = loaded().families;
    return have.contains(QStringLiteral("MS Sans Serif")) && have.contains(QStringLiteral("Tahoma"))
        && have.contains(QStringLiteral("Fixedsys"));
}

QFont bolded(const QFont &font)
{
    QFont bold = font;
    bold.setBold(true);
    // The loaded classic face has regular bitmaps only, and the font system draws no bold
    // from bitmaps: bold Tahoma, loaded with it, takes its place.
    if (QFontInfo(font).family() == QLatin1String("MS Sans Serif")
        && loaded().families.contains(QStringLiteral("Tahoma"))) {
        QStringList families = font.families();
        families.removeAll(QStringLiteral("MS Sans Serif"));
        families.prepend(QStringLiteral("Tahoma"));
        bold.setFamilies(families);
    }
    return bold;
}

} // namespace classicfont
