#pragma once
#include "doorboard.h"

// A door board whose door string the test sets.
class TestBoard : public DoorBoard {
public:
    QString doors;
    void Prepara(int, int, int) override {}
    QString LePortas() override { return doors; }
    QString LeDataHora() override { return {}; }
    void AcertaDatahora(const QString &) override {}
};
