<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>AdvancedSearch</name>
    <message>
        <source>Invalid regular expression at offset %1: %2</source>
        <translation>Ошибка в регулярном выражении (позиция %1): %2</translation>
    </message>
    <message>
        <source>Invalid regular expression: %1</source>
        <translation>Ошибка в регулярном выражении: %1</translation>
    </message>
</context>
<context>
    <name>CharsetTable</name>
    <message>
        <source>The charset table %1 has %2 lines; it needs %3.</source>
        <translation>В таблице перекодировки %1 строк: %2, а нужно %3.</translation>
    </message>
    <message>
        <source>Line %1 of the charset table %2 has no &quot;=&quot;.</source>
        <translation>В строке %1 таблицы перекодировки %2 нет «=».</translation>
    </message>
    <message>
        <source>it does not exist</source>
        <translation>её нет</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>это не обычный файл</translation>
    </message>
    <message>
        <source>The charset table %1 could not be read: %2.</source>
        <translation>Не удаётся прочитать таблицу перекодировки %1: %2.</translation>
    </message>
</context>
<context>
    <name>CheckCommands</name>
    <message>
        <source>Check Page: no problems found</source>
        <translation>Проверка страницы: ошибок не найдено</translation>
    </message>
    <message>
        <source>Check Page: 1 problem</source>
        <translation>Проверка страницы: замечаний — 1</translation>
    </message>
    <message>
        <source>Check Page: %1 problems</source>
        <translation>Проверка страницы: замечаний — %1</translation>
    </message>
    <message>
        <source>Next Result</source>
        <translation>Следующий результат</translation>
    </message>
    <message>
        <source>Previous Result</source>
        <translation>Предыдущий результат</translation>
    </message>
    <message>
        <source>Check &amp;Page</source>
        <translation>Проверить &amp;страницу</translation>
    </message>
    <message>
        <source>Check as I &amp;Type</source>
        <translation>Проверять при &amp;наборе</translation>
    </message>
    <message>
        <source>&amp;Spelling</source>
        <translation>&amp;Орфография</translation>
    </message>
    <message>
        <source>Check Spelling as I Type</source>
        <translation>Проверять орфографию при наборе</translation>
    </message>
    <message>
        <source>Check Spelling</source>
        <translation>Проверить орфографию</translation>
    </message>
    <message>
        <source>No dictionary installed (hunspell-ru, hunspell-en-us)</source>
        <translation>Словари не установлены (hunspell-ru, hunspell-en-us)</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Печать...</translation>
    </message>
    <message>
        <source>Print Pre&amp;view</source>
        <translation>Предварительный п&amp;росмотр</translation>
    </message>
    <message>
        <source>Find All: 1 hit</source>
        <translation>Найти все: совпадений — 1</translation>
    </message>
    <message>
        <source>Find All: %1 hits</source>
        <translation>Найти все: совпадений — %1</translation>
    </message>
    <message>
        <source> (the first %1 listed)</source>
        <translation> (показаны первые %1)</translation>
    </message>
    <message>
        <source>Checking the page...</source>
        <translation>Проверка страницы...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Check Page</source>
        <translation>Проверка страницы</translation>
    </message>
    <message>
        <source>Check Spelling: no misspelt words</source>
        <translation>Орфография: ошибок не найдено</translation>
    </message>
    <message>
        <source>Check Spelling: %1 misspelt</source>
        <translation>Орфография: слов с ошибками — %1</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Без имени</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>Untitled</source>
        <translation>Без имени</translation>
    </message>
</context>
<context>
    <name>DocumentSafety</name>
    <message>
        <source>Reading the unsaved text...</source>
        <translation>Чтение несохранённого текста...</translation>
    </message>
    <message>
        <source>A damaged recovery journal was set aside in %1 (%2)</source>
        <translation>Повреждённый журнал восстановления отложен в %1 (%2)</translation>
    </message>
    <message>
        <source>Not protected against a crash: the unsaved text could not be kept for recovery (%1)</source>
        <translation>Нет защиты от сбоя: несохранённый текст не удалось сберечь для восстановления (%1)</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>папка</translation>
    </message>
    <message>
        <source>a FIFO (named pipe)</source>
        <translation>FIFO (именованный канал)</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>сокет</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>устройство</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>не обычный файл</translation>
    </message>
    <message>
        <source>%1 is gone. The text in the editor is the only copy. Do you want to save it under another name?</source>
        <translation>Файла %1 больше нет. Текст в редакторе — единственная копия. Сохранить его под другим именем?</translation>
    </message>
    <message>
        <source>%1 is now %2, not the file that was opened. The text in the editor is the only copy. Do you want to save it under another name?</source>
        <translation>%1 теперь — %2, а не открытый файл. Текст в редакторе — единственная копия. Сохранить его под другим именем?</translation>
    </message>
    <message>
        <source> [not protected]</source>
        <translation> [без защиты]</translation>
    </message>
</context>
<context>
    <name>Documents</name>
    <message>
        <source>Saving %1...</source>
        <translation>Сохранение %1...</translation>
    </message>
    <message>
        <source>The document was not saved: the character &quot;%1&quot; (U+%2) cannot be written in the %3 code page. Replace it and save again.</source>
        <translation>Документ не сохранён: символ «%1» (U+%2) нельзя записать в кодировке %3. Замените его и сохраните снова.</translation>
    </message>
    <message>
        <source>Encoding: %1, line ends: %2</source>
        <translation>Кодировка: %1, концы строк: %2</translation>
    </message>
    <message>
        <source>Reopen with Encoding</source>
        <translation>Открыть в кодировке</translation>
    </message>
    <message>
        <source>Save with Encoding</source>
        <translation>Сохранить в кодировке</translation>
    </message>
    <message>
        <source>Opening %1...</source>
        <translation>Открывается %1...</translation>
    </message>
    <message>
        <source>This document was changed. Do you want to save it?</source>
        <translation>Документ изменён. Сохранить его?</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Внимание!</translation>
    </message>
    <message>
        <source>The file you are trying to open doesn&apos;t seem to be a text file. The file cannot be opened.</source>
        <translation>Похоже, открываемый файл не текстовый. Открыть его нельзя.</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Saving in %1 will also change bytes of %2 that you did not edit: some characters have more than one form in this encoding. Save anyway?</source>
        <translation>Сохранение в кодировке %1 изменит и байты файла %2, которые вы не правили: у некоторых символов в этой кодировке несколько форм. Всё равно сохранить?</translation>
    </message>
