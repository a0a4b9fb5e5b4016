#include "classicfont.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <algorithm>

namespace classicfont {

namespace {
constexpr qreal kClassicSpacing = 95;
}

QFont dialogFont(qreal points, StandIns standIns)
{
    // fonts-wine's "MS Sans Serif" holds bitmaps of three pixel sizes only, which stay
    // small on a scaled screen: the classic face is drawn in a scalable outline face of
    // the same metrics, the classic face's outline twin where it is installed, else
    // fonts-wine's Tahoma, which the windows' captions were measured with.
    const QStringList outline = {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma")};
    const QStringList narrow = {QStringLiteral("Nimbus Sans"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("Arial")};
    QFont font(outline.first());
    switch (standIns) {
    case StandIns::Nearest:
        font.setFamilies(outline);
        break;
    case StandIns::Narrow:
    case StandIns::TahomaFirst:
        font.setFamilies(outline + narrow);
        break;
    }
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    // Tahoma sets a few signs ("<", ">", "&") wider than the classic face; a little less
    // room between letters brings its captions back to the designed widths.
    font.setLetterSpacing(QFont::PercentageSpacing, kClassicSpacing);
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
    // "MS Sans Serif" and "Fixedsys" come as bitmaps only there and are left out as well:
    // a bitmap face keeps its pixel size on a scaled screen.
    static const char *const kFiles[] = {"tahoma.ttf", "tahomabd.ttf"};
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
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!std::all_of(families.cbegin(), families.cend(), isOutlineFace)) {
            QFontDatabase::removeApplicationFont(id);
            continue;
        }
        for (const QString &family : families) {
            if (!state.families.contains(family))
                state.families << family;
        }
    }
    return state.families;
}

bool classicFacesLoaded()
{
    return loaded().families.contains(QStringLiteral("Tahoma"));
}

bool isOutlineFace(const QString &family)
{
    return QFontDatabase::isSmoothlyScalable(family);
}

QFont bolded(const QFont &font)
{
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

} // namespace classicfont
