#include "searchcommands.h"

#include "casetransforms.h"
#include "charsettable.h"
#include "frmadvancedfind.h"
#include "frmfind.h"
#include "frmfindreplace.h"
#include "common/busywork.h"
#include "common/datadir.h"
#include "common/dialogs.h"
#include "common/piecesink.h"
#include "common/textfield.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QLineEdit>

namespace {

/** Holds the busy pointer, the blocked menu items and the read-only field for a run. */
class ConversionGuard
{
public:
    ConversionGuard(bool &flag, TextField *field, QList<QAction *> items)
        : m_flag(flag), m_field(field), m_items(std::move(items))
    {
        m_flag = true;
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_wasReadOnly = m_field->isReadOnly();
        m_field->setReadOnly(true);
        for (QAction *a : m_items) {
            m_wasEnabled << a->isEnabled();
            a->setEnabled(false);
        }
    }
    ~ConversionGuard()
    {
        for (int i = 0; i < m_items.size(); ++i)
            m_items.at(i)->setEnabled(m_wasEnabled.at(i));
        m_field->setReadOnly(m_wasReadOnly);
        QApplication::restoreOverrideCursor();
        m_flag = false;
    }

private:
    bool &m_flag;
    TextField *m_field;
    QList<QAction *> m_items;
    QList<bool> m_wasEnabled;
    bool m_wasReadOnly = false;
};

} // namespace

SearchCommands::SearchCommands(Dialogs &dialogs, QWidget *window, TextField &field,
                               QList<QAction *> conversionItems, const QString &appDir,
                               QObject *parent)
    : QObject(parent), m_dialogs(dialogs), m_window(window), m_field(&field),
      m_conversionItems(std::move(conversionItems)), m_appDir(appDir),
      m_case(std::make_unique<CaseTransforms>(&field))
{
    m_conversionItems.removeAll(nullptr);
}

SearchCommands::~SearchCommands() = default;

frmFind *SearchCommands::findWindow() const
{
    return m_find;
}

frmFindReplace *SearchCommands::findReplaceWindow() const
{
    return m_findReplace;
}

frmAdvancedFind *SearchCommands::advancedFindWindow() const
{
    return m_advancedFind;
}

void SearchCommands::setField(TextField &field)
{
    m_field = &field;
    m_case->setField(&field);
    if (m_find)
        m_find->setField(field);
    if (m_findReplace)
        m_findReplace->setField(field);
    if (m_advancedFind)
        m_advancedFind->setField(&field);
}

void SearchCommands::ShowAdvancedFind()
{
    if (!m_advancedFind)
        m_advancedFind = new frmAdvancedFind(*m_window, *m_field);
    m_advancedFind->show();
    m_advancedFind->raise();
    m_advancedFind->activateWindow();
    m_advancedFind->txtFindWhat->setFocus(Qt::OtherFocusReason);
    m_advancedFind->txtFindWhat->selectAll();
}

void SearchCommands::ShowFind()
{
    if (!m_find)
        m_find = new frmFind(*m_window, *m_field);
    m_find->show();
    m_find->activateWindow();
}

void SearchCommands::ShowFindReplace()
{
    if (!m_findReplace)
        m_findReplace = new frmFindReplace(*m_window, *m_field);
    m_findReplace->show();
    m_findReplace->activateWindow();
}

void SearchCommands::TransformUpperCase()
{
    m_case->TransformUpperCase();
}

void SearchCommands::TransformLowerCase()
{
    m_case->TransformLowerCase();
}

void SearchCommands::RandomCase()
{
    m_case->RandomCase();
}

void SearchCommands::setRandomSource(std::unique_ptr<RandomDigits> source)
{
    m_case->setRandomSource(std::move(source));
}

QString SearchCommands::charsetPath(const QString &name) const
{
    return datadir::dataDir(QStringLiteral("charsets"), m_appDir) + QLatin1Char('/') + name;
}

