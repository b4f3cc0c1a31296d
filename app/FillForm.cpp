#include "FillForm.h"

#include "FieldPositions.h"
#include "Filling.h"
#include "FormTemplate.h"

void fillForm(FormTemplate& form, const Document& document, int editorWidth,
                      const SettingsStore& store, bool conFondo) {
    FieldPositions::AplicaMargenes(form, store);
    Filling::fillTemplate(form, document, editorWidth);
    form.MuestraFondo(conFondo);
}
