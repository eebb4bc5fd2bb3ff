#pragma once
#include "exclusaomovimentos.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QSqlDatabase>
#include <memory>

class QCheckBox;

namespace administracao {

namespace Ui { class TfmDelMov; }

class TfmDelMov : public QDialog {
    Q_OBJECT
public:
    // `dataAtual`: the main window's current date; the period proposed ends 300 days before it.
    explicit TfmDelMov(const QDateTime &dataAtual, QWidget *parent = nullptr);
    ~TfmDelMov() override;

    std::unique_ptr<Ui::TfmDelMov> ui;
    // The nine boxes, in the order of ExclusaoMovimentos::caixas().
    QList<QCheckBox *> caixas() const;

public slots:
    void actOKExecute();
    void actCancelarExecute();
};

} // namespace administracao
