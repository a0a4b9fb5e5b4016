#pragma once

#include "offsetindex.h"

#include <Qsci/qsciscintilla.h>

#include <QByteArrayView>
#include <QString>

#include <functional>

class LongLines;

/**
 * The multi-line text field of the editor and of Leanpage, over QScintilla.
 *
 * Offsets and lengths are 0-based UTF-16 units, as QString counts them. Text goes in and
 * out with explicit lengths, so NUL and every other character survive. Line ends stay as
 * loaded; Enter inserts CR LF. Every change of the text raises changed() exactly once,
 * whether it was a keystroke, a SelText write or a whole-text write. Scintilla's own undo,
 * context menu and clashing key bindings are off: the window's menus own those keys.
 */
class TextField : public QsciScintilla
{
    Q_OBJECT

public:
    /** Bits of the modifier mask of keyDown(). */
    enum ShiftMask { ShiftBit = 1, CtrlBit = 2, AltBit = 4 };

    explicit TextField(QWidget *parent = nullptr);

    QString Text() const;
    /** The whole text as UTF-8, copied straight out of the field from both sides of
     *  Scintilla's gap where they lie: asking for one contiguous text would move the gap
     *  (up to the whole text), and the next keystroke would move it back. */
    QByteArray TextUtf8() const;
    /** The same a slice of at most 16 MB at a time: after each, slice hears how far the
     *  copy has come and answers whether to go on (the copy is then empty). The text must
     *  not change meanwhile. */
    QByteArray TextUtf8InSlices(const std::function<bool(qint64 done, qint64 total)> &slice) const;
    /** Copies the n bytes of the UTF-8 text from offset from to into, from both sides of
     *  the gap without moving it. False (nothing promised of into) when the range is not
     *  inside the text. */
    bool copyUtf8(qsizetype from, qsizetype n, char *into) const;
    /** The same without a copy, in the field's own buffer: valid only until the text next
     *  changes. */
    QByteArrayView textUtf8View() const;
    /** Replaces the whole text: the caret goes to the start, nothing is selected, the view
     *  shows the top left and no part keeps a colour of its own. Only the stretch from the
     *  first to the last differing character is rewritten and reported (nothing at all when
     *  the text stays the same; all of it when the stretch is more than half the old
     *  text); it is one change either way. */
    void SetText(const QString &text);
    /** The same whole-text write from UTF-8 (valid UTF-8 only): a text decoded straight
     *  from a file needs no QString in between. */
    void SetTextUtf8(const QByteArray &utf8);
    qsizetype length() const;

    /** The same whole-text write in pieces, for a large file decoded a piece at a time
     *  without holding it joined: beginPieces() empties the field and makes room for about
     *  totalBytes of UTF-8, appendPiece() adds valid UTF-8 cut between characters, and
     *  endPieces() finishes as SetTextUtf8 does (caret and view at the start, wrapping,
     *  one changed() for the whole write). Between the calls the field holds the pieces so
     *  far, each reported as an insertion at the end; nothing else may write it then. */
    void beginPieces(qsizetype totalBytes);
    void appendPiece(QByteArrayView utf8);
    void endPieces();
    /**
     * A whole-text write made from the text itself (Replace All, a charset conversion). It
     * copies the text once, in slices (progress hears of each); the old text is reported as
     * removed with that copy, so a listener that keeps it (the undo record) needs none of
     * its own. The new text then comes through put() in pieces, as it is made, and the
     * field is emptied at the first one: the old and the new text are never held beside a
     * third copy. A rewrite that makes no new text leaves the text as it is (a whole-text
     * write of the same text: caret at the start, one change). A change from elsewhere before the
     * first piece, or a whole-text write from elsewhere after it, stops the rewrite: put()
     * then does nothing and finish() leaves the text as it has become.
     */
    class Rewrite
    {
    public:
        explicit Rewrite(TextField &field,
                         const std::function<void(qint64 done, qint64 total)> &progress = {});
        ~Rewrite();
        Rewrite(const Rewrite &) = delete;
        Rewrite &operator=(const Rewrite &) = delete;

