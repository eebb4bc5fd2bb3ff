#pragma once
#include "fpai.h"

#include <QDate>
#include <QSqlDatabase>
#include <memory>

class Record;

namespace administracao {

namespace Ui { class TfmFeriados; }

// The holidays, one per day, and the fixed national holidays of a year.
class TfmFeriados : public T_FPai {
    Q_OBJECT
public:
    explicit TfmFeriados(QWidget *parent = nullptr);
    ~TfmFeriados() override;

    std::unique_ptr<Ui::TfmFeriados> form;
    Record *tbFeriado;

    // Writes the holiday unless the day has one already (whose name stays). Does not commit.
    static void GravaFeriado(const QSqlDatabase &db, const QString &descricao, const QDate &dia);
    // The eight fixed national holidays of `ano`. Does not commit.
    static void geraNacionais(const QSqlDatabase &db, int ano);

public slots:
    void btGerarClick();
};

} // namespace administracao
