// The message table and the texts composed from it.
#include "settings/messagetable.h"

#include <QStringView>

#include <initializer_list>
#include <stdexcept>

namespace {

// Composes the program's messages from a table of texts indexed by Message, starting from these
// built-in ones, which the settings or a language file may replace. Most composed texts are joined
// by composedText, which cuts at kLongestComposedText, while progressText runs a table entry as a
// pattern through formatWithOneText, which throws instead of cutting. The position of an entry
// here is its Message number, so entries must keep the order of that enum.
const char16_t *const kBuiltIn[MessageTable::kSize] = {
    u"Valor",
    u"Acção",
    u"Tempo (hh:mm:ss.ms)",
    u"Factorização",
    u"Atenção",
    u"Informação",
    u"O ficheiro",
    u"não foi encontrado.",
    u"O programa vai ser encerrado.",
    u"Números primos:",
    u"Números primos",
    u"Total",
    u"O número",
    u"é PRIMO!",
    u"NÃO É primo!",
    u"Primo?",
    u"linhas",
    u"colunas",
    u"Barra de Progresso:",
    u"A processar, %s%% concluído...",
    u"O valor máximo permitido é 2147483647!",
    u"A execução foi interrompida pelo utilizador.",
    u"Está disponível uma nova versão.",
    u"Actualizar agora?",
    u"Não há nova versão disponível.",
    u"O programa está actualizado.",
};

[[noreturn]] void badFormat(const QString &pattern)
{
    // A pattern from a file may be as long as the file: the box quotes its beginning.
    QString quoted = cutText(pattern, kQuotedPatternLength).toString();
    // A shorter copy means the pattern was cut, so an ellipsis marks it: 150 units are quoted as
    // the first 100 and the ellipsis.
    if (quoted.size() < pattern.size())
        quoted += u'\u2026';
    throw std::runtime_error(QStringLiteral("Format '%1' invalid or incompatible with argument")
                                 .arg(quoted).toStdString());
}

} // namespace

QStringView cutText(QStringView text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    // text[length] is the first unit left out, and it exists because the text is longer than
    // length. With a pair at units 3 and 4, a cut at 4 becomes a cut at 3.
    if (length > 0 && text[length].isLowSurrogate() && text[length - 1].isHighSurrogate())
        --length;
    return text.first(length);
}

QString composedText(std::initializer_list<QStringView> parts)
{
    QString out;
    for (QStringView part : parts) {
        const qsizetype room = kLongestComposedText - out.size();
        // One unit more than fits is taken, so that cutText can see both sides of the cut. With
        // 4090 units joined and a part of 10, room is 6 and 7 are added; the 4097 are then cut to
        // 4096, or to 4095 when a pair straddles the end.
        if (part.size() > room) {
            // Joined so far and cut as a whole, so that a pair split across parts is caught too.
            out += part.first(room + 1);
            return cutText(out, kLongestComposedText).toString();
        }
        out += part;
    }
    return out;
}

MessageTable::MessageTable() : m_texts(builtInTexts()) {}

QStringList MessageTable::builtInTexts()
{
    QStringList texts;
    for (const char16_t *text : kBuiltIn)
        texts << QString::fromUtf16(text);
    return texts;
}

void MessageTable::check(int index) const
{
    // Measured against the current Count(), not kSize: while loadLanguageTexts has the table
    // emptied and not yet refilled, a read by Message throws too.
    if (index < 0 || index >= Count())
        throw std::out_of_range(QStringLiteral("List index out of bounds (%1)").arg(index).toStdString());
}

QString MessageTable::Strings(int index) const
{
    check(index);
    return m_texts.at(index);
}

void MessageTable::setStrings(int index, const QString &text)
{
    check(index);
    m_texts[index] = text;
}

void MessageTable::Delete(int index)
{
    check(index);
    m_texts.removeAt(index);
}

void MessageTable::Add(const QString &text)
{
    m_texts.append(text);
}

QString MessageTable::missingLanguageFileText(const QString &fileName) const
{
    return composedText(
        {Strings(Message::MissingFileBefore), u" \"", fileName, u"\" ", Strings(Message::MissingFileAfter)});
}

QString MessageTable::primalityAnswer(const QString &entryText, bool prime) const
{
    return composedText({Strings(Message::AnswerNumber), u" \"", entryText, u"\" ",
                         Strings(prime ? Message::AnswerPrime : Message::AnswerNotPrime)});
}

QString MessageTable::totalAtRest() const
{
    return composedText({Strings(Message::TotalCaption), u" = 0"});
}