        /** The text as it was (what the pieces are made from). */
        QByteArrayView oldText() const { return m_old; }
        /** The next piece of the new text: valid UTF-8, cut between characters. */
        void put(QByteArrayView piece);
        /** Ends the write. madeNew: whether a new text was made at all; without one the
         *  text stays, and a new text that came in no piece is the empty text. Called by
         *  the destructor (with whether a piece came) when it was not called before. */
        void finish(bool madeNew);
        bool stopped() const { return m_stopped; }
        /** Whether the first piece came: the field is being written. */
        bool begun() const { return m_begun; }

    private:
        friend class TextField;
        TextField &m_field;
        QByteArray m_old;
        QMetaObject::Connection m_watch;
        bool m_begun = false;
        bool m_inPut = false;
        bool m_stopped = false;
        bool m_finished = false;
    };

    /** Room kept free after a whole-text write of at least as many bytes, so that typing
     *  into a large text does not make Scintilla grow and move its whole buffer after the
     *  first few keys. */
    static constexpr qsizetype kTypingRoomBytes = qsizetype(1) << 20;

    QString SelText() const;
    /** Replaces the selection (or inserts at the caret); the caret ends after the text. */
    void SetSelText(const QString &text);

    /** Replaces `length` units at `offset` with text and puts the caret at `caret` (an
     *  offset into the new text), leaving nothing selected: one change, and no scrolling,
     *  which would lay out the caret's line again (tens of milliseconds on a line of a
     *  megabyte). For a write beside the caret, which the key before it brought into view. */
    void ReplaceNearCaret(qsizetype offset, qsizetype length, const QString &text, qsizetype caret);

    qsizetype SelStart() const;
    /** Moves the caret there, leaving no selection. */
    void SetSelStart(qsizetype offset);
    qsizetype SelLength() const;
    /** Selects from SelStart() on for this many units. */
    void SetSelLength(qsizetype count);

    /** Colours as 0x00BBGGRR. SelColor is the colour of the first selected character (of
     *  the character at the caret when nothing is selected). Colouring is no change of the
     *  text: it raises no notification. Colouring the whole text sets the field's text
     *  colour, which typing then uses too. */
    quint32 SelColor() const;
    void SetSelColor(quint32 bgr);
    /** What SetSelColor does to the whole text selected, without selecting it. */
    void SetWholeTextColor(quint32 bgr);
    quint32 BackColor() const { return m_backColor; }
    /** The field's text colour: what the whole text was last coloured with. */
    quint32 TextColor() const { return m_textColor; }
    void SetBackColor(quint32 bgr);
    /** The colours the field shows for TextColor() and BackColor() in the look in force
     *  (darklook::shownColors): the designed black on white is dark in the dark look. */
    quint32 shownTextColor() const;
    quint32 shownBackColor() const;

    /** Shows the field in the dark look or the light one: paper, text and caret (unless
     *  chosen colours stand), the fold margin and its marks, and line-drawn indicators
     *  readable on dark paper. Each field follows the program's look by itself
     *  (darklook::Look::changed); light is the look the field had before. */
    void setDarkLook(bool dark);
    bool darkLook() const { return m_dark; }
    /** QsciScintilla's, with fold marks coloured for the look in force. */
    void setFolding(FoldStyle style, int margin = 2) override;

    /** Case-insensitive search from an offset to the end; a match becomes the selection.
     *  Returns the match's offset, or -1 (an empty search text, or a start past the end,
     *  finds nothing). */
    qsizetype Find(const QString &what, qsizetype start = 0);

    void SetFocus();

    /** The wrap mode wished for; it applies while the text is at most kWrapLimitBytes
     *  (as UTF-8). Scintilla's wrapped layout makes every keystroke cost time in
     *  proportion to the whole text, so a larger text is shown unwrapped, with a
     *  horizontal scroll bar for its long lines. */
    void setWrapMode(WrapMode mode) override;
    WrapMode wishedWrapMode() const { return m_wrapWished; }
    static constexpr qsizetype kWrapLimitBytes = 1 << 20;

    /** Offsets <-> Scintilla byte positions. Both clamp to the text; an offset inside a
     *  surrogate pair or a position inside a UTF-8 sequence rounds down to the character's
     *  start. Fast on large texts (see OffsetIndex). */
    qsizetype offsetFromPosition(qsizetype pos) const;
    qsizetype positionFromOffset(qsizetype offset) const;

    /** The colour of a character (for tests): the text colour unless a part was coloured. */
    quint32 colorAt(qsizetype offset) const;

