#pragma once

#include <cstdio>

class Document;

// The document as one indented JSON object on `sink` (what --inspect prints): the body's
// paragraphs with their runs and word count, the date, every field in file order and the
// kind. Keys come in alphabetical order. A large body's JSON is never held whole: it goes out a
// megabyte at a time.
void writeDocumentJson(Document& doc, std::FILE* sink);
