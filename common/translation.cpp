#include "translation.h"

#include "datadir.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTextEdit>
#include <QTranslator>

#include <functional>
#include <memory>

namespace translation {

namespace {

// The last text a label or button was seen with, so a repaint looks it up only after the
// program gave it a new one.
constexpr const char *kSeenProperty = "_tagloom_translated";

struct State {
    QString context;
    std::unique_ptr<QTranslator> suite;
    std::unique_ptr<QTranslator> qt;
    std::unique_ptr<QObject> filter;
};

State &state()
{
    static State s;
    return s;
}

QString lookup(const QString &text)
{
    const State &s = state();
    const QByteArray key = text.toUtf8();
    const QByteArray own = s.context.toUtf8();
    QString t = s.suite->translate(own.constData(), key.constData());
    if (t.isNull() && own != kSharedContext)
        t = s.suite->translate(kSharedContext, key.constData());
    return t;
}

/** The translation of text with its runs of digits written as %1, %2, ... */
QString findByDigits(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    QStringList numbers;
    QString pattern;
    qsizetype last = 0;
    for (auto it = digits.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        pattern += QStringView(text).mid(last, m.capturedStart() - last);
        numbers << m.captured();
        pattern += QLatin1Char('%') + QString::number(numbers.size());
        last = m.capturedEnd();
    }
    if (numbers.isEmpty() || numbers.size() > 9)
        return QString();
    pattern += QStringView(text).mid(last);
    QString t = lookup(pattern);
    if (t.isNull())
        return QString();
    for (const QString &n : std::as_const(numbers))
        t = t.arg(n);
    return t;
}

// Messages that quote a file name, a character or a reason. The English texts as the
// programs write them, with %1, %2, ... for the quoted parts; the catalogue holds each.
const char *const kMessagePatterns[] = {
    "The file %1 cannot be opened: %2.",
    "The preview file %1 cannot be written: %2",
    "The quick preview cannot be shown: %1 cannot be started (%2).",
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one message split over two lines
    "The document was not saved: the character \"%1\" (U+%2) cannot be written in the %3 "
    "code page. Replace it and save again.",
    "The file was not saved: the character \"%1\" (U+%2) in line %3 cannot be written in the "
    "%4 code page.",
    "The file %1 was not saved: %2",
    "%1 already exists.\nDo you want to replace it?",
    "The charset table %1 has %2 lines; it needs %3.",
    "Line %1 of the charset table %2 has no \"=\".",
    "The charset table %1 could not be read: %2.",
    "Error: %1",
    "Last changed: %1",
    "File attributes: %1",
    "Invalid regular expression at offset %1: %2",
    "Invalid regular expression: %1",
    "Tagloom was closed on %1 before a new document was saved. Do you want to restore the "
    "unsaved text?",
    "Tagloom was closed on %1 before the changes to %2 were saved. Do you want to restore the "
    "unsaved text?",
    // The one without a path first: the other would take "the file" for one.
    "Could not save the file: %1",
    "Could not save %1: %2",
    "Encoding: %1, line ends: %2",
    "Saving %1...",
    "Opening %1...",
};

struct MessagePattern {
    QString source;
    QRegularExpression match;
};

const QList<MessagePattern> &compiledPatterns()
{
    static const QList<MessagePattern> list = [] {
        QList<MessagePattern> l;
        static const QRegularExpression place(QStringLiteral("%\\d"));
        for (const char *p : kMessagePatterns) {
            const QString source = QString::fromUtf8(p);
            QString re;
            qsizetype last = 0;
            for (auto it = place.globalMatch(source); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                re += QRegularExpression::escape(source.mid(last, m.capturedStart() - last));
                re += QStringLiteral("(.+?)");
                last = m.capturedEnd();
            }
            re += QRegularExpression::escape(source.mid(last));
            // A quoted part spans lines only where the message itself has several.
            const auto options = source.contains(QLatin1Char('\n'))
                                   ? QRegularExpression::DotMatchesEverythingOption
                                   : QRegularExpression::NoPatternOption;
            l.append(
                {source, QRegularExpression(QRegularExpression::anchoredPattern(re), options)});
        }
        return l;
    }();
    return list;
}

/** The translation of a message that quotes something: its pattern's translation, with
 *  the quoted parts put back. A quoted reason the catalogue knows is translated too; a
 *  file name (anything with a '/') never is. */
QString findByPattern(const QString &text)
{
    for (const MessagePattern &p : compiledPatterns()) {
        const QRegularExpressionMatch m = p.match.match(text);
        if (!m.hasMatch())
            continue;
        QString t = lookup(p.source);
        if (t.isNull())
            return QString();
        for (int i = 1; i <= m.lastCapturedIndex(); ++i) {
            QString part = m.captured(i);
            if (!part.contains(QLatin1Char('/'))) {
                const QString own = lookup(part);
                if (!own.isNull())
                    part = own;
            }
            t = t.arg(part);
        }
        return t;
    }
    return QString();
}

QString findLine(const QString &text)
{
    QString t = lookup(text);
    if (t.isNull())
        t = findByDigits(text);
    if (t.isNull())
        t = findByPattern(text);
    return t;
}

/** The translation of text: exactly, by its digits, by a message pattern, or line by line
 *  for a report of several lines; a null string when the catalogue has none. */
QString find(const QString &text)
{
    if (!isActive() || text.isEmpty())
        return QString();
    QString t = findLine(text);
    if (!t.isNull() || !text.contains(QLatin1Char('\n')))
        return t;
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    QString out;
    bool any = false;
    qsizetype last = 0;
    auto add = [&](const QString &line) {
        const QString l = line.isEmpty() ? QString() : findLine(line);
        any = any || !l.isNull();
        out += l.isNull() ? line : l;
    };
    for (auto it = breaks.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        add(text.mid(last, m.capturedStart() - last));
        out += m.captured();
        last = m.capturedEnd();
    }
    add(text.mid(last));
    return any ? out : QString();
}

/** Whether text has an English word in it: Latin letters outside tags ("<b>") and entities
 *  ("&&quot;"). The few captions designed in another language are left as they are. */
bool hasWord(const QString &text)
{
    static const QRegularExpression markup(QStringLiteral("<[^<>]*>|&&?#?[A-Za-z0-9]+;"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    QString rest = text;
    rest.remove(markup);
    return rest.contains(latin);
}

/** Widgets whose text is data: what the user types or picks, and what goes into markup. */
bool isDataWidget(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w)
        || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || w->inherits("QsciScintilla") || isDataControl(w->objectName());
}

bool isQtDialog(const QWidget *window)
{
    return window->inherits("QMessageBox") || window->inherits("QFileDialog")
        || window->inherits("QColorDialog");
}

bool insideData(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w; p; p = p->parentWidget()) {
        if (isDataWidget(p))
            return true;
        if (p == window)
            break;
    }
    return false;
}

using Visit =
    std::function<void(const QString &text, const std::function<void(const QString &)> &set)>;

void visitActions(const QList<QAction *> &actions, const Visit &visit)
{
    for (QAction *a : actions) {
        if (a->isSeparator() || isDataControl(a->objectName()))
            continue;
        visit(a->text(), [a](const QString &t) { a->setText(t); });
        if (!a->statusTip().isEmpty())
            visit(a->statusTip(), [a](const QString &t) { a->setStatusTip(t); });
    }
}

void visitWindow(QWidget *window, const Visit &visit)
{
    QList<QWidget *> widgets{window};
    widgets += window->findChildren<QWidget *>();
    for (QWidget *w : std::as_const(widgets)) {
        if (w != window && w->isWindow() && !qobject_cast<QMenu *>(w))
            continue; // a window of its own is translated when it is shown
        if (insideData(w, window))
            continue;
        if (w->isWindow())
            visit(w->windowTitle(), [w](const QString &t) { w->setWindowTitle(t); });
        if (auto *label = qobject_cast<QLabel *>(w))
            visit(label->text(), [label](const QString &t) { label->setText(t); });
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            visit(button->text(), [button](const QString &t) { button->setText(t); });
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            visit(group->title(), [group](const QString &t) { group->setTitle(t); });
        if (!w->toolTip().isEmpty())
            visit(w->toolTip(), [w](const QString &t) { w->setToolTip(t); });
        if (!w->statusTip().isEmpty())
            visit(w->statusTip(), [w](const QString &t) { w->setStatusTip(t); });
    }
    // Menus and their items, the menu bar's titles and the pop-up menus among them; not
    // the actions of a text field or a list (their own context menus).
    QList<QAction *> actions;
    for (QAction *a : window->findChildren<QAction *>()) {
        auto *owner = qobject_cast<QWidget *>(a->parent());
        if (!owner || !insideData(owner, window))
            actions << a;
    }
    visitActions(actions, visit);
    for (QWidget *w : std::as_const(widgets)) {
        if (!insideData(w, window))
            visitActions(w->actions(), visit);
    }
}

void translateText(const QString &text, const std::function<void(const QString &)> &set)
{
    const QString t = find(text);
    if (!t.isNull() && t != text)
        set(t);
}

/** Translates a label's or button's text that the program set after the first show. */
void translateShownText(QWidget *w)
{
    QString text;
    if (auto *label = qobject_cast<QLabel *>(w))
        text = label->text();
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        text = button->text();
    else
        return;
    if (text.isEmpty() || w->property(kSeenProperty).toString() == text)
        return;
    if (!isQtDialog(w->window()) && !insideData(w, w->window())) {
        const QString t = find(text);
        if (!t.isNull() && t != text) {
            text = t;
            if (auto *label = qobject_cast<QLabel *>(w))
                label->setText(t);
            else
                static_cast<QAbstractButton *>(w)->setText(t);
        }
    }
    w->setProperty(kSeenProperty, text);
}

class WindowTranslator : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::Show:
            if (auto *menu = qobject_cast<QMenu *>(w))
                visitActions(menu->actions(), translateText);
            else if (w->isWindow())
                translateWindow(w);
            break;
        case QEvent::WindowTitleChange:
            if (w->isWindow() && !w->windowTitle().isEmpty() && !isQtDialog(w)
                && !isDataControl(w->objectName()))
                translateText(w->windowTitle(), [w](const QString &t) { w->setWindowTitle(t); });
            break;
        case QEvent::Paint:
            translateShownText(w);
            break;
        case QEvent::ToolTip:
            if (!w->toolTip().isEmpty() && !isQtDialog(w->window()) && !insideData(w, w->window()))
                translateText(w->toolTip(), [w](const QString &t) { w->setToolTip(t); });
            break;
        default:
            break;
        }
        return false;
    }
};