    /** Whether the document keeps a style byte per text byte, as a lexer needs. The field
     *  starts without them (half the memory for a large page). Switching moves the text
     *  into a new document of the other kind: text, caret, selection, view and coloured
     *  parts stay, and nothing is reported as a change (no modified(), no changed()). */
    bool hasStyleBytes() const { return m_styleBytes; }
    void setStyleBytes(bool on);

    /** Asked before a key types one character (nothing selected, one caret, no list
     *  open, not overtyping, not read-only): a hook that writes the character itself (and
     *  whatever goes with it, each write a change of its own) answers true, and the key
     *  does nothing more than bring the caret into view, once for all the writes. */
    using TypingHook = std::function<bool(QChar ch)>;
    void setTypingHook(TypingHook hook) { m_typingHook = std::move(hook); }

    /** QsciScintilla's, then lexerChanged(). */
    void setLexer(QsciLexer *lexer = nullptr) override;

    /** The layout of lines of hundreds of kilobytes (see LongLines). */
    const LongLines &longLines() const { return *m_longLines; }

    // QsciScintilla's look-alikes of the operations above are the same operations: the
    // field stays a public QsciScintilla, so that a lexer, margins and the caret's line and
    // column stay within reach, and no caller can step around the bookkeeping by the case
    // of a letter. The virtual ones are overridden, so a call through a QsciScintilla
    // pointer takes the same path. The non-virtual reads (and length(), in UTF-16 units)
    // are hidden here; through such a pointer they give the same text except a leading
    // U+FEFF, and length() counts bytes. Every other QsciScintilla call that changes the
    // text keeps its own behaviour and is reported from the event loop.
    /** SetText. */
    void setText(const QString &text) override;
    /** SetText of an empty text. */
    void clear() override;
    using QsciScintilla::text; // a line's text, a range's text
    /** Text. */
    QString text() const { return Text(); }
    /** SelText. */
    QString selectedText() const { return SelText(); }
    /** SetSelText. */
    void replaceSelectedText(const QString &text) override;
    /** SetSelText of an empty text. */
    void removeSelectedText() override;

signals:
    /** Files were dropped on the field (local paths): the editor opens them; their names
     *  are not typed into the text. */
    void filesDropped(const QStringList &paths);
    /** One modification of the text, raised before changed(): at offset, the text
     *  `removed` was replaced by `inserted` (one of them is empty). A removal is raised
     *  just before it is carried out, an insertion just after; a handler must not write
     *  the field. A change can be made of several modifications (a keystroke over a
     *  selection: a removal, then an insertion); applying their inverses last to first
     *  gives back the text before it. */
    void modified(qsizetype offset, const QString &removed, const QString &inserted);
    /** The same report with the removed text as UTF-8 bytes and only the length (in UTF-16
     *  units) of the inserted text, for listeners that keep the text for later: a copy of
     *  the bytes costs a fraction of a decoded text. */
    void edited(qsizetype offset, const QByteArray &removedUtf8, qsizetype insertedLength);
    /** The text changed, once per change, right after it (a change made through
     *  QsciScintilla's own API rather than these operations is reported from the event
     *  loop). */
    void changed();
    /** A key went down; mask holds ShiftBit, CtrlBit, AltBit (0 when none is held). */
    void keyDown(int key, int mask);
    /** A key or an input method typed a character (as Scintilla reports it: an ASCII one
     *  as itself), raised after that change was reported: a handler may write the field,
     *  and its write is a change of its own (its own undo step). */
    void charTyped(int ch);
    /** A mouse button was released: 1 left, 2 right, 4 middle; pos is in the viewport's
     *  coordinates, inside the frame (viewport()->mapToGlobal(pos) is the pointer). */
    void mouseUp(int button, const QPoint &pos);
    /** Shift+F10 or the Menu key asked for the context menu: pos (the viewport's
     *  coordinates) is on the caret's line, at the caret, or on the last character of the
     *  word the caret stands right after, so a menu of that word can be found there. */
    void contextMenuKey(const QPoint &pos);
    /** A whole-text write of newBytes bytes (UTF-8) is about to begin; a handler must not
     *  write the text. */
    void textReplacing(qsizetype newBytes);
    /** A whole-text write is done: the text is now utf8 (the bytes written, implicitly
     *  shared, so a listener keeps them without a copy); null after a write in pieces,
     *  whose whole text was never at hand as one. */
    void textReplaced(const QByteArray &utf8);
    /** The text or background colour was set (the styles were reset to them). */
    void colorsChanged();
    /** A lexer was attached or taken off (setLexer). */
    void lexerChanged();

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    /** Groups the modifications of one operation into one changed(). */
    class Batch
    {
    public:
        explicit Batch(TextField *f) : m_f(f) { m_f->openBatch(); }
        ~Batch() { m_f->closeBatch(); }

