<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>glyphbox::Entity</name>
    <message>
        <source>Left Brocket</source>
        <translation>Левая угловая скобка</translation>
    </message>
    <message>
        <source>Right Brocket</source>
        <translation>Правая угловая скобка</translation>
    </message>
    <message>
        <source>Quotes</source>
        <translation>Кавычки</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Знак авторского права</translation>
    </message>
    <message>
        <source>Paragraph</source>
        <translation>Параграф</translation>
    </message>
    <message>
        <source>Registered Trademark</source>
        <translation>Товарный знак</translation>
    </message>
    <message>
        <source>Non-breaking space</source>
        <translation>Неразрывный пробел</translation>
    </message>
    <message>
        <source>Pound</source>
        <translation>Фунт</translation>
    </message>
    <message>
        <source>Double brockets</source>
        <translation>Кавычки-ёлочки</translation>
    </message>
    <message>
        <source>Degree</source>
        <translation>Градус</translation>
    </message>
    <message>
        <source>Plus-minus</source>
        <translation>Плюс-минус</translation>
    </message>
    <message>
        <source>Squared</source>
        <translation>В квадрате</translation>
    </message>
    <message>
        <source>Cubed</source>
        <translation>В кубе</translation>
    </message>
    <message>
        <source>Micro-</source>
        <translation>Микро-</translation>
    </message>
    <message>
        <source>Middle dot </source>
        <translation>Точка по центру </translation>
    </message>
    <message>
        <source>1/2</source>
        <translation>1/2</translation>
    </message>
    <message>
        <source>1/4</source>
        <translation>1/4</translation>
    </message>
    <message>
        <source>A accent grave</source>
        <translation>A с грависом</translation>
    </message>
    <message>
        <source>A accent circumflexe</source>
        <translation>A с циркумфлексом</translation>
    </message>
    <message>
        <source>C cedille</source>
        <translation>C с седилью</translation>
    </message>
    <message>
        <source>E accent grave</source>
        <translation>E с грависом</translation>
    </message>
    <message>
        <source>E accent aigue</source>
        <translation>E с акутом</translation>
    </message>
    <message>
        <source>E accent circumflexe</source>
        <translation>E с циркумфлексом</translation>
    </message>
    <message>
        <source>O accent circumflexe</source>
        <translation>O с циркумфлексом</translation>
    </message>
    <message>
        <source>U accent grave</source>
        <translation>U с грависом</translation>
    </message>
    <message>
        <source>Division</source>
        <translation>Деление</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>Функция</translation>
    </message>
    <message>
        <source>Delta</source>
        <translation>Дельта</translation>
    </message>
    <message>
        <source>Alpha</source>
        <translation>Альфа</translation>
    </message>
    <message>
        <source>Beta</source>
        <translation>Бета</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>Гамма</translation>
    </message>
    <message>
        <source>Pi</source>
        <translation>Пи</translation>
    </message>
    <message>
        <source>Rho</source>
        <translation>Ро</translation>
    </message>
    <message>
        <source>Phi</source>
        <translation>Фи</translation>
    </message>
    <message>
        <source>Left arrow</source>
        <translation>Стрелка влево</translation>
    </message>
    <message>
        <source>Up arrow</source>
        <translation>Стрелка вверх</translation>
    </message>
    <message>
        <source>Right arrow</source>
        <translation>Стрелка вправо</translation>
    </message>
    <message>
        <source>Down arrow</source>
        <translation>Стрелка вниз</translation>
    </message>
    <message>
        <source>Belong to</source>
        <translation>Принадлежит</translation>
    </message>
    <message>
        <source>Not belong to</source>
        <translation>Не принадлежит</translation>
    </message>
    <message>
        <source>Square root</source>
        <translation>Квадратный корень</translation>
    </message>
    <message>
        <source>Infinite</source>
        <translation>Бесконечность</translation>
    </message>
    <message>
        <source>Approximately</source>
        <translation>Приблизительно равно</translation>
    </message>
    <message>
        <source>Not equal</source>
        <translation>Не равно</translation>
    </message>
    <message>
        <source>Less or equal</source>
        <translation>Меньше или равно</translation>
    </message>
    <message>
        <source>Greater or equal</source>
        <translation>Больше или равно</translation>
    </message>
    <message>
        <source>Perpendicular</source>
        <translation>Перпендикуляр</translation>
    </message>
    <message>
        <source>Spades</source>
        <translation>Пики</translation>
    </message>
    <message>
        <source>Clubs</source>
        <translation>Трефы</translation>
    </message>
    <message>
        <source>Hearts</source>
        <translation>Червы</translation>
    </message>
    <message>
        <source>Diamonds</source>
        <translation>Бубны</translation>
    </message>
    <message>
        <source>Ampersand</source>
        <translation>Амперсанд</translation>
    </message>
    <message>
        <source>Hyphen</source>
        <translation>Короткое тире</translation>
    </message>
    <message>
        <source>Dash</source>
        <translation>Длинное тире</translation>
    </message>
    <message>
        <source>Euro</source>
        <translation>Евро</translation>
    </message>
</context>
<context>
    <name>glyphbox::Form1</name>
    <message>
        <source>Copy</source>
        <translation>Копировать</translation>
    </message>
</context>
</TS>
