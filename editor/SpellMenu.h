#pragma once

#include <QString>
#include <functional>

class QMenu;
class SpellChecker;

// The spelling choices a right-click on a flagged word offers, above the editing entries:
// up to five replacements (or "(Sin sugerencias)"), "Agregar al diccionario" and "Ignorar".
namespace SpellMenu {

void addChoices(QMenu& menu, SpellChecker& checker, const QString& word,
                const std::function<void(const QString&)>& replace);

} // namespace SpellMenu
