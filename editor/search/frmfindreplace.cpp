#include "frmfindreplace.h"

#include "searchcaptions.h"
#include "textsearch.h"
#include "common/piecesink.h"
#include "common/textfield.h"
#include "common/utf8text.h"
#include "common/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThreadPool>

frmFindReplace::frmFindReplace(QWidget &window, TextField &field)
    : QWidget(&window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                           | Qt::WindowStaysOnTopHint),
      m_window(window), m_field(&field)
{
    setObjectName(QStringLiteral("frmFindReplace"));
    // While the search text is typed, the folding tables of the first Replace All are built.
    QThreadPool::globalInstance()->start(
        [locale = QLocale()] { textsearch::prepareFolding(locale); });
    // The close box unloads the window; its Close button only hides it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Find & Replace"));
    setFont(searchcaptions::dialogFont());
    setFixedSize(twips::toPixels(5040), twips::toPixels(1500));

    lblFindWhat = new QLabel(tr("Find What:"), this);
    lblFindWhat->setObjectName(QStringLiteral("lblFindWhat"));
    twips::place(lblFindWhat, 120, 240, 1095, 255);
    lblFindWhat->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    txtFindWhat = new QLineEdit(this);
    txtFindWhat->setObjectName(QStringLiteral("txtFindWhat"));
    twips::place(txtFindWhat, 1320, 210, 3615, 285);

    lblReplace = new QLabel(tr("Replace with:"), this);
    lblReplace->setObjectName(QStringLiteral("lblReplace"));
    twips::place(lblReplace, 120, 600, 1095, 255);
    lblReplace->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    txtReplace = new QLineEdit(this);
    txtReplace->setObjectName(QStringLiteral("txtReplace"));
    twips::place(txtReplace, 1320, 600, 3615, 285);

    auto button = [this](const char *name, const char *caption, int left) {
        auto *b = new QPushButton(tr(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        twips::place(b, left, 1080, 1215, 375);
        b->setAutoDefault(false);
        return b;
    };
    cmdFindNext = button("cmdFindNext", QT_TR_NOOP("&Find Next"), 120);
    cmdReplace = button("cmdReplace", QT_TR_NOOP("&Replace"), 1320);
    cmdReplaceAll = button("cmdReplaceAll", QT_TR_NOOP("Replace &All"), 2520);
    cmdClose = button("cmdClose", QT_TR_NOOP("&Close"), 3720);

    connect(cmdFindNext, &QPushButton::clicked, this, &frmFindReplace::onFindNext);
    connect(cmdReplace, &QPushButton::clicked, this, &frmFindReplace::onReplace);
    connect(cmdReplaceAll, &QPushButton::clicked, this, &frmFindReplace::onReplaceAll);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::hide);
    connect(txtFindWhat, &QLineEdit::textChanged, this, [this] {
        nachalo_videleniya_a = 0;
        dlina_videlenya_a = 0;
    });
}

void frmFindReplace::onFindNext()
{
    const QString what = txtFindWhat->text();
    // An empty search text finds nothing and leaves everything as it was.
    if (what.isEmpty())
        return;
    TextField *field = m_field;
    field->Find(what, nachalo_videleniya_a + dlina_videlenya_a);
    m_window.activateWindow();
    if (!m_window.focusWidget())
        field->SetFocus();
    nachalo_videleniya_a = field->SelStart();
    dlina_videlenya_a = field->SelLength();
}

void frmFindReplace::onReplace()
{
    TextField *field = m_field;
    if (field->SelText().isEmpty())
        return;
    field->SetSelText(txtReplace->text());
}

void frmFindReplace::onReplaceAll()
{
    const QString what = txtFindWhat->text();
    // With nothing to look for the document is left alone (not even rewritten).
    if (what.isEmpty())
        return;
    TextField *field = m_field;
    // A long run keeps the windows painted and shows its progress; keys and clicks wait
    // until it is over, and the field takes none meanwhile.
    BusyWork busy(&m_window, tr("Replacing..."), busyTiming);
    const bool wasReadOnly = field->isReadOnly();
    field->setReadOnly(true);
    if (hitsInOneHalf(what)) {
        replaceAllInPlace(busy, what);
    } else {
        // The text is copied once (the undo record keeps that copy) and the new one goes
        // into the field in pieces as it is made. A timer or a window answered meanwhile may
        // still rewrite the text: the run then stops and leaves the text as it has become.
        TextField::Rewrite rewrite(*field, [&busy](qint64 done, qint64 total) {
            busy.progress(done, total);
        });
        PieceSink pieces([&rewrite](QByteArrayView piece) { rewrite.put(piece); });
        const qsizetype hits = textsearch::ReplaceAllUtf8Into(rewrite.oldText(), what,
                                                              txtReplace->text(), QLocale(), pieces,
                                                              [&busy, &rewrite](qint64 done,
                                                                                qint64 total) {
                                                                  busy.progress(done, total);
                                                                  return !rewrite.stopped();
                                                              });
        rewrite.finish(hits > 0);
    }
    field->setReadOnly(wasReadOnly);
}

bool frmFindReplace::hitsInOneHalf(const QString &what) const
{
    // Occurrences in one half only leave the other half as it is: the text is then written
    // whole, and the field rewrites just the stretch that differs. Spread over the text,
    // they are written in pieces from a copy (see onReplaceAll).
    const QByteArrayView text = m_field->textUtf8View();
    qsizetype half = text.size() / 2;
    while (half < text.size() && utf8text::isContinuation(static_cast<uchar>(text[half])))
        ++half;
    return !textsearch::OccursInUtf8(text.first(half), what)
        || !textsearch::OccursInUtf8(text.sliced(half), what);
}

void frmFindReplace::replaceAllInPlace(BusyWork &busy, const QString &what)
{
    TextField *field = m_field;
    // A timer or a window answered meanwhile may still rewrite the text: the run then stops
    // before it reads again and leaves the text as it has become.
    bool touched = false;
    const QMetaObject::Connection watch =
        connect(field, &QsciScintillaBase::SCN_MODIFIED, this, [&touched](int, int type) {
            if (type
                & (QsciScintillaBase::SC_MOD_INSERTTEXT | QsciScintillaBase::SC_MOD_DELETETEXT
                   | QsciScintillaBase::SC_MOD_BEFOREINSERT
                   | QsciScintillaBase::SC_MOD_BEFOREDELETE))
                touched = true;
        });
    // Over the field's own UTF-8, read in place before the write.
    qsizetype hits = 0;
    const QByteArray replaced = textsearch::ReplaceAllUtf8(field->textUtf8View(), what,
                                                           txtReplace->text(), QLocale(), &hits,
                                                           [&busy, &touched](qint64 done,
                                                                             qint64 total) {
                                                               busy.progress(done, total);
                                                               return !touched;
                                                           });
    disconnect(watch);
    if (!touched)
        field->SetTextUtf8(replaced);
}
