/*
 * Holds the fixed list of the main window's commands and looks them up by name. The list is built
 * on the first call to commandTable and kept for the rest of the run. commandInfo walks it in
 * order and hands back a reference into it, so callers never own or copy an entry unless they
 * choose to.
 */
#include "app/CommandTable.h"

#include <stdexcept>

const QList<CommandInfo>& commandTable() {
    // A function-local static is initialized once, on first use, so every caller shares this one
    // list. Entries with icon -1 have no picture. Imprimir and ActImprimirSinFondo share icon 7,
    // both PDF exports share 15, and ActAbout and actionManual share 0. A hint may break its lines
    // with "\r", as ActImprimirSinFondo's does. The same icon numbers can appear twice in a row,
    // once for the 32×32 set and once for the 16×16 set.
    static const QList<CommandInfo> table = {
        {"ActCopy", "Copiar", "Editar", "", 1, 1, "&Copiar", "Ctrl+C"},
        {"ActPaste", "Pegar", "Editar", "", 10, 10, "&Pegar", "Ctrl+V"},
        {"ActCut", "Cortar", "Editar", "", 2, 2, "Cor&tar", "Ctrl+X"},
        {"Imprimir", "Imprimir  (con fondo)", "Archivo", "Generar documento impreso", 7, 7,
         "Imprimir  (con &fondo)", "Ctrl+Shift+P"},
        {"Salir", "Salir", "Archivo", "", 4, 4, "&Salir", "Ctrl+Q"},
        {"ActImprimirSinFondo", "Imprimir (sin fondo)", "Archivo",
         "Generar documento impreso, \rsolo campos sin el fondo.\r\rPara formatos preimpresos", 7,
         7, "&Imprimir (sin fondo)", "Ctrl+P"},
        {"ActAbrir", "Abrir", "Archivo", "Archivo valores de campos previamente almacenados", 9, 9,
         "&Abrir", "Ctrl+O"},
        {"ActGuardar", "Guardar", "Archivo", "Almacenar valor de los campos escritos", 8, 8,
         "&Guardar", "Ctrl+S"},
        {"ActExportPDF", "Exportar PDF", "Archivo", "Generar copia del formulario PNG, PDF o JPG",
         15, 15, "Exportar &PDF", "Ctrl+E"},
        {"ActCartaDocumento", "Carta Documento C. Argentino", "Formulario",
         "Carta Documento Correo Argentino", 12, 12, "&Carta Documento C. Argentino", ""},
        {"ActTelegrama", "Telegrama Ley 23.789", "Formulario", "Telegrama Correo Argentino", 11, 11,
         "&Telegrama Ley 23.789", ""},
        {"ActOCACartaDoc", "Carta Documento (OCA)", "Formulario", "Carta Documento OCA", 13, 14,
         "Carta Documento (&OCA)", ""},
        {"ActVerCodPostal", "Verificar Código Postal ( Link a un web )", "Ayuda", "", 6, 6,
         "&Verificar Código Postal ( Link a un web )", ""},
        {"ActAbout", "Acerca de ...", "Ayuda", "", 0, 0, "&Acerca de ...", ""},
        {"ActAndreaniCartaDoc", "Carta Documento Andreani", "Formulario",
         "Carta Documento Andreani", 14, 13, "Carta Documento &Andreani", ""},
        {"ActExportPDFFondo", "Exportar PDF (con fondo)", "Archivo",
         "Generar copia del formulario PNG, PDF o JPG", 15, 15, "Exportar PDF (&con fondo)", ""},
        {"ActAsocFileType", "Asociar archivos por tipo a este programa", "Ayuda", "", -1, -1,
         "Asociar archivos por tipo a este programa", ""},
        {"ActConfigMargen", "Fija márgenes", "Archivo", "", 17, 17, "Fija &márgenes", ""},
        {"ActSoporte", "Soporte", "Ayuda", "", 19, 19, "&Soporte", ""},
        {"ActNovedades", "Novedades", "Ayuda", "", 18, 18, "&Novedades", ""},
        // Merges the letter on the tab shown with the rows of a data file.
        {"actionMerge", "Combinar correspondencia…", "Archivo",
         "Una carta a muchos destinatarios, desde una planilla (CSV)", 20, 20,
         "&Combinar correspondencia…", ""},
        // Take back and bring again the last change in the field or letter with the focus.
        {"actionUndo", "Deshacer", "Editar", "", -1, -1, "&Deshacer", "Ctrl+Z"},
        {"actionRedo", "Rehacer", "Editar", "", -1, -1, "&Rehacer", "Ctrl+Y"},
        // The user's manual, in the program's own browser, on the key every program uses for help.
        {"actionManual", "Manual de uso", "Ayuda",
         "Cómo completar, imprimir y calibrar los formularios", 0, 0, "&Manual de uso", "F1"},
        // Underlines in red, as the user types, the words the Spanish dictionary lacks.
        {"actionSpelling", "Revisar ortografía", "Editar",
         "Subraya en rojo las palabras que no están en el diccionario", -1, -1,
         "Revisar &ortografía", ""},
    };
    return table;
}

const CommandInfo& commandInfo(const QString& name) {
    // Linear search on the exact, case-sensitive name over the 25 entries; the first match wins.
    for (const CommandInfo& command : commandTable())
        if (command.name == name)
            return command;
    // An unknown name has no entry to return a reference to, so it throws std::out_of_range; a
    // caller passing a name from outside the table must catch it.
    throw std::out_of_range("unknown command");
}
