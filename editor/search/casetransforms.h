#pragma once

#include <QLocale>
#include <QRandomGenerator>
#include <QString>

#include <functional>
#include <memory>

class TextField;

/** The digits 0..9 that RandomCase draws; tests put a scripted source in its place. */
class RandomDigits
{
public:
    virtual ~RandomDigits() = default;
    /** Called once at the start of each run. */
    virtual void reseed() = 0;
    /** A whole number from 0 to 9. */
    virtual int next() = 0;
};

/** The real source: seeded from the clock, each draw the integer part of [0, 1) x 10. */
class ClockRandomDigits : public RandomDigits
{
public:
    void reseed() override;
    int next() override;

private:
    QRandomGenerator m_generator;
};

namespace casetext {

/** Upper and lower case of a text by the locale's mapping (the length may change). */
QString upper(const QString &text, const QLocale &locale = QLocale());
QString lower(const QString &text, const QLocale &locale = QLocale());

/** One unit converted for RandomCase: lower case for draws 5 and 7, upper case for the
 *  others. A mapping that would take more than one unit (the German sharp s in upper case)
 *  falls back to the simple one-unit mapping, so the document keeps its length. */
QChar randomCaseChar(QChar c, int draw, const QLocale &locale = QLocale());

} // namespace casetext

/**
 * The three case commands over the selection of a text field: TransformUpperCase,
 * TransformLowerCase and RandomCase. Only the selection is touched.
 */
class CaseTransforms
{
public:
    explicit CaseTransforms(TextField *field);
    void setField(TextField *field) { m_field = field; }

    void TransformUpperCase();
    void TransformLowerCase();
    /** Rewrites every second character of the selection (offsets 0, 2, 4 ...) one edit
     *  each; a lower-case Latin "i" is left alone. */
    void RandomCase();

    void setRandomSource(std::unique_ptr<RandomDigits> source);

private:
    TextField *m_field;
    std::unique_ptr<RandomDigits> m_random;
};
