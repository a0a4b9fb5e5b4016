/*
 * Rewrites the selection of a text field in upper, lower or random case. The first two commands
 * replace the selection in a single edit, while the random one makes separate one-unit edits,
 * steered by digits from a source that can be exchanged. The commands map letters by the default
 * locale and do nothing to the text when the selection is empty.
 */
#include "casetransforms.h"

#include "common/textfield.h"

#include <QDateTime>
#include <QRandomGenerator>

void ClockRandomDigits::reseed()
{
    const quint64 now = quint64(QDateTime::currentMSecsSinceEpoch());
    // The upper half of the millisecond count is mixed in, so the whole count affects the 32-bit
    // seed.
    m_generator.seed(quint32(now) ^ quint32(now >> 32));
}

int ClockRandomDigits::next()
{
    // The cast cuts off the fraction, so 0.57 gives 5.
    return qBound(0, int(m_generator.generateDouble() * 10), 9);
}

namespace casetext {

QString upper(const QString &text, const QLocale &locale)
{
    return locale.toUpper(text);
}

QString lower(const QString &text, const QLocale &locale)
{
    return locale.toLower(text);
}

QChar randomCaseChar(QChar c, int draw, const QLocale &locale)
{
    const bool toLower = draw == 5 || draw == 7;
    const QString mapped = toLower ? locale.toLower(QString(c)) : locale.toUpper(QString(c));
    // The German sharp s becomes two letters in upper case, so it takes the fallback below and
    // comes back unchanged.
    if (mapped.size() == 1)
        return mapped.at(0);
    return toLower ? c.toLower() : c.toUpper();
}

} // namespace casetext

CaseTransforms::CaseTransforms(TextField *field)
    : m_field(field), m_random(std::make_unique<ClockRandomDigits>())
{}

void CaseTransforms::setRandomSource(std::unique_ptr<RandomDigits> source)
{
    // A null source brings the clock-seeded one back, so RandomCase can use m_random without a
    // test.
    m_random = source ? std::move(source) : std::make_unique<ClockRandomDigits>();
}

void CaseTransforms::TransformUpperCase()
{
    const QString sel = m_field->SelText();
    if (sel.isEmpty())
        return;
    m_field->SetSelText(casetext::upper(sel));
}

void CaseTransforms::TransformLowerCase()
{
    const QString sel = m_field->SelText();
    if (sel.isEmpty())
        return;
    m_field->SetSelText(casetext::lower(sel));
}

void CaseTransforms::RandomCase()
{
    m_random->reseed();
    const qsizetype start = m_field->SelStart();
    const qsizetype length = m_field->SelLength();
    if (length <= 0)
        return;
    // Each rewrite keeps the length and touches only an offset already passed, so the
    // selection read once holds every character still to be visited.
    const QString selection = m_field->SelText();
    const QLocale locale;
    for (qsizetype k = 0; k < length && k < selection.size(); k += 2) {
        m_field->SetSelStart(start);
        m_field->SetSelLength(length);
        const QChar c = selection.at(k);
        // Drawn before the skips below, so each visited offset uses up one digit: in "abic" both a
        // and i take one, though i stays as it is.
        const int r = m_random->next();
        if (c == QLatin1Char('i'))
            continue;
        // Half of a surrogate pair cannot be rewritten alone without breaking the character.
        if (c.isSurrogate())
            continue;
        m_field->SetSelStart(start + k);
        m_field->SetSelLength(1);
        m_field->SetSelText(QString(casetext::randomCaseChar(c, r, locale)));
        m_field->SetSelLength(0);
    }
}
