// What the language-switch test classes share: language files as a test writes them, the
// texts both windows show against those a switch should leave, the language commands' states,
// and a window as the program makes it, with its About box.
#pragma once

#include "about/aboutbox.h"
#include "app/application.h"
#include "settings/messagetable.h"
#include "settings/settingsfile.h"
#include "settings/versioninfo.h"
#include "testkit/core/files.h"
#include "testkit/window/taskwindow.h"
#include "ui/commands.h"

#include <QList>
#include <QMenu>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <utility>

inline TApplication &app()
{
    return *static_cast<TApplication *>(qApp);
}

inline QString programVersionText()
{
    return versionText(ReadFileVersion());
}

// The keys a language file gives the main window, written out here rather than taken from
// the program's own table, so that a misspelt or missing target there shows.
inline QStringList mainKeys()
{
    QStringList keys;
    for (const char *command : {"ActAbout", "ActBreak", "ActCalculator", "ActClose", "ActEnglish", "ActFactorPrimes",
                                "ActFrench", "ActLoadPrimes", "ActPortuguese", "ActRandom", "ActSpanish", "ActTestPrime"})
        for (const QString &name : {QString::fromLatin1(command), QString::fromLatin1(command) + u'1'})
            keys << name + ".Caption" << name + ".Hint";
    keys << "Actualizacoes1.Caption" << "ActUpdates.Caption" << "Ajuda1.Caption";
    for (const char *button :
         {"btbBreak", "btbCalculator", "btbClose", "btbFactorPrimes", "btbLoadPrimes", "btbRandom", "btbTestPrime"})
        keys << QString::fromLatin1(button) + ".Caption" << QString::fromLatin1(button) + ".Hint";
    keys << "edtNumber.Hint" << "Ficheiro1.Caption" << "frmPrimeFactors.Caption" << "Idioma1.Caption";
    for (const char *label : {"lblFactor", "lblHistoric", "lblNote", "lblPrimes", "lblProgress", "lblTotal", "lblValor"})
        keys << QString::fromLatin1(label) + ".Caption";
    keys << "Tarefas1.Caption";
    return keys;
}

inline const QStringList kAboutKeys = {"AboutBox.Caption",   "Comments1.Caption", "Comments2.Caption",
                                       "Comments3.Caption",  "Copyright.Caption", "lblMail.Caption",
                                       "lblEMail.Caption",   "ProductName.Caption", "Version.Caption"};

inline QString messageKey(int index)
{
    return QStringLiteral("JvStrHolder1.Strings[%1]").arg(index);
}

// The text a file of this tag holds under a key; message 19 is a working progress format.
inline QString fileText(const QString &tag, const QString &key)
{
    return key == messageKey(19) ? tag + " at %s%%" : tag + ':' + key;
}

// Windows-1252 for the letters these tests use; the five above Latin-1 make the difference.
inline QByteArray toWindows1252(const QString &text)
{
    QByteArray bytes;
    for (QChar c : text) {
        switch (c.unicode()) {
        case 0x20AC: bytes += char(0x80); break; // €
        case 0x0153: bytes += char(0x9C); break; // œ
        case 0x0152: bytes += char(0x8C); break; // Œ
        case 0x2019: bytes += char(0x92); break; // ’
        case 0x0178: bytes += char(0x9F); break; // Ÿ
        default:
            Q_ASSERT(c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() < 0x100));
            bytes += char(c.unicode());
        }
    }
    return bytes;
}

// A language file as a test writes it, and the texts it should leave behind.
struct LanguageFile
{
    QList<std::pair<QString, QString>> main;  // key, text, in file order
    QList<std::pair<QString, QString>> about;
    bool mainSection = true;
    bool aboutSection = true;
    QString mainSectionName = QStringLiteral("PRIMEFACTORS");
    QString extraMainLines;                   // after the main section's keys
    QString trailer;                          // after everything
    bool lowerCaseKeys = false;
    bool reversed = false;
    bool windows1252 = false;

    // Every key, each text naming its tag and key.
    static LanguageFile full(const QString &tag)
    {
        LanguageFile file;
        for (int i = 0; i < 26; ++i)
            file.main.append({messageKey(i), fileText(tag, messageKey(i))});
        for (const QString &key : mainKeys())
            file.main.append({key, fileText(tag, key)});
        for (const QString &key : kAboutKeys)
            file.about.append({key, fileText(tag, key)});
        return file;
    }
    LanguageFile without(const QStringList &keys) const
    {
        LanguageFile file = *this;
        const auto dropped = [&](const std::pair<QString, QString> &entry) { return keys.contains(entry.first); };
        file.main.removeIf(dropped);
        file.about.removeIf(dropped);
        return file;
    }

    QByteArray bytes() const
    {
        const auto lines = [this](QList<std::pair<QString, QString>> entries) {
            if (reversed)
                std::reverse(entries.begin(), entries.end());
            QString text;
            for (const auto &[key, value] : entries)
                text += (lowerCaseKeys ? key.toLower() : key) + '=' + value + "\r\n";
            return text;
        };
        QString text = QStringLiteral("; a test's language file\r\n");
        if (mainSection)
            text += '[' + mainSectionName + "]\r\n" + lines(main) + extraMainLines;
        if (aboutSection)
            text += "\r\n[ABOUTBOX]\r\n" + lines(about);
        text += trailer;
        return windows1252 ? toWindows1252(text) : text.toUtf8();
    }

