#include "editor.h"

#include "clipboardcommands.h"
#include "frmmain.h"
#include "frmsplashscreen.h"
#include "guide.h"
#include "screentest.h"
#include "undoredo.h"
#include "tabcommands.h"
#include "windowregistry.h"
#include "assist/htmlassist.h"
#include "builders/builders.h"
#include "check/checkcommands.h"
#include "common/codepage.h"
#include "common/dialogs.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "common/twips.h"
#include "common/windowstate.h"
#include "documents/document.h"
#include "documents/documents.h"
#include "documents/documentsafety.h"
#include "documents/fileinfo.h"
#include "documents/recentfiles.h"
#include "keys/keyboardshortcuts.h"
#include "preview/launcher.h"
#include "preview/preferences.h"
#include "preview/preview.h"
#include "search/entitycommands.h"
#include "site/sitecommands.h"
#include "site/siteresultspane.h"
#include "search/frmadvancedfind.h"
#include "search/searchcommands.h"
#include "tags/inserttag.h"
#include "tags/tagcommands.h"
#include "tags/tagtexts.h"
#include "view/viewcommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>

namespace {

// Translates the tool a tag asks for into the one Builders opens. None shares the Font result, as
// does a value outside the enumeration. The switch has no default, so a compiler that warns about
// unhandled enumerators can point here when a tool is added.
Builders::Tool builderTool(tagtexts::Tool tool)
{
    switch (tool) {
    case tagtexts::Tool::DurAviri:
        return Builders::Tool::DurAviri;
    case tagtexts::Tool::DidaVevavu:
        return Builders::Tool::DidaVevavu;
    case tagtexts::Tool::RuzedAzerar:
        return Builders::Tool::RuzedAzerar;
    case tagtexts::Tool::Font:
    case tagtexts::Tool::None:
        break;
    }
    return Builders::Tool::Font;
}

} // namespace

