<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>stylewright</name>
    <message>
        <source>CSS files (*.css)</source>
        <translation>Файлы CSS (*.css)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>character not in the code page</source>
        <translation>символа нет в кодировке</translation>
    </message>
    <message>
        <source>The file was not saved: the character &quot;%1&quot; (U+%2) in line %3 cannot be written in the %4 code page.</source>
        <translation>Файл не сохранён: символ «%1» (U+%2) в строке %3 нельзя записать в кодировке %4.</translation>
    </message>
    <message>
        <source>The file %1 was not saved: %2</source>
        <translation>Файл %1 не сохранён: %2</translation>
    </message>
    <message>
        <source>To apply CSS to a document, enter beetween &lt;head&gt; and &lt;/head&gt; the following code:</source>
        <translation>Чтобы применить CSS к документу, вставьте между &lt;head&gt; и &lt;/head&gt; такой код:</translation>
    </message>
    <message>
        <source>Stylewright: Tip</source>
        <translation>Stylewright: совет</translation>
    </message>
</context>
<context>
    <name>stylewright::Form1</name>
    <message>
        <source>CSS object:</source>
        <translation>Объект CSS:</translation>
    </message>
    <message>
        <source>List of available fonts</source>
        <translation>Список доступных шрифтов</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Размер шрифта</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Единица</translation>
    </message>
    <message>
        <source>Color. Use Swatchly program.</source>
        <translation>Цвет. Воспользуйтесь программой Swatchly.</translation>
    </message>
    <message>
        <source>Add style</source>
        <translation>Добавить стиль</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>Совет</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Сохранить как</translation>
    </message>
</context>
</TS>
