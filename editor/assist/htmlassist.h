#pragma once

#include "assistlogic.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class SettingsStore;
#include "common/textfield.h"

/**
 * HTML assistance in the text field: end tags closed as typed, completion through
 * Scintilla's own list, the matching tag marked, Go to Matching Tag, Select Element, and
 * code folding. Every behaviour is a switch, off at first, kept in section "HtmlAssist" of
 * the settings store. Given the settings store (borrowed); pointed at the active document's
 * field through setField. The Edit submenu "&HTML Assistance" and the View item
 * "Code &Folding" are made here; "&All Assistance On" and "As &Designed" also set the
 * switches other subsystems own, given as extra switches.
 */
class HtmlAssist : public QObject
{
    Q_OBJECT

public:
    enum Switch {
        CloseTyped,
        CloseBeforeText,
        CompleteTags,
        HighlightMatching,
        CaretInside,
        CodeFolding,
        SwitchCount
    };

    /** A switch another subsystem owns (Many Undo Levels, Tags Wrap Selection, the View
     *  items): its check item, whose triggering puts it in force and stores it, and whether
     *  it is on as designed (Remember Window Size is). */
    struct ExtraSwitch {
        QAction *action = nullptr;
        bool designedOn = false;
    };
    using ExtraSwitches = QList<ExtraSwitch>;

    explicit HtmlAssist(SettingsStore &settings, QObject *parent = nullptr);
    ~HtmlAssist() override;

    /** The field the assistance works in (nullptr: none); again whenever the active
     *  document changes. */
    void setField(TextField *field);
    TextField *field() const { return m_field; }

    /** Reads the switches from the settings store and puts them in force. */
    void LoadSettings();
    bool isOn(Switch s) const { return m_on[s]; }
    /** Sets a switch, checks its item and stores it. */
    void setOn(Switch s, bool on);

    /** Builds the Edit submenu "&HTML Assistance" (objectName mnuEditHtmlAssist), owned by
     *  parent: the five check items, a separator, "&All Assistance On" and "As &Designed".
     *  The last two also set the extra switches: all on, or each back to its designed
     *  state. */
    QMenu *buildMenu(QWidget *parent, const ExtraSwitches &extra = {});
    /** "Go to &Matching Tag" (Ctrl+J) and "Select E&lement" (Ctrl+Shift+J), owned by this
     *  object, for the end of the Edit menu. */
    QAction *goToMatchingTagAction() const { return m_goToMatching; }
    QAction *selectElementAction() const { return m_selectElement; }
    /** The View menu's check item "Code &Folding" (mnuViewCodeFolding), with "Fold &All" and
     *  "&Unfold All" (mnuViewFoldAll, mnuViewUnfoldAll). */
    QAction *codeFoldingAction() const { return m_actions[CodeFolding]; }
    QAction *foldAllAction() const { return m_foldAll; }
    QAction *unfoldAllAction() const { return m_unfoldAll; }
    /** The check item of a switch. */
    QAction *switchAction(Switch s) const { return m_actions[s]; }

    /** Every switch of this object and the extra ones on, or back to the designed state. */
    void AllAssistanceOn();
    void AsDesigned();

    void GoToMatchingTag();
    void SelectElement();
    /** Shows the completion list for the caret's place (Ctrl+Space); false when the place
     *  offers nothing. */
    bool ShowCompletion();

    /** The fold margin of a field on or off. */
    static void setFoldMargin(TextField &field, bool on);
    void FoldAll();
    void UnfoldAll();
    /** Computes the fold levels of the field now (else shortly after the last change that
     *  can move a fold, or a lexer was attached: its own folding is turned off again). */
    void refreshFolding();

    /** The indicator that marks matching tags. */
    static constexpr int kMatchIndicator = 20;
    /** Marks the matching tags now, as a caret move does (tests, benchmarks). */
    void markMatchingTags();

