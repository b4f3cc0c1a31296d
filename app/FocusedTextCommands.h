#pragma once

// The edit commands ("Copiar", "Cortar", "Pegar", "Deshacer", "Rehacer") on the text-entry
// control that has the focus: a field, the date, the size box or the letter's body, each doing
// what its own keys do. The font list and every button are none: there they do nothing.
class FocusedTextCommands {
public:
    enum class Command { Copy, Cut, Paste, Undo, Redo };

    static void run(Command command);
};
