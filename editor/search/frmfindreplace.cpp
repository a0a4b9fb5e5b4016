#include "frmfindreplace.h"

#include "searchcaptions.h"
#include "textsearch.h"
#include "shell/frmmain.h"
#include "common/textfield.h"
#include "common/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmFindReplace::frmFindReplace(frmMain &main)
    : QWidget(&main, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                         | Qt::WindowStaysOnTopHint),
      m_main(main)
{
    setObjectName(QStringLiteral("frmFindReplace"));
    // The close box unloads the window; its Close button only hides it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Find & Replace"));
    setFont(searchcaptions::dialogFont());
    setFixedSize(twips::toPixels(5040), twips::toPixels(1500));

    lblFindWhat = new QLabel(QStringLiteral("Find What:"), this);
    lblFindWhat->setObjectName(QStringLiteral("lblFindWhat"));
    lblFindWhat->setGeometry(twips::rect(120, 240, 1095, 255));
    lblFindWhat->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    txtFindWhat = new QLineEdit(this);
    txtFindWhat->setObjectName(QStringLiteral("txtFindWhat"));
    txtFindWhat->setGeometry(twips::rect(1320, 210, 3615, 285));

    lblReplace = new QLabel(QStringLiteral("Replace with:"), this);
    lblReplace->setObjectName(QStringLiteral("lblReplace"));
    lblReplace->setGeometry(twips::rect(120, 600, 1095, 255));
    lblReplace->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    txtReplace = new QLineEdit(this);
    txtReplace->setObjectName(QStringLiteral("txtReplace"));
    txtReplace->setGeometry(twips::rect(1320, 600, 3615, 285));

    auto button = [this](const char *name, const char *caption, int left) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(twips::rect(left, 1080, 1215, 375));
        b->setAutoDefault(false);
        return b;
    };
    cmdFindNext = button("cmdFindNext", "&Find Next", 120);
    cmdReplace = button("cmdReplace", "&Replace", 1320);
    cmdReplaceAll = button("cmdReplaceAll", "Replace &All", 2520);
    cmdClose = button("cmdClose", "&Close", 3720);

    connect(cmdFindNext, &QPushButton::clicked, this, &frmFindReplace::onFindNext);
    connect(cmdReplace, &QPushButton::clicked, this, &frmFindReplace::onReplace);
    connect(cmdReplaceAll, &QPushButton::clicked, this, &frmFindReplace::onReplaceAll);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::hide);
    connect(txtFindWhat, &QLineEdit::textChanged, this, [this] {
        nachalo_videleniya_a = 0;
        dlina_videlenya_a = 0;
    });
}

void frmFindReplace::onFindNext()
{
    const QString what = txtFindWhat->text();
    // An empty search text finds nothing and leaves everything as it was.
    if (what.isEmpty())
        return;
    TextField *field = m_main.txtMain;
    field->Find(what, nachalo_videleniya_a + dlina_videlenya_a);
    m_main.activateWindow();
    if (!m_main.focusWidget())
        field->SetFocus();
    nachalo_videleniya_a = field->SelStart();
    dlina_videlenya_a = field->SelLength();
}

void frmFindReplace::onReplace()
{
    TextField *field = m_main.txtMain;
    if (field->SelText().isEmpty())
        return;
    field->SetSelText(txtReplace->text());
}

void frmFindReplace::onReplaceAll()
{
    const QString what = txtFindWhat->text();
    // With nothing to look for the document is left alone (not even rewritten).
    if (what.isEmpty())
        return;
    TextField *field = m_main.txtMain;
    // Over the field's own UTF-8 (read in place, before the write): a large text needs no
    // decoding and encoding as a whole.
    const QByteArray replaced =
        textsearch::ReplaceAllUtf8(field->textUtf8View(), what, txtReplace->text());
    field->SetTextUtf8(replaced);
}
