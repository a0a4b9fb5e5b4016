/*
 * Keeps the state of an open document and the ordered list of open documents with one of them
 * active. A document asks its parts for the file name, format and protection, and works out from
 * them what a tab shows. Remembering the stored text after a load or save lets a later comparison
 * clear the changed flag, and noteState() then reports real changes only. The list tracks the
 * active document by pointer and sends its signals after its own state is updated.
 */
#include "document.h"

#include "documents.h"
#include "documentsafety.h"
#include "common/nativepath.h"
#include "common/textfield.h"

#include <QFileInfo>

Document::Document(TextField *field, QObject *parent) : QObject(parent), m_field(field)
{
    m_undoState.setEnabled(false);
    m_redoState.setEnabled(false);
}

Document::~Document()
{
    // The parts (children of the document, made after it) go before the field they act on.
    const QObjectList parts = children();
    // Walks a copy of the child list, because each delete takes that part out of children(). The
    // two actions are members, so deleting them here would destroy them twice.
    for (QObject *part : parts) {
        if (part != &m_undoState && part != &m_redoState)
            delete part;
    }
    // The QPointer is null if the field was already destroyed elsewhere, and deleting null does
    // nothing.
    delete m_field.data();
}

// Only stores the pointers: the destructor deletes the parts through children(), so each must have
// this document as its parent.
void Document::setParts(Documents *files, DocumentSafety *safety, UndoRedo *undo)
{
    m_files = files;
    m_safety = safety;
    m_undo = undo;
}

QString Document::fileName() const
{
    return m_files ? m_files->fileName() : QString();
}

QString Document::canonicalPath() const
{
    const QString name = fileName();
    // Looked up each time until it resolves: a page still to be written has no target yet.
    if (name != m_canonicalFor || m_canonical.isEmpty()) {
        m_canonicalFor = name;
        m_canonical = name.isEmpty() ? QString() : QFileInfo(name).canonicalFilePath();
    }
    return m_canonical;
}

QString Document::title() const
{
    const QString name = fileName();
    const QString shown = name.isEmpty() ? tr("Untitled")
                                         : nativepath::display(QFileInfo(name).fileName());
    // Unsaved typing that no journal holds: a crash now would lose it.
    if (m_safety && !m_safety->isProtected())
        return shown + DocumentSafety::unprotectedMark();
    return shown;
}

QString Document::description() const
{
    const QString name = fileName();
    const QString format = m_files ? m_files->formatDescription() : QString();
    return name.isEmpty() ? format : nativepath::display(name) + QLatin1Char('\n') + format;
}

void Document::rememberStoredText()
{
    const QByteArrayView text = m_field->textUtf8View();
    m_storedBytes = text.size();
    m_storedHash = qHash(text);
}

void Document::compareWithStoredText()
{
    // Only ever clears the flag, never sets it. A size of -1 means no text has been remembered
    // yet.
    if (!text_is_changed || m_storedBytes < 0)
        return;
    const QByteArrayView text = m_field->textUtf8View();
    // The size is compared first, so the hash is computed only when the lengths agree.
    if (text.size() == m_storedBytes && qHash(text) == m_storedHash)
        text_is_changed = false;
    noteState();
}

void Document::noteState()
{
    const QString name = fileName();
    if (name == m_lastName && text_is_changed == m_lastChanged)
        return;
    m_lastName = name;
    m_lastChanged = text_is_changed;
    emit stateChanged(this);
}

DocumentList::DocumentList(QObject *parent) : QObject(parent) {}

int DocumentList::indexOf(const Document *document) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_documents.at(i) == document)
            return i;
    }
    return -1;
}

Document *DocumentList::at(int index) const
{
    return index >= 0 && index < count() ? m_documents.at(index) : nullptr;
}

Document *DocumentList::findFile(const QString &path) const
{
    if (path.isEmpty())
        return nullptr;
    const QFileInfo wanted(path);
    const QString canonical = wanted.canonicalFilePath();
    for (Document *d : m_documents) {
        const QString name = d->fileName();
        if (name.isEmpty())
            continue;
        if (name == path)
            return d;
        // A path that does not resolve gives an empty canonical name; without the check, two
        // different missing files would match.
        if (!canonical.isEmpty() && d->canonicalPath() == canonical)
            return d;
    }
    return nullptr;
}

void DocumentList::add(Document *document)
{
    // Right after the active document; documents opened in the back one after another keep
    // their order behind it.
    Document *after = m_addedBehind ? m_addedBehind.data() : m_active;
    // With tabs A, B and A active, adding C gives index 1 and then D index 2: A, C, D, B.
    const int index = after ? indexOf(after) + 1 : count();
    m_documents.insert(index, document);
    if (m_active)
        m_addedBehind = document;
    emit added(document, index);
    if (!m_active)
        activate(document);
}

void DocumentList::remove(Document *document)
{
    const int index = indexOf(document);
    if (index < 0)
        return;
    m_documents.removeAt(index);
    if (m_addedBehind == document)
        m_addedBehind = nullptr;
    // Removing index 2 of three leaves two, so qMin(2, 1) picks the left neighbour; removing the
    // only one gives -1, for which at() returns nullptr.
    if (m_active == document) {
        // The tab to the right takes its place, else the one to the left.
        Document *next = at(qMin(index, count() - 1));
        document->setActive(false);
        m_active = nullptr;
        if (next)
            activate(next);
        else
            emit activeChanged(nullptr, document);
    }
    emit removed(document);
}

void DocumentList::activate(Document *document)
{
    // Cleared before the early return, so choosing the already active document also starts a new
    // run of additions right behind it.
    m_addedBehind = nullptr;
    if (document == m_active || indexOf(document) < 0)
        return;
    Document *before = m_active;
    if (before)
        before->setActive(false);
    m_active = document;
    document->setActive(true);
    emit activeChanged(document, before);
}

void DocumentList::move(int from, int to)
{
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to)
        return;
    m_documents.move(from, to);
}

QList<Document *> DocumentList::unsaved() const
{
    QList<Document *> list;
    for (Document *d : m_documents) {
        if (d->text_is_changed)
            list << d;
    }
    return list;
}