Editor::Editor(Dialogs &dialogs, SettingsStore &settings, const QString &appDir, QObject *parent)
    : QObject(parent), m_dialogs(dialogs), m_settings(settings), m_appDir(appDir)
{
    m_windows = new WindowRegistry(this);
    // The splash window is the first window of the program.
    m_splash = new frmSplashScreen();
    m_windows->note(m_splash);
    m_docList = new DocumentList(this);
    // The subsystems below are made after the main window; its close steps call them
    // only once the window closes. Each step acts on the active document; with several,
    // the close goes through every unsaved one in turn.
    frmMain::CloseSteps closeSteps;
    closeSteps.save = [this] {
        return documents()->SaveDocument() || !documents()->lastWriteFailed();
    };
    // The close also stores the window's place (View, Remember Window Size).
    closeSteps.storeRecentList = [this] {
        m_tabs->StoreSession();
        m_recent->StoreList();
        m_view->StoreWindowPlace(m_main);
    };
    closeSteps.discard = [this] { m_tabs->discardOnClose(); };
    closeSteps.keep = [this] { safety()->keepOnClose(); };
    closeSteps.eachDocument = [this](const std::function<bool()> &confirm) {
        return m_tabs->confirmEach(confirm);
    };
    m_main = new frmMain(m_dialogs, *m_windows, std::move(closeSteps));
    m_windows->note(m_main);
    TextField &field = *m_main->txtMain;
    // Colours are applied by the preferences, made further down; these run later.
    const auto applyColors = [this] { m_preferences->ApplyColors(); };

    m_clipboard = new ClipboardCommands(field, applyColors, this);
    m_recent = new RecentFiles(
        m_settings, m_main->requireMenu(QStringLiteral("mnuFile")),
        m_main->requireMenuItem(QStringLiteral("sep6")),
        [this](const QString &path) { m_tabs->OpenRecent(path); }, this);
    connect(m_docList, &DocumentList::activeChanged, this, &Editor::onActiveChanged);
    Document *first = makeDocument(&field);
    m_fileInfo = new FileInfo(m_dialogs, m_main, field, *first->files(), this);
    m_preferences = new Preferences(
        m_settings, m_dialogs, m_main, field, [this] { m_recent->ClearStored(); }, this);
    m_launcher = new Launcher(m_dialogs, m_main, m_appDir, this);
    m_preview = new Preview(
        m_dialogs, m_main, field, *m_preferences, m_appDir,
        [this] { return documents()->fileName(); }, this);
    m_preview->setEncodingSource([this] { return documents()->encoding(); });
    m_search = new SearchCommands(
        m_dialogs, m_main, field,
        {m_main->requireMenuItem(QStringLiteral("mnuOtherConvertCharsetWinKoi")),
         m_main->requireMenuItem(QStringLiteral("mnuOtherConvertCharsetKoiWin"))},
        m_appDir, this);
    m_entities = new EntityCommands(field, m_settings, CodePage::system(), m_main, this);
    m_tags = new TagCommands(
        field, m_main, [this](const QString &name) { return m_main->requireTagButton(name); },
        [this](const QString &text) { m_main->ShowStatus(text); },
        [this](tagtexts::Tool tool) { m_builders->openTool(builderTool(tool)); }, this);
    m_builders = new Builders(
        m_dialogs, m_main, field,
        [this] { m_launcher->StartCompanionOrReport(QStringLiteral("swatchly")); }, this);

    ViewCommands::Items viewItems;
    viewItems.highlighting = m_main->requireMenuItem(QStringLiteral("mnuViewHighlighting"));
    viewItems.lineNumbers = m_main->requireMenuItem(QStringLiteral("mnuViewLineNumbers"));
    viewItems.caretPosition = m_main->requireMenuItem(QStringLiteral("mnuViewCaretPosition"));
    viewItems.livePreview = m_main->requireMenuItem(QStringLiteral("mnuViewLivePreview"));
    viewItems.rememberSize = m_main->requireMenuItem(QStringLiteral("mnuViewRememberSize"));
    m_view = new ViewCommands(
        field, m_settings, viewItems, m_main->lblCaret,
        [this](const QString &text) { m_main->ShowStatus(text); },
        {[this] { return m_preview->quickPreviewOpen(); },
         [this] { m_preview->UpdateQuickPreview(); }},
        this);

    // The active document's undo history and journal hear of each change of its text.
    connect(m_main, &frmMain::textChanged, this, [this] {
        Document *doc = activeDocument();
        doc->undo()->RecordUndo();
        // Only re-arms the journal's timer: typing never waits for it.
        doc->safety()->textChanged();
        doc->noteState();
    });
    // Queued: the question comes after the activation has been handled.
    connect(
        m_main, &frmMain::activated, this, [this] { safety()->checkDisk(); }, Qt::QueuedConnection);
    m_tabs = new TabCommands(*this, this);
    // Checking, spelling and printing: Tools items and, after the tab items, File's Print.
    m_check = new CheckCommands(*m_main, m_settings, this);
    m_check->addToolsItems(m_main->requireMenu(QStringLiteral("mnuTools")));
    QMenu *fileMenu = m_main->requireMenu(QStringLiteral("mnuFile"));
    fileMenu->addSeparator();
    m_check->addPrintItems(fileMenu);
    if (QAction *trailing = m_main->findChild<QAction *>(QStringLiteral("mnuFilePrintSeparator")))
        fileMenu->removeAction(trailing);
    m_check->setField(&field);
    m_check->setFileName(first->fileName());
    m_main->setBeforeContextMenu(
        [this](const QPoint &pos) { return m_check->popupSpellingMenu(pos); });
    connect(m_main->requireMenuItem(QStringLiteral("mnuEditAdvancedFind")), &QAction::triggered,
            this, [this] {
                // The window is made on its first showing; its Find All fills the pane.
                if (frmAdvancedFind *w = m_search->advancedFindWindow(); w && !m_advancedWired) {
                    m_advancedWired = true;
                    m_check->connectAdvancedFind(w);
                }
            });
    showFormat();
    wireMenus();
    m_view->LoadSettings();
    wireSwitch("mnuEditManyUndo", editingswitches::kManyUndoLevels, [this](bool on) {
        m_manyUndoLevels = on;
        for (Document *d : m_docList->all())
            d->undo()->setManyLevels(on);
    });
    TagCommands *tags = m_tags;
    wireSwitch("mnuEditTagsWrap", editingswitches::kTagsWrapSelection,
               [tags](bool on) { tags->setWrapSelection(on); });
    m_tabs->wireSwitches();

    // HTML assistance: its submenu and two commands at the end of Edit, folding in View.
    // "All Assistance On" and "As Designed" set every switch added to any menu.
    m_assist = new HtmlAssist(m_settings, this);
    connect(m_assist, &HtmlAssist::caretInsideChanged, tags, &TagCommands::setCaretInside);
    HtmlAssist::ExtraSwitches extra;
    for (const char *n : {"mnuEditManyUndo", "mnuEditTagsWrap", "mnuViewHighlighting",
                          "mnuViewLineNumbers", "mnuViewCaretPosition", "mnuViewLivePreview",
                          "mnuViewFileNameInTitle", "mnuViewRestoreSession", "mnuViewOneWindow",
                          "mnuFileOpenInTabs", "mnuToolsCheckAsIType", "mnuToolsSpellingAsIType"})
        extra.append({m_main->requireMenuItem(QString::fromLatin1(n)), false});
    extra.append({m_main->requireMenuItem(QStringLiteral("mnuViewRememberSize")), true});
    QMenu *editMenu = m_main->requireMenu(QStringLiteral("mnuEdit"));
    QMenu *assistMenu = m_assist->buildMenu(m_main, extra);
    assistMenu->menuAction()->setObjectName(assistMenu->objectName() + QStringLiteral("Action"));
    editMenu->addMenu(assistMenu);
    editMenu->addAction(m_assist->goToMatchingTagAction());
    editMenu->addAction(m_assist->selectElementAction());
    QMenu *viewMenu = m_main->requireMenu(QStringLiteral("mnuView"));
    viewMenu->addSeparator();
    viewMenu->addAction(m_assist->codeFoldingAction());
    viewMenu->addAction(m_assist->foldAllAction());
    viewMenu->addAction(m_assist->unfoldAllAction());
    m_assist->setField(m_main->txtMain);
    m_assist->LoadSettings();

    // A whole site: Open Folder at the end of File, Find in Files at the end of Edit, the
    // folder pane in View, Check Links in Tools. A hit opens its file in a tab.
    m_site = new SiteCommands(m_main, m_dialogs, m_settings, this);
    editMenu->addSeparator();
    m_site->addMenuItems(fileMenu, editMenu, viewMenu,
                         m_main->requireMenu(QStringLiteral("mnuTools")));
    // One F8 and one Shift+F8 on the window: the check's, which hands the step on to the
    // results of Find in Files or Check Links while its own pane is not shown.
    for (const char *name : {"mnuEditNextResult", "mnuEditPreviousResult"}) {
        if (QAction *a = m_site->findChild<QAction *>(QString::fromLatin1(name)))
            m_main->removeAction(a);
    }
    m_check->setOtherResults([this](bool forward) {
        SiteResultsPane *pane = m_site->findResults();
        SiteResultsPane *links = m_site->linkResults();
        if (!(pane && pane->isVisible()) && !(links && links->isVisible()))
            return false;
        forward ? m_site->NextResult() : m_site->PreviousResult();
        return true;
    });
    m_site->setActivePath([this] { return documents()->fileName(); });
    m_site->setOpenAt([this](const QString &path, int line, int column) {
        if (!m_tabs->OpenInTab(path))
            return;
        TextField *f = m_main->txtMain;
        const long pos = f->SendScintilla(QsciScintillaBase::SCI_FINDCOLUMN,
                                          long(qMax(0, line - 1)), long(qMax(0, column - 1)));
        f->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, pos);
        f->setFocus(Qt::OtherFocusReason);
    });
    m_site->setOpenField([this](const QString &path) -> TextField * {
        Document *d = m_docList->findFile(path);
        return d ? d->field() : nullptr;
    });
    m_site->setField(m_main->txtMain);

    // Help > Guide: the guide made at build time, in the user's browser.
    m_guide = new Guide(m_dialogs, m_main, m_appDir, this);
    connect(m_main->requireMenuItem(QStringLiteral("mnuHelpGuide")), &QAction::triggered, m_guide,
            [this] { m_guide->ShowGuide(); });

    // Edit > Keyboard Shortcuts, the last item of Edit. Its commands are gathered once
    // every menu item exists, so this stays the last step of the menus.
    editMenu->addSeparator()->setObjectName(QStringLiteral("mnuEditKeyboardShortcutsSep"));
    QAction *shortcuts = editMenu->addAction(tr("&Keyboard Shortcuts..."));
    shortcuts->setObjectName(QStringLiteral("mnuEditKeyboardShortcuts"));
    m_keys = new KeyboardShortcuts(m_dialogs, m_settings, m_main, this);
    m_keys->setLeftOut({QStringLiteral("mnuHelp0"), QStringLiteral("mnuHelp1"),
                        QStringLiteral("mnuHelp2"), QStringLiteral("mnuHelp3"),
                        QStringLiteral("mnuHelp4"), QStringLiteral("mnuHelp6"),
                        QStringLiteral("mnuHelpDontremember"), QStringLiteral("mnuFileRecent*")});
    m_keys->collect();
    connect(shortcuts, &QAction::triggered, m_keys, &KeyboardShortcuts::ShowKeyboardShortcuts);
}

