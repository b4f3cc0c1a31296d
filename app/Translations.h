#pragma once

// Loads Qt's own Spanish translations, so message-box buttons, file dialogs and the print
// dialogs speak Spanish like the rest of the program.
void installSpanishTranslations();
