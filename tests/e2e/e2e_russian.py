"""The interface's language follows the locale: under LANG=ru_RU.UTF-8 the editor's File
menu opens with its Russian access key (Alt+Ф) and its "Сохранить &как..." item (К) opens
the save dialog titled "Сохранить как"; under LANG=C the same keys in English (Alt+F, A)
open "Save As". The companions' windows keep their names; Swatchly's wizard is "Мастер
цветов" in Russian. No glibc locale needs to be generated for this."""
import os
import time

from xhelper import Session, check

CASES = [
    # locale, menu key, item key, dialog title, wizard title
    ("ru_RU.UTF-8", "alt+Cyrillic_ef", "Cyrillic_ka", "Сохранить как", "Мастер цветов"),
    ("C.UTF-8", "alt+f", "a", "Save As", "Color Wizard"),
]



def find_named(s, title, timeout):
    """A visible window titled title. xdotool's own name search reads the title through
    the C library's locale, which cannot hold Cyrillic without a generated locale: the
    names are compared here instead, as the window manager reads them (UTF-8)."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        ids = s.run("xdotool", "search", "--onlyvisible", "--name", ".", check=False).split()
        for w in ids:
            if s.run("xdotool", "getwindowname", w, check=False).strip() == title:
                time.sleep(0.3)
                return w
        time.sleep(0.3)
    return None


passed = 0
for lang, menu_key, item_key, dialog_title, wizard_title in CASES:
    with Session() as s:
        for var in ("LC_ALL", "LC_MESSAGES", "LANGUAGE"):
            s.env.pop(var, None)
        s.env["LANG"] = lang
        s.start("tagloom")
        win = s.wait_window("Tagloom")
        s.activate(win)
        time.sleep(0.5)
        # Real key presses (XTEST): the menu bar's access keys see what a user types.
        s.key(menu_key)
        # xdotool maps a Cyrillic key to a spare key code first: give the program the
        # time to read the new key map before the next one.
        time.sleep(1.0)
        dialog = None
        for attempt in range(3):
            # A key read before the new key map reaches nothing in the menu: press again.
            s.key(item_key)
            dialog = find_named(s, dialog_title, 5)
            if dialog:
                break
        if not dialog:
            s.screenshot(os.path.join(os.environ.get("TAGLOOM_SHOT_DIR", "/tmp"), "e2e_russian_failed.png"))
        check(dialog, "%s: no dialog %r" % (lang, dialog_title))
        shot = os.environ.get("TAGLOOM_SHOT_DIR")
        if shot and lang.startswith("ru"):
            s.screenshot(os.path.join(shot, "tagloom-saveas.png"), dialog)
        s.key("Escape")
        time.sleep(0.5)
        check(not find_named(s, dialog_title, 1), "%s: the dialog stays open" % lang)
        passed += 1

        # A companion under the same locale: the picker's wizard has its title translated.
        s.start("swatchly")
        picker = s.wait_window("Swatchly")
        s.activate(picker)
        # Wizard: design left 240, top 2040 (twips), 1815 x 375.
        s.click_twips(picker, 240 + 907, 2040 + 187)
        check(find_named(s, wizard_title, 20), "%s: no window %r" % (lang, wizard_title))
        passed += 1
print("%d passed, 0 failed" % passed)
