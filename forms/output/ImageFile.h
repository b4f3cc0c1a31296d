#pragma once

#include "documents/SafeWrite.h"
#include "forms/FormTemplate.h"

#include <QString>

namespace FormOutput {

// Writes the page as a PNG (or JPEG, by the name's ending) picture at `dpi`, through the one
// safe write; throws AppError when the file cannot be written.
void writeImage(const FormTemplate& form, int dpi, const SafeWrite::Target& target);

} // namespace FormOutput
