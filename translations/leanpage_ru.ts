<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>leanpage</name>
    <message>
        <source>Warning! The selected document contains &lt;pre&gt; tag. If you will optimize the document, the information beetween &lt;pre&gt; and &lt;/pre&gt; may be distorted. Do you want to proceed?</source>
        <translation>Внимание! В документе есть тег &lt;pre&gt;. При оптимизации текст между &lt;pre&gt; и &lt;/pre&gt; может исказиться. Продолжить?</translation>
    </message>
    <message>
        <source>Warning!</source>
        <translation>Внимание!</translation>
    </message>
    <message>
        <source>HTML Files (*.htm *.html)</source>
        <translation>Файлы HTML (*.htm *.html)</translation>
    </message>
    <message>
        <source>CSS files (*.css)</source>
        <translation>Файлы CSS (*.css)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>Changes made: %1</source>
        <translation>Изменений: %1</translation>
    </message>
</context>
<context>
    <name>leanpage::Form1</name>
    <message>
        <source>Optimize</source>
        <translation>Оптимизировать</translation>
    </message>
    <message>
        <source>Replace source file</source>
        <translation>Заменить файл</translation>
    </message>
    <message>
        <source>Insert space instead of line wrap</source>
        <translation>Пробел вместо переноса строки</translation>
    </message>
    <message>
        <source>Changes made:</source>
        <translation>Изменений:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Сохранить как</translation>
    </message>
</context>
</TS>
