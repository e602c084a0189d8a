// The texts of the windows' components, in one ordered table: which component, which
// property, and the built-in Portuguese text. Every pass over the texts (built-in texts,
// settings file, language files) runs in this order.
#pragma once

#include <QLatin1StringView>
#include <QString>

#include <span>

struct TextTarget
{
    QLatin1StringView component; // object name, the window's own name for its title
    QLatin1StringView property;  // "Caption" or "Hint"
    const char16_t *builtIn;
    // The text the window is designed with, where it differs from the built-in one.
    const char16_t *design = nullptr;

    QString builtInText() const { return QString::fromUtf16(builtIn); }
    QString designText() const { return QString::fromUtf16(design ? design : builtIn); }
};

// The main window's targets. An action comes before its menu item and button, so that
// setting its text, which passes on to them, does not undo theirs; the one exception, kept
// because stored files follow this order, is ActUpdates after its menu item Actualizacoes1,
// which therefore shows the command's caption.
std::span<const TextTarget> mainWindowTextTargets();

// The About box's targets. Its version line is "Versão  " and the version text built in,
// empty by design; the first comment holds all three sentences by design.
std::span<const TextTarget> aboutBoxTextTargets();