    QString value(const QString &key) const
    {
        const bool isAbout = kAboutKeys.contains(key);
        if (isAbout ? !aboutSection : !mainSection || mainSectionName != "PRIMEFACTORS")
            return QString();
        for (const auto &[k, v] : isAbout ? about : main)
            if (k == key)
                return v;
        return QString();
    }
};

// What a window shows for a key "component.property", found by its object name.
inline QString shown(const QWidget &window, const QString &key)
{
    const QString component = key.section(u'.', 0, 0);
    const QString property = key.section(u'.', 1);
    const QObject *object = window.objectName() == component ? &window : window.findChild<QObject *>(component);
    if (!object)
        return "<no " + component + '>';
    if (property == "Caption") {
        if (auto *menu = qobject_cast<const QMenu *>(object))
            return menu->title();
        if (object == &window)
            return window.windowTitle();
    }
    const QVariant value = object->property(property.toLower().toLatin1());
    return value.isValid() ? value.toString() : "<no " + key + '>';
}

// Every text of both windows and the message table, one "key=text" line each.
inline QStringList shownTexts(TfrmPrimeFactors &form, const QWidget &aboutBox)
{
    QStringList lines{QStringLiteral("messages=%1").arg(form.messages().Count())};
    for (int i = 0; i < form.messages().Count(); ++i)
        lines << messageKey(i) + '=' + form.messages().Strings(i);
    for (const QString &key : mainKeys())
        lines << key + '=' + shown(form, key);
    for (const QString &key : kAboutKeys)
        lines << "About " + key + '=' + shown(aboutBox, key);
    return lines;
}

// The same lines as a switch to this file should leave them.
inline QStringList expectedTexts(const LanguageFile &file)
{
    // Texts are taken up to the bound on texts from a file.
    const auto value = [&file](const QString &key) { return file.value(key).left(kLongestFileText); };
    QStringList lines{QStringLiteral("messages=26")};
    for (int i = 0; i < 26; ++i)
        lines << messageKey(i) + '=' + value(messageKey(i));
    for (const QString &key : mainKeys()) {
        // The menu item comes before its command, whose caption then passes on to it.
        const QString source = key == "Actualizacoes1.Caption" ? QStringLiteral("ActUpdates.Caption") : key;
        lines << key + '=' + value(source);
    }
    for (const QString &key : kAboutKeys) {
        QString text = value(key);
        // The version line is composed, and cut at the bound on composed texts.
        if (key == "Version.Caption")
            text = (text + ' ' + programVersionText()).left(kLongestComposedText);
        lines << "About " + key + '=' + text;
    }
    return lines;
}

// The same lines as a start shows them after a switch to this file: showing the window enters
// the number box, which sets these two labels from the messages.
inline QStringList expectedTextsOnShow(const LanguageFile &file)
{
    QStringList expected = expectedTexts(file);
    expected.replace(expected.indexOf("lblPrimes.Caption=" + file.value("lblPrimes.Caption")),
                     "lblPrimes.Caption=" + file.value(messageKey(9)));
    expected.replace(expected.indexOf("lblTotal.Caption=" + file.value("lblTotal.Caption")),
                     "lblTotal.Caption=" + file.value(messageKey(11)) + " = 0");
    return expected;
}

// The four language commands and their menu items: "on", "off", or "mixed" when they differ.
inline QString languageCommands(const TfrmPrimeFactors &form)
{
    QStringList states;
    for (const char *name : {"ActEnglish", "ActFrench", "ActPortuguese", "ActSpanish"}) {
        const auto *command = form.findChild<const CommandAction *>(QLatin1StringView(name));
        const auto *item = form.findChild<const CommandMenuItem *>(QLatin1StringView(name) + u'1');
        if (!command || !item) {
            states << QString::fromLatin1(name) + ":missing";
            continue;
        }
        const QString state = command->isEnabled() != item->isEnabled() ? QStringLiteral("mixed")
                              : command->isEnabled()                  ? QStringLiteral("on")
                                                                      : QStringLiteral("off");
        states << QString::fromLatin1(name) + ':' + state;
    }
    return states.join(u' ');
}

// The line languageCommands gives when `active` is the active language's command.
inline QString onlyOff(const QString &active)
{
    QStringList states;
    for (const char *name : {"ActEnglish", "ActFrench", "ActPortuguese", "ActSpanish"})
        states << QString::fromLatin1(name) + (active == QLatin1StringView(name) ? ":off" : ":on");
    return states.join(u' ');
}

inline CommandAction *command(TfrmPrimeFactors &form, const QString &name)
{
    return form.findChild<CommandAction *>(name);
}

// A window as the program makes it, with its About box.
struct SwitchWindow : TaskWindow
{
    SwitchWindow()
    {
        aboutBox = new TAboutBox([] { return programVersionText(); }, window.get());
        window->setAboutBox(aboutBox);
    }
    void place(const QString &fileName, const LanguageFile &file)
    {
        QVERIFY(testkit::writeFile(programFolder.filePath(fileName), file.bytes()));
    }
    // As the user picks a command from the menu, the idle updates having run before.
    void pick(const QString &name)
    {
        QVERIFY(app().idle());
        CommandAction *action = command(*window, name);
        QVERIFY(action);
        QVERIFY2(action->isEnabled(), qPrintable(name + " is not available"));
        action->trigger();
    }
    QStringList texts() { return shownTexts(*window, *aboutBox); }

    TAboutBox *aboutBox;
};

Q_DECLARE_METATYPE(LanguageFile)
