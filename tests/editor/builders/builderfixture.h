#pragma once

// A real editor for the builder window tests: scripted dialogs, isolated settings, and an
// empty program folder, so that the colour picker is missing.
#include "builders/builders.h"
#include "shell/editor.h"
#include "shell/frmmain.h"
#include "common/settingsstore.h"
#include "common/textfield.h"
#include "support/scripteddialogs.h"
#include "support/testenv.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class BuilderFixture
{
public:
    bool start()
    {
        if (!m_config.isValid() || !m_appDir.isValid())
            return false;
        testenv::isolateSettings(m_config);
        return true;
    }

    bool openEditor()
    {
        m_dialogs.clear();
        m_editor = std::make_unique<Editor>(m_dialogs, m_settings, m_appDir.path());
        main()->show();
        return QTest::qWaitForWindowActive(main());
    }

    void closeEditor()
    {
        m_editor.reset();
        // Windows discarded on close go at the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    frmMain *main() const { return m_editor->main(); }
    TextField *txt() const { return m_editor->main()->txtMain; }
    Builders *builders() const { return m_editor->builders(); }

    /** Document text with a selection, and the focus away from the text field. */
    void prepare(const QString &text, int start, int length)
    {
        txt()->SetText(text);
        txt()->SetSelStart(start);
        txt()->SetSelLength(length);
        txt()->clearFocus();
    }

    void trigger(const char *menuItem)
    {
        QAction *a = main()->menuItem(QString::fromLatin1(menuItem));
        QVERIFY2(a, menuItem);
        a->trigger();
    }

    /** The text field is the main window's focus widget again. */
    bool focusInText() const { return main()->focusWidget() == txt(); }

    /** How many top-level windows of that name exist (hidden ones included). */
    static int windowCount(const QString &name)
    {
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == name)
                ++n;
        return n;
    }

    QTemporaryDir m_config;
    QTemporaryDir m_appDir; // no companion programs in it
    ScriptedDialogs m_dialogs;
    SettingsStore m_settings;
    std::unique_ptr<Editor> m_editor;
};
