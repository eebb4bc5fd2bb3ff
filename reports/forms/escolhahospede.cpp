/*
 * Shared base of the guest prompts. A subclass builds its form, then passes its widgets to liga to
 * get the common look, the search button, OK and the clearing double click. IdHospede and the edit
 * change together, set from a search result or cleared to 0.
 */
#include "escolhahospede.h"
#include "gerencial.h"
#include "pesquisa.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

EscolhaHospede::EscolhaHospede(const QSqlDatabase &db, QWidget *parent) : QDialog(parent), m_db(db) {}

void EscolhaHospede::liga(QWidget *painel, QLabel *titulo, QLineEdit *hospede, QPushButton *busca, QPushButton *ok,
                          QPushButton *cancelar)
{
    Gerencial::preparaDialogo(*this, painel, titulo, ok, cancelar);
    m_hospede = hospede;
    m_hospede->installEventFilter(this);
    connect(busca, &QPushButton::clicked, this, &EscolhaHospede::Button1Click);
    connect(ok, &QPushButton::clicked, this, &EscolhaHospede::actOKExecute);
}

bool EscolhaHospede::eventFilter(QObject *o, QEvent *e)
{
    // The double click is not consumed, so the edit still receives it after being emptied.
    if (o == m_hospede && e->type() == QEvent::MouseButtonDblClick)
        limpaHospede();
    return QDialog::eventFilter(o, e);
}

void EscolhaHospede::Button1Click()
{
    const auto r = AbrePesquisa(Pesquisas::hospedes, {}, this);
    // In the search row, column 0 is the name shown and column 3 the id; a cancelled search or an
    // empty name leaves the choice unchanged.
    if (!r || r->at(0).toString().isEmpty())
        return;
    IdHospede = r->at(3).toInt();
    m_hospede->setText(r->at(0).toString());
}

void EscolhaHospede::limpaHospede()
{
    IdHospede = 0;
    m_hospede->clear();
}
