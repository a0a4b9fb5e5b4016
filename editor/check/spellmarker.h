#pragma once

#include "spellwords.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>

class QMenu;
class QTimer;
class QWidget;
class Speller;
#include "common/textfield.h"

/**
 * Squiggles under misspelt words of a text field. As you type, only the lines on the
 * screen are checked, shortly after typing or scrolling stops, so a keystroke costs a
 * timer restart whatever the size of the text; "Check Spelling" checks the whole text
 * once. The context menu of a marked word offers Hunspell's suggestions, "Add to
 * Dictionary" and "Ignore".
 */
class SpellMarker : public QObject
{
    Q_OBJECT

public:
    /** The Scintilla indicator of the squiggles. */
    static constexpr int kIndicator = 16;
    /** How long after the last key or scroll the screen is checked. */
    static constexpr int kDelayMs = 250;

    /** speller outlives this object. */
    explicit SpellMarker(Speller &speller, QObject *parent = nullptr);

    /** The field to mark (nullptr: none); may be called again for another field. */
    void setField(TextField *field);
    TextField *field() const { return m_field; }

    /** Checking the screen as you type. Off: every squiggle goes. */
    void setAsYouType(bool on);
    bool asYouType() const { return m_asYouType; }

    /** Checks the lines on the screen now (rather than after the delay). */
    void markScreen();
    /** Checks the whole text once; returns the misspelt words (offsets in the text). */
    QList<spellwords::Word> markWholeText();
    /** The marked word at that offset of the field's text, if any (start, length). */
    bool markedWordAt(qsizetype offset, qsizetype *start, qsizetype *length) const;
    /** The menu for the misspelt word at that offset, or nullptr when none is there; its
     *  items act on the field. Owned by parent. */
    QMenu *menuAt(qsizetype offset, QWidget *parent);
    /** Whether a squiggle covers that offset (for tests). */
    bool isMarked(qsizetype offset) const;

signals:
    /** A word was added to the personal list or ignored: the squiggles were renewed. */
    void wordsAccepted();

private:
    void schedule();
    void onTimer();
    /** Marks the misspelt words of field bytes [from, to), reading from context on. */
    QList<spellwords::Word> markRange(qsizetype contextPos, qsizetype from, qsizetype to,
                                      spellwords::Context context);
    spellwords::Context contextBefore(qsizetype pos) const;
    void clearAll();
    void setupIndicator();

    Speller &m_speller;
    QPointer<TextField> m_field;
    QList<QMetaObject::Connection> m_connections;
    QTimer *m_timer = nullptr;
    QElapsedTimer m_sinceChange; // since the last key or scroll
    bool m_asYouType = false;
};
