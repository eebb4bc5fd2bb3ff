#pragma once
#include "record.h"
#include "recusa.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// The first free code of a table: the smallest i from 1 whose text under `mascara`
// (zeros only: "00000" gives "00001") no row holds in `campo`. One query. Table
// and field are the caller's constants. Throws DbError when every code that fits
// the mask is taken.
QString ProximoCodigo(const QSqlDatabase &db, const QString &tabela, const QString &campo, const QString &mascara);
// The same on the data module's connection.
QString ProximoCodigo(const QString &tabela, const QString &campo, const QString &mascara);

// The editable datasets shared by the registration windows: each selects the rows
// of one table by one parameter and carries the rules below. A new row is read
// back by the key its insert returned, so the dishes, access points and expense
// groups need no rule of their own to show the row just saved.
namespace Datasets {
Record::Definition tbHospede();
Record::Definition tbDigital();
Record::Definition tbApto();
Record::Definition tbClassificacao();
Record::Definition tbFornecedor();
Record::Definition tbEstoque();
Record::Definition tbFeriado();
Record::Definition tbParametro();
Record::Definition tbExibeIMG();
Record::Definition tbAgradeIMG();
Record::Definition tbPrato();
Record::Definition tbLocaisAcesso();
Record::Definition tbControle();
Record::Definition tbGrupoDespesa();
Record::Definition tbDespesa();
Record::Definition tbConfMail();

// A record of `def` on the data module's connection.
Record *create(const Record::Definition &def, QObject *parent);
} // namespace Datasets

// The rules, as the datasets above call them.
void tbClassificacaoAfterInsert(Record &r);   // codigo := the next free five-digit code
void tbFornecedorNewRecord(Record &r);        // datacadastro := today
// Razão social, CPF/CNPJ and e-mail checks: the first that fails, as a warning.
std::optional<Recusa> tbFornecedorBeforePost(const Record &r);
void tbConfMailNewRecord(Record &r);          // idmail := 1
void tbDespesaAfterInsert(Record &r);         // arquivomorto := "N"
// nome := "Cliente " + the key the new guest will get; when the name is still that
// default at the save, it is set to the key the insert really returned.
void tbHospedeAfterInsert(Record &r);
void tbHospedeAfterPost(Record &r, bool inserted);
