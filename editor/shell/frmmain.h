#pragma once

#include <QMainWindow>
#include <QString>

#include <functional>

class Dialogs;
class QLabel;
class QMenu;
class QPushButton;
class QSessionManager;
class QTabBar;
class QTimer;
class TextField;
class WindowRegistry;

/** The changed flag of the document shown: reads and writes go to the flag it points at
 *  (the active document's), so that the window's flag and the document's are one. */
class ChangedFlag
{
public:
    explicit ChangedFlag(bool *target) : m_target(target) {}
    ChangedFlag(const ChangedFlag &) = delete;
    ChangedFlag &operator=(const ChangedFlag &) = delete;
    operator bool() const { return *m_target; }
    ChangedFlag &operator=(bool on)
    {
        *m_target = on;
        return *this;
    }
    void pointAt(bool *target) { m_target = target; }
    bool *target() const { return m_target; }

private:
    bool *m_target;
};

/**
 * The editor's main window: the text field, the two rows of tag buttons, the status and
 * file-size lines, the menu bar and the text field's context menu. Every menu item is a
 * QAction whose objectName is its control name (mnuFileOpen, mnuEditUndo, ...); the
 * editor connects them to the subsystems. The window itself handles the change of the
 * text, the status line, Enter with a modifier, the resize rules and closing. It owns its
 * controls, the text field included; the subsystems only borrow them.
 */
class frmMain : public QMainWindow
{
    Q_OBJECT

public:
    /** What closing the window needs of the document; the editor supplies both. */
    struct CloseSteps {
        /** The save when the close prompt is answered Yes: false when a write was tried and
         *  failed (the window then stays), true otherwise, a save dialog left with Cancel
         *  included. */
        std::function<bool()> save;
        /** Runs while closing, before the other windows close: stores the recent list. */
        std::function<void()> storeRecentList;
        /** The close prompt was answered No: the unsaved text is let go. */
        std::function<void()> discard;
        /** The window closes without asking (the session ends): the unsaved text is kept
         *  for the next start. */
        std::function<void()> keep;
        /** Runs confirm (the close prompt and what follows, for the active document) for
         *  every document that needs it, making each the active one in turn; false as soon
         *  as one answer stops the close. Unset: confirm runs once. */
        std::function<bool(const std::function<bool()> &confirm)> eachDocument;
    };

    /** dialogs asks the close prompt; windows gives the other windows, closed newest first. */
    frmMain(Dialogs &dialogs, WindowRegistry &windows, CloseSteps closeSteps,
            QWidget *parent = nullptr);
    ~frmMain() override;

    TextField *txtMain = nullptr;
    QLabel *Label1 = nullptr;      // status line
    QLabel *Label2 = nullptr;      // file-size line
    QLabel *lblEncoding = nullptr; // the document's encoding and line ends (added)
    QLabel *lblCaret = nullptr;    // caret position (View menu), hidden at first
    QTimer *Timer1 = nullptr;      // clears the status line
    QMenu *mnuPopUpTXTMAIN = nullptr;
    QMenu *mnuPopUpEncoding = nullptr; // the encoding label's menu (added)

    /** True when the text changed since the document was last loaded or saved: the flag
     *  of the document shown. */
    ChangedFlag text_is_changed{&m_ownChanged};

    /** A text field made as txtMain is: for another document, hidden until it is shown. */
    TextField *createTextField();
    /** Shows that field in the text field's place (it becomes txtMain): the size line, the
     *  change handling, keys and clicks follow it. */
    void showField(TextField *field);
    /** The tab bar between the tag buttons and the text field, made on first use; shown
     *  only while there are two documents or more. */
    QTabBar *tabBar();
    QTabBar *existingTabBar() const { return m_tabBar; }
    void setTabBarShown(bool shown);
    bool tabBarShown() const;
    /** The size line for the field's text. */
    void updateSizeLine();

    /** A menu item by its control name, or nullptr. */
    QAction *menuItem(const QString &name) const;
    /** A menu of the menu bar by its control name (mnuFile, mnuEdit, ...), or nullptr. */
    QMenu *menu(const QString &name) const;
    /** A tag button by its control name (cmdA ... cmdUL), or nullptr. */
    QPushButton *tagButton(const QString &name) const;