Document *Editor::makeDocument(TextField *field)
{
    auto *doc = new Document(field, m_docList);
    const auto applyColors = [this] { m_preferences->ApplyColors(); };
    auto *undo = new UndoRedo(*field, doc->undoState(), doc->redoState(), doc);
    undo->setManyLevels(m_manyUndoLevels);
    auto *files = new Documents(
        m_dialogs, m_main, *field, doc->text_is_changed, applyColors, [this] { m_splash->hide(); },
        doc);
    auto *safety = new DocumentSafety(
        m_dialogs, m_main, *field, doc->text_is_changed,
        [files](const QString &path) { files->OpenDocumentByPath(path); }, doc);
    // A question about a document opened in the back shows that document first.
    safety->setBeforeQuestion([this, doc] {
        m_splash->hide();
        if (!doc->isActive() && m_docList->indexOf(doc) >= 0)
            m_docList->activate(doc);
    });
    // Each new document of this editor journals to a file of its own.
    safety->journal().setSlot(m_nextJournalSlot++);
    files->setSafety(safety);
    files->setSettingsStore(&m_settings);
    doc->setParts(files, safety, undo);

    connect(files, &Documents::fileOpened, m_recent, &RecentFiles::AddRecentFile);
    connect(files, &Documents::fileOpened, undo, &UndoRedo::startNewDocument);
    connect(files, &Documents::formatChanged, this, [this, doc] {
        if (doc->isActive())
            showFormat();
        emit doc->stateChanged(doc);
    });
    // The menu's Undo and Redo show what the active document's history allows.
    for (QAction *state : {doc->undoState(), doc->redoState()}) {
        connect(state, &QAction::changed, this, [this, doc, state] {
            if (!doc->isActive())
                return;
            const bool isUndo = state == doc->undoState();
            m_main
                ->requireMenuItem(isUndo ? QStringLiteral("mnuEditUndo")
                                         : QStringLiteral("mnuEditRedo"))
                ->setEnabled(state->isEnabled());
        });
    }
    // A document that is not shown can still change (a reload, a replace in its file): its
    // own flag, history and journal follow.
    connect(field, &TextField::changed, doc, [doc] {
        if (doc->isActive())
            return;
        doc->text_is_changed = true;
        doc->undo()->RecordUndo();
        doc->safety()->textChanged();
        doc->noteState();
    });
    // A journal that cannot be written is said in the status line, and the tab and the
    // title show the document as not protected until the next good write.
    connect(safety, &DocumentSafety::statusMessage, this, [this, doc](const QString &text) {
        if (doc->isActive())
            m_main->ShowStatus(text);
    });
    connect(safety, &DocumentSafety::protectionChanged, doc,
            [doc] { emit doc->stateChanged(doc); });
    connect(files, &Documents::textStored, doc, [doc] {
        doc->rememberStoredText();
        doc->noteState();
    });
    connect(field, &TextField::filesDropped, this,
            [this](const QStringList &paths) { m_tabs->OpenDropped(paths); });
    m_docList->add(doc);
    return doc;
}