</context>
<context>
    <name>Editor</name>
    <message>
        <source>Sorry. You need at least %1*%2 monitor resolution to start the program.<byte value="xd"/>
Now the resolution is %3*%4.</source>
        <translation>Извините, для запуска программы нужно разрешение экрана не меньше %1*%2.<byte value="xd"/>
Сейчас разрешение %3*%4.</translation>
    </message>
    <message>
        <source>&amp;Keyboard Shortcuts...</source>
        <translation>&amp;Клавиши команд...</translation>
    </message>
</context>
<context>
    <name>FieldPrinter</name>
    <message>
        <source>Untitled</source>
        <translation>Без имени</translation>
    </message>
    <message>
        <source>%1 - page %2</source>
        <translation>%1 — страница %2</translation>
    </message>
</context>
<context>
    <name>FileInfo</name>
    <message>
        <source>None</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Read-only</source>
        <translation>Только чтение</translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation>Скрытый</translation>
    </message>
    <message>
        <source>Read-only, Hidden</source>
        <translation>Только чтение, скрытый</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Системный</translation>
    </message>
    <message>
        <source>Read-only, System</source>
        <translation>Только чтение, системный</translation>
    </message>
    <message>
        <source>Hidden, System</source>
        <translation>Скрытый, системный</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Архивный</translation>
    </message>
    <message>
        <source>Read-only, Archive</source>
        <translation>Только чтение, архивный</translation>
    </message>
    <message>
        <source>Hidden, Archive</source>
        <translation>Скрытый, архивный</translation>
    </message>
    <message>
        <source>System, Archive</source>
        <translation>Системный, архивный</translation>
    </message>
    <message>
        <source>Last changed: %1</source>
        <translation>Последнее изменение: %1</translation>
    </message>
    <message>
        <source>File size: %1 byte(s).</source>
        <translation>Размер файла: %1 байт.</translation>
    </message>
    <message>
        <source>File attributes: %1</source>
        <translation>Атрибуты файла: %1</translation>
    </message>
    <message>
        <source>Number of paragraphs: %1</source>
        <translation>Число абзацев: %1</translation>
    </message>
    <message>
        <source>Number of words (approx.): %1</source>
        <translation>Число слов (примерно): %1</translation>
    </message>
    <message>
        <source>An error occured. Make sure that the necessary file exists.</source>
        <translation>Произошла ошибка. Убедитесь, что нужный файл существует.</translation>
    </message>
</context>
<context>
    <name>FindInFiles</name>
    <message>
        <source>Nothing to find.</source>
        <translation>Искать нечего.</translation>
    </message>
    <message>
        <source>The search text is not valid.</source>
        <translation>Строка поиска недопустима.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>Папки %1 нет.</translation>
    </message>
    <message>
        <source>changed on disk since it was searched</source>
        <translation>изменён на диске после поиска</translation>
    </message>
    <message>
        <source>could not be read</source>
        <translation>не удалось прочитать</translation>
    </message>
</context>
<context>
    <name>FolderPane</name>
    <message>
        <source>Folder</source>
        <translation>Папка</translation>
    </message>
    <message>
        <source>Folder Pane</source>
        <translation>Панель папки</translation>
    </message>
    <message>
        <source>Filter: *.html *.css</source>
        <translation>Фильтр: *.html *.css</translation>
    </message>
    <message>
        <source>New File...</source>
        <translation>Новый файл...</translation>
    </message>
    <message>
        <source>New Folder...</source>
        <translation>Новая папка...</translation>
    </message>
    <message>
        <source>Rename...</source>
        <translation>Переименовать...</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Open in Browser</source>
        <translation>Открыть в браузере</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>Копировать путь</translation>
    </message>
    <message>
        <source>Show Hidden Files</source>
        <translation>Показывать скрытые файлы</translation>
    </message>
    <message>
        <source>Folder Pane - %1</source>
        <translation>Панель папки — %1</translation>
    </message>
    <message>
        <source>New File</source>
        <translation>Новый файл</translation>
    </message>
    <message>
        <source>File name:</source>
        <translation>Имя файла:</translation>
    </message>
    <message>
        <source>%1 cannot be created: %2.</source>
        <translation>Не удаётся создать %1: %2.</translation>
    </message>
    <message>
        <source>it exists already</source>
        <translation>он уже существует</translation>
    </message>
    <message>
        <source>not a file name</source>
        <translation>это не имя файла</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>Новая папка</translation>
    </message>
    <message>
        <source>Folder name:</source>
        <translation>Имя папки:</translation>
    </message>
    <message>
        <source>The folder %1 cannot be created.</source>
        <translation>Не удаётся создать папку %1.</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>New name:</source>
        <translation>Новое имя:</translation>
    </message>
    <message>
        <source>%1 cannot be renamed to %2.</source>
        <translation>Не удаётся переименовать %1 в %2.</translation>
    </message>
    <message>
        <source>Move %1 to the trash?</source>
        <translation>Переместить %1 в корзину?</translation>
    </message>
    <message>
        <source>%1 could not be moved to the trash.</source>
        <translation>Не удалось переместить %1 в корзину.</translation>
    </message>
</context>
<context>
    <name>Guide</name>
    <message>
        <source>The guide was not found (looked for %1 and in share/doc/tagloom).</source>
        <translation>Руководство не найдено (искали %1 и в share/doc/tagloom).</translation>
    </message>
    <message>
        <source>The guide %1 could not be opened in a browser.</source>
        <translation>Не удалось открыть руководство %1 в браузере.</translation>
    </message>
