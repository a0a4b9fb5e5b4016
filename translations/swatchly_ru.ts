<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Form1</name>
    <message>
        <source>Red</source>
        <translation>Красный</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Зелёный</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Синий</translation>
    </message>
    <message>
        <source>Here&apos;s your color code.</source>
        <translation>Это код вашего цвета.</translation>
    </message>
    <message>
        <source>Here&apos;s your color.</source>
        <translation>Ваш цвет.</translation>
    </message>
    <message>
        <source>Choose Color</source>
        <translation>Выбрать цвет</translation>
    </message>
    <message>
        <source>Choose a color from palette.</source>
        <translation>Выбрать цвет из палитры.</translation>
    </message>
    <message>
        <source>Copy Color</source>
        <translation>Копировать</translation>
    </message>
    <message>
        <source>Copy the selected color to clipboard.</source>
        <translation>Скопировать выбранный цвет в буфер обмена.</translation>
    </message>
    <message>
        <source>Wizard</source>
        <translation>Мастер</translation>
    </message>
    <message>
        <source>Choose background color, text and links color and save the result to a file or copy to clipboard.</source>
        <translation>Выбрать цвета фона, текста и ссылок и сохранить результат в файл или скопировать в буфер обмена.</translation>
    </message>
    <message>
        <source>Copy &amp;&amp; Exit</source>
        <translation>Копировать и выйти</translation>
    </message>
    <message>
        <source>Copy the selected color to clipboard and exit the program.</source>
        <translation>Скопировать выбранный цвет в буфер обмена и закрыть программу.</translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>Color Wizard</source>
        <translation>Мастер цветов</translation>
    </message>
    <message>
        <source>Simple Text</source>
        <translation>Простой текст</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Ссылка</translation>
    </message>
    <message>
        <source>Visited link</source>
        <translation>Посещённая</translation>
    </message>
    <message>
        <source>Page title:</source>
        <translation>Название:</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Save...</source>
        <translation>Сохранить...</translation>
    </message>
    <message>
        <source>Copy to clipboard</source>
        <translation>Копировать в буфер</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>Цвет</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Фон</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Текст</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 уже существует.
Заменить его?</translation>
    </message>
</context>
</TS>