Document *Editor::activeDocument() const
{
    return m_docList->active();
}

UndoRedo *Editor::undo() const
{
    return activeDocument()->undo();
}

Documents *Editor::documents() const
{
    return activeDocument()->files();
}

DocumentSafety *Editor::safety() const
{
    return activeDocument()->safety();
}

void Editor::showFormat()
{
    m_main->ShowEncoding(documents()->formatLabel(), documents()->formatDescription());
}

void Editor::onActiveChanged(Document *now, Document *before)
{
    if (!now)
        return;
    TextField &field = *now->field();
    m_main->showField(&field);
    m_main->text_is_changed.pointAt(&now->text_is_changed);
    // Before the main window's subsystems exist (the first document), nothing more.
    if (!m_view)
        return;
    m_clipboard->setField(field);
    m_fileInfo->setDocument(field, *now->files());
    m_preferences->setField(field);
    m_preview->setField(field);
    m_search->setField(field);
    m_entities->setField(field);
    m_tags->setField(field);
    m_builders->setField(field);
    m_view->setField(field);
    m_check->setField(&field);
    m_check->setFileName(now->fileName());
    m_assist->setField(&field);
    m_site->setField(&field);
    setCaretInsideInsertedTags(field, m_assist->isOn(HtmlAssist::CaretInside));
    m_main->requireMenuItem(QStringLiteral("mnuEditUndo"))
        ->setEnabled(now->undoState()->isEnabled());
    m_main->requireMenuItem(QStringLiteral("mnuEditRedo"))
        ->setEnabled(now->redoState()->isEnabled());
    showFormat();
    if (before && m_preview->quickPreviewOpen())
        m_preview->UpdateQuickPreview();
    // A file changed on disk while its tab was in the back is asked about now.
    QMetaObject::invokeMethod(
        this,
        [this, now] {
            if (activeDocument() == now)
                now->safety()->checkDisk();
        },
        Qt::QueuedConnection);
}

