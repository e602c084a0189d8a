// Reaching the windows' text targets by component name and property ("Caption", "Hint"),
// so that every pass over the text-target table runs the same way.
#pragma once

#include "settings/texttargets.h"

#include <span>

class QObject;

// The window itself when `component` is its own name, otherwise its descendant of that
// name; null when there is none.
QObject *findTextTarget(QObject *window, QLatin1StringView component);
const QObject *findTextTarget(const QObject *window, QLatin1StringView component);

// Captions are a caption property, a menu's title or a window's title; hints the hint property.
QString targetText(const QObject *target, QLatin1StringView property);
void setTargetText(QObject *target, QLatin1StringView property, const QString &text);

// Sets every target to the text of its design (its built-in text), in the table's order; a
// new window shows these until settings or a language file replace them.
void setDesignedTexts(QObject *window, std::span<const TextTarget> targets);
