#pragma once

// What a text field reports of its changes, as the undo helper sees them: the
// modifications of each change, and the length-only reports beside them.
#include "common/textfield.h"
#include "common/utf8text.h"

#include <QList>
#include <QObject>
#include <QString>

struct Modification {
    qsizetype offset;
    QString removed;
    QString inserted;
};

class Recorder : public QObject
{
public:
    explicit Recorder(TextField *f)
    {
        connect(f, &TextField::modified, this,
                [this](qsizetype o, const QString &r, const QString &i) {
                    pending << Modification{o, r, i};
                });
        // The length-only report must say the same, with the inserted text's length.
        connect(f, &TextField::edited, this, [this](qsizetype o, const QByteArray &r, qsizetype n) {
            edits << Modification{o, utf8text::decode(r), QString(n, QLatin1Char('?'))};
        });
        connect(f, &TextField::changed, this, [this] {
            changes << pending;
            pending.clear();
        });
    }
    QList<Modification> pending;
    QList<QList<Modification>> changes;
    QList<Modification> edits;
};
