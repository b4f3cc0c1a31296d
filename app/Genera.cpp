/*
 * Fills a print template from a document: applies the stored margins, fills the template's fields
 * at the editor width, then shows or hides the background.
 */
#include "Genera.h"

#include "FieldPositions.h"
#include "Filling.h"
#include "FormTemplate.h"

void GeneraFormulario(FormTemplate& form, const Document& document, int editorWidth,
                      const SettingsStore& store, bool conFondo) {
    FieldPositions::AplicaMargenes(form, store);
    Filling::LlenaPlantilla(form, document, editorWidth);
    form.MuestraFondo(conFondo);
}
