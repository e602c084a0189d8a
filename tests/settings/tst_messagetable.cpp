// The message table: its list operations, the composed texts, and the one-text
// format pattern that no replacement text can break.
#include "settings/messagetable.h"

#include <QTest>

#include <stdexcept>

// Each test makes its own MessageTable, so changes to the messages never carry over from one test
// or row to the next. The tests go from the plain list, through the texts composed from it, to
// formatWithOneText(), which fills a pattern with a single text and raises an error for a pattern
// it cannot fill.
class MessageTableTest : public QObject
{
    Q_OBJECT
private slots:
    void builtInTable()
    {
        MessageTable table;
        QCOMPARE(table.Count(), 26);
        QCOMPARE(table.Strings(Message::ValueColumn), QStringLiteral("Valor"));
        // Strings() returns the pattern as stored, with %s and %% untouched. progressText() is
        // what turns it into a sentence.
        QCOMPARE(table.Strings(Message::ProgressPattern), QStringLiteral("A processar, %s%% concluído..."));
        QCOMPARE(table.Strings(Message::UpToDate), QStringLiteral("O programa está actualizado."));
    }

    void listOperations()
    {
        MessageTable table;
        table.setStrings(3, QStringLiteral("three"));
        QCOMPARE(table.Strings(3), QStringLiteral("three"));
        QCOMPARE(table.Count(), 26);
        // Deletes from the end, so the index given is valid each time, until Count() reaches 0.
        while (table.Count() > 0)
            table.Delete(table.Count() - 1);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, table.Strings(0));
        // Refills the emptied table. Add() puts each text at the end, so text i gets index i, 25
        // is the last valid index and 26 is out of range.
        for (int i = 0; i < 26; ++i)
            table.Add(QString::number(i));
        QCOMPARE(table.Strings(25), QStringLiteral("25"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, table.Strings(26));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, table.setStrings(-1, QString()));
    }

    void composedTexts()
    {
        MessageTable t;
        // The message before the name, the name in quotes and the message after it are joined with
        // single spaces.
        QCOMPARE(t.missingLanguageFileText(QStringLiteral("English.lng")),
                 QStringLiteral("O ficheiro \"English.lng\" não foi encontrado."));
        QCOMPARE(t.primalityAnswer(QStringLiteral("7"), true), QStringLiteral("O número \"7\" é PRIMO!"));
        QCOMPARE(t.primalityAnswer(QStringLiteral("15"), false), QStringLiteral("O número \"15\" NÃO É primo!"));
        QCOMPARE(t.totalAtRest(), QStringLiteral("Total = 0"));
        QCOMPARE(t.totalText(25), QStringLiteral("Total = 25"));
        QCOMPARE(t.progressText(42), QStringLiteral("A processar, 42% concluído..."));
        QCOMPARE(t.historyRowsLine(3), QStringLiteral("3 linhas"));
        QCOMPARE(t.historyColumnsLine(4), QStringLiteral("4 colunas"));
        QCOMPARE(t.updateAvailableText(), QStringLiteral("Está disponível uma nova versão.\r\rActualizar agora?"));
        QCOMPARE(t.noUpdateText(), QStringLiteral("Não há nova versão disponível.\r\rO programa está actualizado."));
    }

    void emptyMessagesKeepSeparators()
    {
        MessageTable t;
        t.setStrings(Message::MissingFileBefore, QString());
        t.setStrings(Message::MissingFileAfter, QString());
        // The spaces around the quoted name are added by the composing code, not taken from the
        // messages, so they remain when both messages are empty.
        QCOMPARE(t.missingLanguageFileText(QStringLiteral("French.lng")), QStringLiteral(" \"French.lng\" "));
        t.setStrings(Message::TotalCaption, QString());
        QCOMPARE(t.totalText(3), QStringLiteral(" = 3"));
    }

    void formatPattern_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain %s") << "A processar, %s%% concluído..." << "A processar, 42% concluído...";
        QTest::newRow("no directive") << "Working..." << "Working...";
        QTest::newRow("only percent sign") << "%%" << "%";
        // An explicit index may be used again and again, since it always names the one text. A
        // second plain %s would ask for a second text and is an error, see
        // formatPatternErrors_data().
        QTest::newRow("explicit index") << "%0:s and %0:s" << "42 and 42";
        // The width counts the whole field: "42" takes two of the five places and three spaces
        // fill the rest.
        QTest::newRow("width pads left") << "[%5s]" << "[   42]";
        QTest::newRow("minus pads right") << "[%-5s]" << "[42   ]";
        QTest::newRow("precision truncates") << "[%.1s]" << "[4]";
        QTest::newRow("capital S") << "%S" << "42";
        QTest::newRow("empty pattern") << "" << "";
        const qsizetype bound = kLongestComposedText;
        QTest::newRow("text at the bound") << QString(bound, u'x') << QString(bound, u'x');
        // The two brackets and a field of bound - 2 make exactly the bound. Of that field, "42"
        // takes two places, which leaves bound - 4 spaces.
        QTest::newRow("padding up to the bound")
            << "[%" + QString::number(bound - 2) + "s]" << "[" + QString(bound - 4, u' ') + "42]";
        // The limit applies to the result and not to the pattern: this pattern is twice the bound
        // long, but each %% gives one character.
        QTest::newRow("percent signs at the bound") << QString("%%").repeated(bound) << QString(bound, u'%');
        QTest::newRow("directives up to the bound") << QString("%0:s").repeated(bound / 2) << QString("42").repeated(bound / 2);
    }
    void formatPattern()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(formatWithOneText(pattern, QStringLiteral("42")), expected);
    }

    // Precision counts UTF-16 units, as width does, but keeps no half of a surrogate pair.
    void formatPrecisionKeepsPairs_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        const QString pair = QStringLiteral("\U0001F600");
        // The emoji takes two UTF-16 units, so a precision of 1 would keep half of it. The half is
        // dropped and nothing remains.
        QTest::newRow("cut inside the first pair") << "[%.1s]" << "[]";
        QTest::newRow("cut after the first pair") << "[%.2s]" << "[" + pair + "]";
        QTest::newRow("cut inside the second pair") << "[%.3s]" << "[" + pair + "]";
        // The precision of 3 is first cut back to the 2 units of one whole pair, and the width of
        // 4 is then filled with two spaces. Padding counted before the cut would give one space.
        QTest::newRow("padded after the cut") << "[%4.3s]" << "[  " + pair + "]";
    }
    void formatPrecisionKeepsPairs()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(formatWithOneText(pattern, QStringLiteral("\U0001F600\U0001F600")), expected);
    }

    void formatPatternErrors_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("integer directive") << "%d%%";
        QTest::newRow("float directive") << "%f";
        QTest::newRow("second argument") << "%s of %s";
        QTest::newRow("index beyond the argument") << "%1:s";
        QTest::newRow("lone percent at end") << "100%";
        QTest::newRow("width from arguments") << "%*s";
        QTest::newRow("pointer directive") << "%p";
        QTest::newRow("huge width") << "%999999999s";
        QTest::newRow("unknown letter") << "%q";
        // The result is bounded, not only each width: no pattern can make a text eat memory.
        const qsizetype bound = kLongestComposedText;
        QTest::newRow("text one past the bound") << QString(bound + 1, u'x');
        // A field of bound - 1 and the two brackets make bound + 1, one more than the longest
        // accepted row in formatPattern_data().
        QTest::newRow("padding one past the bound") << "[%" + QString::number(bound - 1) + "s]";
        QTest::newRow("percent signs one past the bound") << QString("%%").repeated(bound + 1);
        // Each directive gives two characters, so this needs an even bound. With an odd one, bound
        // / 2 would round down and the x would just reach the bound, without an error.
        QTest::newRow("directives one past the bound") << QString("%0:s").repeated(bound / 2) + "x";
        QTest::newRow("largest width") << "%100000s";
        // 20 KB of directives, each within the width limit: 200 million characters unbounded.
        QTest::newRow("many directives of the largest width") << QString("%0:100000s").repeated(2000);
        // The repeated directives give 1000 characters each and stay within the bound, and one
        // more passes it. With a bound of 5500, five would give 5000 and the sixth 6000. The
        // length must be added up across directives to catch this.
        QTest::newRow("many directives, the last past the bound")
            << QString("%0:1000s").repeated(int(bound / 1000)) + "%0:1000s";
    }
    void formatPatternErrors()
    {
        QFETCH(QString, pattern);
        try {
            formatWithOneText(pattern, QStringLiteral("42"));
            QFAIL("no error raised");
        } catch (const std::runtime_error &e) {
            // A long pattern is quoted by its beginning, so the error box stays readable.
            const QString error = QString::fromUtf8(e.what());
            // A short pattern must appear in full, a longer one by its first kQuotedPatternLength
            // characters.
            QVERIFY(error.contains(pattern.first(qMin(pattern.size(), kQuotedPatternLength))));
            // Leaves fewer than kQuotedPatternLength characters for the words around a full-length
            // quote. On failure just the first 200 characters are printed.
            QVERIFY2(error.size() < 2 * kQuotedPatternLength, qPrintable(error.left(200)));
        }
    }

    // Texts joined from messages are cut at the bound, however long the messages.
    void composedTextsBounded_data()
    {
        QTest::addColumn<Message>("message");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expectedEnd");
        // Cast because the length column holds int, and a row's values must have exactly the types
        // of its columns.
        const int bound = int(kLongestComposedText);
        QTest::newRow("missing file, first part long") << Message::MissingFileBefore << "missing" << bound << "x";
        QTest::newRow("missing file, last part long") << Message::MissingFileAfter << "missing" << bound << "x";
        // What follows the x's, from the space to the exclamation mark, is 13 characters long, so
        // the text fills the bound exactly and nothing is cut.
        QTest::newRow("primality answer at the bound")
            << Message::AnswerNumber << "primality" << bound - 13 << "x \"7\" \u00e9 PRIMO!";
        // One x more pushes the text one past the bound, so the exclamation mark is lost.
        QTest::newRow("primality answer one past the bound")
            << Message::AnswerNumber << "primality" << bound - 12 << "x \"7\" \u00e9 PRIMO";
        QTest::newRow("total") << Message::TotalCaption << "total" << bound << "x";
        QTest::newRow("history rows line") << Message::HistoryRows << "rows" << bound << "x";
        QTest::newRow("update available") << Message::UpdateAvailable << "update" << bound << "x";
        QTest::newRow("no update") << Message::UpToDate << "noupdate" << bound << "x";
    }
    void composedTextsBounded()
    {
        QFETCH(Message, message);
        QFETCH(QString, kind);
        QFETCH(int, length);
        QFETCH(QString, expectedEnd);
        MessageTable t;
        t.setStrings(message, QString(length, u'x'));
        // The last branch takes every kind not named above it, so a new kind needs its own branch
        // before it.
        const QString text = kind == "missing"     ? t.missingLanguageFileText(QStringLiteral("English.lng"))
                           : kind == "primality" ? t.primalityAnswer(QStringLiteral("7"), true)
                           : kind == "total"     ? t.totalText(25)
                           : kind == "rows"      ? t.historyRowsLine(3)
                           : kind == "update"    ? t.updateAvailableText()
                                                 : t.noUpdateText();
        // The text must be exactly as long as the bound, so a cut that drops more than it has to
        // fails as well.
        QCOMPARE(text.size(), kLongestComposedText);
        QVERIFY2(text.endsWith(expectedEnd), qPrintable(text.right(30)));
    }

    // A cut never leaves half of a surrogate pair.
    void composedTextCutKeepsPairs()
    {
        MessageTable t;
        // The emoji's first half would be the last unit within the bound and its second half the
        // first one past it. The whole pair goes, so the result is one shorter than the bound, and
        // the " = 0" after it is cut off too.
        t.setStrings(Message::TotalCaption, QString(kLongestComposedText - 1, u'x') + QStringLiteral("\U0001F600"));
        QCOMPARE(t.totalAtRest(), QString(kLongestComposedText - 1, u'x'));
    }
};

QTEST_GUILESS_MAIN(MessageTableTest)

#include "tst_messagetable.moc"
