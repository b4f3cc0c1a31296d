#include "CommandTable.h"

#include <stdexcept>

const QList<CommandInfo>& commandTable() {
    static const QList<CommandInfo> table = {
        {"ActCopy", "Copiar", "Editar", "", 1, 1},
        {"ActPaste", "Pegar", "Editar", "", 10, 10},
        {"ActCut", "Cortar", "Editar", "", 2, 2},
        {"Imprimir", "Imprimir  (con fondo)", "Archivo", "Generar documento impreso", 7, 7},
        {"Salir", "Salir", "Archivo", "", 4, 4},
        {"ActImprimirSinFondo", "Imprimir (sin fondo)", "Archivo",
         "Generar documento impreso, \rsolo campos sin el fonto.\r\rPara formatos preimpresos", 7,
         7},
        {"ActAbrir", "Abrir", "Archivo", "Archivo valores de campos previamente alamacenados", 9,
         9},
        {"ActGuardar", "Guardar", "Archivo", "Almacenar valor de los campos escritos", 8, 8},
        {"ActExportPDF", "Exportar PDF", "Archivo", "Generar copia del formulario PNG, PDF o JPG",
         15, 15},
        {"ActCartaDocumento", "Carta Documento C. Argentino", "Formulario",
         "Carta Documento Correo Argenitino", 12, 12},
        {"ActTelegrama", "Telegrama Ley 23.789", "Formulario", "Telegrama Correo Argentino", 11,
         11},
        {"ActOCACartaDoc", "Carta Documento (OCA)", "Formulario", "Carta Documento OCA", 13, 14},
        {"ActVerCodPostal", "Verificar Código Postal ( Link a un web )", "Ayuda", "", 6, 6},
        {"ActAbout", "Acerca de ...", "Ayuda", "", 0, 0},
        {"ActAndreaniCartaDoc", "Carta Documento Andreani", "Formulario",
         "Carta Documento Andreani", 14, 13},
        {"ActExportPDFFondo", "Exportar PDF (con fondo)", "Archivo",
         "Generar copia del formulario PNG, PDF o JPG", 15, 15},
        {"ActAsocFileType", "Asociar archivos por tipo a este programa", "Ayuda", "", -1, -1},
        {"ActConfigMargen", "Fija márgenes", "Archivo", "", 17, 17},
        {"ActSoporte", "Soporte", "Ayuda", "", 19, 19},
        {"ActNovedades", "Novedades", "Ayuda", "", 18, 18},
        // Merges the letter on the tab shown with the rows of a data file.
        {"actionMerge", "Combinar correspondencia…", "Archivo",
         "Una carta a muchos destinatarios, desde una planilla (CSV)", 20, 20},
    };
    return table;
}

const CommandInfo& commandInfo(const QString& name) {
    for (const CommandInfo& command : commandTable())
        if (command.name == name)
            return command;
    throw std::out_of_range("unknown command");
}