QString MessageTable::totalText(qint64 count) const
{
    // The parts are views into temporaries that last only until this expression ends; the result
    // is a QString with its own copy.
    return composedText({Strings(Message::TotalCaption), u" = ", QString::number(count)});
}

QString MessageTable::progressText(qint64 percent) const
{
    // The pattern may come from a file, so a malformed one throws std::runtime_error here. The
    // built-in "%s%%" with 42 gives "42%".
    return formatWithOneText(Strings(Message::ProgressPattern), QString::number(percent));
}

QString MessageTable::historyRowsLine(int rows) const
{
    return composedText({QString::number(rows), u" ", Strings(Message::HistoryRows)});
}

QString MessageTable::historyColumnsLine(int columns) const
{
    return composedText({QString::number(columns), u" ", Strings(Message::HistoryColumns)});
}

QString MessageTable::updateAvailableText() const
{
    return composedText({Strings(Message::UpdateAvailable), u"\r\r", Strings(Message::UpdateQuestion)});
}

QString MessageTable::noUpdateText() const
{
    return composedText({Strings(Message::NoUpdate), u"\r\r", Strings(Message::UpToDate)});
}

QString formatWithOneText(const QString &pattern, const QString &argument)
{
    QString out;
    out.reserve(qMin(pattern.size() + argument.size(), kLongestComposedText));
    // Checked before each addition, so that no pattern can grow the text past the bound.
    const auto add = [&](qsizetype length) {
        // out never exceeds the bound, so the subtraction cannot go negative.
        if (length > kLongestComposedText - out.size())
            badFormat(pattern);
    };
    bool argumentUsed = false;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern.at(i);
        if (c != u'%') {
            add(1);
            out += c;
            continue;
        }
        if (++i >= n)
            badFormat(pattern);
        if (pattern.at(i) == u'%') {
            add(1);
            out += u'%';
            continue;
        }
        // Directive: [index ":"] ["-"] [width] ["." precision] type
        auto readNumber = [&](qsizetype &pos) {
            // -1 stands for no digits, which keeps "%s" apart from "%0s". pos is the caller's i,
            // left on the first character after the number.
            qint64 value = -1;
            // isDigit also accepts digits of other scripts, for which subtracting '0' would give a
            // wrong value; hence the limit to ASCII.
            while (pos < n && pattern.at(pos).isDigit() && pattern.at(pos).unicode() < 128) {
                value = (value < 0 ? 0 : value) * 10 + (pattern.at(pos).unicode() - '0');
                if (value > 100000)
                    badFormat(pattern); // widths this large are never meant
                ++pos;
            }
            return value;
        };
        // This number is an index or a width, and only a following colon tells which: "%5s" has
        // width 5, while "%0:5s" has index 0 and then width 5.
        qint64 number = readNumber(i);
        // Once the argument is used, a directive without an index asks for argument 1, which does
        // not exist: "%s %s" throws, while "%s %0:s" repeats the argument.
        int argIndex = argumentUsed ? 1 : 0;
        if (i < n && pattern.at(i) == u':') {
            if (number < 0)
                number = 0;
            argIndex = int(number);
            ++i;
            number = -1;
        }
        bool leftAlign = false;
        // A flag is accepted only before the width; in "%5-s" the minus is left standing as the
        // type and is refused below.
        if (number < 0 && i < n && pattern.at(i) == u'-') {
            leftAlign = true;
            ++i;
        }
        qint64 width = number >= 0 ? number : readNumber(i);
        qint64 precision = -1;
        if (i < n && pattern.at(i) == u'.') {
            ++i;
            precision = readNumber(i);
            if (precision < 0)
                badFormat(pattern);
        }
        // i must now be on the type letter, in either case; the loop's own increment then steps
        // past it.
        if (i >= n || pattern.at(i).toLower() != u's' || argIndex != 0)
            badFormat(pattern);
        argumentUsed = true;
        // A cut between the halves of a surrogate pair would leave half a character.
        const QStringView text = precision >= 0 ? cutText(argument, precision) : QStringView(argument);
        // Without a width, -1 gives no padding. "%-6.2s" with "168" cuts to "16" and adds four
        // blanks after it.
        const qsizetype padding = qMax<qsizetype>(0, width - text.size());
        // Text and padding are checked together before the padding is built, so a width of 5000 is
        // refused here although readNumber let it through.
        add(text.size() + padding);
        if (!leftAlign)
            out += QString(padding, u' ');
        out += text;
        if (leftAlign)
            out += QString(padding, u' ');
    }
    return out;
}