void Editor::wireSwitch(const char *item, const char *key, const std::function<void(bool)> &apply)
{
    // The switch is left unapplied and its setting unread when the menu has no such item.
    QAction *action = m_main->requireMenuItem(QString::fromLatin1(item));
    if (!action)
        return;
    const QString app = QStringLiteral("Tagloom");
    const QString section = QString::fromLatin1(editingswitches::kSection);
    // Only the exact text "1" means on. A missing entry reads as "0", and any other stored text,
    // such as "true", counts as off.
    const bool on = m_settings.ReadSetting(app, section, QString::fromLatin1(key),
                                           QStringLiteral("0"))
                 == QLatin1String("1");
    // Done before the connection is made, and setChecked emits toggled, not triggered, so
    // restoring the state does not write it back to the store.
    action->setChecked(on);
    apply(on);
    // The lambda keeps key as a bare pointer, so callers must pass text that lives as long as the
    // connection, as the editingswitches constants do. The item name is converted at once and has
    // no such need.
    connect(action, &QAction::triggered, this, [this, app, section, key, apply](bool checked) {
        m_settings.WriteSetting(app, section, QString::fromLatin1(key),
                                checked ? QStringLiteral("1") : QStringLiteral("0"));
        apply(checked);
    });
}

template <typename Receiver, typename Command>
void Editor::wire(const char *item, Receiver *receiver, Command command)
{
    // A missing item has been reported by the lookup; the rest of the menus still work.
    // Whatever one command changes is one step of the active document's undo history.
    if (QAction *action = m_main->requireMenuItem(QString::fromLatin1(item))) {
        connect(action, &QAction::triggered, receiver, [this, command] {
            const UndoRedo::Group group(*undo());
            command();
        });
    }
}

