/*
 * Turns search hits into a plan of replacements and later carries out the part of it that is still
 * ticked. makePlan works out each replacement text, the ticks may change in between, and apply
 * then takes file by file, building the new text with applyToText and sending it to an open tab or
 * to the disk. Hit offsets mean something only in the text that was searched, so apply rereads
 * each file and leaves it alone when it has changed. Files are handled one at a time: one that
 * fails is noted in the Summary, and those already changed stay changed.
 */
#include "replaceinfiles.h"

#include "common/textfield.h"
#include "common/textfile.h"

#include <QCoreApplication>
#include <QDir>

namespace replaceinfiles {

qsizetype PlannedFile::tickedHits() const
{
    // An unticked file counts as 0 whatever its hits say; apply relies on this to skip it, as
    // applyToText looks only at the ticks of the hits.
    if (!ticked)
        return 0;
    qsizetype n = 0;
    for (const PlannedHit &h : hits)
        n += h.ticked ? 1 : 0;
    return n;
}

qsizetype Plan::tickedHits() const
{
    qsizetype n = 0;
    for (const PlannedFile &f : files)
        n += f.tickedHits();
    return n;
}

int Plan::tickedFiles() const
{
    int n = 0;
    for (const PlannedFile &f : files)
        n += f.tickedHits() > 0 ? 1 : 0;
    return n;
}

Plan makePlan(const QList<findinfiles::FileHits> &results, const QString &what, const QString &with,
              const advancedsearch::Options &options)
{
    Plan plan;
    plan.what = what;
    plan.with = with;
    plan.options = options;
    const advancedsearch::Searcher searcher(what, options);
    for (const findinfiles::FileHits &f : results) {
        PlannedFile pf;
        pf.file = f;
        // Plain text needs no look at the file: the replacement is the text as typed.
        QString text;
        if (options.regex) {
            const findinfiles::Reread r = findinfiles::rereadIfUnchanged(f);
            if (!r.ok) {
                // The file stays in the plan, unticked and without hits, so it can be shown but
                // apply passes over it.
                pf.ticked = false;
                plan.files.append(pf);
                continue;
            }
            text = r.text;
        }
        for (const findinfiles::Hit &h : f.hits) {
            PlannedHit ph;
            ph.hit = h;
            ph.replacement = options.regex ? searcher.replacementAt(text, h.offset, h.length, with)
                                           : with;
            // A null replacement drops the hit from the plan. An empty one that is not null stays
            // and deletes the match.
            if (ph.replacement.isNull())
                continue;
            pf.hits.append(ph);
        }
        plan.files.append(pf);
    }
    return plan;
}

// copied is the end of the source text already dealt with. With "one two one", hits at 0 and 8 of
// length 3 and the replacement "1", it goes to 3, then " two " is copied, then it goes to 11,
// giving "1 two 1". The offsets stay those of the source, however long the replacements are.
QString applyToText(const QString &text, const PlannedFile &file)
{
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    for (const PlannedHit &h : file.hits) {
        // A hit that starts before copied overlaps the one before it, and one that ends past the
        // text does not fit; both are passed over and their text is kept.
        if (!h.ticked || h.hit.offset < copied || h.hit.offset + h.hit.length > text.size())
            continue;
        out.append(QStringView(text).mid(copied, h.hit.offset - copied));
        out.append(h.replacement);
        copied = h.hit.offset + h.hit.length;
    }
    out.append(QStringView(text).mid(copied));
    return out;
}

// Tabs count as files too: 7 hits in 2 written files and 1 tab read "7 replaced in 3 file(s) (1
// open in tabs, not saved yet)."
QString Summary::text() const
{
    QString s = QCoreApplication::translate("ReplaceInFiles", "%1 replaced in %2 file(s)")
                    .arg(replaced)
                    .arg(filesWritten + tabsChanged);
    if (tabsChanged > 0)
        s += QCoreApplication::translate("ReplaceInFiles", " (%1 open in tabs, not saved yet)")
                 .arg(tabsChanged);
    s += QLatin1Char('.');
    if (!leftAlone.isEmpty())
        s += QStringLiteral("\n\n") + QCoreApplication::translate("ReplaceInFiles", "Left alone:")
           + QLatin1Char('\n') + leftAlone.join(QLatin1Char('\n'));
    return s;
}

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

Summary apply(const Plan &plan, const OpenField &openField)
{
    Summary summary;
    for (const PlannedFile &pf : plan.files) {
        const qsizetype n = pf.tickedHits();
        if (n == 0)
            continue;
        const QString &path = pf.file.path;
        // With no openField given, each file is treated as closed.
        if (TextField *field = openField ? openField(path) : nullptr) {
            // The tab holds the document the user sees: it is changed only when it is still
            // the text that was searched (an edit there since would shift every hit).
            const findinfiles::Reread disk = findinfiles::rereadIfUnchanged(pf.file);
            const QString text = field->Text();
            if (!disk.ok || disk.text != text) {
                summary.leftAlone << shown(path) + QStringLiteral(": ")
                                         + QCoreApplication::translate(
                                             "ReplaceInFiles",
                                             "changed in its tab since it was searched");
                continue;
            }
            field->SetText(applyToText(text, pf));
            ++summary.tabsChanged;
            summary.replaced += n;
            continue;
        }
        const findinfiles::Reread r = findinfiles::rereadIfUnchanged(pf.file);
        if (!r.ok) {
            summary.leftAlone << shown(path) + QStringLiteral(": ") + r.reason;
            continue;
        }
        qsizetype bad = -1;
        // encodeFile writes the byte order mark the file had; line ends are in the text.
        const QByteArray bytes = pf.file.encoding.encodeFile(applyToText(r.text, pf), &bad);
        // bad stays -1 unless encodeFile reports a position it could not encode. The test comes
        // before the write, so the file on disk is left untouched.
        if (bad >= 0) {
            summary.leftAlone << shown(path) + QStringLiteral(": ")
                                     + QCoreApplication::translate(
                                           "ReplaceInFiles",
                                           "the replacement cannot be written in %1")
                                           .arg(pf.file.encoding.displayName());
            continue;
        }
        textfile::WriteOptions options;
        // The identity comes from the same reread as the text the bytes were made from. options
        // holds only a pointer to it, so r has to live until writeBytes has returned.
        options.openedAs = &r.identity;
        const textfile::WriteResult w = textfile::writeBytes(path, bytes, options);
        if (!w.ok) {
            summary.leftAlone << shown(path) + QStringLiteral(": ") + w.error;
            continue;
        }
        ++summary.filesWritten;
        summary.replaced += n;
    }
    return summary;
}

} // namespace replaceinfiles