</context>
<context>
    <name>HtmlAssist</name>
    <message>
        <source>Close Tags as &amp;Typed</source>
        <translation>Закрывать теги при &amp;наборе</translation>
    </message>
    <message>
        <source>Close Tags &amp;Before Text</source>
        <translation>Закрывать теги &amp;перед текстом</translation>
    </message>
    <message>
        <source>&amp;Complete Tags</source>
        <translation>&amp;Дополнять теги</translation>
    </message>
    <message>
        <source>Highlight &amp;Matching Tags</source>
        <translation>Подсвечивать парные &amp;теги</translation>
    </message>
    <message>
        <source>Caret &amp;Inside Inserted Tags</source>
        <translation>&amp;Курсор внутри вставленных тегов</translation>
    </message>
    <message>
        <source>Code &amp;Folding</source>
        <translation>&amp;Сворачивание кода</translation>
    </message>
    <message>
        <source>Go to &amp;Matching Tag</source>
        <translation>К парному &amp;тегу</translation>
    </message>
    <message>
        <source>Select E&amp;lement</source>
        <translation>Выделить &amp;элемент</translation>
    </message>
    <message>
        <source>Fold &amp;All</source>
        <translation>Свернуть &amp;всё</translation>
    </message>
    <message>
        <source>&amp;Unfold All</source>
        <translation>&amp;Развернуть всё</translation>
    </message>
    <message>
        <source>&amp;HTML Assistance</source>
        <translation>Помощь по &amp;HTML</translation>
    </message>
    <message>
        <source>&amp;All Assistance On</source>
        <translation>&amp;Включить всю помощь</translation>
    </message>
    <message>
        <source>As &amp;Designed</source>
        <translation>Как &amp;задумано</translation>
    </message>
</context>
<context>
    <name>KeyboardShortcuts</name>
    <message>
        <source>%1 is already the key of &quot;%2&quot;.

Take it from &quot;%2&quot; and give it to &quot;%3&quot;?</source>
        <translation>%1 уже назначено команде «%2».

Забрать у «%2» и отдать команде «%3»?</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Клавиши команд</translation>
    </message>
</context>
<context>
    <name>Launcher</name>
    <message>
        <source>Error: %1</source>
        <translation>Ошибка: %1</translation>
    </message>
    <message>
        <source>The required program must be in the same directory as Tagloom</source>
        <translation>Нужная программа должна лежать в одной папке с Tagloom</translation>
    </message>
</context>
<context>
    <name>LookCommands</name>
    <message>
        <source>Follow the &amp;Desktop</source>
        <translation>Как у &amp;рабочего стола</translation>
    </message>
    <message>
        <source>Always &amp;Light</source>
        <translation>Всегда &amp;светлое</translation>
    </message>
    <message>
        <source>Always D&amp;ark</source>
        <translation>Всегда &amp;тёмное</translation>
    </message>
    <message>
        <source>Dar&amp;k Look</source>
        <translation>&amp;Тёмное оформление</translation>
    </message>
</context>
<context>
    <name>Preferences</name>
    <message>
        <source>Browse</source>
        <translation>Обзор</translation>
    </message>
    <message>
        <source>Programs (*)</source>
        <translation>Программы (*)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
</context>
<context>
    <name>Preview</name>
    <message>
        <source>The preview file %1 cannot be written: %2</source>
        <translation>Не удаётся записать файл просмотра %1: %2</translation>
    </message>
    <message>
        <source>the character &quot;%1&quot; (U+%2) cannot be written in %3</source>
        <translation>символ «%1» (U+%2) нельзя записать в кодировке %3</translation>
    </message>
    <message>
        <source>The quick preview cannot be shown: %1 cannot be started (%2).</source>
        <translation>Быстрый просмотр недоступен: не удаётся запустить %1 (%2).</translation>
    </message>
</context>
<context>
    <name>ReplaceInFiles</name>
    <message>
        <source>%1 replaced in %2 file(s)</source>
        <translation>Заменено: %1, файлов: %2</translation>
    </message>
    <message>
        <source> (%1 open in tabs, not saved yet)</source>
        <translation> (открытых во вкладках и ещё не сохранённых: %1)</translation>
    </message>
    <message>
        <source>Left alone:</source>
        <translation>Не тронуты:</translation>
    </message>
    <message>
        <source>changed in its tab since it was searched</source>
        <translation>изменён во вкладке после поиска</translation>
    </message>
    <message>
        <source>the replacement cannot be written in %1</source>
        <translation>замену нельзя записать в кодировке %1</translation>
    </message>
</context>
<context>
    <name>Resources</name>
    <message>
        <source>The function &quot;Quick Preview&quot; in Preview menu is based on Internet Explorer, so usually there is no need to start Internet Explorer for preview.<byte value="xd"/>
<byte value="xd"/>
The colors of text and background won&apos;t be saved into the file.</source>
        <translation>Функция «Быстрый просмотр» меню «Просмотр» основана на Internet Explorer, поэтому запускать Internet Explorer для просмотра обычно не нужно.<byte value="xd"/>
