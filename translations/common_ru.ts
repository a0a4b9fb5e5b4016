<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Encoding</name>
    <message>
        <source>UTF-8 with BOM</source>
        <translation>UTF-8 с BOM</translation>
    </message>
    <message>
        <source>Mac Cyrillic</source>
        <translation>Кириллица Mac</translation>
    </message>
    <message>
        <source>Unicode</source>
        <translation>Юникод</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <translation>Кириллица</translation>
    </message>
    <message>
        <source>Western</source>
        <translation>Западные</translation>
    </message>
    <message>
        <source>Central European</source>
        <translation>Центральноевропейские</translation>
    </message>
    <message>
        <source>Baltic</source>
        <translation>Балтийские</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Греческие</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Турецкие</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>Иврит</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>Арабские</translation>
    </message>
    <message>
        <source>Vietnamese</source>
        <translation>Вьетнамские</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>Тайские</translation>
    </message>
    <message>
        <source>East Asian</source>
        <translation>Восточноазиатские</translation>
    </message>
    <message>
        <source>Detected</source>
        <translation>Определяемые</translation>
    </message>
    <message>
        <source>CP1125 (DOS Ukrainian)</source>
        <translation>CP1125 (DOS, украинская)</translation>
    </message>
    <message>
        <source>ISO-8859-15 (Latin-9)</source>
        <translation>ISO-8859-15 (латиница-9)</translation>
    </message>
    <message>
        <source>ISO-8859-3 (Latin-3)</source>
        <translation>ISO-8859-3 (латиница-3)</translation>
    </message>
    <message>
        <source>ISO-8859-14 (Celtic)</source>
        <translation>ISO-8859-14 (кельтская)</translation>
    </message>
    <message>
        <source>Mac Roman</source>
        <translation>Латиница Mac</translation>
    </message>
    <message>
        <source>IBM850 (DOS Latin-1)</source>
        <translation>IBM850 (DOS, латиница-1)</translation>
    </message>
    <message>
        <source>IBM858 (DOS Latin-1 with euro)</source>
        <translation>IBM858 (DOS, латиница-1 с евро)</translation>
    </message>
    <message>
        <source>ISO-8859-2 (Latin-2)</source>
        <translation>ISO-8859-2 (латиница-2)</translation>
    </message>
    <message>
        <source>IBM852 (DOS Latin-2)</source>
        <translation>IBM852 (DOS, латиница-2)</translation>
    </message>
    <message>
        <source>Mac Central European</source>
        <translation>Центральноевропейская Mac</translation>
    </message>
    <message>
        <source>ISO-8859-16 (Latin-10)</source>
        <translation>ISO-8859-16 (латиница-10)</translation>
    </message>
    <message>
        <source>ISO-8859-4 (Latin-4)</source>
        <translation>ISO-8859-4 (латиница-4)</translation>
    </message>
    <message>
        <source>ISO-8859-13 (Latin-7)</source>
        <translation>ISO-8859-13 (латиница-7)</translation>
    </message>
    <message>
        <source>ISO-8859-10 (Nordic)</source>
        <translation>ISO-8859-10 (северная)</translation>
    </message>
    <message>
        <source>IBM775 (DOS Baltic)</source>
        <translation>IBM775 (DOS, балтийская)</translation>
    </message>
    <message>
        <source>IBM737 (DOS Greek)</source>
        <translation>IBM737 (DOS, греческая)</translation>
    </message>
    <message>
        <source>IBM869 (DOS Greek 2)</source>
        <translation>IBM869 (DOS, греческая 2)</translation>
    </message>
    <message>
        <source>ISO-8859-9 (Latin-5)</source>
        <translation>ISO-8859-9 (латиница-5)</translation>
    </message>
    <message>
        <source>IBM857 (DOS Turkish)</source>
        <translation>IBM857 (DOS, турецкая)</translation>
    </message>
    <message>
        <source>IBM862 (DOS Hebrew)</source>
        <translation>IBM862 (DOS, иврит)</translation>
    </message>
    <message>
        <source>IBM864 (DOS Arabic)</source>
        <translation>IBM864 (DOS, арабская)</translation>
    </message>
</context>
<context>
    <name>commandline</name>
    <message>
        <source>Not a regular file</source>
        <translation>Это не обычный файл</translation>
    </message>
    <message>
        <source>The file %1 cannot be opened: %2.</source>
        <translation>Не удаётся открыть файл %1: %2.</translation>
    </message>
</context>
<context>
    <name>fileidentity</name>
    <message>
        <source>changed on disk</source>
        <translation>изменён на диске</translation>
    </message>
    <message>
        <source>replaced by another file</source>
        <translation>заменён другим файлом</translation>
    </message>
    <message>
        <source>replaced by a symbolic link</source>
        <translation>заменён символической ссылкой</translation>
    </message>
    <message>
        <source>The file was changed on disk since it was opened. Overwrite it?</source>
        <translation>Файл изменён на диске после открытия. Перезаписать его?</translation>
    </message>
