/*
 * Loads the Qt translation catalogues for a locale and keeps them installed in the application.
 * One function-local static owns up to three translators, since Qt stores only pointers to
 * installed ones. Installing clears the previous set first, then requires the program's own
 * catalogue; the other two are optional.
 */
#include "translation.h"

#include "datadir.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace translation {

namespace {

struct State {
    std::unique_ptr<QTranslator> suite;
    std::unique_ptr<QTranslator> shared;
    std::unique_ptr<QTranslator> qt;
};

State &state()
{
    static State s;
    return s;
}

// An empty result means no translation: ru_RU gives "ru", de_DE gives an empty string and
// installFor stops there.
QString languageOf(const QLocale &locale)
{
    return locale.language() == QLocale::Russian ? QStringLiteral("ru") : QString();
}

} // namespace

// Programs named with the editor's prefix and a hyphen share its catalogue: "tagloom-x" gives
// "tagloom", while "tagloomx" is returned unchanged.
QString catalogueName(const QString &program)
{
    const QString editor = QStringLiteral("tagloom");
    if (program.startsWith(editor + QLatin1Char('-')))
        return editor;
    return program;
}

QStringList languages()
{
    return {QStringLiteral("ru")};
}

bool isActive()
{
    return state().suite != nullptr;
}

void uninstall()
{
    State &s = state();
    // Each translator is taken out of the application before the resets below destroy it.
    for (const auto *t : {&s.suite, &s.shared, &s.qt}) {
        if (*t)
            QCoreApplication::removeTranslator(t->get());
    }
    s.suite.reset();
    s.shared.reset();
    s.qt.reset();
}

bool installFor(QApplication &app, const QString &program, const QLocale &locale,
                const QString &folder)
{
    Q_UNUSED(app);
    // Runs before the checks, so a false return also leaves the earlier translation removed.
    uninstall();
    const QString lang = languageOf(locale);
    if (lang.isEmpty() || program.isEmpty())
        return false;
    const QString dir = folder.isEmpty() ? datadir::dataDir(QStringLiteral("translations"))
                                         : folder;
    auto suite = std::make_unique<QTranslator>();
    if (!suite->load(catalogueName(program) + QLatin1Char('_') + lang, dir))
        return false;
    State &s = state();
    s.suite = std::move(suite);
    QCoreApplication::installTranslator(s.suite.get());
    // The texts of common/ (file and recovery messages, encoding names), one catalogue for
    // every program.
    auto shared = std::make_unique<QTranslator>();
    if (shared->load(QString::fromLatin1(kCommonCatalogue) + QLatin1Char('_') + lang, dir)) {
        s.shared = std::move(shared);
        QCoreApplication::installTranslator(s.shared.get());
    }
    // Qt's own dialogs (the buttons of a message box, the file and colour dialogs).
    auto qt = std::make_unique<QTranslator>();
    // Qt searches the translator installed last first, so this catalogue is asked before the other
    // two.
    if (qt->load(QStringLiteral("qtbase_") + lang,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        s.qt = std::move(qt);
        QCoreApplication::installTranslator(s.qt.get());
    }
    return true;
}

void install(QApplication &app, const QString &program)
{
    installFor(app, program, QLocale::system());
}

} // namespace translation
