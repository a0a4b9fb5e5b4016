/*
 * Turns the messages of HTML Tidy, and one finding of the editor itself, into Russian. Two
 * constant arrays pair message keys with Russian texts; table merges them into one hash on first
 * use, putting tidy's own checkpoint number in front of the accessibility texts. russian looks up
 * a problem's format by its id and lets fill put the arguments in, and it returns the problem's
 * original message whenever either step yields nothing. A missing translation or a short argument
 * list thus never leaves the user with an empty line. Severity names are translated separately, by
 * plain comparison.
 */
#include "tidymessages.h"

#include "pagecheck.h"

#include <tidy/tidy.h>

#include <QHash>

namespace tidymessages {

namespace {

// One row of the arrays below. Both pointers refer to string literals, which live as long as the
// program, so nothing here is owned or freed. The arrays are walked by range-for and need no
// closing row: adding a line to one of them is enough to make a message known to russianFormat and
// russianKeys.
struct Entry {
    // Plain ASCII, compared exactly and with case. It stays a C string because checkpointOf hands
    // it to tidy as it is; a misspelt key causes no error here, its text is merely never found and
    // the original message is shown.
    const char *key;
    // UTF-8 bytes, decoded by table, so the literals must be stored and compiled as UTF-8. In
    // kReport a text may hold the placeholders %1 to %9, which fill replaces; those in kAccess
    // hold none and lack their checkpoint prefix.
    const char *russian;
};

// The messages of the parse and the repair, %1, %2, ... in tidy's order of arguments.
const Entry kReport[] = {
    {"ADDED_MISSING_CHARSET", "добавлен недостающий <meta charset=...> в %1"},
    {"ANCHOR_NOT_UNIQUE", "%1: якорь «%2» уже определён"},
    {"APOS_UNDEFINED", "именованная сущность &apos; определена только в XML/XHTML"},
    {"ATTR_VALUE_NOT_LCASE", "%1: значение атрибута «%2» в XHTML должно быть в нижнем регистре"},
    {"ATTRIBUTE_IS_NOT_ALLOWED",
     "%1: атрибут «is» не допускается у автономных пользовательских тегов"},
    {"ATTRIBUTE_VALUE_REPLACED", "%1: у атрибута «%2» неверное значение «%3» заменено"},
    {"BACKSLASH_IN_URI", "%1: в ссылке URI обратная косая черта. Опечатка?"},
    {"BAD_ATTRIBUTE_VALUE_REPLACED",
     "%1: у атрибута «%2» было недопустимое значение «%3», оно заменено"},
    {"BAD_ATTRIBUTE_VALUE", "%1: у атрибута «%2» недопустимое значение «%3»"},
    {"BAD_CDATA_CONTENT", "'<' + '/' + буква здесь не допускаются"},
    {"BAD_SUMMARY_HTML5", "атрибут summary у элемента %1 в HTML5 устарел"},
    {"BAD_SURROGATE_LEAD",
     "младшая половина суррогатной пары U+%1 без старшей заменена на U+FFFD."},
    {"BAD_SURROGATE_PAIR", "суррогатная пара вне диапазона U+%1:U+%2 заменена на U+FFFD."},
    {"BAD_SURROGATE_TAIL",
     "старшая половина суррогатной пары U+%1 без младшей заменена на U+FFFD."},
    {"CANT_BE_NESTED", "%1 не может быть вложенным"},
    {"COERCE_TO_ENDTAG", "<%1>, вероятно, задуман как </%2>"},
    {"CONTENT_AFTER_BODY", "содержимое после конца body"},
    {"CUSTOM_TAG_DETECTED", "найден автономный пользовательский тег %1; он будет считаться %2"},
    {"DISCARDING_UNEXPECTED", "отброшен неожиданный %1"},
    {"DOCTYPE_AFTER_TAGS", "<!DOCTYPE> не допускается после элементов"},
    {"DUPLICATE_FRAMESET", "повторный элемент FRAMESET"},
    {"ELEMENT_NOT_EMPTY", "элемент %1 не пуст или не закрыт"},
    {"ELEMENT_VERS_MISMATCH_ERROR", "элемента %1 нет в %2"},
    {"ELEMENT_VERS_MISMATCH_WARN", "элемента %1 нет в %2"},
    {"ENCODING_MISMATCH",
     "указанная входная кодировка (%1) не совпадает с действительной кодировкой (%2)"},
    {"ESCAPED_ILLEGAL_URI", "%1: экранирована искажённая ссылка URI"},
    {"FILE_CANT_OPEN", "Не удаётся открыть «%1»"},
    {"FILE_CANT_OPEN_CFG", "Не удаётся открыть файл настроек «%1»"},
    {"FILE_NOT_FILE", "«%1» — не файл!"},
    {"FIXED_BACKSLASH", "%1: обратная косая черта в URI заменена на косую черту"},
    {"FOUND_STYLE_IN_BODY",
     "тег <style> найден в <body>! Чтобы перенести его, задайте fix-style-tags: yes."},
    {"ID_NAME_MISMATCH", "%1: значения атрибутов id и name не совпадают"},
    {"ILLEGAL_NESTING", "%1 не следует вкладывать"},
    {"ILLEGAL_URI_CODEPOINT", "%1: в URI недопустимые символы"},
    {"ILLEGAL_URI_REFERENCE", "%1: неверно экранированная ссылка URI"},
    {"INSERTING_AUTO_ATTRIBUTE", "%1: вставлен атрибут «%2» со значением «%3»"},
    {"INSERTING_TAG", "вставлен неявный <%1>"},
    {"INVALID_ATTRIBUTE", "%1: имя атрибута «%2» (значение «%3») недопустимо"},
    {"INVALID_NCR", "%1: недопустимая числовая ссылка на символ %2"},
    {"INVALID_SGML_CHARS", "%1: недопустимый код символа %2"},
    {"INVALID_UTF8", "%1: недопустимые байты UTF-8 (код символа %2)"},
    {"INVALID_UTF16", "%1: недопустимая суррогатная пара UTF-16 (код символа %2)"},
    {"INVALID_XML_ID", "%1: не удаётся скопировать атрибут name в id"},
    {"JOINING_ATTRIBUTE", "%1: значения повторного атрибута «%2» объединены"},
    {"MALFORMED_COMMENT", "tidy заменил соседние «-» на «=»"},
    {"MALFORMED_COMMENT_DROPPING", "отброшен возможный комментарий: не хватает дефиса"},
    {"MALFORMED_COMMENT_EOS", "документ кончился раньше, чем комментарий"},
    {"MALFORMED_COMMENT_WARN",
     "в комментарии два дефиса подряд; подумайте о параметре fix-bad-comments"},
    {"MALFORMED_DOCTYPE", "отброшен искажённый <!DOCTYPE>"},
    {"MISMATCHED_ATTRIBUTE_ERROR", "%1: атрибут «%2» не допускается в %3"},
    {"MISMATCHED_ATTRIBUTE_WARN", "%1: атрибут «%2» не допускается в %3"},
    {"MISSING_ATTR_VALUE", "%1: у атрибута «%2» нет значения"},
    {"MISSING_ATTRIBUTE", "%1: нет атрибута «%2»"},
    {"MISSING_DOCTYPE", "нет объявления <!DOCTYPE>"},
    {"MISSING_ENDTAG_BEFORE", "нет </%1> перед %2"},
    {"MISSING_ENDTAG_FOR", "нет </%1>"},
    {"MISSING_ENDTAG_OPTIONAL", "нет необязательного конечного тега </%1>"},
    {"MISSING_IMAGEMAP", "%1: следует использовать карту изображения на стороне клиента"},
    {"MISSING_QUOTEMARK", "%1: у значения атрибута нет закрывающей кавычки"},
    {"MISSING_QUOTEMARK_OPEN", "значение атрибута «%1» не заключено в кавычки"},
    {"MISSING_SEMICOLON_NCR", "числовая ссылка на символ «%1» не кончается на «;»"},
    {"MISSING_SEMICOLON", "сущность «%1» не кончается на «;»"},
    {"MISSING_STARTTAG", "нет <%1>"},
    {"MISSING_TITLE_ELEMENT", "вставлен недостающий элемент 'title'"},
    {"MOVED_STYLE_TO_HEAD",
     "тег <style> перенесён в <head>! Чтобы не переносить его, задайте fix-style-tags: no."},
    {"NESTED_EMPHASIS", "вложенное выделение %1"},
    {"NESTED_QUOTATION", "вложенные элементы q, возможно, опечатка."},
    {"NEWLINE_IN_URI", "%1: отброшен перевод строки в ссылке URI"},
    {"NOFRAMES_CONTENT", "%1 не внутри элемента 'noframes'"},
    {"NON_MATCHING_ENDTAG", "неожиданный %1 заменён на </%2>"},
    {"OBSOLETE_ELEMENT", "устаревший элемент %1 заменён на %2"},
    {"OPTION_REMOVED", "параметра «%1» больше нет, и замены ему не нашлось."},
    {"OPTION_REMOVED_APPLIED", "параметр «%1» заменён на «%2», и Tidy задал ему «%3»."},
    {"OPTION_REMOVED_UNAPPLIED", "параметр «%1» заменён на «%2», но Tidy не смог задать его сам."},
    {"PREVIOUS_LOCATION", "<%1> упомянут ранее"},
    {"PROPRIETARY_ATTR_VALUE", "%1: нестандартное значение атрибута «%2»"},
    {"PROPRIETARY_ATTRIBUTE", "%1: нестандартный атрибут «%2»"},
    {"PROPRIETARY_ELEMENT", "%1 не одобрен W3C"},
    {"REMOVED_HTML5", "элемент %1 исключён из HTML5"},
    {"REPEATED_ATTRIBUTE", "%1: отброшено значение «%2» повторного атрибута «%3»"},
    {"REPLACING_ELEMENT", "%1 заменён на %2"},
    {"REPLACING_UNEX_ELEMENT", "неожиданный %1 заменён на %2"},
    {"SPACE_PRECEDING_XMLDECL", "удалены пробелы перед объявлением XML"},
    {"STRING_CONTENT_LOOKS", "Содержимое документа похоже на %1"},
    {"STRING_ARGUMENT_BAD", "параметру «%1» дано неверное значение «%2»"},
    {"STRING_DOCTYPE_GIVEN", "Указан тип документа «%1»"},
    {"STRING_MISSING_MALFORMED", "нет значения параметра или оно искажено: %1"},
    {"STRING_MUTING_TYPE", "сообщения вида «%1» выводиться не будут"},
    {"STRING_NO_SYSID", "В выведенном типе документа нет системного идентификатора"},
    {"STRING_UNKNOWN_OPTION", "неизвестный параметр: %1"},
    {"SUSPECTED_MISSING_QUOTE", "похоже, у значения атрибута не хватает кавычки"},
    {"TAG_NOT_ALLOWED_IN", "%1 не допускается в элементах <%2>"},
    {"TOO_MANY_ELEMENTS_IN", "слишком много элементов %1 в <%2>"},
    {"TOO_MANY_ELEMENTS", "слишком много элементов %1"},
    {"TRIM_EMPTY_ELEMENT", "убран пустой %1"},
    {"UNESCAPED_AMPERSAND", "неэкранированный &, его следует писать как &amp;"},
    {"UNEXPECTED_END_OF_FILE_ATTR", "%1: конец файла при разборе атрибутов"},
    {"UNEXPECTED_END_OF_FILE", "неожиданный конец файла %1"},
    {"UNEXPECTED_ENDTAG_ERR", "неожиданный </%1>"},
    {"UNEXPECTED_ENDTAG_IN", "неожиданный </%1> в <%2>"},
    {"UNEXPECTED_ENDTAG", "неожиданный </%1>"},
    {"UNEXPECTED_EQUALSIGN", "%1: неожиданный «=», ожидалось имя атрибута"},
    {"UNEXPECTED_GT", "%1: нет «>» в конце тега"},
    {"UNEXPECTED_QUOTEMARK", "%1: неожиданная или повторная кавычка"},
    {"UNKNOWN_ELEMENT_LOOKS_CUSTOM",
     "%1 не распознан! Может быть, нужно включить параметр custom-tags?"},
    {"UNKNOWN_ELEMENT", "%1 не распознан!"},
    {"UNKNOWN_ENTITY", "неэкранированный & или неизвестная сущность «%1»"},
    {"USING_BR_INPLACE_OF", "вместо %1 использован <br>"},
    {"VENDOR_SPECIFIC_CHARS", "%1: недопустимый код символа %2"},
    {"WHITE_IN_URI", "%1: отброшены пробелы в ссылке URI"},
    {"XML_DECLARATION_DETECTED", "Найдено объявление XML. Может быть, нужен параметр input-xml?"},
    {"XML_ID_SYNTAX", "%1: ID «%2» записан в синтаксисе XML ID"},
    // The editor's own finding beside tidy's (pagecheck.cpp).
    {"LI_OUTSIDE_LIST", "<li> вне списка (<ul>, <ol> или <menu>)"},
};

// The accessibility checks: the text after tidy's "[1.1.1.1]: ", whose checkpoint number
// is taken from tidy's own English so that it is never retyped here.
const Entry kAccess[] = {
    {"IMG_MISSING_ALT", "у <img> нет текста 'alt'."},
    {"IMG_ALT_SUSPICIOUS_FILENAME", "подозрительный текст 'alt' (имя файла)."},
    {"IMG_ALT_SUSPICIOUS_FILE_SIZE", "подозрительный текст 'alt' (размер файла)."},
    {"IMG_ALT_SUSPICIOUS_PLACEHOLDER", "подозрительный текст 'alt' (заполнитель)."},
    {"IMG_ALT_SUSPICIOUS_TOO_LONG", "подозрительный текст 'alt' (слишком длинный)."},
    {"IMG_MISSING_LONGDESC_DLINK", "у <img> нет 'longdesc' и d-ссылки."},
    {"IMG_MISSING_DLINK", "у <img> нет d-ссылки."},
    {"IMG_MISSING_LONGDESC", "у <img> нет 'longdesc'."},
    {"IMG_BUTTON_MISSING_ALT", "у <img> (кнопки) нет текста 'alt'."},
    {"APPLET_MISSING_ALT", "у <applet> нет замещающего содержимого."},
    {"OBJECT_MISSING_ALT", "у <object> нет замещающего содержимого."},
    {"AUDIO_MISSING_TEXT_WAV", "у звука нет текстовой расшифровки (wav)."},
    {"AUDIO_MISSING_TEXT_AU", "у звука нет текстовой расшифровки (au)."},
    {"AUDIO_MISSING_TEXT_AIFF", "у звука нет текстовой расшифровки (aiff)."},
    {"AUDIO_MISSING_TEXT_SND", "у звука нет текстовой расшифровки (snd)."},
    {"AUDIO_MISSING_TEXT_RA", "у звука нет текстовой расшифровки (ra)."},
    {"AUDIO_MISSING_TEXT_RM", "у звука нет текстовой расшифровки (rm)."},
    {"FRAME_MISSING_LONGDESC", "<frame>, возможно, нужен 'longdesc'."},
    {"AREA_MISSING_ALT", "у <area> нет текста 'alt'."},
    {"SCRIPT_MISSING_NOSCRIPT", "у <script> нет раздела <noscript>."},
    {"ASCII_REQUIRES_DESCRIPTION", "ASCII-графике нужно описание."},
    {"IMG_MAP_SERVER_REQUIRES_TEXT_LINKS",
     "карте изображения (на стороне сервера) нужны текстовые ссылки."},
    {"MULTIMEDIA_REQUIRES_TEXT", "мультимедиа нужны синхронные текстовые эквиваленты."},
    {"IMG_MAP_CLIENT_MISSING_TEXT_LINKS",
     "у карты изображения (на стороне клиента) нет текстовых ссылок."},
    {"INFORMATION_NOT_CONVEYED_IMAGE",
     "проверьте, что сведения передаются не одним цветом (изображение)."},
    {"INFORMATION_NOT_CONVEYED_APPLET",
     "проверьте, что сведения передаются не одним цветом (апплет)."},
    {"INFORMATION_NOT_CONVEYED_OBJECT",
     "проверьте, что сведения передаются не одним цветом (объект)."},
    {"INFORMATION_NOT_CONVEYED_SCRIPT",
     "проверьте, что сведения передаются не одним цветом (сценарий)."},
    {"INFORMATION_NOT_CONVEYED_INPUT",
     "проверьте, что сведения передаются не одним цветом (поле ввода)."},
    {"COLOR_CONTRAST_TEXT", "слабый цветовой контраст (текст)."},
    {"COLOR_CONTRAST_LINK", "слабый цветовой контраст (ссылка)."},
    {"COLOR_CONTRAST_ACTIVE_LINK", "слабый цветовой контраст (активная ссылка)."},
    {"COLOR_CONTRAST_VISITED_LINK", "слабый цветовой контраст (посещённая ссылка)."},
    {"DOCTYPE_MISSING", "нет <doctype>."},
    {"STYLE_SHEET_CONTROL_PRESENTATION", "используйте таблицы стилей для оформления."},
    {"HEADERS_IMPROPERLY_NESTED", "заголовки вложены неправильно."},
    {"POTENTIAL_HEADER_BOLD", "возможно, заголовок (полужирный)."},
    {"POTENTIAL_HEADER_ITALICS", "возможно, заголовок (курсив)."},
    {"POTENTIAL_HEADER_UNDERLINE", "возможно, заголовок (подчёркнутый)."},
    {"HEADER_USED_FORMAT_TEXT", "заголовок использован для оформления текста."},
    {"LIST_USAGE_INVALID_UL", "список использован неверно <ul>."},
    {"LIST_USAGE_INVALID_OL", "список использован неверно <ol>."},
    {"LIST_USAGE_INVALID_LI", "список использован неверно <li>."},
    {"LANGUAGE_NOT_IDENTIFIED", "язык не указан."},
    {"LANGUAGE_INVALID", "недопустимый атрибут языка."},
    {"DATA_TABLE_MISSING_HEADERS",
     "у таблицы данных <table> нет заголовков строк и столбцов (всех)."},
    {"DATA_TABLE_MISSING_HEADERS_COLUMN",
     "у таблицы данных <table> нет заголовков строк и столбцов (1 столбец)."},
    {"DATA_TABLE_MISSING_HEADERS_ROW",
     "у таблицы данных <table> нет заголовков строк и столбцов (1 строка)."},
    {"DATA_TABLE_REQUIRE_MARKUP_COLUMN_HEADERS",
     "таблице данных <table>, возможно, нужна разметка (заголовки столбцов)."},
    {"DATA_TABLE_REQUIRE_MARKUP_ROW_HEADERS",
     "таблице данных <table>, возможно, нужна разметка (заголовки строк)."},
    {"LAYOUT_TABLES_LINEARIZE_PROPERLY",
     "проверьте, что таблицы вёрстки правильно читаются по порядку."},
    {"LAYOUT_TABLE_INVALID_MARKUP", "в таблице вёрстки <table> недопустимая разметка."},
    {"TABLE_MISSING_SUMMARY", "у <table> нет summary."},
    {"TABLE_SUMMARY_INVALID_NULL", "summary у <table> недопустим (пуст)."},
    {"TABLE_SUMMARY_INVALID_SPACES", "summary у <table> недопустим (одни пробелы)."},
    {"TABLE_SUMMARY_INVALID_PLACEHOLDER", "summary у <table> недопустим (заполнитель)."},
    {"TABLE_MISSING_CAPTION", "у <table> нет <caption>."},
    {"TABLE_MAY_REQUIRE_HEADER_ABBR", "<table>, возможно, нужны сокращения заголовков."},
    {"TABLE_MAY_REQUIRE_HEADER_ABBR_NULL", "сокращения заголовков <table> недопустимы (пусты)."},
    {"TABLE_MAY_REQUIRE_HEADER_ABBR_SPACES",
     "сокращения заголовков <table> недопустимы (одни пробелы)."},
    {"STYLESHEETS_REQUIRE_TESTING_LINK", "таблицы стилей нужно проверить (link)."},
    {"STYLESHEETS_REQUIRE_TESTING_STYLE_ELEMENT",
     "таблицы стилей нужно проверить (элемент style)."},
    {"STYLESHEETS_REQUIRE_TESTING_STYLE_ATTR", "таблицы стилей нужно проверить (атрибут style)."},
    {"FRAME_SRC_INVALID", "недопустимый источник <frame>."},
    {"TEXT_EQUIVALENTS_REQUIRE_UPDATING_APPLET", "текстовые эквиваленты нужно обновлять (applet)."},
    {"TEXT_EQUIVALENTS_REQUIRE_UPDATING_SCRIPT", "текстовые эквиваленты нужно обновлять (script)."},
    {"TEXT_EQUIVALENTS_REQUIRE_UPDATING_OBJECT", "текстовые эквиваленты нужно обновлять (object)."},
    {"PROGRAMMATIC_OBJECTS_REQUIRE_TESTING_SCRIPT",
     "программные объекты нужно проверить (script)."},
    {"PROGRAMMATIC_OBJECTS_REQUIRE_TESTING_OBJECT",
     "программные объекты нужно проверить (object)."},
    {"PROGRAMMATIC_OBJECTS_REQUIRE_TESTING_EMBED", "программные объекты нужно проверить (embed)."},
    {"PROGRAMMATIC_OBJECTS_REQUIRE_TESTING_APPLET",
     "программные объекты нужно проверить (applet)."},
    {"FRAME_MISSING_NOFRAMES", "у <frameset> нет раздела <noframes>."},
    {"NOFRAMES_INVALID_NO_VALUE", "раздел <noframes> недопустим (нет значения)."},
    {"NOFRAMES_INVALID_CONTENT", "раздел <noframes> недопустим (содержимое)."},
    {"NOFRAMES_INVALID_LINK", "раздел <noframes> недопустим (ссылка)."},
    {"REMOVE_FLICKER_SCRIPT", "уберите мерцание (script)."},
    {"REMOVE_FLICKER_OBJECT", "уберите мерцание (object)."},
    {"REMOVE_FLICKER_EMBED", "уберите мерцание (embed)."},
    {"REMOVE_FLICKER_APPLET", "уберите мерцание (applet)."},
    {"REMOVE_FLICKER_ANIMATED_GIF", "уберите мерцание (анимированный gif)."},
    {"REMOVE_BLINK_MARQUEE", "уберите blink/marquee."},
    {"REMOVE_AUTO_REFRESH", "уберите автообновление."},
    {"REMOVE_AUTO_REDIRECT", "уберите автоперенаправление."},
    {"ENSURE_PROGRAMMATIC_OBJECTS_ACCESSIBLE_SCRIPT",
     "проверьте доступность программных объектов (script)."},
    {"ENSURE_PROGRAMMATIC_OBJECTS_ACCESSIBLE_OBJECT",
     "проверьте доступность программных объектов (object)."},
    {"ENSURE_PROGRAMMATIC_OBJECTS_ACCESSIBLE_APPLET",
     "проверьте доступность программных объектов (applet)."},
    {"ENSURE_PROGRAMMATIC_OBJECTS_ACCESSIBLE_EMBED",
     "проверьте доступность программных объектов (embed)."},
    {"IMAGE_MAP_SERVER_SIDE_REQUIRES_CONVERSION",
     "карту изображения (на стороне сервера) нужно преобразовать."},
    {"SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_DOWN",
     "<script> недоступен с клавиатуры (onMouseDown)."},
    {"SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_UP", "<script> недоступен с клавиатуры (onMouseUp)."},
    {"SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_CLICK", "<script> недоступен с клавиатуры (onClick)."},
    {"SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_OVER",
     "<script> недоступен с клавиатуры (onMouseOver)."},
    {"SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_OUT",
     "<script> недоступен с клавиатуры (onMouseOut)."},
    {"SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_MOVE",
     "<script> недоступен с клавиатуры (onMouseMove)."},
    {"NEW_WINDOWS_REQUIRE_WARNING_NEW", "о новых окнах нужно предупреждать (_new)."},
    {"NEW_WINDOWS_REQUIRE_WARNING_BLANK", "о новых окнах нужно предупреждать (_blank)."},
    {"REPLACE_DEPRECATED_HTML_APPLET", "замените устаревший в HTML <applet>."},
    {"REPLACE_DEPRECATED_HTML_BASEFONT", "замените устаревший в HTML <basefont>."},
    {"REPLACE_DEPRECATED_HTML_CENTER", "замените устаревший в HTML <center>."},
    {"REPLACE_DEPRECATED_HTML_DIR", "замените устаревший в HTML <dir>."},
    {"REPLACE_DEPRECATED_HTML_FONT", "замените устаревший в HTML <font>."},
    {"REPLACE_DEPRECATED_HTML_ISINDEX", "замените устаревший в HTML <isindex>."},
    {"REPLACE_DEPRECATED_HTML_MENU", "замените устаревший в HTML <menu>."},
    {"REPLACE_DEPRECATED_HTML_S", "замените устаревший в HTML <s>."},
    {"REPLACE_DEPRECATED_HTML_STRIKE", "замените устаревший в HTML <strike>."},
    {"REPLACE_DEPRECATED_HTML_U", "замените устаревший в HTML <u>."},
    {"FRAME_MISSING_TITLE", "у <frame> нет title."},
    {"FRAME_TITLE_INVALID_NULL", "title у <frame> недопустим (пуст)."},
    {"FRAME_TITLE_INVALID_SPACES", "title у <frame> недопустим (одни пробелы)."},
    {"ASSOCIATE_LABELS_EXPLICITLY", "явно свяжите надписи с элементами формы."},
    {"ASSOCIATE_LABELS_EXPLICITLY_FOR", "явно свяжите надписи с элементами формы (for)."},
    {"ASSOCIATE_LABELS_EXPLICITLY_ID", "явно свяжите надписи с элементами формы (id)."},
    {"LINK_TEXT_NOT_MEANINGFUL", "текст ссылки ничего не говорит."},
    {"LINK_TEXT_MISSING", "нет текста ссылки."},
    {"LINK_TEXT_TOO_LONG", "текст ссылки слишком длинный."},
    {"LINK_TEXT_NOT_MEANINGFUL_CLICK_HERE", "текст ссылки ничего не говорит («нажмите здесь»)."},
    {"METADATA_MISSING", "нет метаданных."},
    {"METADATA_MISSING_REDIRECT_AUTOREFRESH", "нет метаданных (перенаправление/автообновление)."},
    {"SKIPOVER_ASCII_ART", "дайте пропустить ASCII-графику."},
};

// tidy's checkpoint prefix of an accessibility message ("[1.1.1.1]: "), "" when none.
QString checkpointOf(const char *key)
{
    // Goes from the key to tidy's numeric code, because tidy looks up its strings by number. The
    // numbers belong to the tidy library in use, which is why the arrays are keyed by name and the
    // code is asked for at run time.
    const uint code = tidyErrorCodeFromKey(key);
    // The default string is tidy's built-in English, whatever language tidy is currently set to,
    // so the prefix found below does not depend on that setting. The pointer belongs to tidy and
    // must not be freed.
    const char *english = code ? tidyDefaultString(code) : nullptr;
    // A null pointer becomes an empty text, which fails the bracket test below and so ends as an
    // empty prefix rather than a crash.
    const QString text = english ? QString::fromUtf8(english) : QString();
    // The opening bracket is required first, so that a message with the closing sequence somewhere
    // in its middle is not mistaken for one with a checkpoint. A text without the prefix ends up
    // with -1 on either path.
    const qsizetype end = text.startsWith(QLatin1Char('[')) ? text.indexOf(QLatin1String("]: "))
                                                            : -1;
    return end < 0 ? QString() : text.left(end + 3);
}

// The single lookup behind russianFormat and russianKeys. It returns a reference to a hash that is
// never changed after it is built, so callers can read it without copying and without a lock.
const QHash<QString, QString> &table()
{
    // A function-local static is built on the first call, and C++ makes that initialisation safe
    // when several threads arrive at once. Building it late also means that tidy is not asked for
    // its strings until a translation is wanted.
    static const QHash<QString, QString> t = [] {
        QHash<QString, QString> h;
        // These rows go in as they are, with their placeholders untouched; the arguments differ
        // from problem to problem and are filled in later.
        for (const Entry &e : kReport)
            h.insert(QString::fromLatin1(e.key), QString::fromUtf8(e.russian));
        // insert replaces an existing value, so a key present in both arrays would end with its
        // text from here, prefix included. The order of the two loops therefore matters if the
        // arrays ever overlap.
        for (const Entry &e : kAccess)
            h.insert(QString::fromLatin1(e.key),
                     checkpointOf(e.key) + QString::fromUtf8(e.russian));
        // Becomes the const static above; from here on the contents are fixed for the life of the
        // program.
        return h;
    }();
    return t;
}

} // namespace

// Gives the raw Russian format, with %1, %2 still in it, so it is not ready to show: russian is
// the call that also fills in the arguments. For an accessibility key the checkpoint prefix is
// already in front.
QString russianFormat(const QString &key)
{
    // value returns an empty string for an unknown key and adds nothing to the hash. Callers use
    // that emptiness as the sign that no translation exists, so a row with an empty Russian text
    // would count as untranslated.
    return table().value(key);
}

// Lists the keys of both arrays, among them LI_OUTSIDE_LIST, which is the editor's own and not one
// of tidy's. Code that compares this list with tidy's messages has to allow for that one.
QStringList russianKeys()
{
    // The order is that of the hash, which Qt may vary from run to run; sort the list where a
    // stable order is needed. Each key appears once, as the hash holds no duplicates.
    return table().keys();
}

// Replaces %1 to %9 in one pass from left to right. A placeholder may appear in any order or more
// than once, and arguments that the format does not mention are ignored. If the format asks for an
// argument that is not there, the result is a null string, not a half-filled sentence, and russian
// takes that as the signal to fall back.
QString fill(const QString &format, const QStringList &arguments)
{
    QString out;
    // Room for the format plus 32 units of arguments, to spare reallocations while appending. It
    // is only a hint: longer arguments still fit, since the string grows as needed.
    out.reserve(format.size() + 32);
    // Only the format is scanned, never the text that was put in. An argument such as a%20b
    // therefore keeps its %2, where repeated calls of QString::arg could take it for a
    // placeholder.
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // The length is checked before the next character is read, so a percent sign at the very
        // end is copied as plain text. Only the ASCII digits 1 to 9 make a placeholder: %0 and a
        // percent sign before a letter stay as written, and there is no escape form.
        if (c == QLatin1Char('%') && i + 1 < format.size() && format.at(i + 1) >= QLatin1Char('1')
            && format.at(i + 1) <= QLatin1Char('9')) {
            // One digit is read and no more, so %10 means the first argument followed by a zero. A
            // format can therefore use nine arguments at most.
            const int n = format.at(i + 1).digitValue();
            // Placeholders count from 1, so n equal to the size is still valid. With two arguments
            // %2 passes and %3 gives up. This check is also what keeps the index below within the
            // list.
            if (n > arguments.size())
                return QString();
            // n is at least 1 here, so the index runs from 0 to 8. An empty argument is accepted
            // and simply adds nothing.
            out += arguments.at(n - 1);
            // Steps over the digit; the loop's own increment then passes on to what follows.
            // Without it the digit would be printed after the argument.
            ++i;
        } else {
            // Everything else passes through unchanged, including a percent sign that starts no
            // placeholder.
            out += c;
        }
    }
    // An empty format also gives an empty result, so emptiness alone does not tell a caller that
    // an argument was missing.
    return out;
}

