/*
 * Lists the commands of the key map in two columns and turns button presses into calls on
 * KeyboardShortcuts. A press changes the map there, and the change comes back through keysChanged,
 * which ShowKeyboardShortcuts() connects to refresh(). The rows are made once, in the constructor,
 * so collect() has to run before the window is made. refresh() and applyFilter() both end in
 * onSelectionChanged(), which keeps the label and buttons in step with the current row.
 */
#include "frmkeyboardshortcuts.h"

#include "keyboardshortcuts.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Column 0 keeps the control name under this role; the map is searched by that name, not by the
// caption.
constexpr int kNameRole = Qt::UserRole;
}

frmKeyboardShortcuts::frmKeyboardShortcuts(KeyboardShortcuts &keys, QWidget *parent)
    : QDialog(parent), m_keys(&keys)
{
    setObjectName(QStringLiteral("frmKeyboardShortcuts"));
    setWindowTitle(tr("Keyboard Shortcuts"));
    setModal(false);

    auto *filterLabel = new QLabel(tr("&Find command:"), this);
    txtFilter = new QLineEdit(this);
    txtFilter->setObjectName(QStringLiteral("txtFilter"));
    txtFilter->setClearButtonEnabled(true);
    filterLabel->setBuddy(txtFilter);

    lstCommands = new QTreeWidget(this);
    lstCommands->setObjectName(QStringLiteral("lstCommands"));
    lstCommands->setColumnCount(2);
    lstCommands->setHeaderLabels({tr("Command"), tr("Keys")});
    lstCommands->setRootIsDecorated(false);
    lstCommands->setUniformRowHeights(true);
    lstCommands->setAllColumnsShowFocus(true);
    // The caption takes the spare width and the keys get what their text needs. The header's
    // stretching of the last column would undo this, so it is off.
    lstCommands->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lstCommands->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    lstCommands->header()->setStretchLastSection(false);

    lblDesigned = new QLabel(this);
    lblDesigned->setObjectName(QStringLiteral("lblDesigned"));

    auto *keyLabel = new QLabel(tr("&New key:"), this);
    txtKey = new QKeySequenceEdit(this);
    txtKey->setObjectName(QStringLiteral("txtKey"));
    keyLabel->setBuddy(txtKey);
    cmdAssign = new QPushButton(tr("&Assign"), this);
    cmdAssign->setObjectName(QStringLiteral("cmdAssign"));
    // Push buttons in a dialog are auto-default unless told otherwise, so Enter in a field could
    // press one; all four have it turned off.
    cmdAssign->setAutoDefault(false);
    cmdClear = new QPushButton(tr("C&lear"), this);
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    cmdClear->setAutoDefault(false);
    cmdResetToDesigned = new QPushButton(tr("&Reset to Designed"), this);
    cmdResetToDesigned->setObjectName(QStringLiteral("cmdResetToDesigned"));
    cmdResetToDesigned->setAutoDefault(false);
    cmdClose = new QPushButton(tr("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);

    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(txtFilter, 1);
    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(keyLabel);
    keyRow->addWidget(txtKey, 1);
    keyRow->addWidget(cmdAssign);
    keyRow->addWidget(cmdClear);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdResetToDesigned);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(lstCommands, 1);
    layout->addWidget(lblDesigned);
    layout->addLayout(keyRow);
    layout->addLayout(buttons);
    resize(560, 480);

    connect(txtFilter, &QLineEdit::textChanged, this, &frmKeyboardShortcuts::applyFilter);
    connect(lstCommands, &QTreeWidget::currentItemChanged, this,
            &frmKeyboardShortcuts::onSelectionChanged);
    // The captured keys object deletes this window in its destructor, so the reference outlives
    // the window. After typing Ctrl+K, Ctrl+C only Ctrl+K is assigned. The field is emptied only
    // on success: a No to the clash question leaves the typed key there.
    connect(cmdAssign, &QPushButton::clicked, this, [this, &keys] {
        const QString name = selectedCommand();
        const QKeySequence typed = txtKey->keySequence();
        if (name.isEmpty() || typed.isEmpty())
            return;
        // One key combination per command: the first one typed.
        if (keys.ChangeKey(name, QKeySequence(typed[0])))
            txtKey->clear();
    });
    connect(cmdClear, &QPushButton::clicked, this, [this, &keys] {
        const QString name = selectedCommand();
        if (!name.isEmpty())
            keys.ClearKey(name);
    });
    connect(cmdResetToDesigned, &QPushButton::clicked, this, [&keys] { keys.ResetToDesigned(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);

    // The list's items are made once, in the order of the menus; refresh() writes keys.
    for (const KeyMap::Command &c : keys.map().commands()) {
        auto *item = new QTreeWidgetItem(lstCommands, {c.caption, QString()});
        item->setData(0, kNameRole, c.name);
    }
    // Needs the rows above: it fills their key column and, when there are none, leaves Assign and
    // Clear disabled.
    refresh();
    if (lstCommands->topLevelItemCount() > 0)
        lstCommands->setCurrentItem(lstCommands->topLevelItem(0));
}

QString frmKeyboardShortcuts::selectedCommand() const
{
    // A current row hidden by the filter counts as no selection, so Assign and Clear cannot change
    // a command that is out of sight.
    const QTreeWidgetItem *item = lstCommands->currentItem();
    return item && !item->isHidden() ? item->data(0, kNameRole).toString() : QString();
}

bool frmKeyboardShortcuts::selectCommand(const QString &name)
{
    for (int i = 0; i < lstCommands->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lstCommands->topLevelItem(i);
        if (item->data(0, kNameRole).toString() == name && !item->isHidden()) {
            lstCommands->setCurrentItem(item);
            return true;
        }
    }
    return false;
}

void frmKeyboardShortcuts::refresh()
{
    for (int i = 0; i < lstCommands->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lstCommands->topLevelItem(i);
        const QString name = item->data(0, kNameRole).toString();
        item->setText(1, KeyMap::displayText(m_keys->map().keys(name)));
        // A changed key stands out.
        QFont f = item->font(1);
        // Set both ways, so a command back on its designed keys loses the bold again.
        f.setBold(!m_keys->map().isDesigned(name));
        item->setFont(1, f);
    }
    // The current row has not moved, so no selection signal comes, yet its keys may have changed
    // and Clear depends on them.
    onSelectionChanged();
}

void frmKeyboardShortcuts::onSelectionChanged()
{
    const QString name = selectedCommand();
    // With nothing selected the name is empty. The map accepts no empty names, so c is null, the
    // label is blanked and both buttons are disabled.
    const KeyMap::Command *c = m_keys->map().command(name);
    const QString designed = c ? KeyMap::displayText(c->designed) : QString();
    lblDesigned->setText(c ? tr("Designed: %1").arg(designed.isEmpty() ? tr("(none)") : designed)
                           : QString());
    cmdAssign->setEnabled(c != nullptr);
    cmdClear->setEnabled(c != nullptr && !m_keys->map().keys(name).isEmpty());
}

void frmKeyboardShortcuts::applyFilter()
{
    const QString words = txtFilter->text().trimmed();
    for (int i = 0; i < lstCommands->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lstCommands->topLevelItem(i);
        // The text is matched as one piece, inner blanks included: "f3" finds a row with F3 in its
        // key column.
        const bool shown = words.isEmpty() || item->text(0).contains(words, Qt::CaseInsensitive)
                        || item->text(1).contains(words, Qt::CaseInsensitive);
        item->setHidden(!shown);
    }
    // Hiding a row need not move the current item, so the label and buttons are updated by hand.
    onSelectionChanged();
}
