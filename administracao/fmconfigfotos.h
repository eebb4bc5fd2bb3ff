#pragma once
#include "fotosmonitor.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <memory>

class GridQuery;
class IniFile;
class QLabel;
class QListWidget;
class QListWidgetItem;

namespace administracao {

namespace Ui { class TfmConfigFotos; }

// Picks the two picture folders of the station's bill monitor and keeps its two
// picture lists. The lists change in the database at each click; the folders
// are written on "&Gravar".
class TfmConfigFotos : public QDialog {
    Q_OBJECT
public:
    explicit TfmConfigFotos(IniFile &ini, QWidget *parent = nullptr);
    ~TfmConfigFotos() override;

    std::unique_ptr<Ui::TfmConfigFotos> ui;
    GridQuery *qyFotos;

    // The folder shown on each page (0 waiting, 1 thank-you).
    QString pasta(int pagina) const { return m_pasta[pagina]; }
    void mostraPasta(int pagina, const QString &pasta);

public slots:
    void FormCreate();
    void btExibicaoClick();
    void btAgradecimentoClick();
    void adicionaClick(int pagina);
    void excluiClick(int pagina);
    void excluiTodasClick(int pagina);
    void btGravarClick();

private:
    void mostraPagina(int pagina);
    void entraPasta(int pagina, QListWidgetItem *item);
    void previa(int pagina);
    QListWidget *pastas(int pagina) const;
    QListWidget *arquivos(int pagina) const;
    QLabel *imagem(int pagina) const;
    IniFile &m_ini;
    QString m_pasta[2];
};

} // namespace administracao
