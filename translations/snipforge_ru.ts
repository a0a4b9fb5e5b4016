<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>snipforge::Form1</name>
    <message>
        <source>Must be inside tag:</source>
        <translation>Внутри тега:</translation>
    </message>
    <message>
        <source>Code:</source>
        <translation>Код:</translation>
    </message>
    <message>
        <source>Copy to clipboard</source>
        <translation>Копировать в буфер</translation>
    </message>
    <message>
        <source>Comments:</source>
        <translation>Примечания:</translation>
    </message>
</context>
<context>
    <name>snippets</name>
    <message>
        <source>(none: the whole file)</source>
        <translation>(нет: весь файл)</translation>
    </message>
    <message>
        <source>Page skeleton (HTML 4.01)</source>
        <translation>Каркас страницы (HTML 4.01)</translation>
    </message>
    <message>
        <source>Page skeleton (HTML5)</source>
        <translation>Каркас страницы (HTML5)</translation>
    </message>
    <message>
        <source>Character set: windows-1251</source>
        <translation>Кодировка: windows-1251</translation>
    </message>
    <message>
        <source>Character set: KOI8-R</source>
        <translation>Кодировка: KOI8-R</translation>
    </message>
    <message>
        <source>Character set: UTF-8 (HTML5)</source>
        <translation>Кодировка: UTF-8 (HTML5)</translation>
    </message>
    <message>
        <source>Meta: description and keywords</source>
        <translation>Meta: описание и ключевые слова</translation>
    </message>
    <message>
        <source>Meta: author and robots</source>
        <translation>Meta: автор и роботы</translation>
    </message>
    <message>
        <source>Meta: refresh / redirect</source>
        <translation>Meta: обновление / перенаправление</translation>
    </message>
    <message>
        <source>Meta: viewport for phones</source>
        <translation>Meta: область просмотра для телефонов</translation>
    </message>
    <message>
        <source>Base address and target</source>
        <translation>Базовый адрес и цель</translation>
    </message>
    <message>
        <source>Favicon</source>
        <translation>Значок сайта</translation>
    </message>
    <message>
        <source>External stylesheet</source>
        <translation>Внешняя таблица стилей</translation>
    </message>
    <message>
        <source>Style block</source>
        <translation>Блок стилей</translation>
    </message>
    <message>
        <source>External script</source>
        <translation>Внешний сценарий</translation>
    </message>
    <message>
        <source>Script block with noscript</source>
        <translation>Блок сценария с noscript</translation>
    </message>
    <message>
        <source>Table with header row</source>
        <translation>Таблица со строкой заголовков</translation>
    </message>
    <message>
        <source>Table with caption and sections</source>
        <translation>Таблица с подписью и разделами</translation>
    </message>
    <message>
        <source>Table row</source>
        <translation>Строка таблицы</translation>
    </message>
    <message>
        <source>Form skeleton</source>
        <translation>Каркас формы</translation>
    </message>
    <message>
        <source>Text field with label</source>
        <translation>Текстовое поле с подписью</translation>
    </message>
    <message>
        <source>Password field</source>
        <translation>Поле пароля</translation>
    </message>
    <message>
        <source>Check boxes and radio buttons</source>
        <translation>Флажки и переключатели</translation>
    </message>
    <message>
        <source>Drop-down list</source>
        <translation>Раскрывающийся список</translation>
    </message>
    <message>
        <source>Text area</source>
        <translation>Многострочное поле</translation>
    </message>
    <message>
        <source>Submit and reset buttons</source>
        <translation>Кнопки отправки и сброса</translation>
    </message>
    <message>
        <source>Hidden field</source>
        <translation>Скрытое поле</translation>
    </message>
    <message>
        <source>File upload</source>
        <translation>Загрузка файла</translation>
    </message>
    <message>
        <source>Unordered list</source>
        <translation>Маркированный список</translation>
    </message>
    <message>
        <source>Ordered list</source>
        <translation>Нумерованный список</translation>
    </message>
    <message>
        <source>Definition list</source>
        <translation>Список определений</translation>
    </message>
    <message>
        <source>List item</source>
        <translation>Элемент списка</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Ссылка</translation>
    </message>
    <message>
        <source>Link to a new window</source>
        <translation>Ссылка в новом окне</translation>
    </message>
    <message>
        <source>E-mail link</source>
        <translation>Ссылка на e-mail</translation>
    </message>
    <message>
        <source>Anchor and link to it</source>
        <translation>Якорь и ссылка на него</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Рисунок</translation>
    </message>
    <message>
        <source>Image as a link</source>
        <translation>Рисунок-ссылка</translation>
    </message>
    <message>
        <source>Inline frame</source>
        <translation>Встроенный фрейм</translation>
    </message>
    <message>
        <source>Embedded video</source>
        <translation>Встроенное видео</translation>
    </message>
    <message>
        <source>Embedded sound</source>
        <translation>Встроенный звук</translation>
    </message>
    <message>
        <source>A complete HTML 4.01 Transitional page: replace the title and write the content inside &lt;body&gt;.</source>
        <translation>Полная страница HTML 4.01 Transitional: замените заголовок и напишите содержимое внутри &lt;body&gt;.</translation>
    </message>
    <message>
        <source>A minimal HTML5 page with its character set, viewport and title.</source>
        <translation>Минимальная страница HTML5 с кодировкой, областью просмотра и заголовком.</translation>
    </message>
    <message>
        <source>Tells the browser the page is written in the Cyrillic code page windows-1251; put it first in &lt;head&gt;.</source>
        <translation>Сообщает браузеру, что страница записана в кириллической кодировке windows-1251; ставьте первым в &lt;head&gt;.</translation>
    </message>
    <message>
        <source>For pages saved in KOI8-R; the declared set must match the bytes of the file.</source>
        <translation>Для страниц, сохранённых в KOI8-R; объявленная кодировка должна совпадать с байтами файла.</translation>
    </message>
    <message>
        <source>The short HTML5 form; it must come within the first 1024 bytes of the page.</source>
        <translation>Краткая форма HTML5; должна стоять в первых 1024 байтах страницы.</translation>
    </message>
    <message>
        <source>Search engines show the description under the page title; keep it under about 160 characters.</source>
        <translation>Поисковые системы показывают описание под заголовком страницы; не длиннее примерно 160 символов.</translation>
    </message>
    <message>
        <source>Names the author and tells robots whether to index the page and follow its links.</source>
        <translation>Называет автора и говорит роботам, индексировать ли страницу и переходить ли по её ссылкам.</translation>
    </message>
    <message>
        <source>Loads another address after 5 seconds; use 0 for an immediate redirect.</source>
        <translation>Загружает другой адрес через 5 секунд; 0 — немедленное перенаправление.</translation>
    </message>
    <message>
        <source>Makes phones lay the page out at the device width instead of a zoomed-out desktop width.</source>
        <translation>Телефоны раскладывают страницу по ширине устройства, а не по уменьшенной ширине настольного экрана.</translation>
    </message>
    <message>
        <source>Relative links resolve against href; target makes every link open in the named window.</source>
        <translation>Относительные ссылки отсчитываются от href; target открывает каждую ссылку в названном окне.</translation>
    </message>
    <message>
        <source>The small icon in the browser tab; 16x16 or 32x32 pixels, .ico or .png.</source>
        <translation>Маленький значок на вкладке браузера; 16x16 или 32x32 точки, .ico или .png.</translation>
    </message>
    <message>
        <source>Links a .css file; several pages can share one stylesheet.</source>
        <translation>Подключает файл .css; одна таблица стилей может служить нескольким страницам.</translation>
    </message>
    <message>
        <source>Rules for this page only; the comment markers hide the rules from very old browsers.</source>
        <translation>Правила только для этой страницы; знаки комментария прячут правила от очень старых браузеров.</translation>
    </message>
    <message>
        <source>Loads a script file; the closing tag is required even though the element is empty.</source>
        <translation>Загружает файл сценария; закрывающий тег обязателен, хотя элемент пуст.</translation>
    </message>
    <message>
        <source>The noscript part is shown only when scripts are switched off.</source>
        <translation>Часть noscript показывается, только когда сценарии выключены.</translation>
    </message>
    <message>
        <source>A simple bordered table; th cells are the column headings, td cells the data.</source>
        <translation>Простая таблица с рамкой; ячейки th — заголовки столбцов, ячейки td — данные.</translation>
    </message>
    <message>
        <source>caption, thead, tfoot and tbody; colspan joins cells across columns.</source>
        <translation>caption, thead, tfoot и tbody; colspan объединяет ячейки нескольких столбцов.</translation>
    </message>
    <message>
        <source>One more row of three cells for an existing table.</source>
        <translation>Ещё одна строка из трёх ячеек для готовой таблицы.</translation>
    </message>
    <message>
        <source>action names the address that receives the fields; method post sends them in the request body.</source>
        <translation>action задаёт адрес, который получает поля; method post передаёт их в теле запроса.</translation>
    </message>
    <message>
        <source>Clicking the label puts the cursor in the field; the name is what the server receives.</source>
        <translation>Щелчок по подписи ставит курсор в поле; name — то, что получает сервер.</translation>
    </message>
    <message>
        <source>The typed characters are shown as dots; send such forms over https only.</source>
        <translation>Набранные символы показываются точками; отправляйте такие формы только по https.</translation>
    </message>
    <message>
        <source>Radio buttons with the same name exclude each other; check boxes are independent.</source>
        <translation>Переключатели с одинаковым name исключают друг друга; флажки независимы.</translation>
    </message>
    <message>
        <source>A select box; add multiple and size=&quot;5&quot; for a list with several choices.</source>
        <translation>Поле выбора; добавьте multiple и size=&quot;5&quot; для списка с выбором нескольких пунктов.</translation>
    </message>
    <message>
        <source>A multi-line field; the text between the tags is its starting content.</source>
        <translation>Многострочное поле; текст между тегами — его начальное содержимое.</translation>
    </message>
    <message>
        <source>Submit sends the form; reset puts every field back to its starting value.</source>
        <translation>Submit отправляет форму; reset возвращает всем полям начальные значения.</translation>
    </message>
    <message>
        <source>Sent with the form but never shown; do not put secrets in it, the user can read the source.</source>
        <translation>Отправляется с формой, но не показывается; не храните в нём секретов: пользователь видит исходный код.</translation>
    </message>
    <message>
        <source>A file field works only when the form has method post and this enctype.</source>
        <translation>Поле файла работает, только если у формы method post и такой enctype.</translation>
    </message>
    <message>
        <source>A bulleted list; type can be disc, circle or square.</source>
        <translation>Маркированный список; type может быть disc, circle или square.</translation>
    </message>
    <message>
        <source>A numbered list; type=&quot;a&quot; or &quot;I&quot; numbers with letters or Roman numerals, start sets the first number.</source>
        <translation>Нумерованный список; type=&quot;a&quot; или &quot;I&quot; нумерует буквами или римскими цифрами, start задаёт первый номер.</translation>
    </message>
    <message>
        <source>Terms (dt) with their descriptions (dd), as in a glossary.</source>
        <translation>Термины (dt) с их описаниями (dd), как в глоссарии.</translation>
    </message>
    <message>
        <source>One more item for an existing list (works inside &lt;ol&gt; too).</source>
        <translation>Ещё один пункт для готового списка (подходит и для &lt;ol&gt;).</translation>
    </message>
    <message>
        <source>The title text appears as a tool tip when the mouse rests on the link.</source>
        <translation>Текст title появляется подсказкой, когда указатель мыши задерживается на ссылке.</translation>
    </message>
    <message>
        <source>target=&quot;_blank&quot; opens a new window; rel=&quot;noopener&quot; keeps that page from reaching back into yours.</source>
        <translation>target=&quot;_blank&quot; открывает новое окно; rel=&quot;noopener&quot; не даёт той странице обращаться к вашей.</translation>
    </message>
    <message>
        <source>Opens the visitor&apos;s mail program; the subject is optional.</source>
        <translation>Открывает почтовую программу посетителя; тема необязательна.</translation>
    </message>
    <message>
        <source>Put the anchor where the jump should land; the link with # jumps there.</source>
        <translation>Поставьте якорь туда, куда нужно перейти; ссылка с # ведёт туда.</translation>
    </message>
    <message>
        <source>Always give alt text; width and height let the page lay out before the image arrives.</source>
        <translation>Всегда задавайте текст alt; width и height позволяют разложить страницу до загрузки рисунка.</translation>
    </message>
    <message>
        <source>border=&quot;0&quot; removes the blue frame that old browsers draw around linked images.</source>
        <translation>border=&quot;0&quot; убирает синюю рамку, которую старые браузеры рисуют вокруг рисунков-ссылок.</translation>
    </message>
    <message>
        <source>Shows another page inside this one; the text inside is for browsers without frames.</source>
        <translation>Показывает другую страницу внутри этой; текст внутри — для браузеров без фреймов.</translation>
    </message>
    <message>
        <source>An HTML5 video with its controls; the link inside is for browsers without video support.</source>
        <translation>Видео HTML5 с кнопками управления; ссылка внутри — для браузеров без поддержки видео.</translation>
    </message>
    <message>
        <source>An HTML5 audio player with controls; give an mp3 and an ogg file for every browser.</source>
        <translation>Звуковой проигрыватель HTML5 с кнопками; дайте файлы mp3 и ogg, чтобы играло в любом браузере.</translation>
    </message>
</context>
</TS>