    /**
     * The same for a control that the editor wires by name: one that is not there is a
     * fault of the program, never silently skipped. It is reported with qCritical, and
     * ends the program (qFatal) when the environment variable TAGLOOM_STRICT_NAMES is set,
     * as the tests set it. The caller gets nullptr and leaves the wiring out.
     */
    QAction *requireMenuItem(const QString &name) const;
    QMenu *requireMenu(const QString &name) const;
    QPushButton *requireTagButton(const QString &name) const;
    /** The 13 buttons of the right-hand column, cmdOL to cmdUL. */
    QList<QPushButton *> columnButtons() const;

    /** Asked first on a right click in the text (a spelling menu over a misspelt word);
     *  true when it showed a menu of its own instead of the text field's menu. */
    void setBeforeContextMenu(std::function<bool(const QPoint &viewportPos)> hook)
    {
        m_beforeContextMenu = std::move(hook);
    }

    /** Shows a text in the status line until the timer's next tick. */
    void ShowStatus(const QString &text);
    /** Shows the document's encoding and line-end style beside the size line. */
    void ShowEncoding(const QString &shortText, const QString &description);

    /** The design's outer size limits, in twips. */
    static constexpr int kMinOuterWidthTwips = 9960;
    static constexpr int kMinOuterHeightTwips = 7710;
    /** Left edge of the caret position line: right of the file-size line. */
    static constexpr int kCaretLabelWidthTwips = 1395;
    static constexpr int kCaretLabelLeftTwips = 6735 - kCaretLabelWidthTwips;

    /** Applies the resize rules for an outer size in twips (public for tests). */
    void layoutForOuterSize(int outerWidthTwips, int outerHeightTwips);

    /** What the classic window frame adds to the client area (the part below the menu
     *  bar) to make the outer size the resize rules are written for: two 4-pixel
     *  borders across; two borders, a 19-pixel caption and a 20-pixel menu bar down. */
    static constexpr int kFrameWidthTwips = 120;
    static constexpr int kFrameHeightTwips = 705;
    /** The outer size, in twips, that the window has now. */
    QSize outerSizeTwips() const;

    /** The desktop session is ending: the close handling, with the prompt only when the
     *  session allows it. False when the user chose to stay (Cancel). */
    bool closeForSessionEnd(bool interactionAllowed);

    /** Shown when Yes in the close prompt led to a write that failed. */
    static QString saveFailedOnCloseText();

signals:
    /** Emitted by the change handling after text_is_changed and the size line are updated. */
    void textChanged();
    /** The window became the active window (the file on disk is checked then). */
    void activated();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /** The encoding label starts 2 px right of the size line (twips). */
    static constexpr int kEncodingLabelLeft = 8925;
    void fitEncodingLabel();
    void buildControls();
    void buildMenus();
    void onTextChanged();
    void onKeyDown(int key, int mask);
    void onMouseUp(int button, const QPoint &pos);
    /** The text field's menu at pos (viewport coordinates): the right button's release,
     *  Shift+F10 and the Menu key. The hook of setBeforeContextMenu is asked first. */
    void showContextMenu(const QPoint &pos);
    /** The close prompt and what follows it; false when the close is abandoned. */
    bool confirmClose();
    /** The close prompt for the document shown. */
    bool confirmCloseOne();
    /** Stores the recent list and closes every other window, the newest first. */
    void closeOtherWindows();
    void commitData(QSessionManager &manager);

    /** The text field's place under the tag buttons and the tab bar, for the outer size. */
    void placeField(int widthTwips, int heightTwips);

    bool m_ownChanged = false;
    std::function<bool(const QPoint &)> m_beforeContextMenu;
    QTabBar *m_tabBar = nullptr;
    QList<QMetaObject::Connection> m_fieldConnections;
    Dialogs &m_dialogs;
    WindowRegistry &m_windows;
    CloseSteps m_closeSteps;
    bool m_closing = false;
    bool m_askOnClose = true;
};
