#include "frmadvancedfind.h"

#include "advancedsearch.h"
#include "textsearch.h"
#include "common/textfield.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThreadPool>
#include <QVBoxLayout>

using advancedsearch::Match;
using advancedsearch::Searcher;

namespace {

const char kRegexTip[] =
    "Perl-style regular expression; ^ and $ match at every line end.\n"
    "In the replacement: \\1 to \\9 put in what the groups caught, \\0 the whole match,\n"
    "\\\\ a backslash, \\n \\r \\t a line feed, a carriage return, a tab.";

} // namespace

frmAdvancedFind::frmAdvancedFind(QWidget &window, TextField &field)
    : QDialog(&window, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::WindowStaysOnTopHint),
      m_window(window), m_field(&field)
{
    setObjectName(QStringLiteral("frmAdvancedFind"));
    setModal(false);
    QThreadPool::globalInstance()->start(
        [locale = QLocale()] { textsearch::prepareFolding(locale); });
    setWindowTitle(QStringLiteral("Advanced Find & Replace"));

    auto *lblFindWhat = new QLabel(QStringLiteral("Fi&nd what:"), this);
    lblFindWhat->setObjectName(QStringLiteral("lblFindWhat"));
    txtFindWhat = new QLineEdit(this);
    txtFindWhat->setObjectName(QStringLiteral("txtFindWhat"));
    lblFindWhat->setBuddy(txtFindWhat);
    auto *lblReplaceWith = new QLabel(QStringLiteral("Re&place with:"), this);
    lblReplaceWith->setObjectName(QStringLiteral("lblReplaceWith"));
    txtReplaceWith = new QLineEdit(this);
    txtReplaceWith->setObjectName(QStringLiteral("txtReplaceWith"));
    lblReplaceWith->setBuddy(txtReplaceWith);

    auto check = [this](const char *name, const char *caption) {
        auto *c = new QCheckBox(QString::fromUtf8(caption), this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    chkMatchCase = check("chkMatchCase", "Match &case");
    chkWholeWord = check("chkWholeWord", "&Whole words only");
    chkRegex = check("chkRegex", "Regular e&xpression");
    chkRegex->setToolTip(QString::fromUtf8(kRegexTip));
    chkWrapAround = check("chkWrapAround", "Wra&p around");
    chkWrapAround->setChecked(true);
    chkInSelection = check("chkInSelection", "In &selection only");

    auto *direction = new QGroupBox(QStringLiteral("Direction"), this);
    direction->setObjectName(QStringLiteral("fraDirection"));
    optUp = new QRadioButton(QStringLiteral("&Up"), direction);
    optUp->setObjectName(QStringLiteral("optUp"));
    optDown = new QRadioButton(QStringLiteral("&Down"), direction);
    optDown->setObjectName(QStringLiteral("optDown"));
    optDown->setChecked(true);
    auto *directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(optUp);
    directionLayout->addWidget(optDown);

    auto button = [this](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdFindNext = button("cmdFindNext", "&Find Next");
    cmdFindNext->setDefault(true);
    cmdFindPrevious = button("cmdFindPrevious", "Find Pre&vious");
    cmdReplace = button("cmdReplace", "&Replace");
    cmdReplaceAll = button("cmdReplaceAll", "Replace &All");
    cmdClose = button("cmdClose", "Close");

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *grid = new QGridLayout;
    grid->addWidget(lblFindWhat, 0, 0);
    grid->addWidget(txtFindWhat, 0, 1);
    grid->addWidget(lblReplaceWith, 1, 0);
    grid->addWidget(txtReplaceWith, 1, 1);
    auto *options = new QGridLayout;
    options->addWidget(chkMatchCase, 0, 0);
    options->addWidget(chkWholeWord, 1, 0);
    options->addWidget(chkRegex, 2, 0);
    options->addWidget(chkWrapAround, 0, 1);
    options->addWidget(chkInSelection, 1, 1);
    options->addWidget(direction, 2, 1, 2, 1);
    auto *left = new QVBoxLayout;
    left->addLayout(grid);
    left->addLayout(options);
    left->addWidget(lblStatus);
    left->addStretch(1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {cmdFindNext, cmdFindPrevious, cmdReplace, cmdReplaceAll, cmdClose})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto *top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(buttons);
    txtFindWhat->setMinimumWidth(260);

    connect(cmdFindNext, &QPushButton::clicked, this, [this] { find(optUp->isChecked()); });
    connect(cmdFindPrevious, &QPushButton::clicked, this, [this] { find(!optUp->isChecked()); });
    connect(cmdReplace, &QPushButton::clicked, this, &frmAdvancedFind::Replace);
    connect(cmdReplaceAll, &QPushButton::clicked, this, &frmAdvancedFind::ReplaceAll);
    // Close and Esc (QDialog's reject) only hide the window.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(chkInSelection, &QCheckBox::toggled, this, [this] { m_hasScope = false; });
}

frmAdvancedFind::~frmAdvancedFind() = default;

void frmAdvancedFind::centreOverWindow()
{
    adjustSize();
    const QRect over = m_window.frameGeometry();
    QRect mine = frameGeometry();
    mine.moveCenter(over.center());
    move(mine.topLeft());
}

void frmAdvancedFind::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        m_placed = true;
        centreOverWindow();
    }
    QDialog::showEvent(event);
}

void frmAdvancedFind::setStatus(const QString &text)
{
    lblStatus->setText(text);
}

std::unique_ptr<Searcher> frmAdvancedFind::searcher()
{
    advancedsearch::Options options;
    options.matchCase = chkMatchCase->isChecked();
    options.wholeWord = chkWholeWord->isChecked();
    options.regex = chkRegex->isChecked();
    auto s = std::make_unique<Searcher>(txtFindWhat->text(), options);
    if (s->isValid())
        return s;
    setStatus(txtFindWhat->text().isEmpty()
                  ? QStringLiteral("Nothing to find: the search text is empty")
                  : s->errorMessage());
    return nullptr;
}

bool frmAdvancedFind::searchRange(const QString &text, Range *range)
{
    if (!chkInSelection->isChecked()) {
        *range = {0, text.size()};
        return true;
    }
    const qsizetype start = m_field->SelStart();
    const qsizetype length = m_field->SelLength();
    // A selection made by hand (not one of our matches) is the new stretch to search.
    if (length > 0 && (!m_hasScope || start != m_lastStart || length != m_lastLength)) {
        m_scope = {start, start + length};
        m_hasScope = true;
        m_lastStart = -1;
        m_lastLength = -1;
    }
    if (!m_hasScope) {
        setStatus(QStringLiteral("Select the text to search in first"));
        return false;
    }
    m_scope.end = qMin(m_scope.end, text.size());
    m_scope.start = qMin(m_scope.start, m_scope.end);
    *range = m_scope;
    return true;
}

void frmAdvancedFind::select(qsizetype start, qsizetype length)
{
    m_field->SetSelStart(start);
    m_field->SetSelLength(length);
    m_field->ensureCursorVisible();
    m_lastStart = m_field->SelStart();
    m_lastLength = m_field->SelLength();
}

void frmAdvancedFind::find(bool backwards)
{
    const std::unique_ptr<Searcher> s = searcher();
    if (!s)
        return;
    const QString text = m_field->Text();
    const bool freshScope = chkInSelection->isChecked()
                         && (!m_hasScope || m_field->SelStart() != m_lastStart
                             || m_field->SelLength() != m_lastLength);
    Range range;
    if (!searchRange(text, &range))
        return;
    const qsizetype selStart = m_field->SelStart();
    const qsizetype selEnd = selStart + m_field->SelLength();
    Match m;
    bool wrapped = false;
    if (!backwards) {
        qsizetype from = freshScope ? range.start : qBound(range.start, selEnd, range.end);
        // An empty match found last time is not found again where it stands.
        const qsizetype skip = !freshScope && selStart == selEnd && m_lastStart == selStart
                                    && m_lastLength == 0
                                 ? selStart
                                 : -1;
        m = s->findForward(text, from, range.end, skip);
        if (!m.found() && chkWrapAround->isChecked() && from > range.start) {
            m = s->findForward(text, range.start, range.end);
            wrapped = m.found();
        }
    } else {
        const qsizetype before = freshScope ? range.end : qBound(range.start, selStart, range.end);
        m = s->findBackward(text, range.start, before);
        if (!m.found() && chkWrapAround->isChecked() && before < range.end) {
            m = s->findBackward(text, range.start, range.end);
            wrapped = m.found();
        }
    }
    if (!m.found()) {
        setStatus(QStringLiteral("not found"));
        return;
    }
    select(m.start, m.length);
    if (wrapped)
        setStatus(backwards ? QStringLiteral("Passed the top; went on from the end")
                            : QStringLiteral("Passed the end; went on from the top"));
    else
        setStatus(QString());
}

void frmAdvancedFind::FindNext()
{
    find(optUp->isChecked());
}

void frmAdvancedFind::FindPrevious()
{
    find(!optUp->isChecked());
}

void frmAdvancedFind::Replace()
{
    const std::unique_ptr<Searcher> s = searcher();
    if (!s)
        return;
    const QString text = m_field->Text();
    const qsizetype start = m_field->SelStart();
    const qsizetype length = m_field->SelLength();
    // Only a selection that is a match is replaced; an empty one only if we found it.
    const bool ours = start == m_lastStart && length == m_lastLength;
    QString replacement;
    if (length > 0 || ours)
        replacement = s->replacementAt(text, start, length, txtReplaceWith->text());
    if (replacement.isNull()) {
        find(optUp->isChecked());
        return;
    }
    const bool inScope = chkInSelection->isChecked() && m_hasScope && ours;
    m_field->SetSelText(replacement);
    if (inScope)
        m_scope.end += replacement.size() - length;
    // The caret stands after the replacement: searching on finds the next match.
    m_lastStart = m_field->SelStart();
    m_lastLength = 0;
    if (optUp->isChecked())
        select(start, 0);
    find(optUp->isChecked());
    if (lblStatus->text() == QLatin1String("not found"))
        setStatus(QStringLiteral("1 replaced; no further match"));
}

void frmAdvancedFind::ReplaceAll()
{
    const std::unique_ptr<Searcher> s = searcher();
    if (!s)
        return;
    const QString with = txtReplaceWith->text();
    qsizetype count = 0;
    if (!chkInSelection->isChecked() && s->worksOnUtf8()) {
        // Over the field's own UTF-8 (read in place, before the write).
        const QByteArray replaced = s->replaceAllUtf8(m_field->textUtf8View(), with, &count);
        if (count > 0)
            m_field->SetTextUtf8(replaced);
    } else {
        const QString text = m_field->Text();
        Range range;
        if (!searchRange(text, &range))
            return;
        const advancedsearch::ReplaceResult r = s->replaceAll(text, with, range.start, range.end);
        count = r.count;
        if (count > 0) {
            m_field->SetText(r.text);
            if (chkInSelection->isChecked()) {
                m_scope = {range.start, r.rangeEnd};
                select(range.start, r.rangeEnd - range.start);
            }
        }
    }
    setStatus(count > 0 ? QStringLiteral("%1 replaced").arg(count) : QStringLiteral("not found"));
}