template <typename Result>
std::optional<Result> SearchCommands::runConversion(
    const QString &path,
    const std::function<std::optional<Result>(const CharsetMapping &,
                                              const std::function<bool()> &)> &work)
{
    if (m_converting)
        return std::nullopt;
    std::optional<Result> result;
    QString error;
    bool stopped = false;
    {
        // Repaints and the window system's questions go on, with a progress window once the
        // run is long; keys and clicks wait until it is over.
        BusyWork busy(m_window, tr("Converting the charset..."), BusyWork::Timing{m_yieldMs, 300});
        ConversionGuard guard(m_converting, m_field, m_conversionItems);
        // The table is read completely before the document is looked at.
        CharsetTable table;
        const CharsetTable::ReadResult read = CharsetTable::read(path, table);
        if (read.ok) {
            const CharsetMapping mapping(table);
            // A timer or a window answered meanwhile may still rewrite the text (nothing
            // typed can): the run then stops and leaves the text as it has become.
            bool touched = false;
            const QMetaObject::Connection watch = connect(
                m_field, &QsciScintillaBase::SCN_MODIFIED, this, [this, &touched](int, int type) {
                    if (!m_writingPieces
                        && type
                               & (QsciScintillaBase::SC_MOD_INSERTTEXT
                                  | QsciScintillaBase::SC_MOD_DELETETEXT
                                  | QsciScintillaBase::SC_MOD_BEFOREINSERT
                                  | QsciScintillaBase::SC_MOD_BEFOREDELETE))
                        touched = true;
                });
            qint64 done = 0;
            const qint64 total = m_field->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
            result = work(mapping, [&busy, &touched, &done, total] {
                // The mapping goes on a slice of 64 KB at a time.
                done = qMin(total, done + (qint64(1) << 16));
                busy.progress(done, total);
                return !touched;
            });
            disconnect(watch);
            stopped = touched;
            if (touched)
                result.reset();
        } else {
            error = read.error;
        }
    }
    if (!result && !stopped)
        m_dialogs.message(m_window, error, QString(), Dialogs::Buttons::Ok,
                          Dialogs::Icon::Critical);
    return result;
}

std::optional<QString> SearchCommands::ConvertCharset(const QString &path)
{
    TextField *field = m_field;
    return runConversion<QString>(path, [field](const CharsetMapping &mapping,
                                                const std::function<bool()> &goOn) {
        // A copy of the text: the run reads nothing of the field's after it began.
        return std::optional<QString>(mapping.apply(field->Text(), [&goOn] { goOn(); }));
    });
}

void SearchCommands::convertWholeText(const QString &tableName)
{
    if (m_converting)
        return;
    TextField *field = m_field;
    // The text is copied once (the undo record keeps that copy) and converted into the field
    // in pieces, as UTF-8 throughout: nothing of it is decoded or encoded as a whole. The
    // run stops once the text has changed under it.
    runConversion<bool>(charsetPath(tableName), [this, field](const CharsetMapping &mapping,
                                                              const std::function<bool()> &goOn) {
        TextField::Rewrite rewrite(*field, [&goOn](qint64, qint64) { goOn(); });
        PieceSink pieces([this, &rewrite](QByteArrayView piece) {
            m_writingPieces = true;
            rewrite.put(piece);
            m_writingPieces = false;
        });
        // Once the field is being written, only a whole-text write from elsewhere stops the
        // run: stopping halfway would lose the rest of the text.
        const bool done = mapping.applyUtf8Into(rewrite.oldText(), pieces, [&goOn, &rewrite] {
            const bool go = goOn();
            return !rewrite.stopped() && (go || rewrite.begun());
        });
        // The copy of the text is as long as the text: one long write of the field.
        m_writingPieces = true;
        rewrite.finish(done);
        m_writingPieces = false;
        return done ? std::optional<bool>(true) : std::nullopt;
    });
}

void SearchCommands::ConvertWinKoi()
{
    convertWholeText(QStringLiteral("winkoi"));
}

void SearchCommands::ConvertKoiWin()
{
    convertWholeText(QStringLiteral("koiwin"));
}
