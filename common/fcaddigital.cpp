/*
 * Keeps the one fingerprint window of the run and hands its work to the Biometria object it owns:
 * capture, loading of the stored prints behind a progress window, and identification. The global
 * FCadDigital is set by garante and cleared by the destructor, so deleting the instance by any
 * means leaves it null.
 */
#include "fcaddigital.h"
#include "ui_fcaddigital.h"

#include "biometria.h"
#include "dados.h"
#include "database.h"
#include "dialogs.h"
#include "fmstatus.h"
#include "ui_fmstatus.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScopeGuard>

TFCadDigital *FCadDigital = nullptr;

TFCadDigital::TFCadDigital(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TFCadDigital>())
{
    ui->setupUi(this);
    bio = new Biometria(this);
    bio->setObjectName(QStringLiteral("bio"));
    connect(ui->btCaptura, &QPushButton::clicked, this, [this] { btCapturaClick(); });
}

TFCadDigital::~TFCadDigital()
{
    // Cleared only when this object is the registered instance.
    if (FCadDigital == this)
        FCadDigital = nullptr;
}

TFCadDigital *TFCadDigital::garante()
{
    if (!FCadDigital)
        FCadDigital = new TFCadDigital;
    return FCadDigital;
}

void TFCadDigital::libera() { delete FCadDigital; }

bool TFCadDigital::btCapturaClick() { return bio->captura(); }

void TFCadDigital::CarregaDigitais()
{
    // Held through QPointer because the status window can be closed while events are processed;
    // every use checks it first.
    QPointer<TfmStatus> status = new TfmStatus;
    status->show();
    // The load is a unit of work of its own, so a lost server is said as everywhere.
    const auto fecha = qScopeGuard([&status] {
        if (status)
            status->close();
    });
    executaUnidade([&] {
        bio->CarregaDigitais([&status](int posicao, int maximo) {
            if (!status)
                return;
            status->mostra(QStringLiteral("Verificando base de digitais: %1/%2").arg(posicao + 1).arg(maximo),
                           posicao, maximo);
            // Lets the window repaint; the pointer is checked again after it, since processing
            // events may have destroyed the window.
            QCoreApplication::processEvents();
            if (status)
                status->ui->ProgressBar1->setValue(posicao + 1);
        });
    });
}

void TFCadDigital::IdentificaDigital() { bio->IdentificaDigital(); }
