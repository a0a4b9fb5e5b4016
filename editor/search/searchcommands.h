#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class CaseTransforms;
class Dialogs;
class QAction;
class QWidget;
class TextField;
class RandomDigits;
class frmFind;
class frmFindReplace;
class frmAdvancedFind;
class CharsetMapping;

/**
 * Find, Find and Replace, the case transforms and the charset conversion, the commands
 * behind mnuEditFind, mnuEditFindReplace and the Case and Convert Charset submenus of
 * frmMain, and Advanced Find & Replace (mnuEditAdvancedFind). Works on the main window's
 * text field (the main window owns it and `window`); the search windows are created on
 * first use as children of `window`.
 */
class SearchCommands : public QObject
{
    Q_OBJECT

public:
    /** conversionItems are disabled while a conversion runs; the charset tables are looked
     *  for in appDir. */
    SearchCommands(Dialogs &dialogs, QWidget *window, TextField &field,
                   QList<QAction *> conversionItems, const QString &appDir, QObject *parent);
    ~SearchCommands() override;
    /** The field searched and changed from now on (the active document's), in the open
     *  search windows too. */
    void setField(TextField &field);

    /** Shows the Find window, loading it on first use. */
    void ShowFind();
    /** Shows the Find and Replace window, loading it if it is not loaded. */
    void ShowFindReplace();
    /** Shows Advanced Find & Replace, made on first use (centred over `window`). */
    void ShowAdvancedFind();
    /** The windows if loaded, else nullptr. */
    frmFind *findWindow() const;
    frmFindReplace *findReplaceWindow() const;
    frmAdvancedFind *advancedFindWindow() const;

    void TransformUpperCase();
    void TransformLowerCase();
    void RandomCase();
    /** Replaces the random digits RandomCase draws (for tests). */
    void setRandomSource(std::unique_ptr<RandomDigits> source);

    /**
     * Converts the document text of txtMain through the table file at path and returns
     * the result; txtMain is not changed. Shows the busy pointer meanwhile. A table that
     * cannot be used (missing, unreadable, under 64 lines, a line without "=") shows one
     * message naming the file and gives no result. Nothing while it runs can edit the
     * document or start another conversion.
     */
    std::optional<QString> ConvertCharset(const QString &path);
    /** The two menu commands: convert and put the result in place of the whole text. */
    void ConvertWinKoi();
    void ConvertKoiWin();
    /** The path of a table file beside the program: <appDir>/charsets/<name>. */
    QString charsetPath(const QString &name) const;
    bool isConverting() const { return m_converting; }
    /** How often a running conversion lets the window repaint, in ms (tests use 0). */
    void setYieldIntervalMs(int ms) { m_yieldMs = ms; }

private:
    void convertWholeText(const QString &tableName);
    /** One conversion run: the guard, the table, then work over the mapping; empty (after
     *  the message) when the table cannot be used or a run is going on. */
    template <typename Result>
    std::optional<Result>
    runConversion(const QString &path,
                  const std::function<std::optional<Result>(const CharsetMapping &,
                                                            const std::function<bool()> &)> &work);

    Dialogs &m_dialogs;
    QWidget *m_window;
    TextField *m_field;
    QList<QAction *> m_conversionItems;
    QString m_appDir;
    QPointer<frmFind> m_find;
    QPointer<frmFindReplace> m_findReplace;
    QPointer<frmAdvancedFind> m_advancedFind;
    std::unique_ptr<CaseTransforms> m_case;
    bool m_converting = false;
    bool m_writingPieces = false; // the conversion's own writes, which stop nothing
    int m_yieldMs = 50;
};