<byte value="xd"/>
Цвета текста и фона в файл не сохраняются.</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Paths</source>
        <translation>Пути</translation>
    </message>
    <message>
        <source>IE Path</source>
        <translation>IE:</translation>
    </message>
    <message>
        <source>Opera Path</source>
        <translation>Opera:</translation>
    </message>
    <message>
        <source>Mozilla Path</source>
        <translation>Mozilla:</translation>
    </message>
    <message>
        <source>Colors (applies only to main text field)</source>
        <translation>Цвета (только для основного поля текста)</translation>
    </message>
    <message>
        <source>Text...</source>
        <translation>Текст...</translation>
    </message>
    <message>
        <source>Background...</source>
        <translation>Фон...</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>Совет</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Picture width:</source>
        <translation>Ширина:</translation>
    </message>
    <message>
        <source>Picture height:</source>
        <translation>Высота:</translation>
    </message>
    <message>
        <source>Path:</source>
        <translation>Путь:</translation>
    </message>
    <message>
        <source>Alt text:</source>
        <translation>Текст alt:</translation>
    </message>
    <message>
        <source>Open a picture...</source>
        <translation>Рисунок...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Insert tag &amp;&amp; close</source>
        <translation>Вставить и закрыть</translation>
    </message>
    <message>
        <source>Note: Alt text replaces a picture when it cannot be displayed.</source>
        <translation>Текст alt виден вместо рисунка, если тот не показан.</translation>
    </message>
    <message>
        <source>Add Image Tool</source>
        <translation>Вставка рисунка</translation>
    </message>
    <message>
        <source>Font Master</source>
        <translation>Мастер шрифта</translation>
    </message>
    <message>
        <source>ToolTip (tags only!)</source>
        <translation>Подсказка (только теги!)</translation>
    </message>
    <message>
        <source>Color:</source>
        <translation>Цвет:</translation>
    </message>
    <message>
        <source>Background-color (CSS only!):</source>
        <translation>Цвет фона (только CSS!):</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Жирный</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Курсив</translation>
    </message>
    <message>
        <source>Insert as tags</source>
        <translation>Тегами</translation>
    </message>
    <message>
        <source>Insert as CSS...</source>
        <translation>Как CSS...</translation>
    </message>
    <message>
        <source>Font:</source>
        <translation>Шрифт:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Кегль:</translation>
    </message>
    <message>
        <source>Please enter a CSS object, to which the settings will be applied (for example, P or BODY -- without &lt; and &gt;)</source>
        <translation>Введите объект CSS, к которому применить настройки (например, P или BODY -- без &lt; и &gt;)</translation>
    </message>
    <message>
        <source>Please enter a CSS object</source>
        <translation>Введите объект CSS</translation>
    </message>
    <message>
        <source>DidaVevavu Tool</source>
        <translation>Мастер DidaVevavu</translation>
    </message>
    <message>
        <source>Attribute</source>
        <translation>Атрибут</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
    <message>
        <source>Result:</source>
        <translation>Результат:</translation>
    </message>
    <message>
        <source>&amp;Insert tag &amp;&amp; close</source>
        <translation>&amp;Вставить и закрыть</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <source>Quick Preview</source>
        <translation>Быстрый просмотр</translation>
    </message>
    <message>
        <source>Select the parameters you need, and then press &quot;Insert&quot;.</source>
        <translation>Выберите нужные параметры и нажмите «Вставить».</translation>
    </message>
    <message>
        <source>RuzedAzerar</source>
        <translation>RuzedAzerar</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>Строки</translation>
    </message>
    <message>
        <source>Cols</source>
        <translation>Столбцы</translation>
    </message>
    <message>
        <source>Align</source>
        <translation>Выравн.</translation>
    </message>
    <message>
        <source>Vertical Align</source>
        <translation>По вертик.</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Рамка</translation>
    </message>
    <message>
        <source>Cellpadding</source>
        <translation>Поля</translation>
    </message>
    <message>
        <source>Cellspacing</source>
        <translation>Интервал</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>BG Color</source>
        <translation>Цвет фона</translation>
    </message>
    <message>
        <source>Insert &amp;&amp;nbsp; to each cell</source>
        <translation>&amp;&amp;nbsp; в ячейки</translation>
    </message>
    <message>
        <source>Swatchly</source>
        <translation>Swatchly</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>Number of rows in the table</source>
        <translation>Число строк таблицы</translation>
    </message>
    <message>
        <source>Number of columns</source>
        <translation>Число столбцов</translation>
    </message>
    <message>
        <source>Table alignment</source>
        <translation>Выравнивание таблицы</translation>
    </message>
    <message>
        <source>Vertical alignment</source>
        <translation>Выравнивание по вертикали</translation>
    </message>
    <message>
        <source>Border of table (0 for none)</source>
        <translation>Рамка таблицы (0 — нет)</translation>
    </message>
    <message>
        <source>Space beetween border and text</source>
        <translation>Отступ от рамки до текста</translation>
    </message>
    <message>
        <source>Space beetween cells</source>
        <translation>Расстояние между ячейками</translation>
    </message>
    <message>
        <source>Table&apos;s height (% or pixels)</source>
        <translation>Высота (% или пикселы)</translation>
    </message>
    <message>
        <source>Table&apos;s width (% or pixels)</source>
        <translation>Ширина (% или пикселы)</translation>
    </message>
    <message>
        <source>Not Ozric Vell but BackGround</source>
        <translation>Не Озрик Велл, а фон</translation>
    </message>
    <message>
        <source>Otherwise, if the cell is empty, its border won&apos;t be displayed</source>
        <translation>Иначе у пустой ячейки не видна рамка</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Find What:</source>
        <translation>Найти:</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>Найти &amp;далее</translation>
    </message>
    <message>
        <source>Clear list of recent files (displayed in File menu)</source>
        <translation>Очистить список недавних файлов</translation>
    </message>
</context>
<context>
    <name>ResultsPane</name>
    <message>
        <source>Spelling</source>
        <translation>Орфография</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Сведения</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Результаты</translation>
    </message>
    <message>
        <source>Severity</source>
        <translation>Важность</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Строка</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>Столбец</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>(this document)</source>
        <translation>(этот документ)</translation>
    </message>
</context>
<context>
    <name>SearchCommands</name>
    <message>
        <source>Converting the charset...</source>
        <translation>Перекодировка...</translation>
    </message>
</context>
<context>
    <name>SiteCommands</name>
    <message>
        <source>Folder Pane</source>
        <translation>Панель папки</translation>
    </message>
    <message>
        <source>Open Folder...</source>
        <translation>Открыть папку...</translation>
    </message>
    <message>
        <source>Find in Files...</source>
        <translation>Найти в файлах...</translation>
    </message>
    <message>
        <source>Check Links</source>
        <translation>Проверить ссылки</translation>
    </message>
    <message>
        <source>Next Result</source>
        <translation>Следующий результат</translation>
    </message>
    <message>
        <source>Previous Result</source>
        <translation>Предыдущий результат</translation>
    </message>
    <message>
        <source>Find Results</source>
        <translation>Результаты поиска</translation>
    </message>
    <message>
        <source>Broken Links</source>
        <translation>Битые ссылки</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Открыть папку</translation>
    </message>
    <message>
        <source>Save the page or open a folder first.</source>
        <translation>Сначала сохраните страницу или откройте папку.</translation>
    </message>
    <message>
        <source>%1 cannot be read.</source>
        <translation>Не удаётся прочитать %1.</translation>
    </message>