QString languageOf(const QLocale &locale)
{
    return locale.language() == QLocale::Russian ? QStringLiteral("ru") : QString();
}

} // namespace

QStringList messagePatterns()
{
    QStringList list;
    for (const MessagePattern &p : compiledPatterns())
        list << p.source;
    return list;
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
    if (s.filter)
        qApp->removeEventFilter(s.filter.get());
    if (s.suite)
        QCoreApplication::removeTranslator(s.suite.get());
    if (s.qt)
        QCoreApplication::removeTranslator(s.qt.get());
    s.filter.reset();
    s.suite.reset();
    s.qt.reset();
    s.context.clear();
}

bool installFor(QApplication &app, const QString &program, const QLocale &locale,
                const QString &folder)
{
    uninstall();
    const QString lang = languageOf(locale);
    if (lang.isEmpty())
        return false;
    const QString dir = folder.isEmpty() ? datadir::dataDir(QStringLiteral("translations"))
                                         : folder;
    auto suite = std::make_unique<QTranslator>();
    if (!suite->load(QStringLiteral("tagloom_") + lang, dir))
        return false;
    State &s = state();
    s.context = program;
    s.suite = std::move(suite);
    QCoreApplication::installTranslator(s.suite.get());
    // Qt's own dialogs (the buttons of a message box, the file and colour dialogs).
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QStringLiteral("qtbase_") + lang,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        s.qt = std::move(qt);
        QCoreApplication::installTranslator(s.qt.get());
    }
    s.filter = std::make_unique<WindowTranslator>();
    app.installEventFilter(s.filter.get());
    // Windows made before this call are translated now.
    for (QWidget *w : QApplication::topLevelWidgets())
        translateWindow(w);
    return true;
}