void Editor::wireMenus()
{
    // Each command acts on the document active when it runs. With many undo levels the
    // history starts afresh with each new or opened document.
    wire("mnuFileNew", this, [this] {
        if (documents()->NewDocumentUnlessCancelled())
            undo()->startNewDocument();
    });
    wire("mnuFileOpen", this, [this] { m_tabs->Open(); });
    wire("mnuFileSave", this, [this] { documents()->SaveDocument(); });
    wire("mnuFileSaveAs", this, [this] { documents()->SaveDocumentAs(); });
    wire("mnuPopUpTXTMAINSave", this, [this] { documents()->SaveDocument(); });
    for (const char *item : {"mnuFileReopenEncoding", "mnuPopUpEncodingReopen"})
        wire(item, this, [this] { documents()->ReopenWithEncoding(); });
    for (const char *item : {"mnuFileSaveEncoding", "mnuPopUpEncodingSave"})
        wire(item, this, [this] { documents()->SaveWithEncoding(); });
    FileInfo *info = m_fileInfo;
    wire("mnuFileInfo", info, [info] { info->ShowFileInfo(); });
    const struct {
        const char *item;
        encoding::LineEnd end;
    } lineEnds[] = {{"mnuFileLineEndsLf", encoding::LineEnd::Lf},
                    {"mnuFileLineEndsCrLf", encoding::LineEnd::CrLf},
                    {"mnuFileLineEndsCr", encoding::LineEnd::Cr}};
    for (const auto &l : lineEnds)
        wire(l.item, this, [this, end = l.end] { documents()->ConvertLineEnds(end); });

    // Back at the text last read or saved, the document is unchanged again.
    wire("mnuEditUndo", this, [this] {
        undo()->UndoChange();
        activeDocument()->compareWithStoredText();
    });
    wire("mnuEditRedo", this, [this] {
        undo()->RedoChange();
        activeDocument()->compareWithStoredText();
    });
    ClipboardCommands *clip = m_clipboard;
    for (const char *item : {"mnuEditCut", "mnuPopUpTXTMAINCut"})
        wire(item, clip, [clip] { clip->CutSelection(); });
    for (const char *item : {"mnuEditCopy", "mnuPopUpTXTMAINCopy"})
        wire(item, clip, [clip] { clip->CopySelection(); });
    for (const char *item : {"mnuEditPaste", "mnuPopUpTXTMAINPaste"})
        wire(item, clip, [clip] { clip->PasteText(); });
    SearchCommands *search = m_search;
    wire("mnuEditFind", search, [search] { search->ShowFind(); });
    wire("mnuEditFindReplace", search, [search] { search->ShowFindReplace(); });
    wire("mnuEditAdvancedFind", search, [search] { search->ShowAdvancedFind(); });
    EntityCommands *entities = m_entities;
    wire("mnuEditCharsToEntities", entities, [entities] { entities->CharactersToEntities(); });
    wire("mnuEditEntitiesToChars", entities, [entities] { entities->EntitiesToCharacters(); });
    Preferences *prefs = m_preferences;
    wire("mnuEditPreferences", prefs, [prefs] { prefs->showWindow(); });

    TagCommands *tags = m_tags;
    wire("mnuInsertHTMLTemplate", tags, [tags] { tags->InsertHTMLTemplate(); });
    for (const tagtexts::Entity &e : tagtexts::entities()) {
        const QByteArray item = e.name.toLatin1();
        wire(item.constData(), tags, [tags, text = e.text] { tags->InsertTag(text); });
    }
    wire("mnuInsertDateAndTime", tags, [tags] { tags->InsertDateAndTime(); });
    wire("mnuInsertDate", tags, [tags] { tags->InsertDate(); });
    wire("mnuInsertTime", tags, [tags] { tags->InsertTime(); });

    Builders *builders = m_builders;
    const struct {
        const char *item;
        Builders::Tool tool;
    } tools[] = {{"mnuToolsFont", Builders::Tool::Font},
                 {"mnuToolsDurAviri", Builders::Tool::DurAviri},
                 {"mnuToolsDidaVevavu", Builders::Tool::DidaVevavu},
                 {"mnuToolsRuzedAzerar", Builders::Tool::RuzedAzerar}};
    for (const auto &t : tools)
        wire(t.item, builders, [builders, tool = t.tool] { builders->openTool(tool); });
    Launcher *launcher = m_launcher;
    const struct {
        const char *item;
        const char *program;
    } companions[] = {{"mnuToolsSwatchly", "swatchly"},
                      {"mnuToolsStylewright", "stylewright"},
                      {"mnuToolsLeanpage", "leanpage"},
                      {"mnuToolsGlyphbox", "glyphbox"},
                      {"mnuToolsSnipforge", "snipforge"}};
    for (const auto &c : companions) {
        wire(c.item, launcher, [launcher, program = QString::fromLatin1(c.program)] {
            launcher->StartCompanion(program);
        });
    }

    wire("mnuFunctionsCaseTransformUpperCase", search, [search] { search->TransformUpperCase(); });
    wire("mnuFunctionsCaseTransformLowerCase", search, [search] { search->TransformLowerCase(); });
    wire("mnuFunctionsCaseRandom", search, [search] { search->RandomCase(); });
    wire("mnuOtherConvertCharsetWinKoi", search, [search] { search->ConvertWinKoi(); });
    wire("mnuOtherConvertCharsetKoiWin", search, [search] { search->ConvertKoiWin(); });

    Preview *preview = m_preview;
    const struct {
        const char *item;
        const char *which;
    } browsers[] = {{"mnuPreviewIE", "ie"},
                    {"mnuPreviewOpera", "opera"},
                    {"mnuPreviewMozilla", "murzilla"}};
    for (const auto &b : browsers) {
        wire(b.item, preview,
             [preview, which = QString::fromLatin1(b.which)] { preview->PreviewInBrowser(which); });
    }
    for (const char *item : {"mnuPreviewQuick", "mnuPopUpTXTMAINQuickPreview"})
        wire(item, preview, [preview] { preview->showQuickPreviewWindow(); });

    frmSplashScreen *splash = m_splash;
    wire("mnuHelpAbout", splash, [splash] { splash->ShowAbout(); });
}

