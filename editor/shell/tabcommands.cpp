/*
 * Keeps a tab bar, the window title and the File and View menu commands in step with the editor's
 * list of documents. Commands change that list, and its added, removed and activeChanged signals
 * come back here to update the bar, so commands do not touch the bar themselves. Clicks, drags and
 * close requests on the bar are passed to the list in turn, and signal blockers stop the two from
 * answering each other. File opening funnels through one routine that reuses an open tab or an
 * untouched document before making a new one. The switches must be wired before the commands that
 * depend on them are used.
 */
#include "tabcommands.h"

#include "editor.h"
#include "frmmain.h"
#include "undoredo.h"
#include "common/dialogs.h"
#include "common/encoding.h"
#include "common/nativepath.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "documents/document.h"
#include "documents/documents.h"
#include "documents/documentsafety.h"
#include "documents/recentfiles.h"
#include "preview/preferences.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QUrl>

namespace {

// The application name given to the settings calls below; the window titles spell it out for
// themselves.
const QString kApp = QStringLiteral("Tagloom");

/** Closes a tab on a middle click, as browsers and editors do. */
class MiddleClickClose : public QObject
{
public:
    // The bar becomes the Qt parent, so the filter is deleted along with the bar and m_bar does
    // not outlive its target.
    MiddleClickClose(QTabBar *bar, std::function<void(int)> close)
        : QObject(bar), m_bar(bar), m_close(std::move(close))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_bar && event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::MiddleButton) {
                const int index = m_bar->tabAt(mouse->position().toPoint());
                if (index >= 0)
                    m_close(index);
                // A middle release is consumed even where tabAt gave -1, beside the tabs; other
                // events take the default path.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTabBar *m_bar;
    std::function<void(int)> m_close;
};

} // namespace

// Malformed text, or JSON whose top level is not an object, gives an empty list and active 0.
// Fields that are absent or of the wrong type fall back to an empty string or zero. active may be
// null when the caller has no use for it.
QList<SessionEntry> sessionFromSettings(const QString &stored, int *active)
{
    QList<SessionEntry> out;
    if (active)
        *active = 0;
    const QJsonDocument doc = QJsonDocument::fromJson(stored.toUtf8());
    if (!doc.isObject())
        return out;
    const QJsonObject root = doc.object();
    for (const QJsonValue &v : root.value(QStringLiteral("documents")).toArray()) {
        const QJsonObject o = v.toObject();
        // The path's own bytes, so that a name in a code page comes back as it was.
        const QByteArray bytes = QByteArray::fromBase64(
            o.value(QStringLiteral("path")).toString().toLatin1());
        if (bytes.isEmpty())
            continue;
        SessionEntry e;
        e.path = nativepath::fromNative(bytes);
        e.encoding = o.value(QStringLiteral("encoding")).toString();
        // JSON numbers are doubles, so the caret is read as one, and a negative value is raised to
        // 0 before it is converted.
        e.caret = qsizetype(qMax(0.0, o.value(QStringLiteral("caret")).toDouble()));
        e.firstLine = qMax(0, o.value(QStringLiteral("firstLine")).toInt());
        out << e;
    }
    // The index is held within the rows that were kept: a stored 5 with three rows becomes 2, and
    // with no rows the upper bound is qMax(0, -1), so the result is 0.
    if (active)
        *active = qBound(0, root.value(QStringLiteral("active")).toInt(),
                         qMax(0, int(out.size()) - 1));
    return out;
}

