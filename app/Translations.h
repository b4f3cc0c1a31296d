#pragma once

// Loads Qt's own Spanish translations, so message-box buttons, file dialogs and the print
// dialogs speak Spanish like the rest of the program, in Argentina's words ("archivo", never
// "fichero"); then our own Spanish for the texts of the print, page set-up and print preview
// dialogs that Qt's translation leaves in English. Qt's translation is used wherever it has one.
void installSpanishTranslations();
