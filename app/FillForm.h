#pragma once

class Document;
class FormTemplate;
class SettingsStore;

// Getting a form ready for output: the stored field positions put on it, the document's
// data and body written into it, and its drawing shown ("con fondo") or hidden ("sin
// fondo"). Runs without windows, so the command line uses it as the window does.
void fillForm(FormTemplate& form, const Document& document, int editorWidth,
                      const SettingsStore& store, bool conFondo);
