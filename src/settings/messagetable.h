// The message table: the 26 indexed user-visible texts of the main window, and
// the texts the program composes from them.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>

class MessageTable
{
public:
    static constexpr int kSize = 26;

    MessageTable();

    // The string-list operations the rest of the program uses. An index outside
    // the table throws std::out_of_range.
    QString Strings(int index) const;
    void setStrings(int index, const QString &text);
    int Count() const { return int(m_texts.size()); }
    void Delete(int index);
    void Add(const QString &text);

    static QStringList builtInTexts();

    // Composed texts, each at most kLongestComposedText long.
    QString missingLanguageFileText(const QString &fileName) const;
    QString primalityAnswer(const QString &entryText, bool prime) const;
    QString totalAtRest() const;
    QString totalText(qint64 count) const;
    QString progressText(qint64 percent) const;
    QString historyRowsLine(int rows) const;
    QString historyColumnsLine(int columns) const;
    QString updateAvailableText() const;
    QString noUpdateText() const;

private:
    void check(int index) const;
    QStringList m_texts;
};

// The longest text composed from messages: a formatted text past it is a format error, a
// text joined from messages is cut there. Far above any line the program shows, and low
// enough that no file can make one text eat memory.
inline constexpr qsizetype kLongestComposedText = 4096;
// A format error quotes at most this much of its pattern.
inline constexpr qsizetype kQuotedPatternLength = 100;

// The first `length` UTF-16 units of text, one fewer where the cut would split a surrogate pair.
QStringView cutText(QStringView text, qsizetype length);

// The parts joined and cut at kLongestComposedText, never between the halves of a surrogate pair.
QString composedText(std::initializer_list<QStringView> parts);

// Formats a pattern that takes exactly one text argument: "%s" (with optional
// "0:" index, "-" flag, width and ".precision") takes the argument, "%%" gives
// "%". Any other directive, or a result longer than kLongestComposedText, throws
// std::runtime_error.
QString formatWithOneText(const QString &pattern, const QString &argument);