void install(QApplication &app, const QString &program)
{
    installFor(app, program, QLocale::system());
}

QString translate(const QString &text)
{
    const QString t = find(text);
    return t.isNull() ? text : t;
}

bool hasTranslation(const QString &text)
{
    return !find(text).isNull();
}

void translateWindow(QWidget *window)
{
    if (!isActive() || !window || isDataControl(window->objectName()))
        return;
    // Qt's own dialogs come translated by Qt's catalogue; the suite's message texts were
    // put in by QtDialogs, and a quoted piece of the document must stay as it is.
    if (isQtDialog(window))
        return;
    visitWindow(window, translateText);
}

QStringList captions(QWidget *window)
{
    QStringList list;
    QSet<QString> seen;
    if (!window)
        return list;
    visitWindow(window, [&](const QString &text, const std::function<void(const QString &)> &) {
        if (hasWord(text) && !seen.contains(text)) {
            seen.insert(text);
            list << text;
        }
    });
    return list;
}

bool isDataControl(const QString &objectName)
{
    // Tag buttons and items whose caption is the markup they insert, entity buttons, and
    // the labels that show a colour code, a file or a snippet. The encoding label shows the
    // document's encoding and line ends ("1251 CRLF"), names that stay as they are.
    static const QSet<QString> names = {
        QStringLiteral("mnuInsertQuot"),  QStringLiteral("mnuInsertLt"),
        QStringLiteral("mnuInsertNdash"), QStringLiteral("mnuInsertAmpersand"),
        QStringLiteral("lblEncoding"),
    };
    return names.contains(objectName);
}

} // namespace translation
