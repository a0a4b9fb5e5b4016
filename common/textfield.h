#pragma once

#include <Qsci/qsciscintilla.h>

#include <QString>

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
    void SetText(const QString &text);
    qsizetype length() const;

    QString SelText() const;
    /** Replaces the selection (or inserts at the caret); the caret ends after the text. */
    void SetSelText(const QString &text);

    qsizetype SelStart() const;
    /** Moves the caret there, leaving no selection. */
    void SetSelStart(qsizetype offset);
    qsizetype SelLength() const;
    /** Selects from SelStart() on for this many units. */
    void SetSelLength(qsizetype count);

    /** Colours as 0x00BBGGRR. */
    quint32 SelColor() const { return m_textColor; }
    void SetSelColor(quint32 bgr);
    quint32 BackColor() const { return m_backColor; }
    void SetBackColor(quint32 bgr);

    /** Case-insensitive search from an offset to the end; a match becomes the selection.
     *  Returns the match's offset, or -1. */
    qsizetype Find(const QString &what, qsizetype start = 0);

    void SetFocus();

    /** Offsets <-> Scintilla byte positions. */
    qsizetype offsetFromPosition(qsizetype pos) const;
    qsizetype positionFromOffset(qsizetype offset) const;

    /** The colour of a character (for tests): the text colour unless a part was coloured. */
    quint32 colorAt(qsizetype offset) const;

signals:
    /** One modification of the text, raised before changed(): at offset, the text
     *  `removed` was replaced by `inserted` (one of them may be empty). A change can be
     *  made of several modifications (a keystroke over a selection: a removal, then an
     *  insertion); applying their inverses last to first gives back the text before it. */
    void modified(qsizetype offset, const QString &removed, const QString &inserted);
    /** The text changed, once per change. */
    void changed();
    /** A key went down; mask holds ShiftBit, CtrlBit, AltBit (0 when none is held). */
    void keyDown(int key, int mask);
    /** A mouse button was released: 1 left, 2 right, 4 middle. */
    void mouseUp(int button, const QPoint &pos);

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    /** Groups the modifications of one operation into one changed(). */
    class Batch
    {
    public:
        explicit Batch(TextField *f) : m_f(f) { ++m_f->m_batchDepth; }
        ~Batch();
    private:
        TextField *m_f;
    };

    void onModified(int modificationType, qsizetype position, const char *text, qsizetype length);
    void applyBaseStyle();
    bool isAsciiOnly() const;
    void clearClashingKeys();

    int m_batchDepth = 0;
    bool m_reportModifications = false; // only while someone listens to modified()
    bool m_pendingChange = false;
    quint32 m_textColor = 0x000000;
    quint32 m_backColor = 0xFFFFFF;
};
