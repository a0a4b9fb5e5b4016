#pragma once

#include <QObject>
#include <QRect>
#include <QTimer>

#include <functional>

class QAction;
class QLabel;
class QWidget;
class SettingsStore;
class TextField;

/**
 * The View menu: syntax highlighting, line numbers, the caret position line, the live
 * quick preview and remembering the window's place. Each item is a switch kept in section
 * "View" of the settings store. Given the main window's text field and caret line (the
 * window owns both), the five items, and callbacks for what other subsystems own: the
 * status line, and whether the quick preview is open and how to update it.
 */
class ViewCommands : public QObject
{
    Q_OBJECT

public:
    struct Items {
        QAction *highlighting = nullptr;
        QAction *lineNumbers = nullptr;
        QAction *caretPosition = nullptr;
        QAction *livePreview = nullptr;
        QAction *rememberSize = nullptr;
    };
    struct PreviewHooks {
        /** Whether the quick preview window is open now. */
        std::function<bool()> isOpen;
        /** Rewrites the preview file and shows it again, without taking the focus. */
        std::function<void()> update;
    };

    ViewCommands(TextField &field, SettingsStore &settings, Items items, QLabel *caretLabel,
                 std::function<void(const QString &)> showStatus, PreviewHooks preview,
                 QObject *parent);

    /** Reads the switches and puts them in force. */
    void LoadSettings();
    /** Acts on another field from now on (the active document changed): the switches are
     *  put in force on it, and the caret line follows it. */
    void setField(TextField &field);

    bool highlighting() const;
    /** True while highlighting is wished but the text is too large for it. */
    bool highlightingSuspended() const { return m_suspended; }

    /** The window's stored place, kept inside the area that availableAt gives for the
     *  stored place's centre, and no smaller than the window's minimum. Nothing happens
     *  when the switch is off or nothing is stored. */
    void RestoreWindowPlace(QWidget *window,
                            const std::function<QRect(const QPoint &centre)> &availableAt);
    /** Stores the window's place and size (its normal one when maximised), when the
     *  switch is on. */
    void StoreWindowPlace(const QWidget *window);

    /** Indicators that colour the stylesheets inside <style> (selector, property, value,
     *  comment), which the HTML lexer leaves plain. */
    static constexpr int kFirstCssIndicator = 9;
    /** Marks the stylesheets now, rather than shortly after the last change (tests). */
    void markStylesheetsNow() { markStylesheets(); }

    /** How many times the live preview was updated (for tests). */
    int livePreviewUpdates() const { return m_liveUpdates; }

private:
    void store(const char *key, bool on);
    void applyHighlighting();
    void applyStyleColors();
    void applyLineNumbers(bool force);
    void updateCaret();
    void onTextChanged();
    void markStylesheets();
    void connectField();

    TextField *m_field;
    QList<QMetaObject::Connection> m_fieldConnections;
    SettingsStore &m_settings;
    Items m_items;
    QLabel *m_caretLabel;
    std::function<void(const QString &)> m_showStatus;
    PreviewHooks m_preview;
    QTimer m_liveTimer;
    QTimer m_cssTimer;
    int m_digits = 0;
    bool m_lexing = false;
    bool m_suspended = false;
    int m_liveUpdates = 0;
};
