// The baseline of the suite benchmark: the least a Qt program needs to show a QScintilla
// field, optionally with a Windows-1251 file named on the command line, decoded by a
// plain table and handed to Scintilla as UTF-8. No lexer, no undo, no menus.
//   bench_suite_minimal [file]

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>
#include <QString>

namespace {
// The upper half of Windows-1251 as Unicode (0x98 is unassigned and maps to U+FFFD).
const char16_t kUpper[64] = {0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
                             0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
                             0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                             0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
                             0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
                             0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
                             0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
                             0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

QString decode1251(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80)
            out[i] = c;
        else if (c >= 0xC0)
            out[i] = char16_t(0x0410 + (c - 0xC0)); // А..я run in order
        else
            out[i] = kUpper[c - 0x80];
    }
    return text;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QsciScintilla field;
    field.setUtf8(true);
    field.setWindowTitle(QStringLiteral("Minimal QScintilla"));
    field.resize(640, 480);
    if (argc > 1) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (file.open(QIODevice::ReadOnly))
            field.setText(decode1251(file.readAll()));
        field.SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    }
    field.show();
    return app.exec();
}
