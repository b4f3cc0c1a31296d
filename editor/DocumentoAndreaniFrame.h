#pragma once

#include "editor/TFrameBase.h"

// The editor panel of Andreani's carta documento.
class TFrameDocumentoAndreani : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameDocumentoAndreani(QWidget* parent = nullptr)
        : TFrameBase(DocumentKind::CartaDocumentoAndreani, parent) {}
};