Editor::~Editor()
{
    // What watches the documents' fields goes first, then the documents, then the window
    // whose widgets their fields are.
    delete m_site;
    delete m_assist;
    delete m_check;
    m_site = nullptr;
    m_assist = nullptr;
    m_check = nullptr;
    delete m_docList;
    m_docList = nullptr;
    delete m_main;
    delete m_splash;
}

QRect Editor::screenGeometry() const
{
    // A default QRect is invalid, so the override counts only after setScreenGeometry was given a
    // rectangle with positive width and height.
    if (m_screenOverride.isValid())
        return m_screenOverride;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        return screen->geometry();
    // Without any screen the result is a null rectangle, with width and height 0.
    return QRect();
}

QRect Editor::availableGeometryAt(const QPoint &centre) const
{
    if (m_screenOverride.isValid())
        return m_screenOverride;
    // screenAt gives null for a point on no screen, for instance a place stored while a second
    // monitor was attached; the primary screen then stands in.
    QScreen *screen = QGuiApplication::screenAt(centre);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The height alone decides; the width is only reported in the message. Both are converted from
// pixels to twips, the unit the test works in.
bool Editor::CheckScreenResolution()
{
    const QRect screen = screenGeometry();
    const int heightTwips = twips::fromPixels(screen.height());
    if (screentest::screenHighEnough(heightTwips))
        return true;
    m_dialogs.message(m_splash,
                      screentest::screenResolutionMessage(twips::fromPixels(screen.width()),
                                                          heightTwips),
                      QStringLiteral("Tagloom"), Dialogs::Buttons::Ok, Dialogs::Icon::None);
    // The program ends at once: no close handling runs and nothing is stored.
    m_startupEnded = true;
    m_splash->hide();
    return false;
}

void Editor::LoadApplication(const QString &commandLine)
{
    LoadApplication(commandLine.isEmpty() ? QStringList() : QStringList{commandLine});
}

void Editor::LoadApplication(const QStringList &files)
{
    const QString commandLine = files.isEmpty() ? QString() : files.constFirst();
    m_splash->placeOnScreen(screenGeometry());
    m_splash->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    if (!CheckScreenResolution())
        return;
    m_preferences->LoadSettings();
    // The main window's load: the recent-files list.
    m_recent->LoadList();
    // A large page takes a while: the window comes first, and the open's progress over it.
    const bool large = documents()->commandLineFileIsLarge(commandLine);
    if (!large)
        m_tabs->OpenCommandLineFile(commandLine);
    m_view->RestoreWindowPlace(m_main, [this](const QPoint &centre) {
        return availableGeometryAt(centre);
    });
    if (large) {
        windowstate::showFirstWindow(m_main);
        QCoreApplication::processEvents();
        m_tabs->OpenCommandLineFile(commandLine);
    }
    // Unsaved text of new documents that an ended editor left behind.
    if (documents()->fileName().isEmpty())
        m_tabs->offerUnnamedJournals();
    // The other files of the command line, and the documents of the last session.
    m_tabs->OpenFurtherFiles(files.mid(1));
    m_tabs->RestoreSession(files.isEmpty());
    if (!large)
        windowstate::showFirstWindow(m_main);
    QCoreApplication::processEvents();
    m_splash->Label2->setVisible(false);
    m_splash->hide();
}
