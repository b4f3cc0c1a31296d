#pragma once

#include "forms/FitCheck.h"

#include <QList>
#include <cstdio>
#include <optional>

class Document;

// The document as one indented JSON object on `sink` (what --inspect prints): the body's
// paragraphs with their runs and word count, the date, every field in file order and the
// kind, and, when `fit` is given, what of it would not fit its form ("fit": one entry for each
// value or body that loses text). Keys come in alphabetical order. A large body's JSON is never
// held whole: it goes out a megabyte at a time.
void writeDocumentJson(Document& doc, std::FILE* sink,
                       const std::optional<QList<FitCheck::Loss>>& fit = std::nullopt);
