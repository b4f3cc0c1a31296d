#pragma once

#include "editor/TFrameBase.h"

// The editor panel of Correo Argentino's carta documento.
class TFrameDocumento : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameDocumento(QWidget* parent = nullptr)
        : TFrameBase(DocumentKind::CartaDocumentoCA, parent) {}
};