QString sessionToSettings(const QList<SessionEntry> &entries, int active)
{
    QJsonArray list;
    for (const SessionEntry &e : entries) {
        QJsonObject o;
        // Base64 keeps the path's native bytes intact inside JSON text, whatever their encoding:
        // the bytes of a.txt are stored as YS50eHQ=. sessionFromSettings reverses this with
        // fromBase64 and fromNative, so the two must change together.
        o.insert(QStringLiteral("path"),
                 QString::fromLatin1(nativepath::toNative(e.path).toBase64()));
        o.insert(QStringLiteral("encoding"), e.encoding);
        o.insert(QStringLiteral("caret"), double(e.caret));
        o.insert(QStringLiteral("firstLine"), e.firstLine);
        list.append(o);
    }
    QJsonObject root;
    root.insert(QStringLiteral("documents"), list);
    root.insert(QStringLiteral("active"), active);
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

TabCommands::TabCommands(Editor &editor, QObject *parent) : QObject(parent), m_editor(editor)
{
    DocumentList *list = m_editor.documentList();
    connect(list, &DocumentList::added, this, &TabCommands::onAdded);
    connect(list, &DocumentList::removed, this, &TabCommands::onRemoved);
    connect(list, &DocumentList::activeChanged, this,
            [this](Document *now, Document *) { onActive(now); });
    // The added signal covers later documents only, so those already in the list are connected
    // here; onAdded does the same for the rest.
    for (Document *d : list->all())
        connect(d, &Document::stateChanged, this, &TabCommands::updateTab);

    frmMain *main = m_editor.main();
    const struct {
        const char *item;
        std::function<void()> run;
    } commands[] = {
        {"mnuFileNewTab", [this] { NewTab(); }},
        {"mnuFileOpenInNewTab", [this] { OpenInNewTab(); }},
        {"mnuFileSaveAll", [this] { SaveAll(); }},
        {"mnuFileCloseTab", [this] { CloseTab(); }},
        {"mnuViewNextTab", [this] { NextTab(); }},
        {"mnuViewPreviousTab", [this] { PreviousTab(); }},
    };
    // The table is local, but connect copies each std::function, so the handlers outlive it. An
    // item that requireMenuItem does not find is skipped.
    for (const auto &c : commands) {
        if (QAction *a = main->requireMenuItem(QString::fromLatin1(c.item)))
            connect(a, &QAction::triggered, this, c.run);
    }
    updateTitle();
}

// Only the exact text "1" counts as on; a missing setting reads as "0", and any other value is off
// as well.
bool TabCommands::switchOn(const char *key) const
{
    return m_editor.settings().ReadSetting(kApp, QString::fromLatin1(documentswitches::kSection),
                                           QString::fromLatin1(key), QStringLiteral("0"))
        == QLatin1String("1");
}

void TabCommands::wireSwitches()
{
    const struct {
        const char *item;
        const char *key;
        std::function<void()> apply;
    } switches[] = {
        {"mnuFileOpenInTabs", documentswitches::kOpenInTabs, [] {}},
        {"mnuViewFileNameInTitle", documentswitches::kFileNameInTitle, [this] { updateTitle(); }},
        {"mnuViewRestoreSession", documentswitches::kRestoreSession, [] {}},
        {"mnuViewOneWindow", documentswitches::kOneWindow,
         [this] { emit oneWindowChanged(oneWindow()); }},
    };
    for (const auto &s : switches) {
        QAction *a = m_editor.main()->requireMenuItem(QString::fromLatin1(s.item));
        if (!a)
            continue;
        // setChecked emits toggled but not triggered, so loading a stored value does not write it
        // straight back. That is also why s.apply() is called separately at the end of the loop.
        a->setChecked(switchOn(s.key));
        // The lambda copies key and apply because the table is gone when a click arrives. The
        // copied key pointer stays valid, as it points to a string literal. The setting is written
        // before apply runs.
        connect(a, &QAction::triggered, this, [this, key = s.key, apply = s.apply](bool on) {
            m_editor.settings().WriteSetting(kApp, QString::fromLatin1(documentswitches::kSection),
                                             QString::fromLatin1(key),
                                             on ? QStringLiteral("1") : QStringLiteral("0"));
            apply();
        });
        s.apply();
    }
}

// Reads the menu item's check mark rather than the settings, so the answer follows the stored
// switch only after wireSwitches has run. Without the menu item the switch counts as off.
bool TabCommands::openInTabs() const
{
    QAction *a = m_editor.main()->menuItem(QStringLiteral("mnuFileOpenInTabs"));
    return a && a->isChecked();
}

bool TabCommands::oneWindow() const
{
    QAction *a = m_editor.main()->menuItem(QStringLiteral("mnuViewOneWindow"));
    return a && a->isChecked();
}

void TabCommands::Open()
{
    if (openInTabs()) {
        OpenInNewTab();
        return;
    }
    // The designed Open: the document is replaced, after the save prompt.
    UndoRedo *undo = m_editor.undo();
    // The change count tells whether the open did anything. If it is 7 before and still 7
    // afterwards, as when the user cancels, the undo history is left alone; if it moved, the
    // history starts afresh for the new text.
    const quint64 changes = undo->changeCount();
    m_editor.documents()->OpenDocument();
    if (undo->changeCount() != changes)
        undo->startNewDocument();
}

void TabCommands::OpenRecent(const QString &path)
{
    if (openInTabs()) {
        OpenInTab(path);
        return;
    }
    UndoRedo *undo = m_editor.undo();
    const quint64 changes = undo->changeCount();
    m_editor.documents()->OpenRecentDocument(path);
    if (undo->changeCount() != changes)
        undo->startNewDocument();
}

class TabCommands::Batch
{
public:
    // The counter lets batches nest: a batch opened inside another takes it from 1 to 2, and only
    // the outermost destructor brings it back to 0 and rebuilds.
    explicit Batch(TabCommands &tabs) : m_tabs(tabs) { ++m_tabs.m_batch; }
    ~Batch()
    {
        // The counter has to drop before the rebuild, because updateTab returns early while
        // m_batch is above 0 and the tabs would stay unnamed. The stale flag is cleared in the
        // same step, and a batch that changed nothing skips the rebuild.
        if (--m_tabs.m_batch == 0 && std::exchange(m_tabs.m_barStale, false))
            m_tabs.rebuildTabBar();
    }
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;

private:
    TabCommands &m_tabs;
};

Document *TabCommands::NewTab()
{
    return NewTab(true);
}

Document *TabCommands::NewTab(bool show)
{
    TextField *field = m_editor.main()->createTextField();
    Document *doc = m_editor.makeDocument(field);
    // With show false neither the active document nor the keyboard focus moves, which lets a run
    // of files load behind the one on view.
    if (show)
        m_editor.documentList()->activate(doc);
    // A new document as New makes it: the default encoding, CR LF, the chosen colours.
    doc->files()->NewDocument();
    m_editor.preferences()->ColorField(*field);
    if (show)
        field->setFocus(Qt::OtherFocusReason);
    return doc;
}

void TabCommands::OpenInNewTab()
{
    Dialogs::FileRequest request;
    request.title = tr("Open");
    request.startName = m_editor.documents()->fileName();
    const QString path = m_editor.dialogs().openFile(m_editor.main(), request);
    if (!path.isEmpty())
        OpenInTab(path);
}

// Tests the active document, wherever it stands in the list. It must have no name, no changes and
// no text; a document that was typed in and emptied again fails while its changed flag is set.
Document *TabCommands::untouchedFirst() const
{
    Document *doc = m_editor.activeDocument();
    if (doc && doc->fileName().isEmpty() && !doc->text_is_changed && doc->field()->length() == 0)
        return doc;
    return nullptr;
}

bool TabCommands::OpenInTab(const QString &path)
{
    return openTab(path, true) != nullptr;
}

Document *TabCommands::openTab(const QString &path, bool show)
{
    DocumentList *list = m_editor.documentList();
    // A file that is already open is not read again, so its unsaved changes stay and a path given
    // twice leads to one tab.
    if (Document *open = list->findFile(path)) {
        if (show)
            list->activate(open);
        return open;
    }
    // A reused document is already the active one, so show matters only when a tab is made. If a,
    // b and c are opened over an untouched document, a fills that document and gives it a name, so
    // b and c each get a new tab.
    Document *target = untouchedFirst();
    const bool made = !target;
    if (made)
        target = NewTab(show);
    if (!nativepath::exists(path)) {
        // A name for a page still to be written: Save writes it there.
        target->files()->NameNewDocument(path);
        target->noteState();
        return target;
    }
    target->files()->OpenDocumentByPath(path);
    // An empty name after the open is taken as failure. Only a tab made by this call is closed
    // again; a reused document was there before and stays for the user.
    if (target->fileName().isEmpty()) {
        if (made)
            closeDocument(target);
        return nullptr;
    }
    m_editor.preferences()->ColorField(*target->field());
    target->noteState();
    return target;
}

void TabCommands::OpenCommandLineFile(const QString &path)
{
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    // A relative path is resolved against the current directory of the process; an absolute one is
    // kept exactly as it was given.
    const QString full = info.isRelative() ? info.absoluteFilePath() : path;
    // A page that does not exist yet starts empty under its name, as in other editors.
    if (!nativepath::exists(full) && !info.isSymLink()) {
        m_editor.documents()->NameNewDocument(full);
        m_editor.activeDocument()->noteState();
        return;
    }
    // A symbolic link comes here even when exists reports false for it, so it goes through the
    // opening code instead of being treated as a new page.
    m_editor.documents()->OpenCommandLineFile(full);
    m_editor.activeDocument()->noteState();
}

void TabCommands::OpenFurtherFiles(const QStringList &paths)
{
    Document *first = m_editor.activeDocument();
    // Declared before the loop so that it is destroyed after the final activate: the bar is then
    // rebuilt once, with the right tab already current.
    const Batch batch(*this);
    for (const QString &p : paths) {
        if (!p.isEmpty())
            openTab(p, false);
    }
    // The first file stays the one shown, as a single file would be.
    if (!paths.isEmpty() && first)
        m_editor.documentList()->activate(first);
}

void TabCommands::OpenHandedFiles(const QStringList &paths)
{
    // Remembers the last file that really opened. For a, b and c where c cannot be read, b is the
    // one shown; if none opens, the active document stays.
    Document *last = nullptr;
    {
        // The inner block ends the batch before the window is raised, so the tab bar is complete
        // by the time the window comes forward.
        const Batch batch(*this);
        for (const QString &p : paths) {
            if (p.isEmpty())
                continue;
            if (Document *d = openTab(p, false))
                last = d;
        }
        if (last)
            m_editor.documentList()->activate(last);
    }
    frmMain *main = m_editor.main();
    if (main->isMinimized())
        main->showNormal();
    main->raise();
    main->activateWindow();
}

void TabCommands::offerUnnamedJournals()
{
    // Needs an active document, since its journal store is searched for all the unnamed journals.
    Document *first = m_editor.activeDocument();
    const QStringList files = first->safety()->store().findUnnamed();
    // Each text comes back in a tab of its own; the first into the document of the start.
    bool firstUsed = false;
    for (const QString &file : files) {
        Document *target = firstUsed ? NewTab() : first;
        const bool offered = target->safety()->offerUnnamedJournalFile(file);
        // A restore counts only if the offer succeeded and left text in the field. Until one does,
        // the first document is tried again: if the first of three journals is declined and the
        // other two accepted, the second goes into the first document and the third into a new
        // tab. A new tab left without a restored text is closed.
        const bool restored = offered && target->field()->length() > 0;
        if (target == first)
            firstUsed = restored;
        else if (!restored)
            closeDocument(target);
    }
    if (m_editor.documentList()->indexOf(first) >= 0)
        m_editor.documentList()->activate(first);
    // Comes after the first document is made active again, because offerNamedJournals takes the
    // active document as the one to return to.
    offerNamedJournals();
}

void TabCommands::offerNamedJournals()
{
    Document *first = m_editor.activeDocument();
    const recovery::JournalStore &store = first->safety()->store();
    QStringList paths;
    // Paths are gathered before any file is opened, so the journals are all read before opening
    // can affect them. Unreadable journals and those without a path are passed over, and several
    // journals of one file open it once.
    for (const QString &file : store.findNamed()) {
        const recovery::ReadResult r = store.read(file);
        if (r.ok && !r.journal.documentPath.isEmpty() && !paths.contains(r.journal.documentPath))
            paths << r.journal.documentPath;
    }
    // Opening the file offers its journal, as opening it by hand would.
    for (const QString &p : paths)
        OpenInTab(p);
    if (!paths.isEmpty() && m_editor.documentList()->indexOf(first) >= 0)
        m_editor.documentList()->activate(first);
}

// confirm takes no document and is expected to act on the active one, so each changed document is
// activated first. With a single document it is called directly, m_confirming stays false and a No
// takes effect at once through discardOnClose.
bool TabCommands::confirmEach(const std::function<bool()> &confirm)
{
    DocumentList *list = m_editor.documentList();
    if (list->count() <= 1)
        return confirm();
    // A No lets a text go only when the whole close goes through: a Cancel on a later
    // document leaves every journal where it was.
    m_discards.clear();
    m_confirming = true;
    const QList<Document *> docs = list->all();
    bool go = true;
    for (Document *d : docs) {
        if (!d->text_is_changed)
            continue;
        list->activate(d);
        if (!confirm()) {
            go = false;
            break;
        }
    }
    m_confirming = false;
    // The list is emptied on either outcome, so an answer from a cancelled close cannot carry over
    // into the next one. With A answered No and B cancelled, go is false and A's entry is dropped
    // without being acted on.
    const QList<Document *> discards = std::exchange(m_discards, {});
    if (go) {
        for (Document *d : discards)
            d->safety()->discardOnClose();
    }
    return go;
}

void TabCommands::discardOnClose()
{
    Document *doc = m_editor.activeDocument();
    if (m_confirming)
        m_discards << doc;
    else
        doc->safety()->discardOnClose();
}

void TabCommands::OpenDropped(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    if (openInTabs()) {
        OpenHandedFiles(paths);
        return;
    }
    // Only the first path is used when files do not open in tabs. If the document does not carry
    // that name afterwards, as when the replacement was cancelled, the path is not added to the
    // recent list.
    OpenRecent(paths.constFirst());
    // Unlike an item of the recent list, a dropped file is new to the list.
    if (m_editor.documents()->fileName() == paths.constFirst())
        m_editor.recent()->AddRecentFile(paths.constFirst());
}

bool TabCommands::CloseTab(Document *document)
{
    DocumentList *list = m_editor.documentList();
    Document *doc = document ? document : list->active();
    if (!doc)
        return false;
    if (doc->text_is_changed) {
        // The document is brought to the front so that the user sees which text the question is
        // about; it stays in front if the answer is Cancel.
        list->activate(doc);
        const Dialogs::Answer answer = m_editor.dialogs().message(m_editor.main(),
                                                                  tr("Save document?"),
                                                                  tr("Document Not Saved"),
                                                                  Dialogs::Buttons::YesNoCancel,
                                                                  Dialogs::Icon::None);
        if (answer == Dialogs::Answer::Cancel)
            return false;
        if (answer == Dialogs::Answer::Yes) {
            // A save that failed or was left with Cancel keeps the tab: nothing is lost.
            if (!doc->files()->SaveDocument())
                return false;
        } else {
            doc->safety()->discardOnClose();
        }
    }
    if (list->count() == 1) {
        // The last document is never closed: it becomes a new, empty one.
        doc->text_is_changed = false;
        doc->files()->NewDocument();
        doc->undo()->startNewDocument();
        // Cleared a second time because the reset itself may mark the text as changed; noteState
        // then runs with the flag off.
        doc->text_is_changed = false;
        doc->noteState();
        return true;
    }
    closeDocument(doc);
    return true;
}

// Closes without asking, so callers settle unsaved text first. The document leaves the list at
// once, which leads to onRemoved, but deleteLater keeps the object alive until control returns to
// the event loop, so code further up the call stack can still hold the pointer.
void TabCommands::closeDocument(Document *document)
{
    document->field()->hide();
    m_editor.documentList()->remove(document);
    document->deleteLater();
}

void TabCommands::CloseOthers(Document *keep)
{
    // Works on a copy, since CloseTab takes entries out of the list. A Cancel ends the loop: tabs
    // closed before it stay closed and those after it stay open. As keep remains listed, the
    // branch for the last document is not reached here.
    const QList<Document *> docs = m_editor.documentList()->all();
    for (Document *d : docs) {
        if (d != keep && !CloseTab(d))
            break;
    }
    m_editor.documentList()->activate(keep);
}

bool TabCommands::SaveAll()
{
    DocumentList *list = m_editor.documentList();
    Document *was = list->active();
    bool all = true;
    for (Document *d : list->all()) {
        if (!d->text_is_changed)
            continue;
        // A document without a name is shown while its name is asked for.
        if (d->fileName().isEmpty())
            list->activate(d);
        // A failed or cancelled save does not end the loop; the remaining documents are still
        // saved and the result is false.
        if (!d->files()->SaveDocument())
            all = false;
        d->noteState();
    }
    if (list->indexOf(was) >= 0)
        list->activate(was);
    return all;
}

void TabCommands::NextTab()
{
    DocumentList *list = m_editor.documentList();
    // The remainder wraps past the end: with three tabs and index 2 active, (2 + 1) % 3 gives 0.
    if (list->count() > 1)
        list->activate(list->at((list->indexOf(list->active()) + 1) % list->count()));
}

void TabCommands::PreviousTab()
{
    DocumentList *list = m_editor.documentList();
    if (list->count() > 1)
        list->activate(
            list->at((list->indexOf(list->active()) + list->count() - 1) % list->count()));
}

void TabCommands::StoreSession()
{
    // With the switch off nothing is written, so a session stored earlier remains in the settings.
    if (!switchOn(documentswitches::kRestoreSession))
        return;
    QList<SessionEntry> entries;
    DocumentList *list = m_editor.documentList();
    int active = 0;
    for (Document *d : list->all()) {
        if (d->fileName().isEmpty())
            continue;
        // The index counts stored rows, not tabs, because unnamed documents are left out. For an
        // unnamed tab, a, and an active b, it is 1 rather than 2. If the active document has no
        // name, it stays 0.
        if (d == list->active())
            active = int(entries.size());
        SessionEntry e;
        e.path = d->fileName();
        e.encoding = d->files()->encoding().name();
        e.caret = d->field()->SelStart();
        e.firstLine = int(d->field()->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
        entries << e;
    }
    m_editor.settings().WriteSetting(kApp, QString::fromLatin1(documentswitches::kSessionSection),
                                     QStringLiteral("Documents"),
                                     sessionToSettings(entries, active));
}

void TabCommands::RestoreSession(bool nothingOpened)
{
    if (!switchOn(documentswitches::kRestoreSession))
        return;
    int active = 0;
    const QList<SessionEntry> entries = sessionFromSettings(
        m_editor.settings().ReadSetting(kApp,
                                        QString::fromLatin1(documentswitches::kSessionSection),
                                        QStringLiteral("Documents"), QString()),
        &active);
    DocumentList *list = m_editor.documentList();
    // Taken before the loop, because NewTab activates each tab it makes and the document shown at
    // the start would otherwise be lost track of.
    Document *shown = list->active();
    QStringList gone;
    Document *activeDoc = nullptr;
    for (int i = 0; i < entries.size(); ++i) {
        const SessionEntry &e = entries.at(i);
        const QFileInfo info(e.path);
        if (!nativepath::exists(e.path)) {
            gone << info.fileName();
            continue;
        }
        // A file that is already open, for example from the command line, keeps its present caret
        // and scroll position; only newly opened ones get the stored values.
        Document *doc = list->findFile(e.path);
        if (!doc) {
            Document *target = untouchedFirst();
            if (!target)
                target = NewTab();
            target->files()->OpenDocumentByPath(e.path, Encoding::byName(e.encoding));
            if (target->fileName().isEmpty()) {
                // The document shown at the start may have been reused as the target, and it is
                // kept even when the file could not be read; other targets were made by NewTab and
                // are closed.
                if (target != shown)
                    closeDocument(target);
                gone << info.fileName();
                continue;
            }
            m_editor.preferences()->ColorField(*target->field());
            target->noteState();
            doc = target;
            // The file may have become shorter since the session was stored: a caret of 500 in a
            // text of 320 is put at 320. The first visible line is set after the caret, so that it
            // decides the final scroll position.
            doc->field()->SetSelStart(qMin(e.caret, doc->field()->length()));
            doc->field()->SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE,
                                        long(e.firstLine));
        }
        // i counts all the stored rows, including missing files, so it matches the stored index.
        // If that row could not be opened, activeDoc stays null and the document shown at the
        // start is used.
        if (i == active)
            activeDoc = doc;
    }
    // The files named on the command line stay in front; else the last active one.
    if (nothingOpened && activeDoc)
        list->activate(activeDoc);
    else if (list->indexOf(shown) >= 0)
        list->activate(shown);
    if (!gone.isEmpty())
        m_editor.main()->ShowStatus(
            tr("Not found, so not reopened: %1").arg(gone.join(QStringLiteral(", "))));
}

QString TabCommands::windowTitle() const
{
    Document *doc = m_editor.activeDocument();
    QAction *a = m_editor.main()->menuItem(QStringLiteral("mnuViewFileNameInTitle"));
    if (!doc)
        return QStringLiteral("Tagloom");
    if (!a || !a->isChecked()) {
        // The designed title, with the mark while the document's typing is not journalled.
        return doc->safety()->isProtected()
                 ? QStringLiteral("Tagloom")
                 : QStringLiteral("Tagloom") + DocumentSafety::unprotectedMark();
    }
    // A changed document titled notes.txt gives "notes.txt* - Tagloom".
    return doc->title() + (doc->text_is_changed ? QStringLiteral("*") : QString())
         + QStringLiteral(" - Tagloom");
}

void TabCommands::updateTitle()
{
    const QString title = windowTitle();
    if (m_editor.main()->windowTitle() != title)
        m_editor.main()->setWindowTitle(title);
}

void TabCommands::onAdded(Document *document, int index)
{
    // Connected ahead of the batch check, since a document added during a batch needs its state
    // changes followed afterwards too.
    connect(document, &Document::stateChanged, this, &TabCommands::updateTab);
    if (m_batch > 0) {
        m_barStale = true;
        return;
    }
    if (QTabBar *bar = m_editor.main()->existingTabBar()) {
        // Inserting a tab can change the current one, and without the blocker currentChanged would
        // activate a document nobody chose. The tab must be in place before updateTab, which
        // ignores an index beyond the bar's count.
        const QSignalBlocker block(bar);
        bar->insertTab(index, document->title());
        updateTab(document);
    }
    updateTabBar();
}

void TabCommands::onRemoved(Document *)
{
    if (m_batch > 0) {
        m_barStale = true;
        return;
    }
    if (QTabBar *bar = m_editor.main()->existingTabBar()) {
        const QSignalBlocker block(bar);
        // The removed document is no longer in the list: rebuild the names from it.
        while (bar->count() > m_editor.documentList()->count())
            bar->removeTab(bar->count() - 1);
        // Tabs are dropped from the end and the rest renamed by position: closing b among a, b and
        // c first leaves a and b, then the second tab becomes c.
        for (Document *d : m_editor.documentList()->all())
            updateTab(d);
        bar->setCurrentIndex(m_editor.documentList()->indexOf(m_editor.documentList()->active()));
    }
    updateTabBar();
}

void TabCommands::onActive(Document *now)
{
    // During a batch the bar's positions may not match the list, so the current tab is set by the
    // rebuild; the title below is still updated at once.
    if (m_batch > 0)
        m_barStale = true;
    else if (QTabBar *bar = m_editor.main()->existingTabBar()) {
        const QSignalBlocker block(bar);
        bar->setCurrentIndex(m_editor.documentList()->indexOf(now));
    }
    updateTitle();
}

void TabCommands::updateTab(Document *document)
{
    // The title does not depend on the bar, so it is handled before the checks that may return
    // early.
    if (document->isActive())
        updateTitle();
    if (m_batch > 0) {
        m_barStale = true;
        return;
    }
    QTabBar *bar = m_editor.main()->existingTabBar();
    const int index = m_editor.documentList()->indexOf(document);
    // The bar can be shorter than the list before it is first filled, so a document without a
    // matching tab is ignored; it gets its text when the bar is filled.
    if (!bar || index < 0 || index >= bar->count())
        return;
    // Only what differs: each change lays the bar out again.
    const QString text = document->title()
                       + (document->text_is_changed ? QStringLiteral(" *") : QString());
    if (bar->tabText(index) != text)
        bar->setTabText(index, text);
    const QString tip = document->description();
    if (bar->tabToolTip(index) != tip)
        bar->setTabToolTip(index, tip);
}

void TabCommands::updateTabBar()
{
    DocumentList *list = m_editor.documentList();
    frmMain *main = m_editor.main();
    if (list->count() < 2) {
        // With one document the window is the designed one: no tab bar.
        main->setTabBarShown(false);
        return;
    }
    // The bar is filled and connected once, when a second document first needs it. After that the
    // list's signal handlers keep the tabs right, and only showing and hiding is left to do here.
    if (!m_tabBarWired) {
        QTabBar *bar = main->tabBar();
        {
            const QSignalBlocker block(bar);
            while (bar->count() > 0)
                bar->removeTab(0);
            // Named afterwards: each insert lays every tab out, and an empty name costs
            // nothing to measure.
            for (int i = 0; i < list->count(); ++i)
                bar->addTab(QString());
        }
        wireTabBar();
        for (Document *d : list->all())
            updateTab(d);
        const QSignalBlocker block(bar);
        bar->setCurrentIndex(list->indexOf(list->active()));
    }
    main->setTabBarShown(true);
}

void TabCommands::rebuildTabBar()
{
    DocumentList *list = m_editor.documentList();
    QTabBar *bar = m_editor.main()->existingTabBar();
    // A bar that was never wired is left to updateTabBar, which fills it from nothing.
    if (bar && m_tabBarWired) {
        // A hidden bar only notes that its layout is due; it is laid out once when shown.
        const bool wasShown = m_editor.main()->tabBarShown();
        bar->hide();
        {
            const QSignalBlocker block(bar);
            while (bar->count() > list->count())
                bar->removeTab(bar->count() - 1);
            while (bar->count() < list->count())
                bar->addTab(QString());
            for (Document *d : list->all())
                updateTab(d);
            bar->setCurrentIndex(list->indexOf(list->active()));
        }
        // Undoes the hide only for a bar that was visible and still has two or more documents;
        // updateTabBar then settles whether the bar is shown.
        if (wasShown && list->count() >= 2)
            bar->show();
    }
    updateTabBar();
}

void TabCommands::wireTabBar()
{
    // Must run once per bar: a second run would double the connections, and one close request
    // would then close two tabs or ask twice.
    m_tabBarWired = true;
    QTabBar *bar = m_editor.main()->tabBar();
    DocumentList *list = m_editor.documentList();
    connect(bar, &QTabBar::currentChanged, this, [list](int index) {
        if (Document *d = list->at(index))
            list->activate(d);
    });
    // Tabs and documents are matched by position alone, so a dragged tab must move its document
    // too, or later names and clicks would go to the wrong one.
    connect(bar, &QTabBar::tabMoved, this, [list](int from, int to) { list->move(from, to); });
    connect(bar, &QTabBar::tabCloseRequested, this, [this, list](int index) {
        if (Document *d = list->at(index))
            CloseTab(d);
    });
    bar->installEventFilter(new MiddleClickClose(bar, [this, list](int index) {
        if (Document *d = list->at(index))
            CloseTab(d);
    }));
    connect(bar, &QWidget::customContextMenuRequested, this, &TabCommands::showTabMenu);
}

void TabCommands::showTabMenu(const QPoint &pos)
{
    QTabBar *bar = m_editor.main()->tabBar();
    // tabAt gives -1 for a point beside the tabs; no menu is shown when no document is found.
    Document *doc = m_editor.documentList()->at(bar->tabAt(pos));
    if (!doc)
        return;
    auto *menu = new QMenu(bar);
    menu->setObjectName(QStringLiteral("mnuPopUpTab"));
    // popup returns at once, so the menu has to be on the heap and deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *others = menu->addAction(tr("Close &Others"));
    others->setObjectName(QStringLiteral("mnuPopUpTabCloseOthers"));
    connect(others, &QAction::triggered, this, [this, doc] { CloseOthers(doc); });
    QAction *copy = menu->addAction(tr("&Copy Path"));
    copy->setObjectName(QStringLiteral("mnuPopUpTabCopyPath"));
    copy->setEnabled(!doc->fileName().isEmpty());
    connect(copy, &QAction::triggered, this,
            [doc] { QGuiApplication::clipboard()->setText(doc->fileName()); });
    QAction *folder = menu->addAction(tr("Open Containing &Folder"));
    folder->setObjectName(QStringLiteral("mnuPopUpTabOpenFolder"));
    folder->setEnabled(!doc->fileName().isEmpty());
    connect(folder, &QAction::triggered, this, [doc] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(doc->fileName()).absolutePath()));
    });
    menu->popup(bar->mapToGlobal(pos));
}
