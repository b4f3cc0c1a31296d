#pragma once

#include "editor/TFrameBase.h"

// The editor panel of OCA's carta documento.
class TFrameDocumentoOCA : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameDocumentoOCA(QWidget* parent = nullptr)
        : TFrameBase(DocumentKind::CartaDocumentoOCA, parent) {}
};
