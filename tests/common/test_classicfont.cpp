// The faces the windows were drawn for: loaded from fonts-wine's folder where it is there,
// the stand-ins kept where it is not. The cases run in order: what one loads stays loaded.
#include "common/classicfont.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QtTest>

class TestClassicFont : public QObject
{
    Q_OBJECT

private slots:
    void missingFolderLoadsNothing();
    void unreadableFilesArePassedOver();
    void folderWithOneFaceLoadsThatFace();
    void bitmapOnlyFacesStayOut();
    void wineFolderGivesTheDesignedFaces();
    void classicFaceDrawsEveryLetter();
    void boldClassicFaceIsBoldTahoma();

private:
    // One file stands for the whole package here. Cases that load ask this, while the two after
    // them ask classicFacesLoaded(), because they need the result of the load rather than the
    // files.
    static bool wineFacesPresent()
    {
        return QFile::exists(
            QDir(classicfont::wineFontFolder()).filePath(QStringLiteral("ms_sans_serif.ttf")));
    }
};

void TestClassicFont::missingFolderLoadsNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder "none" is never created, so this line covers a missing folder and the next one an
    // existing but empty folder.
    QVERIFY(classicfont::loadClassicFaces(dir.filePath(QStringLiteral("none"))).isEmpty());
    QVERIFY(classicfont::loadClassicFaces(dir.path()).isEmpty());
    QVERIFY(!classicfont::classicFacesLoaded());
    // No such face on the system: a stand-in draws the dialogs.
    const QFont face = classicfont::dialogFont(8, classicfont::StandIns::TahomaFirst);
    // QFontInfo tells which family the font system settled on. The QFont itself would just give
    // back the names it was asked for.
    QVERIFY(QFontInfo(face).family() != QLatin1String("MS Sans Serif"));
    // Bold is only bold then: the families stay as they were.
    const QFont bold = classicfont::bolded(face);
    QVERIFY(bold.bold());
    QCOMPARE(bold.families(), face.families());
}

void TestClassicFont::unreadableFilesArePassedOver()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile junk(dir.filePath(QStringLiteral("tahoma.ttf")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not a font at all");
    junk.close();
    QFile empty(dir.filePath(QStringLiteral("ms_sans_serif.ttf")));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    // A folder that bears a font's file name: it exists, but there is no font data to read from
    // it.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("fixedsys.ttf")));

    QVERIFY(classicfont::loadClassicFaces(dir.path()).isEmpty());
    QVERIFY(!classicfont::classicFacesLoaded());
}

void TestClassicFont::folderWithOneFaceLoadsThatFace()
{
    if (!wineFacesPresent())
        QSKIP("fonts-wine is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile::copy(QDir(classicfont::wineFontFolder()).filePath(QStringLiteral("tahoma.ttf")),
                        dir.filePath(QStringLiteral("tahoma.ttf"))));

    QCOMPARE(classicfont::loadClassicFaces(dir.path()), QStringList{QStringLiteral("Tahoma")});
    // Tahoma is what the windows are drawn with: that face alone is enough.
    QVERIFY(classicfont::classicFacesLoaded());
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Tahoma"))).family(), QStringLiteral("Tahoma"));
}

void TestClassicFont::bitmapOnlyFacesStayOut()
{
    if (!wineFacesPresent())
        QSKIP("fonts-wine is not installed");
    // fonts-wine's MS Sans Serif and Fixedsys hold bitmaps of a few pixel sizes only.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char *name : {"ms_sans_serif.ttf", "fixedsys.ttf"})
        QVERIFY(QFile::copy(QDir(classicfont::wineFontFolder()).filePath(QString::fromLatin1(name)),
                            dir.filePath(QString::fromLatin1(name))));
    const QStringList before = classicfont::loadClassicFaces();
    QCOMPARE(classicfont::loadClassicFaces(dir.path()), before);
    QVERIFY(!QFontDatabase::families().contains(QStringLiteral("MS Sans Serif")));
    QVERIFY(!QFontDatabase::families().contains(QStringLiteral("Fixedsys")));
}

void TestClassicFont::wineFolderGivesTheDesignedFaces()
{
    if (!wineFacesPresent())
        QSKIP("fonts-wine is not installed");
    const QStringList families = classicfont::loadClassicFaces();
    QVERIFY(classicfont::classicFacesLoaded());
    QCOMPARE(families, QStringList{QStringLiteral("Tahoma")});
    // A second run adds nothing.
    QCOMPARE(classicfont::loadClassicFaces(), families);

    // The classic face is drawn in the outline Tahoma at the designed size, for every
    // choice of stand-ins, at the pixel size of 96 dots per inch.
    for (classicfont::StandIns standIns :
         {classicfont::StandIns::Nearest, classicfont::StandIns::Narrow,
          classicfont::StandIns::TahomaFirst}) {
        const QFontInfo dialog(classicfont::dialogFont(8.25, standIns));
        QCOMPARE(dialog.family(), QStringLiteral("Tahoma"));
        QCOMPARE(dialog.pixelSize(), 11);
        QVERIFY(classicfont::isOutlineFace(dialog.family()));
    }
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    QCOMPARE(QFontInfo(tahoma).pixelSize(), 11);
    tahoma.setBold(true);
    QVERIFY(QFontInfo(tahoma).bold());
}

void TestClassicFont::classicFaceDrawsEveryLetter()
{
    if (!classicfont::classicFacesLoaded())
        QSKIP("fonts-wine is not installed");
    // The face's own "TM" ligature would draw "HTML" as three glyphs, narrower.
    const QFontMetrics fm(classicfont::dialogFont(8, classicfont::StandIns::Narrow));
    // A letter measured alone cannot join a ligature, so the sum of the four advances is the width
    // the unjoined word must have.
    int letters = 0;
    for (QChar c : QStringLiteral("HTML"))
        letters += fm.horizontalAdvance(c);
    QCOMPARE(fm.horizontalAdvance(QStringLiteral("HTML")), letters);
}

void TestClassicFont::boldClassicFaceIsBoldTahoma()
{
    if (!classicfont::classicFacesLoaded())
        QSKIP("fonts-wine is not installed");
    const QFontInfo bold(
        classicfont::bolded(classicfont::dialogFont(8, classicfont::StandIns::Narrow)));
    QCOMPARE(bold.family(), QStringLiteral("Tahoma"));
    QVERIFY(bold.bold());
    // A font that already asks for Tahoma keeps its family list. The change of family above
    // belongs to the MS Sans Serif face.
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    QCOMPARE(classicfont::bolded(tahoma).families(), tahoma.families());
}

QTEST_MAIN(TestClassicFont)
#include "test_classicfont.moc"
