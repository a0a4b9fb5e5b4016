/*
 * Converts a text field's selection or whole text between characters and HTML entities, and keeps
 * two yes/no options in the settings store. Both commands hand a conversion function to apply,
 * which picks the stretch to convert and writes back only a result that differs. Going to
 * entities, the question comes first, is filled from the stored options, and its answer is stored
 * before the conversion runs, so Cancel changes neither settings nor text.
 */
#include "entitycommands.h"

#include "frmentityoptions.h"
#include "common/settingsstore.h"
#include "common/textfield.h"

namespace {

const QString kApp = QStringLiteral("Tagloom");
const QString kSection = QStringLiteral("Editing");
const QString kLeaveAscii = QStringLiteral("EntitiesLeaveAscii");
const QString kLeaveEncodable = QStringLiteral("EntitiesLeaveEncodable");

// The value is trimmed before the comparison, so " 0 " also reads as false, while "false" or "00"
// reads as true.
bool readFlag(const SettingsStore &settings, const QString &key)
{
    // Anything but "0" keeps the default, so a damaged value leaves characters alone.
    return settings.ReadSetting(kApp, kSection, key, QStringLiteral("1")).trimmed()
        != QLatin1String("0");
}

} // namespace

EntityCommands::EntityCommands(TextField &field, SettingsStore &settings, const CodePage &page,
                               QWidget *window, QObject *parent)
    : QObject(parent), m_field(&field), m_settings(settings), m_page(page), m_window(window),
      m_ask([](QWidget *p, const htmlentities::EntityOptions &current)
                -> std::optional<htmlentities::EntityOptions> {
          frmEntityOptions prompt(p, current);
          if (prompt.exec() != QDialog::Accepted)
              return std::nullopt;
          return prompt.options();
      })
{}

htmlentities::EntityOptions EntityCommands::storedOptions() const
{
    htmlentities::EntityOptions o;
    o.leaveAscii = readFlag(m_settings, kLeaveAscii);
    o.leaveEncodable = readFlag(m_settings, kLeaveEncodable);
    return o;
}

void EntityCommands::storeOptions(const htmlentities::EntityOptions &options)
{
    m_settings.WriteSetting(kApp, kSection, kLeaveAscii,
                            options.leaveAscii ? QStringLiteral("1") : QStringLiteral("0"));
    m_settings.WriteSetting(kApp, kSection, kLeaveEncodable,
                            options.leaveEncodable ? QStringLiteral("1") : QStringLiteral("0"));
}

void EntityCommands::apply(const std::function<QString(const QString &)> &convert)
{
    // Taken once, so the whole run stays on one field even if setField is called meanwhile.
    TextField *field = m_field;
    // Read before the replacement, because the selection has to be set again from this position
    // afterwards.
    const qsizetype start = field->SelStart();
    if (field->SelLength() > 0) {
        const QString before = field->SelText();
        const QString after = convert(before);
        if (after == before)
            return;
        field->SetSelText(after);
        // The converted stretch stays selected (no change of the text).
        field->SetSelStart(start);
        // The length is that of the result: one character that became eight leaves eight selected.
        field->SetSelLength(after.size());
        return;
    }
    const QString before = field->Text();
    const QString after = convert(before);
    if (after != before)
        field->SetText(after);
}

void EntityCommands::CharactersToEntities()
{
    const std::optional<htmlentities::EntityOptions> options = m_ask(m_window, storedOptions());
    if (!options)
        return;
    storeOptions(*options);
    const CodePage *page = &m_page;
    // Capturing options by reference holds because apply calls the function before it returns and
    // does not keep it.
    apply([&options, page](const QString &text) {
        return htmlentities::CharactersToEntities(text, *options, page);
    });
}

void EntityCommands::EntitiesToCharacters()
{
    apply([](const QString &text) { return htmlentities::EntitiesToCharacters(text); });
}