</context>
<context>
    <name>SiteResultsPane</name>
    <message>
        <source>Replace Ticked...</source>
        <translation>Заменить отмеченное...</translation>
    </message>
    <message>
        <source>Searching for &quot;%1&quot;...</source>
        <translation>Поиск «%1»...</translation>
    </message>
    <message>
        <source>Searching... %1</source>
        <translation>Поиск... %1</translation>
    </message>
    <message>
        <source>; %1 files searched</source>
        <translation>; просмотрено файлов: %1</translation>
    </message>
    <message>
        <source>; skipped: %1 binary, %2 too large, %3 unreadable</source>
        <translation>; пропущено: двоичных %1, слишком больших %2, нечитаемых %3</translation>
    </message>
    <message>
        <source> (stopped)</source>
        <translation> (остановлено)</translation>
    </message>
    <message>
        <source> (stopped at the first %1 hits)</source>
        <translation> (остановлено на первых %1 совпадениях)</translation>
    </message>
    <message>
        <source>(nothing)</source>
        <translation>(ничего)</translation>
    </message>
    <message>
        <source>%1=&quot;%2&quot;: %3 is missing</source>
        <translation>%1=&quot;%2&quot;: нет %3</translation>
    </message>
    <message>
        <source>No broken links.</source>
        <translation>Битых ссылок нет.</translation>
    </message>
    <message>
        <source>%1 broken links</source>
        <translation>Битых ссылок: %1</translation>
    </message>
    <message>
        <source>%1 of %2 ticked to replace in %3 files</source>
        <translation>К замене отмечено %1 из %2, файлов: %3</translation>
    </message>
    <message>
        <source>%1 hits in %2 files</source>
        <translation>Совпадений: %1, файлов: %2</translation>
    </message>
</context>
<context>
    <name>SpellMarker</name>
    <message>
        <source>(no suggestions)</source>
        <translation>(нет вариантов)</translation>
    </message>
    <message>
        <source>Add to Dictionary</source>
        <translation>Добавить в словарь</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Пропустить</translation>
    </message>
</context>
<context>
    <name>TabCommands</name>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Save document?</source>
        <translation>Сохранить документ?</translation>
    </message>
    <message>
        <source>Document Not Saved</source>
        <translation>Документ не сохранён</translation>
    </message>
    <message>
        <source>Not found, so not reopened: %1</source>
        <translation>Не найдены и потому не открыты: %1</translation>
    </message>
    <message>
        <source>Close &amp;Others</source>
        <translation>Закрыть &amp;остальные</translation>
    </message>
    <message>
        <source>&amp;Copy Path</source>
        <translation>&amp;Копировать путь</translation>
    </message>
    <message>
        <source>Open Containing &amp;Folder</source>
        <translation>Открыть &amp;папку</translation>
    </message>
</context>
<context>
    <name>TagTexts</name>
    <message>
        <source>Inserts a hyperlink or an anchor</source>
        <translation>Вставляет ссылку или якорь</translation>
    </message>
    <message>
        <source>Makes text bold</source>
        <translation>Делает текст жирным</translation>
    </message>
    <message>
        <source>Makes font size bigger</source>
        <translation>Увеличивает шрифт</translation>
    </message>
    <message>
        <source>New line</source>
        <translation>Новая строка</translation>
    </message>
    <message>
        <source>Makes hypertext centered</source>
        <translation>Выравнивает по центру</translation>
    </message>
    <message>
        <source>Insert a new text block</source>
        <translation>Вставляет новый блок текста</translation>
    </message>
    <message>
        <source>Changes font properties</source>
        <translation>Меняет свойства шрифта</translation>
    </message>
    <message>
        <source>Makes a header</source>
        <translation>Создаёт заголовок</translation>
    </message>
    <message>
        <source>Inserts a horizontal line</source>
        <translation>Вставляет горизонтальную линию</translation>
    </message>
    <message>
        <source>Makes the text italic</source>
        <translation>Делает текст курсивом</translation>
    </message>
    <message>
        <source>Adds an image</source>
        <translation>Добавляет рисунок</translation>
    </message>
    <message>
        <source>A new list item</source>
        <translation>Новый элемент списка</translation>
    </message>
    <message>
        <source>Inserts metatags. They won&apos;t be displayed in browser</source>
        <translation>Вставляет метатеги. Браузер их не показывает</translation>
    </message>
    <message>
        <source>Creates a new ordered list</source>
        <translation>Создаёт нумерованный список</translation>
    </message>
    <message>
        <source>Simply a new paragraph</source>
        <translation>Просто новый абзац</translation>
    </message>
    <message>
        <source>Marks the text as pre-formatted</source>
        <translation>Помечает текст как preformatted</translation>
    </message>
    <message>
        <source>Decreases font size</source>
        <translation>Уменьшает шрифт</translation>
    </message>
    <message>
        <source>Makes the text strike-through</source>
        <translation>Делает текст зачёркнутым</translation>
    </message>
    <message>
        <source>Subscript</source>
        <translation>Нижний индекс</translation>
    </message>
    <message>
        <source>Superscript</source>
        <translation>Верхний индекс</translation>
    </message>
    <message>
        <source>Creates a cell in the table</source>
        <translation>Создаёт ячейку таблицы</translation>
    </message>
    <message>
        <source>Begins a new row in the table</source>
        <translation>Начинает строку таблицы</translation>
    </message>
    <message>
        <source>Creates a header in table</source>
        <translation>Создаёт заголовок таблицы</translation>
    </message>
    <message>
        <source>Makes the text underlined</source>
        <translation>Делает текст подчёркнутым</translation>
    </message>
    <message>
        <source>Creates unsorted list</source>
        <translation>Создаёт маркированный список</translation>
    </message>
    <message>
        <source>H1 - the biggest,</source>
        <translation>H1 — самый крупный,</translation>
    </message>
    <message>
        <source>H6 - the smallest</source>
        <translation>H6 — самый мелкий</translation>
    </message>
    <message>
        <source>To insert &lt;br&gt;,</source>
        <translation>Чтобы вставить &lt;br&gt;,</translation>
    </message>
    <message>
        <source>press Shift+Enter</source>
        <translation>нажмите Shift+Enter</translation>
    </message>
    <message>
        <source>Start Font Tool</source>
        <translation>Мастер шрифта</translation>
    </message>
    <message>
        <source>Line color is supported by</source>
        <translation>Цвет линии понимает</translation>
    </message>
    <message>
        <source>Internet Explorer only.</source>
        <translation>только Internet Explorer.</translation>
    </message>
    <message>
        <source>Start DurAviri Tool</source>
        <translation>Запустить DurAviri</translation>
    </message>
    <message>
        <source>Start DidaVevavu Tool</source>
        <translation>Запустить DidaVevavu</translation>
    </message>
</context>
<context>
    <name>ViewCommands</name>
    <message>
        <source>Syntax highlighting is off for texts over %1 MB.</source>
        <translation>Подсветка синтаксиса отключена для текстов больше %1 МБ.</translation>
    </message>
    <message>
        <source>Line %1, column %2, %3 characters selected</source>
        <translation>Строка %1, столбец %2, выделено символов: %3</translation>
    </message>
    <message>
        <source>Line %1, column %2</source>
        <translation>Строка %1, столбец %2</translation>
    </message>
