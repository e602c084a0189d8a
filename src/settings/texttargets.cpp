// The main window's text targets and their built-in texts.
#include "settings/texttargets.h"

#include "version.h"

using namespace Qt::StringLiterals;

namespace {

// Holds the texts of both windows as two constant tables and hands each out as a span, so that the
// passes over the texts walk fixed rows in a fixed order. A row pairs a component and a property
// with a UTF-16 literal, which builtInText and designText turn into a new QString at each call,
// reading up to the terminating null. Component and property also make up the row's settings key:
// a pair must stay unique within its table, and a text stored under an old name is no longer found
// once the component is renamed.
const TextTarget kMainWindowTargets[] = {
    {"ActAbout"_L1, "Caption"_L1, u"Acerca..."},
    {"ActAbout"_L1, "Hint"_L1, u"|informação sobre o programa"},
    {"ActAbout1"_L1, "Caption"_L1, u"Acerca..."},
    {"ActAbout1"_L1, "Hint"_L1, u"|informação sobre o programa"},
    {"ActBreak"_L1, "Caption"_L1, u"Parar a execução"},
    {"ActBreak"_L1, "Hint"_L1, u"|interrompe a pesquisa de números Primos"},
    {"ActBreak1"_L1, "Caption"_L1, u"Parar a execução"},
    {"ActBreak1"_L1, "Hint"_L1, u"|interrompe a pesquisa de números Primos"},
    {"ActCalculator"_L1, "Caption"_L1, u"Calculadora"},
    {"ActCalculator"_L1, "Hint"_L1, u"|mostrar a calculadora do Windows©"},
    {"ActCalculator1"_L1, "Caption"_L1, u"Calculadora"},
    {"ActCalculator1"_L1, "Hint"_L1, u"|mostrar a calculadora do Windows©"},
    {"ActClose"_L1, "Caption"_L1, u"Fechar"},
    {"ActClose"_L1, "Hint"_L1, u"|sair do programa"},
    {"ActClose1"_L1, "Caption"_L1, u"Fechar"},
    {"ActClose1"_L1, "Hint"_L1, u"|sair do programa"},
    {"ActEnglish"_L1, "Caption"_L1, u"English"},
    {"ActEnglish"_L1, "Hint"_L1, u"|change to english language"},
    {"ActEnglish1"_L1, "Caption"_L1, u"English"},
    {"ActEnglish1"_L1, "Hint"_L1, u"|change to english language"},
    {"ActFactorPrimes"_L1, "Caption"_L1, u"Factorização do valor introduzido em números Primos"},
    {"ActFactorPrimes"_L1, "Hint"_L1, u"|mostrar os números Primos que, multiplicados, resultam no valor introduzido"},
    {"ActFactorPrimes1"_L1, "Caption"_L1, u"Factorização do valor introduzido em números Primos"},
    {"ActFactorPrimes1"_L1, "Hint"_L1, u"|mostrar os números Primos que, multiplicados, resultam no valor introduzido"},
    {"ActFrench"_L1, "Caption"_L1, u"Français"},
    {"ActFrench"_L1, "Hint"_L1, u"|passer à la langue française"},
    {"ActFrench1"_L1, "Caption"_L1, u"Français"},
    {"ActFrench1"_L1, "Hint"_L1, u"|passer à la langue française"},
    {"ActLoadPrimes"_L1, "Caption"_L1, u"Mostrar os números Primos até ao valor introduzido"},
    {"ActLoadPrimes"_L1, "Hint"_L1, u"|mostrar todos os números Primos de 1 até ao valor introduzido"},
    {"ActLoadPrimes1"_L1, "Caption"_L1, u"Mostrar os números Primos até ao valor introduzido"},
    {"ActLoadPrimes1"_L1, "Hint"_L1, u"|mostrar todos os números Primos de 1 até ao valor introduzido"},
    {"ActPortuguese"_L1, "Caption"_L1, u"Português"},
    {"ActPortuguese"_L1, "Hint"_L1, u"|mudar para o idioma português"},
    {"ActPortuguese1"_L1, "Caption"_L1, u"Português"},
    {"ActPortuguese1"_L1, "Hint"_L1, u"|mudar para o idioma português"},
    {"ActRandom"_L1, "Caption"_L1, u"Gerar um número aleatório pelo computador"},
    {"ActRandom"_L1, "Hint"_L1, u"|permitir que o computador escolha um número de forma aleatória"},
    {"ActRandom1"_L1, "Caption"_L1, u"Gerar um número aleatório pelo computador"},
    {"ActRandom1"_L1, "Hint"_L1, u"|permitir que o computador escolha um número de forma aleatória"},
    {"ActSpanish"_L1, "Caption"_L1, u"Español"},
    {"ActSpanish"_L1, "Hint"_L1, u"|cambiar a la lengua española"},
    {"ActSpanish1"_L1, "Caption"_L1, u"Español"},
    {"ActSpanish1"_L1, "Hint"_L1, u"|cambiar a la lengua española"},
    {"ActTestPrime"_L1, "Caption"_L1, u"Testar se o valor introduzido é um número Primo"},
    {"ActTestPrime"_L1, "Hint"_L1, u"|indica se o valor introduzido é, ou não, um número Primo"},
    {"ActTestPrime1"_L1, "Caption"_L1, u"Testar se o valor introduzido é um número Primo"},
    {"ActTestPrime1"_L1, "Hint"_L1, u"|indica se o valor introduzido é, ou não, um número Primo"},
    {"Actualizacoes1"_L1, "Caption"_L1, u"Actualizações ..."},
    {"ActUpdates"_L1, "Caption"_L1, u"Actualizações ..."},
    {"Ajuda1"_L1, "Caption"_L1, u"Ajuda"},
    {"btbBreak"_L1, "Caption"_L1, u"Parar a execução"},
    {"btbBreak"_L1, "Hint"_L1, u"|interrompe a pesquisa de números Primos"},
    {"btbCalculator"_L1, "Caption"_L1, u"Calculadora"},
    {"btbCalculator"_L1, "Hint"_L1, u"|mostrar a calculadora do Windows©"},
    {"btbClose"_L1, "Caption"_L1, u"Fechar"},
    {"btbClose"_L1, "Hint"_L1, u"|sair do programa"},
    {"btbFactorPrimes"_L1, "Caption"_L1, u"Factorização do valor introduzido em números Primos"},
    {"btbFactorPrimes"_L1, "Hint"_L1, u"|mostrar os números Primos que, multiplicados, resultam no valor introduzido"},
    {"btbLoadPrimes"_L1, "Caption"_L1, u"Mostrar os números Primos até ao valor introduzido"},
    {"btbLoadPrimes"_L1, "Hint"_L1, u"|mostrar todos os números Primos de 1 até ao valor introduzido"},
    {"btbRandom"_L1, "Caption"_L1, u"Gerar um número aleatório pelo computador"},
    {"btbRandom"_L1, "Hint"_L1, u"|permitir que o computador escolha um número de forma aleatória"},
    {"btbTestPrime"_L1, "Caption"_L1, u"Testar se o valor introduzido é um número Primo"},
    {"btbTestPrime"_L1, "Hint"_L1, u"|indica se o valor introduzido é, ou não, um número Primo"},
    {"edtNumber"_L1, "Hint"_L1, u"|caixa para escrever o valor pretendido"},
    {"Ficheiro1"_L1, "Caption"_L1, u"Ficheiro"},
    {"frmPrimeFactors"_L1, "Caption"_L1, u"Orvanta"},
    {"Idioma1"_L1, "Caption"_L1, u"Idioma"},
    {"lblFactor"_L1, "Caption"_L1, u"Factorização:"},
    {"lblHistoric"_L1, "Caption"_L1, u"Histórico:"},
    {"lblNote"_L1, "Caption"_L1,
     u"Nota: quanto maior for o valor escolhido, mais tempo demora a processar os cálculos. "
     u"Se desejar, o computador pode gerar um número aleatório até 100000000."},
    {"lblPrimes"_L1, "Caption"_L1, u"Números Primos:"},
    {"lblProgress"_L1, "Caption"_L1, u"Barra de Progresso:"},
    {"lblTotal"_L1, "Caption"_L1, u"Total ="},
    {"lblValor"_L1, "Caption"_L1, u"Introduza o valor:"},
    {"Tarefas1"_L1, "Caption"_L1, u"Tarefas"},
};

// The three sentences are macros because the compiler joins only adjacent literals: the design
// text of Comments1 is put together from them and u"\r\n" at compile time, which pointers to
// char16_t would not allow. An edit here changes both the sentence's own row and that joined text.
#define ORVANTA_COMMENT1 u"Mostra números primos de um valor."
// Serves twice: as the built-in text of Comments2 and as the second line of the Comments1 design
// text.
#define ORVANTA_COMMENT2 u"Informa se um valor é ou não um número primo."
// The last line of the joined text, so no line break follows it there; Comments3 shows it alone.
#define ORVANTA_COMMENT3 u"Decompõe um valor em números primos; multiplicados entre si, o resultado é o valor dado."

// Only Comments1 and Version carry a fourth value; for the other rows design stays null and
// designText falls back to builtIn. That choice tests the pointer, not the text, so a design text
// given here is used whatever it holds. The two spaces ending the Version text are its separator,
// since the version text is added directly behind them: 1, 2, 3 and 4 give "Versão  1.2.3, build
// 4". Trimming them would run the word and the number together.
const TextTarget kAboutBoxTargets[] = {
    {"AboutBox"_L1, "Caption"_L1, u"Sobre o programa..."},
    {"Comments1"_L1, "Caption"_L1, ORVANTA_COMMENT1, ORVANTA_COMMENT1 u"\r\n" ORVANTA_COMMENT2 u"\r\n" ORVANTA_COMMENT3},
    {"Comments2"_L1, "Caption"_L1, ORVANTA_COMMENT2},
    {"Comments3"_L1, "Caption"_L1, ORVANTA_COMMENT3},
    {"Copyright"_L1, "Caption"_L1, orvanta::build::kCopyright},
    {"lblMail"_L1, "Caption"_L1, u"E-mail:"},
    {"lblEMail"_L1, "Caption"_L1, orvanta::build::kContactEmail},
    {"ProductName"_L1, "Caption"_L1, u"Orvanta"},
    {"Version"_L1, "Caption"_L1, u"Versão  ", u""},
};

#undef ORVANTA_COMMENT1
#undef ORVANTA_COMMENT2
#undef ORVANTA_COMMENT3

} // namespace

// The span refers to the table itself and copies no row. The table lives as long as the program,
// so a caller may keep the span, or a reference to one of its rows, without owning anything.
std::span<const TextTarget> aboutBoxTextTargets()
{
    // The span takes its length from the array's type, nine rows here, so a row added to the table
    // reaches the callers without a count to update.
    return kAboutBoxTargets;
}

std::span<const TextTarget> mainWindowTextTargets()
{
    // Rows come out exactly as written above, ActAbout with its Caption and then its Hint first,
    // Tarefas1 last; nothing sorts them on the way, so moving a row in the table moves it for
    // every caller.
    return kMainWindowTargets;
}
