#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

/** A single-byte code page: every byte decodes to one character and back. */
class CodePage
{
public:
    /** The suite's code page: TAGLOOM_CODEPAGE if it names a known one, else Windows-1251.
     *  An unknown name is reported once on standard error. */
    static const CodePage &system();
    /** The page a TAGLOOM_CODEPAGE value chooses: empty means Windows-1251; an unknown
     *  name also gives Windows-1251 and puts a message for standard error in *warning
     *  (cleared otherwise). system() is this function applied to the environment. */
    static const CodePage &fromSetting(const QByteArray &value, QString *warning = nullptr);
    /** A known code page by name (case-insensitive), or nullptr. */
    static const CodePage *byName(const QString &name);
    static QStringList knownNames();

    QString name() const { return m_name; }

    QString decode(const QByteArray &bytes) const;
    /** The same characters as decode(), as UTF-8 (for the text field, without a QString
     *  in between). */
    QByteArray decodeToUtf8(const QByteArray &bytes) const;
    QChar decodeByte(unsigned char byte) const { return m_toUnicode[byte]; }

    /** Encodes text. A character the code page has no byte for becomes '?' (one per
     *  UTF-16 unit), and the offset of the first such character is stored in
     *  *firstUnencodable (else -1); callers that must not lose text check it. */
    QByteArray encode(const QString &text, qsizetype *firstUnencodable = nullptr) const;
    /** The byte for a character, or -1 when the code page has none. */
    int encodeChar(QChar c) const;
    bool canEncode(const QString &text) const;

    /** Built from the table of the upper half; use byName() or system() instead. */
    CodePage(const char *name, const char16_t *upper);

private:
    QString m_name;
    char16_t m_toUnicode[256];
    // UTF-8 of each byte's character: up to three bytes (every character is in the BMP).
    unsigned char m_utf8[256][4]; // padded to 4 so a decode copies one word per byte
    unsigned char m_utf8Length[256];
    // Byte + 1 of each BMP character, 0 for none: one look-up per character on encoding.
    std::unique_ptr<unsigned char[]> m_fromUnicode;
};
