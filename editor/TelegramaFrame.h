#pragma once

#include "editor/TFrameBase.h"

// The editor panel of the labour telegram.
class TFrameTelegrama : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameTelegrama(QWidget* parent = nullptr)
        : TFrameBase(DocumentKind::Telegrama, parent) {}
};
