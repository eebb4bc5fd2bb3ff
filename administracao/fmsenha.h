#pragma once
#include "fpai.h"

#include <QHash>
#include <QList>
#include <memory>

class QTreeWidgetItem;
class Record;

namespace administracao {

namespace Ui { class TfmSenha; }

// One right of `controle` and its box in the rights tree.
struct Direito {
    const char *coluna;
    const char *titulo;
    int nivel;      // depth in the tree
    bool negrito;   // module and section heads
};

// The operators of both programs: login, password and the rights tree. A box is
// checked for 0, unchecked for -1 and greyed for anything else; a click stores 0
// or -1 and only clicked boxes are written, so a new operator gets the table's
// defaults. The password is typed, never shown: it is stored as a hash, may not
// be empty for a new operator (empty keeps the stored one otherwise) and may not
// be one another operator already has.
class TfmSenha : public T_FPai {
    Q_OBJECT
public:
    explicit TfmSenha(QWidget *parent = nullptr);
    ~TfmSenha() override;

    static const QList<Direito> &direitos();
    // The box state of a stored right.
    static Qt::CheckState estado(const QVariant &valor);

    static QString recusaVazia();
    static QString recusaRepetida();

    std::unique_ptr<Ui::TfmSenha> form;
    Record *tbControle;
    // The box of each right column.
    QHash<QString, QTreeWidgetItem *> caixas;

public slots:
    bool ActGravarExecute() override;

private:
    void mostra();
    void clicado(QTreeWidgetItem *item);
    bool m_mostrando = false;
};

} // namespace administracao
