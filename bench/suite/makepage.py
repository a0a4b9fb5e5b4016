#!/usr/bin/env python3
"""Writes a realistic hand-written HTML page of about a given size: Russian prose in
Windows-1251 bytes with CR LF line ends, headings, paragraphs, lists, tables, links,
inline styles and a comment now and then. The same size always gives the same bytes.

    makepage.py SIZE OUT.html      (SIZE in bytes; suffixes K, M: 10K, 50M = 50 MiB)
"""
import random
import sys

WORDS = (
    "страница сайта текст город история человек время работа жизнь дом слово "
    "новости письмо книга вопрос ответ дорога окно море солнце лес река гора "
    "школа учитель ученик музей театр библиотека улица площадь весна лето осень "
    "зима утро вечер ночь день неделя месяц год век мир страна народ язык "
    "программа редактор разметка таблица ссылка рисунок заголовок абзац список "
    "Москва Петербург Новгород Казань Волга Россия Ёлка эхо щука юг ящик "
    "красивый большой маленький новый старый русский первый последний главный "
    "читать писать говорить думать видеть знать делать идти смотреть любить "
    "и в на с по к о из за для от до при через под над между").split()

LATIN = "index.html about.html news.html contact.html photo.jpg style.css".split()


def sentence(rng):
    n = rng.randint(6, 16)
    words = [rng.choice(WORDS) for _ in range(n)]
    words[0] = words[0].capitalize()
    s = " ".join(words)
    if rng.random() < 0.3:
        i = rng.randrange(len(words))
        words[i] = "<b>" + words[i] + "</b>"
        s = " ".join(words)
    return s + rng.choice([".", ".", ".", "!", "?", "…", " — «цитата»."])


def paragraph(rng):
    text = " ".join(sentence(rng) for _ in range(rng.randint(2, 6)))
    # Hand-written pages wrap their prose at about 70-80 columns.
    lines, line = [], ""
    for word in text.split(" "):
        if len(line) + len(word) + 1 > 76:
            lines.append(line)
            line = word
        else:
            line = word if not line else line + " " + word
    lines.append(line)
    return ["<p>" + lines[0]] + lines[1:-1] + ([lines[-1] + "</p>"] if len(lines) > 1 else [])\
        if len(lines) > 1 else ["<p>" + lines[0] + "</p>"]


def block(rng, n):
    kind = rng.random()
    out = []
    if kind < 0.55:
        out += paragraph(rng)
    elif kind < 0.65:
        out.append("<h2>Глава %d. %s</h2>" % (n, sentence(rng).rstrip(".!?…")))
    elif kind < 0.78:
        out.append('<ul class="list">')
        for _ in range(rng.randint(3, 8)):
            out.append('  <li><a href="%s">%s</a></li>' % (rng.choice(LATIN), sentence(rng)))
        out.append("</ul>")
    elif kind < 0.9:
        out.append('<table border="1" cellpadding="4" cellspacing="0" width="100%">')
        out.append("  <tr><th>Название</th><th>Город</th><th>Год</th></tr>")
        for _ in range(rng.randint(3, 10)):
            out.append('  <tr><td>%s</td><td>%s</td><td align="right">%d</td></tr>'
                       % (rng.choice(WORDS).capitalize(), rng.choice(WORDS), rng.randint(1700, 2003)))
        out.append("</table>")
    elif kind < 0.95:
        out.append('<div style="font-family: Verdana, Arial; font-size: 10pt; color: #336699">')
        out += ["  " + l for l in paragraph(rng)]
        out.append("</div>")
    else:
        out.append("<!-- раздел %d: %s -->" % (n, rng.choice(WORDS)))
        out.append('<img src="%s" width="120" height="90" alt="%s">' % (rng.choice(LATIN), rng.choice(WORDS)))
    out.append("")
    return out


def page(size):
    rng = random.Random(size)
    head = [
        '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">',
        "<html>", "<head>",
        '<meta http-equiv="Content-Type" content="text/html; charset=windows-1251">',
        "<title>Большая страница для проверки редактора</title>",
        '<link rel="stylesheet" type="text/css" href="style.css">',
        "</head>", '<body bgcolor="#FFFFFF" text="#000000">', ""]
    tail = [b"</body>", b"</html>", b""]
    tail_len = sum(len(t) + 2 for t in tail)
    out = bytearray("\r\n".join(head).encode("cp1251"))
    n = 1
    while True:
        chunk = ("\r\n".join(block(rng, n)) + "\r\n").encode("cp1251")
        if len(out) + len(chunk) + tail_len > size:
            break
        out += chunk
        n += 1
    out += b"\r\n".join(tail)
    return bytes(out)


def parse_size(text):
    text = text.strip().upper()
    mult = {"K": 1024, "M": 1024 * 1024}.get(text[-1:], 1)
    return int(float(text.rstrip("KM")) * mult)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[2], "wb") as f:
        f.write(page(parse_size(sys.argv[1])))