    /** The scan's state at byte position pos of the field, from the last checkpoint kept
     *  before it (what '>' and "</" are judged by), and what is kept (tests, benchmarks). */
    htmlassist::ScanState scanStateAt(qsizetype pos);
    const htmlassist::ScanCache &scanCache() const { return m_scan; }

signals:
    /** "Caret Inside Inserted Tags" changed: for TagCommands::setCaretInside. */
    void caretInsideChanged(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onCharTyped(int ch);
    /** The field's typing hook: a '>' or '/' that ends a tag types itself and its end tag
     *  here. */
    bool onTyping(QChar c);
    /** What a typed '>' or '/' adds. head is where the text before the key's tag or "</"
     *  ends (the caret less the typed bytes), typed what of the key is not yet in the field,
     *  afterPos where the text after the caret starts; *base and *before receive the text
     *  the insertion counts from, up to the caret, ending in the key's character. */
    std::optional<htmlassist::Insertion> closingFor(int ch, qsizetype head, const QByteArray &typed,
                                                    qsizetype afterPos, qsizetype *base,
                                                    QByteArray *before);
    /** Writes it after the key's character (the caret at pos), and keeps the element it
     *  ends (matchFrom, matchTo: positions of the text) for the marking. */
    void applyClosing(int ch, qsizetype pos, const htmlassist::Insertion &insertion);
    bool m_keyOffered = false; // the hook judged the key whose charTyped comes next
    void onListSelection(const char *selection);
    void apply(Switch s);
    void insertAtCaret(const htmlassist::Insertion &insertion);
    void showList(const htmlassist::Completion &completion);
    void clearMarks();
    /** Marks m_last's tags. */
    void markSpans();
    /** Listens to the field's edits (for the fold levels) or stops. */
    void watchEdits(bool on);
    /** Whether an edit (the field's report) can change the fold levels. */
    bool changesFolds(qsizetype offset, const QByteArray &removed, qsizetype inserted) const;
    /** The field's bytes [from, to) (clamped), copied without moving Scintilla's gap. */
    QByteArray bytes(qsizetype from, qsizetype to) const;
    qsizetype caretPos() const;
    /** The complete tag the caret at pos is in, at, or right after (byte positions). */
    std::optional<htmlscan::Tag> tagAt(qsizetype pos);
    /** The tag at pos and its match (byte positions). */
    std::optional<htmlassist::TagMatch> matchAt(qsizetype pos);
    /** The end of a start tag looked for far ahead (byte positions), kept while the text
     *  from the tag to scannedTo is unchanged but for plain text (edits before it, and of
     *  plain text in the element, shift it). */
    struct FarEnd {
        htmlassist::Span tag;
        std::optional<htmlassist::Span> other;
        qsizetype scannedTo = 0;
    };
    QList<FarEnd> m_farEnds;
    /** A change about to be made at byte position at: `inserted` bytes (insertedText) or
     *  `removed` bytes. */
    void noteFarEnds(qsizetype at, const char *insertedText, qsizetype inserted, qsizetype removed);

    SettingsStore &m_settings;
    QPointer<TextField> m_field;
    QPointer<QObject> m_fieldObject;    // the same, looked at without a cast
    const QObject *m_watched = nullptr; // the field whose keys the filter sees
    QList<QMetaObject::Connection> m_connections;
    bool m_on[SwitchCount] = {};
    QAction *m_actions[SwitchCount] = {};
    ExtraSwitches m_extra;
    QAction *m_goToMatching = nullptr;
    QAction *m_selectElement = nullptr;
    QAction *m_foldAll = nullptr;
    QAction *m_unfoldAll = nullptr;
    htmlassist::Completion m_completion; // what the open list completes
    qsizetype m_completionStart = -1;    // where its prefix starts (byte position)
    QList<htmlassist::Span> m_marked;    // byte positions
    /** The tag last marked and its match (byte positions), kept up to date through edits
     *  that cannot change them: a key in the text of the element, or the end tag an
     *  insertion just made. The marking at the same tag again then needs no scan. */
    struct LastMatch {
        htmlassist::Span tag;
        std::optional<htmlassist::Span> other;
    };
    std::optional<LastMatch> m_last;
    /** Shifts m_last past an edit, or forgets it when the edit may touch its tags. */
    void noteEdit(qsizetype offset, const QByteArray &removed, qsizetype inserted);
    QMetaObject::Connection m_editWatch;
    QTimer m_foldTimer;
    /** The open elements and the scan's place kept from key to key (byte positions),
     *  dropped from each change's position on. */
    htmlassist::ScanCache m_scan{htmlassist::kLookBehindBytes};
    const void *m_scanDocument = nullptr; // the Scintilla document m_scan was taken of
};