// The text to show for one problem. With the id MISSING_ATTRIBUTE and the arguments img and src,
// the format "%1: нет атрибута «%2»" becomes "img: нет атрибута «src»". The problem itself is left
// unchanged, so its original message remains available to the caller.
QString russian(const pagecheck::Problem &problem)
{
    // The id has to be the key exactly as it is spelt in the arrays; any difference, even in case,
    // leads to the fallback.
    const QString format = russianFormat(problem.id);
    // First fallback: there is no Russian text for this id, as can happen with a message that the
    // arrays do not list. The message is returned just as the problem carries it.
    if (format.isEmpty())
        return problem.message;
    // The arguments must be in the order in which the placeholders are numbered, since fill
    // matches them by position alone and cannot notice two that are swapped.
    const QString text = fill(format, problem.arguments);
    // Second fallback: the format wanted more arguments than the problem holds. The original
    // message is complete, so it is preferred to a Russian sentence with gaps.
    return text.isEmpty() ? problem.message : text;
}

// Translates the name of a severity, independently of the message table. The comparison is exact
// and case-sensitive, so "Warning" is translated while "warning" comes back as it went in.
QString russianSeverity(const QString &englishName)
{
    if (englishName == QLatin1String("Error"))
        return QStringLiteral("Ошибка");
    if (englishName == QLatin1String("Warning"))
        return QStringLiteral("Предупреждение");
    if (englishName == QLatin1String("Info"))
        return QStringLiteral("Сведения");
    // An unlisted name is returned unchanged, and an empty one stays empty. A new severity would
    // therefore appear under its English name until it gets a branch above.
    return englishName;
}

} // namespace tidymessages