</context>
<context>
    <name>frmAdvancedFind</name>
    <message>
        <source>Perl-style regular expression; ^ and $ match at every line end.
In the replacement: \1 to \9 put in what the groups caught, \0 the whole match,
\\ a backslash, \n \r \t a line feed, a carriage return, a tab.</source>
        <translation>Регулярное выражение в стиле Perl; ^ и $ совпадают у каждого конца строки.
В замене: \1 ... \9 вставляют найденное группами, \0 — всё совпадение,
\\ — обратную косую черту, \n \r \t — перевод строки, возврат каретки, табуляцию.</translation>
    </message>
    <message>
        <source>Advanced Find &amp; Replace</source>
        <translation>Расширенный поиск и замена</translation>
    </message>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation>&amp;Найти:</translation>
    </message>
    <message>
        <source>Re&amp;place with:</source>
        <translation>Замени&amp;ть на:</translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation>&amp;Учитывать регистр</translation>
    </message>
    <message>
        <source>&amp;Whole words only</source>
        <translation>&amp;Слово целиком</translation>
    </message>
    <message>
        <source>Regular e&amp;xpression</source>
        <translation>Р&amp;егулярное выражение</translation>
    </message>
    <message>
        <source>Wrap ar&amp;ound</source>
        <translation>По &amp;кругу</translation>
    </message>
    <message>
        <source>In &amp;selection only</source>
        <translation>Только в в&amp;ыделенном</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Направление</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>Ввер&amp;х</translation>
    </message>
    <message>
        <source>&amp;Down</source>
        <translation>Вн&amp;из</translation>
    </message>
    <message>
        <source>&amp;Find Next</source>
        <translation>Найти &amp;далее</translation>
    </message>
    <message>
        <source>Find Pre&amp;vious</source>
        <translation>Найти &amp;ранее</translation>
    </message>
    <message>
        <source>Find A&amp;ll</source>
        <translation>Н&amp;айти все</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>За&amp;менить</translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation>Заменить &amp;все</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>Nothing to find: the search text is empty</source>
        <translation>Искать нечего: строка поиска пуста</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 из %2</translation>
    </message>
    <message>
        <source>1 match</source>
        <translation>Совпадений: 1</translation>
    </message>
    <message>
        <source>%1 matches</source>
        <translation>Совпадений: %1</translation>
    </message>
    <message>
        <source>Select the text to search in first</source>
        <translation>Сначала выделите текст, в котором искать</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>не найдено</translation>
    </message>
    <message>
        <source>passed the top; went on from the end</source>
        <translation>достигнуто начало; поиск продолжен с конца</translation>
    </message>
    <message>
        <source>passed the end; went on from the top</source>
        <translation>достигнут конец; поиск продолжен с начала</translation>
    </message>
    <message>
        <source>1 replaced; no further match</source>
        <translation>Заменено: 1; больше совпадений нет</translation>
    </message>
    <message>
        <source>Replacing...</source>
        <translation>Замена...</translation>
    </message>
    <message>
        <source>%1 replaced</source>
        <translation>Заменено: %1</translation>
    </message>
    <message>
        <source>Finding...</source>
        <translation>Поиск...</translation>
    </message>
    <message>
        <source>The text changed; Find All stopped</source>
        <translation>Текст изменился; поиск всех остановлен</translation>
    </message>
    <message>
        <source>1 found</source>
        <translation>Найдено: 1</translation>
    </message>
    <message>
        <source>%1 found</source>
        <translation>Найдено: %1</translation>
    </message>
</context>
<context>
    <name>frmDidaVevavuTool</name>
    <message>
        <source>Select whether a meta tag will be transmitted as a part of HTTP header or not.</source>
        <translation>Выберите, передаётся ли метатег как часть заголовка HTTP.</translation>
    </message>
</context>
<context>
    <name>frmDurAviriTool</name>
    <message>
        <source>All picture files (*.bmp *.jpg *.gif)</source>
        <translation>Все рисунки (*.bmp *.jpg *.gif)</translation>
    </message>
    <message>
        <source>Bitmaps (*.bmp)</source>
        <translation>Рисунки BMP (*.bmp)</translation>
    </message>
    <message>
        <source>JPEGs (*.jpg)</source>
        <translation>Рисунки JPEG (*.jpg)</translation>
    </message>
    <message>
        <source>GIFs (*.gif)</source>
        <translation>Рисунки GIF (*.gif)</translation>
    </message>
    <message>
        <source>PNG pictures (*.png)</source>
        <translation>Рисунки PNG (*.png)</translation>
    </message>
    <message>
        <source>JPEG pictures (*.jpeg)</source>
        <translation>Рисунки JPEG (*.jpeg)</translation>
    </message>
    <message>
        <source>WebP pictures (*.webp)</source>
        <translation>Рисунки WebP (*.webp)</translation>
    </message>
    <message>
        <source>SVG pictures (*.svg)</source>
        <translation>Рисунки SVG (*.svg)</translation>
    </message>
    <message>
        <source>Picture cannot be displayed</source>
        <translation>Рисунок не может быть показан</translation>
    </message>
</context>
<context>
    <name>frmEncoding</name>
    <message>
        <source>&amp;Use for new documents</source>
        <translation>Для &amp;новых документов</translation>
    </message>
</context>
<context>
    <name>frmEntityOptions</name>
    <message>
        <source>Characters to Entities</source>
        <translation>Символы в сущности</translation>
    </message>
    <message>
        <source>Leave &amp;ASCII alone</source>
        <translation>Не трогать &amp;ASCII</translation>
    </message>
    <message>
        <source>When off, &amp; &lt; &gt; &quot; become &amp;amp; &amp;lt; &amp;gt; &amp;quot;</source>
        <translation>Если выключено, &amp; &lt; &gt; &quot; становятся &amp;amp; &amp;lt; &amp;gt; &amp;quot;</translation>
    </message>
    <message>
        <source>Leave characters the page&apos;s &amp;encoding can hold alone</source>
        <translation>Не трогать символы из &amp;кодировки страницы</translation>
    </message>
