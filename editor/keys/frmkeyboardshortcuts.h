#pragma once

#include <QDialog>

class KeyboardShortcuts;
class QKeySequenceEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

/**
 * The Keyboard Shortcuts window: every command with its keys, a filter, a key field and
 * the buttons that give the selected command the key typed, clear its keys, or bring
 * every designed key back. Thin: the commands' keys live in KeyboardShortcuts.
 */
class frmKeyboardShortcuts : public QDialog
{
    Q_OBJECT

public:
    frmKeyboardShortcuts(KeyboardShortcuts &keys, QWidget *parent);

    QLineEdit *txtFilter = nullptr;
    QTreeWidget *lstCommands = nullptr; // columns: command, keys; item data: control name
    QLabel *lblDesigned = nullptr;      // the selected command's designed keys
    QKeySequenceEdit *txtKey = nullptr;
    QPushButton *cmdAssign = nullptr;
    QPushButton *cmdClear = nullptr;
    QPushButton *cmdResetToDesigned = nullptr;
    QPushButton *cmdClose = nullptr;

    /** The control name of the selected command, or an empty string. */
    QString selectedCommand() const;
    /** Selects the command of that control name; false when it is not listed (or hidden
     *  by the filter). */
    bool selectCommand(const QString &name);

public slots:
    /** Fills the list again from the commands' keys now, keeping the selection. */
    void refresh();

private:
    void onSelectionChanged();
    void applyFilter();

    KeyboardShortcuts *m_keys = nullptr;
};
