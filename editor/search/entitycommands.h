#pragma once

#include "htmlentities.h"

#include <QObject>

#include <functional>
#include <optional>

class CodePage;
class SettingsStore;
class TextField;
class QWidget;

/**
 * Characters to Entities and Entities to Characters (mnuEditCharsToEntities,
 * mnuEditEntitiesToChars): on the selection, or on the whole text when nothing is
 * selected, as one change. Characters to Entities first asks which characters to leave
 * alone; the answer is remembered in the settings store (section "Editing"). Borrows the
 * text field, the store and the document's code page; `window` parents the question.
 */
class EntityCommands : public QObject
{
    Q_OBJECT

public:
    /** Asks for the options, starting from the remembered ones; nothing on Cancel. */
    using AskOptions = std::function<std::optional<htmlentities::EntityOptions>(
        QWidget *parent, const htmlentities::EntityOptions &current)>;

    EntityCommands(TextField &field, SettingsStore &settings, const CodePage &page, QWidget *window,
                   QObject *parent);
    /** The field acted on from now on (the active document's). */
    void setField(TextField &field) { m_field = &field; }

    /** Replaces the question (for tests); by default a small modal window asks. */
    void setAskOptions(AskOptions ask) { m_ask = std::move(ask); }

    void CharactersToEntities();
    void EntitiesToCharacters();

    /** The remembered options (both on when nothing is stored). */
    htmlentities::EntityOptions storedOptions() const;
    void storeOptions(const htmlentities::EntityOptions &options);

private:
    /** Runs convert over the selection or the whole text and writes back a changed text. */
    void apply(const std::function<QString(const QString &)> &convert);

    TextField *m_field;
    SettingsStore &m_settings;
    const CodePage &m_page;
    QWidget *m_window;
    AskOptions m_ask;
};