</context>
<context>
    <name>frmFindInFiles</name>
    <message>
        <source>Find in Files</source>
        <translation>Найти в файлах</translation>
    </message>
    <message>
        <source>Match case</source>
        <translation>Учитывать регистр</translation>
    </message>
    <message>
        <source>Whole words only</source>
        <translation>Слово целиком</translation>
    </message>
    <message>
        <source>Regular expression</source>
        <translation>Регулярное выражение</translation>
    </message>
    <message>
        <source>In all sub-folders</source>
        <translation>Во всех вложенных папках</translation>
    </message>
    <message>
        <source>Hidden files and folders</source>
        <translation>Скрытые файлы и папки</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Поиск</translation>
    </message>
    <message>
        <source>Replace...</source>
        <translation>Заменить...</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Find what:</source>
        <translation>Найти:</translation>
    </message>
    <message>
        <source>Replace with:</source>
        <translation>Заменить на:</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Папка:</translation>
    </message>
    <message>
        <source>Files:</source>
        <translation>Файлы:</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Папка</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Остановлено</translation>
    </message>
    <message>
        <source>%1 hits in %2 files</source>
        <translation>Совпадений: %1, файлов: %2</translation>
    </message>
    <message>
        <source> (the first %1 only)</source>
        <translation> (только первые %1)</translation>
    </message>
    <message>
        <source>Searching...</source>
        <translation>Поиск...</translation>
    </message>
    <message>
        <source>Nothing is ticked to replace.</source>
        <translation>Для замены ничего не отмечено.</translation>
    </message>
    <message>
        <source>Replace %1 occurrence(s) of &quot;%2&quot; with &quot;%3&quot; in %4 file(s)?</source>
        <translation>Заменить «%2» на «%3» (вхождений: %1) в файлах (%4)?</translation>
    </message>
    <message>
        <source>%1 replaced</source>
        <translation>Заменено: %1</translation>
    </message>
</context>
<context>
    <name>frmFindReplace</name>
    <message>
        <source>Find &amp; Replace</source>
        <translation>Поиск и замена</translation>
    </message>
    <message>
        <source>Find What:</source>
        <translation>Найти:</translation>
    </message>
    <message>
        <source>Replace with:</source>
        <translation>Заменить на:</translation>
    </message>
    <message>
        <source>&amp;Find Next</source>
        <translation>Найти &amp;далее</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>За&amp;менить</translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation>Заменить &amp;все</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <source>Replacing...</source>
        <translation>Замена...</translation>
    </message>
</context>
<context>
    <name>frmFontTool</name>
    <message>
        <source>&quot;Fuck&quot; is a very bad word. Don&apos;t use it.</source>
        <translation>«Fuck» — очень плохое слово. Не используйте его.</translation>
    </message>
    <message>
        <source>To get colors in #xxxxxx format, use Swatchly.<byte value="xd"/>
Do you want to start it now?</source>
        <translation>Цвета в формате #xxxxxx подберёт Swatchly.<byte value="xd"/>
Запустить его сейчас?</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>Совет</translation>
    </message>