    private:
        TextField *m_f;
    };

    struct Insertion {
        qsizetype pos = 0;
        qsizetype length = 0;
        qsizetype offset = 0;
    };
    /** The text a write of ours is inserting, so its report needs no conversion back. */
    const QString *m_knownInsert = nullptr;
    qsizetype m_knownInsertBytes = -1;

    /** The field's text as the offset index reads it: Scintilla's own buffer, in place. */
    class Bytes final : public Utf8Source
    {
    public:
        explicit Bytes(const QsciScintillaBase *f) : m_f(f) {}
        qsizetype byteLength() const override;
        const unsigned char *bytes(qsizetype from, qsizetype length) const override;
        qsizetype gapPosition() const override;

    private:
        const QsciScintillaBase *m_f;
    };

    void openBatch() { ++m_batchDepth; }
    /** Reports what the batch opened last changed, once the outermost one closes. */
    void closeBatch();
    /** Makes the buffer hold at least bytes plus kTypingRoomBytes without growing. */
    void reserveRoom(qsizetype bytes);
    /** Puts caret, view and wrapping as a whole-text write leaves them. */
    void finishWholeWrite(const QByteArray *utf8);
    bool m_inPieces = false;
    /** Ends a write in pieces that a whole-text write from elsewhere overtakes. */
    void abandonPieces();
    Rewrite *m_rewrite = nullptr; // the rewrite whose pieces are being written
    /** The text a removal of the whole text removes, when the caller holds it already. */
    const QByteArray *m_knownRemoval = nullptr;

    /** Raises charTyped() for the character the last key added, if any. */
    void reportCharTyped();
    int m_charAdded = -1;
    TypingHook m_typingHook;
    /** Offers the key to the typing hook; true when the hook typed it. */
    bool offerToTypingHook(QKeyEvent *event);

    void onModified(int modificationType, qsizetype position, const char *text, qsizetype length);
    /** Raises modified() for the insertion announced last, once it is done. */
    void reportInsertion();
    void applyBaseStyle();
    void clearClashingKeys();
    qsizetype byteLength() const;
    /** Selects from anchor to caret (byte positions) without forcing a layout. */
    void selectPositions(qsizetype anchor, qsizetype caret);
    /** Where a menu opened from the keyboard belongs (see contextMenuKey). */
    QPoint contextMenuPoint() const;
    /** Scrolls the caret into view, unless the field cannot be seen. */
    void showCaret();

    void applyWrapMode();
    WrapMode m_wrapWished = WrapNone;
    bool m_shownOnce = false; // wrapping waits for the first show of a hidden field
    int m_batchDepth = 0;
    bool m_reportModifications = false; // only while someone listens to modified()
    bool m_reportEdits = false;         // only while someone listens to edited()
    void setTextBytes(const QByteArray &utf8, const QString *text);
    bool m_pendingChange = false;
    bool m_flushQueued = false;
    Insertion m_insertion; // announced, not yet reported

    bool m_styleBytes = false;
    quint32 m_textColor = 0x000000;
    quint32 m_backColor = 0xFFFFFF;
    bool m_dark = false;
    /** Indicator colours as their owners set them, and as shown on dark paper. */
    static constexpr int kIndicators = 36;
    quint32 m_indicatorOwn[kIndicators] = {};
    quint32 m_indicatorShown[kIndicators] = {};
    bool m_indicatorLifted[kIndicators] = {};
    void applyFoldColors();
    void applyIndicatorColors();
    Bytes m_bytes{this};
    // Filled in by the mappings, which read as const; told of every modification before
    // Scintilla makes it (onModified).
    mutable OffsetIndex m_offsets{&m_bytes};
    LongLines *m_longLines = nullptr; // a child of the field
};
