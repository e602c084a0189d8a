// The message table: the 26 indexed user-visible texts of the main window, and
// the texts the program composes from them.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>

// The messages by their role; the number is the message's index, its key in the language
// files and the settings file.
enum class Message {
    ValueColumn = 0,
    ActionColumn = 1,
    TimeColumn = 2,
    // The fourth column's title, and a factorization's action in the history.
    Factorization = 3,
    // The title of the error boxes.
    WarningTitle = 4,
    // The title of the boxes that inform or ask.
    InformationTitle = 5,
    // "The file" "<name>" "was not found.": a missing language file.
    MissingFileBefore = 6,
    MissingFileAfter = 7,
    ProgramCloses = 8,
    PrimesCaption = 9,
    // A listing's action in the history.
    ListingAction = 10,
    TotalCaption = 11,
    // "The number" "<entry>" "is PRIME!" or "is NOT prime!": the primality test's answer.
    AnswerNumber = 12,
    AnswerPrime = 13,
    AnswerNotPrime = 14,
    // A primality test's action in the history.
    PrimalityAction = 15,
    // The words of the history file's row and column counts.
    HistoryRows = 16,
    HistoryColumns = 17,
    // The progress text while no task runs.
    ProgressIdle = 18,
    // The progress text's pattern, "%s" the percentage.
    ProgressPattern = 19,
    NumberTooLarge = 20,
    ListingStopped = 21,
    // "A new version is available." "Update now?": the update question.
    UpdateAvailable = 22,
    UpdateQuestion = 23,
    // "No new version is available." "You already have the latest version."
    NoUpdate = 24,
    UpToDate = 25,
};

class MessageTable
{
public:
    static constexpr int kSize = 26;

    MessageTable();

    // The string-list operations the rest of the program uses. An index outside
    // the table throws std::out_of_range.
    QString Strings(int index) const;
    QString Strings(Message message) const { return Strings(int(message)); }
    void setStrings(int index, const QString &text);
    void setStrings(Message message, const QString &text) { setStrings(int(message), text); }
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