</context>
<context>
    <name>recovery</name>
    <message>
        <source>%1 is not a private folder: it is a symbolic link, which is refused</source>
        <translation>%1 — не личная папка: это символическая ссылка, такая папка не принимается</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 — не папка</translation>
    </message>
    <message>
        <source>%1 is not a private folder of this user</source>
        <translation>%1 — не личная папка этого пользователя</translation>
    </message>
    <message>
        <source>Tagloom was closed on %1 before a new document was saved. Do you want to restore the unsaved text?</source>
        <translation>Tagloom был закрыт %1, когда новый документ ещё не был сохранён. Восстановить несохранённый текст?</translation>
    </message>
    <message>
        <source>Tagloom was closed on %1 before the changes to %2 were saved. Do you want to restore the unsaved text?</source>
        <translation>Tagloom был закрыт %1, когда изменения в %2 ещё не были сохранены. Восстановить несохранённый текст?</translation>
    </message>
    <message>
        <source>Could not make the folder %1</source>
        <translation>Не удалось создать папку %1</translation>
    </message>
    <message>
        <source>Not a recovery journal</source>
        <translation>Это не журнал восстановления</translation>
    </message>
    <message>
        <source>A recovery journal of another format version</source>
        <translation>Журнал восстановления другой версии формата</translation>
    </message>
    <message>
        <source>The recovery journal&apos;s header is incomplete</source>
        <translation>Заголовок журнала восстановления неполон</translation>
    </message>
    <message>
        <source>The recovery journal&apos;s length is not a number</source>
        <translation>Длина журнала восстановления — не число</translation>
    </message>
    <message>
        <source>The recovery journal is cut short</source>
        <translation>Журнал восстановления обрезан</translation>
    </message>
    <message>
        <source>The recovery journal has bytes past its end</source>
        <translation>В журнале восстановления есть байты после его конца</translation>
    </message>
    <message>
        <source>The recovery journal is damaged (its checksum does not match)</source>
        <translation>Журнал восстановления повреждён (не совпадает контрольная сумма)</translation>
    </message>
    <message>
        <source>The recovery journal&apos;s edits are damaged</source>
        <translation>Правки в журнале восстановления повреждены</translation>
    </message>
    <message>
        <source>The recovery journal&apos;s edits do not fit its text</source>
        <translation>Правки в журнале восстановления не подходят к его тексту</translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation>Не удалось прочитать %1: %2</translation>
    </message>
    <message>
        <source>The recovery journal is larger (%1 bytes) than its text and header can be (%2 bytes)</source>
        <translation>Журнал восстановления больше (%1 байт), чем могут занимать его текст и заголовок (%2 байт)</translation>
    </message>
    <message>
        <source>Could not keep the recovery folder %1: %2</source>
        <translation>Не удалось сохранить папку восстановления %1: %2</translation>
    </message>
    <message>
        <source>No space left for the recovery journal in %1 (%2)</source>
        <translation>Нет места для журнала восстановления в %1 (%2)</translation>
    </message>
    <message>
        <source>The recovery journal %1 lost track of the text</source>
        <translation>Журнал восстановления %1 потерял связь с текстом</translation>
    </message>
    <message>
        <source>Could not remove %1</source>
        <translation>Не удалось удалить %1</translation>
    </message>
    <message>
        <source>The file was changed on disk by another program. Do you want to reload it?</source>
        <translation>Файл изменён на диске другой программой. Загрузить его заново?</translation>
    </message>
</context>
<context>
    <name>textfile</name>
    <message>
        <source>Not a regular file</source>
        <translation>Это не обычный файл</translation>
    </message>
    <message>
        <source>File too large</source>
        <translation>Файл слишком велик</translation>
    </message>
    <message>
        <source>Read stopped</source>
        <translation>Чтение прервано</translation>
    </message>
    <message>
        <source>Could not save the file: %1</source>
        <translation>Не удалось сохранить файл: %1</translation>
    </message>
    <message>
        <source>Could not save %1: %2</source>
        <translation>Не удалось сохранить %1: %2</translation>
    </message>
    <message>
        <source>A symbolic link took the file&apos;s place after it was opened</source>
        <translation>После открытия файла на его месте оказалась символическая ссылка</translation>
    </message>
    <message>
        <source>The symbolic link points to another file than when it was opened</source>
        <translation>Символическая ссылка указывает не на тот файл, что при открытии</translation>
    </message>
    <message>
        <source>The folder takes no new file, and no backup could be kept in %1 (%2)</source>
        <translation>В папке нельзя создать новый файл, а резервную копию не удалось сохранить в %1 (%2)</translation>
    </message>
    <message>
        <source>The folder takes no new file, and no backup could be kept: %1</source>
        <translation>В папке нельзя создать новый файл, а резервную копию не удалось сохранить: %1</translation>
    </message>
    <message>
        <source>. The old content is kept in %1</source>
        <translation>. Прежнее содержимое сохранено в %1</translation>
    </message>
    <message>
        <source>No file name</source>
        <translation>Нет имени файла</translation>
    </message>
    <message>
        <source>The character U+%1 at position %2 has no place in the %3 code page</source>
        <translation>Символа U+%1 в позиции %2 нет в кодировке %3</translation>
    </message>
</context>
</TS>
