/*
 * Builds the spelling choices for one word and puts them ahead of the menu's existing entries,
 * with a separator after them. Each of the checker's suggestions becomes a bold action that passes
 * its text to the caller's replace function. A disabled placeholder stands in when there are none.
 * The add and ignore actions call the checker directly with the word.
 */
#include "editor/SpellMenu.h"

#include "documents/spelling/SpellChecker.h"

#include <QMenu>

void SpellMenu::addChoices(QMenu& menu, SpellChecker& checker, const QString& word,
                           const std::function<void(const QString&)>& replace) {
    // On an empty menu this is null, so the choices and the separator are appended instead of
    // inserted.
    QAction* first = menu.actions().value(0);
    QList<QAction*> choices;
    const QStringList suggestions = checker.suggestions(word);
    for (const QString& suggestion : suggestions) {
        auto* action = new QAction(suggestion, &menu);
        action->setObjectName(QStringLiteral("spellSuggestion"));
        QFont font = action->font();
        font.setBold(true);
        action->setFont(font);
        // Captured by value, so each action replaces with its own suggestion after this function
        // returns.
        QObject::connect(action, &QAction::triggered, &menu,
                         [replace, suggestion] { replace(suggestion); });
        choices << action;
    }
    if (suggestions.isEmpty()) {
        auto* none = new QAction(QStringLiteral("(Sin sugerencias)"), &menu);
        none->setObjectName(QStringLiteral("spellNoSuggestion"));
        none->setEnabled(false);
        choices << none;
    }
    auto* add = new QAction(QStringLiteral("Agregar al diccionario"), &menu);
    add->setObjectName(QStringLiteral("spellAdd"));
    // The checker is the context object, so the connection ends if the checker is destroyed before
    // the menu.
    QObject::connect(add, &QAction::triggered, &checker,
                     [&checker, word] { checker.addToDictionary(word); });
    auto* ignore = new QAction(QStringLiteral("Ignorar"), &menu);
    ignore->setObjectName(QStringLiteral("spellIgnore"));
    QObject::connect(ignore, &QAction::triggered, &checker,
                     [&checker, word] { checker.ignore(word); });
    choices << add << ignore;
    menu.insertActions(first, choices);
    menu.insertSeparator(first);
}