</context>
<context>
    <name>frmFontToolEnterObject</name>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>frmKeyboardShortcuts</name>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Клавиши команд</translation>
    </message>
    <message>
        <source>&amp;Find command:</source>
        <translation>&amp;Найти команду:</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Команда</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Клавиши</translation>
    </message>
    <message>
        <source>&amp;New key:</source>
        <translation>Н&amp;овая клавиша:</translation>
    </message>
    <message>
        <source>&amp;Assign</source>
        <translation>&amp;Применить</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>&amp;Убрать</translation>
    </message>
    <message>
        <source>&amp;Reset to Designed</source>
        <translation>&amp;Вернуть исходные</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <source>Designed: %1</source>
        <translation>Исходные: %1</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(нет)</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>File size:</source>
        <translation>Размер:</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Создать</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Открыть...</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Сохранить &amp;как...</translation>
    </message>
    <message>
        <source>Reopen with En&amp;coding...</source>
        <translation>Открыть в кодиро&amp;вке...</translation>
    </message>
    <message>
        <source>Save with Encodin&amp;g...</source>
        <translation>Сохранить в ко&amp;дировке...</translation>
    </message>
    <message>
        <source>File Info</source>
        <translation>Сведения о файле</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>В&amp;ыход</translation>
    </message>
    <message>
        <source>New &amp;Tab</source>
        <translation>&amp;Новая вкладка</translation>
    </message>
    <message>
        <source>Open in New Ta&amp;b...</source>
        <translation>Открыть во вкладк&amp;е...</translation>
    </message>
    <message>
        <source>Save A&amp;ll</source>
        <translation>Со&amp;хранить все</translation>
    </message>
    <message>
        <source>Clos&amp;e Tab</source>
        <translation>&amp;Закрыть вкладку</translation>
    </message>
    <message>
        <source>Open &amp;Files in New Tabs</source>
        <translation>Открывать &amp;файлы во вкладках</translation>
    </message>
    <message>
        <source>L&amp;ine Ends</source>
        <translation>Концы с&amp;трок</translation>
    </message>
    <message>
        <source>&amp;LF (Linux, macOS)</source>
        <translation>&amp;LF (Linux, macOS)</translation>
    </message>
    <message>
        <source>&amp;CR LF (Windows)</source>
        <translation>&amp;CR LF (Windows)</translation>
    </message>
    <message>
        <source>C&amp;R (old Mac)</source>
        <translation>C&amp;R (старый Mac)</translation>
    </message>
    <message>
        <source>File operations</source>
        <translation>Операции с файлами</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Вырезать</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Вставить</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Выделить всё</translation>
    </message>
    <message>
        <source>Find...</source>
        <translation>Найти...</translation>
    </message>
    <message>
        <source>Find &amp;&amp; Replace</source>
        <translation>Найти и заменить</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Настройки...</translation>
    </message>
    <message>
        <source>Many &amp;Undo Levels</source>
        <translation>&amp;Многоуровневая отмена</translation>
    </message>
    <message>
        <source>Tags &amp;Wrap Selection</source>
        <translation>Теги &amp;вокруг выделения</translation>
    </message>
    <message>
        <source>&amp;Advanced Find &amp;&amp; Replace...</source>
        <translation>&amp;Расширенный поиск и замена...</translation>
    </message>
    <message>
        <source>Characters to &amp;Entities</source>
        <translation>Символы в &amp;сущности</translation>
    </message>
    <message>
        <source>E&amp;ntities to Characters</source>
        <translation>С&amp;ущности в символы</translation>
    </message>
    <message>
        <source>&amp;Insert</source>
        <translation>&amp;Вставка</translation>
    </message>
    <message>
        <source>HTML template</source>
        <translation>Шаблон HTML</translation>
    </message>
    <message>
        <source>Date &amp;&amp; Time</source>
        <translation>Дата и время</translation>
    </message>
    <message>
        <source>Date Only</source>
        <translation>Только дата</translation>
    </message>
    <message>
        <source>Time only</source>
        <translation>Только время</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Сервис</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Шрифт</translation>
    </message>
    <message>
        <source>DurAviri</source>
        <translation>DurAviri</translation>
    </message>
    <message>
        <source>DidaVevavu</source>
        <translation>DidaVevavu</translation>
    </message>
    <message>
        <source>RuzedAzerar</source>
        <translation>RuzedAzerar</translation>
    </message>
    <message>
        <source>Swatchly</source>
        <translation>Swatchly</translation>
    </message>
    <message>
        <source>Stylewright</source>
        <translation>Stylewright</translation>
    </message>
    <message>
        <source>Leanpage</source>
        <translation>Leanpage</translation>
    </message>
    <message>
        <source>Glyphbox</source>
        <translation>Glyphbox</translation>
    </message>
    <message>
        <source>Snipforge</source>
        <translation>Snipforge</translation>
    </message>
    <message>
        <source>&amp;Other</source>
        <translation>&amp;Другое</translation>
    </message>
    <message>
        <source>Case</source>
        <translation>Регистр</translation>
    </message>
    <message>
        <source>Transform to uppercase</source>
        <translation>В верхний регистр</translation>
    </message>
    <message>
        <source>Transform to lowercase</source>
        <translation>В нижний регистр</translation>
    </message>
    <message>
        <source>Random</source>
        <translation>Случайный</translation>
    </message>
    <message>
        <source>Convert Charset</source>
        <translation>Перекодировать</translation>
    </message>
    <message>
        <source>Windows-1251 --&gt; KOI-8R</source>
        <translation>Windows-1251 --&gt; KOI-8R</translation>
    </message>
    <message>
        <source>KOI8-R --&gt; Windows-1251</source>
        <translation>KOI8-R --&gt; Windows-1251</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>Просмот&amp;р</translation>
    </message>
    <message>
        <source>IE</source>
        <translation>IE</translation>
    </message>
    <message>
        <source>Opera</source>
        <translation>Opera</translation>
    </message>
    <message>
        <source>Mozilla</source>
        <translation>Mozilla</translation>
    </message>
    <message>
        <source>Quick Preview</source>
        <translation>Быстрый просмотр</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>В&amp;ид</translation>
    </message>
    <message>
        <source>Syntax &amp;Highlighting</source>
        <translation>&amp;Подсветка синтаксиса</translation>
    </message>
    <message>
        <source>Line &amp;Numbers</source>
        <translation>&amp;Номера строк</translation>
    </message>
    <message>
        <source>&amp;Caret Position</source>
        <translation>Положение &amp;курсора</translation>
    </message>
    <message>
        <source>&amp;Live Preview</source>
        <translation>&amp;Живой просмотр</translation>
    </message>
    <message>
        <source>&amp;Remember Window Size</source>
        <translation>&amp;Запоминать размер окна</translation>
    </message>
    <message>
        <source>Show File Name in &amp;Title</source>
        <translation>&amp;Имя файла в заголовке</translation>
    </message>
    <message>
        <source>Restore Open &amp;Documents</source>
        <translation>Восстанавливать открытые &amp;документы</translation>
    </message>
    <message>
        <source>Use One &amp;Window</source>
        <translation>&amp;Одно окно</translation>
    </message>
    <message>
        <source>Ne&amp;xt Tab</source>
        <translation>Сл&amp;едующая вкладка</translation>
    </message>
    <message>
        <source>&amp;Previous Tab</source>
        <translation>Предыдущ&amp;ая вкладка</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Спр&amp;авка</translation>
    </message>
    <message>
        <source>| Comments,     |</source>
        <translation>| Замечания,    |</translation>
    </message>
    <message>
        <source>| questions,      |</source>
        <translation>| вопросы,         |</translation>
    </message>
    <message>
        <source>| suggestions?  |</source>
        <translation>| предложения? |</translation>
    </message>
    <message>
        <source>| Send them to |</source>
        <translation>| Пишите на:     |</translation>
    </message>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>File size: %1 bytes.</source>
        <translation>Размер: %1 байт.</translation>
    </message>
    <message>
        <source>The document could not be saved. The editor stays open, so that it can be saved under another name.</source>
        <translation>Не удалось сохранить документ. Редактор остаётся открытым, чтобы документ можно было сохранить под другим именем.</translation>
    </message>
    <message>
        <source>Save document?</source>
        <translation>Сохранить документ?</translation>
    </message>
    <message>
        <source>Document Not Saved</source>
        <translation>Документ не сохранён</translation>
    </message>
    <message>
        <source>Guide</source>
        <translation>Руководство</translation>
    </message>
</context>
<context>
    <name>frmPreferences</name>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>frmQuickPreviewWithFuckinIE</name>
    <message>
        <source>This build has no embedded browser.</source>
        <translation>В этой сборке нет встроенного браузера.</translation>
    </message>
</context>
<context>
    <name>frmRuzedAzerar</name>
    <message>
        <source>Rows and Cols must be numbers not greater than %1.</source>
        <translation>Строк и столбцов может быть не больше %1.</translation>
    </message>
</context>
<context>
    <name>frmSplashScreen</name>
    <message>
        <source>Version: %1.%2 build %3</source>
        <translation>Версия: %1.%2, сборка %3</translation>
    </message>
    <message>
        <source>is being loaded. Please wait...</source>
        <translation>загружается. Подождите...</translation>
    </message>
    <message>
        <source>Release date: %1</source>
        <translation>Дата выпуска: %1</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Tagloom, an editor for writing web pages by hand.</source>
        <translation>Tagloom — редактор для написания веб-страниц вручную.</translation>
    </message>
</context>
<context>
    <name>quickpreview</name>
    <message>
        <source>Quick Preview</source>
        <translation>Быстрый просмотр</translation>
    </message>
</context>
</TS>
