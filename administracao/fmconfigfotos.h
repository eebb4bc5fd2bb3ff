#pragma once
#include <QDialog>
#include <QSqlDatabase>
#include <QString>

class GridQuery;
class IniFile;
class QLabel;
class QListWidget;
class QListWidgetItem;

namespace administracao {

namespace Ui { class TfmConfigFotos; }

// The bill monitor's two picture lists: exibeimag (while it waits) and
// agradeimag (after payment), each a file name without its folder.
namespace FotosMonitor {
enum class Lista { Exibe, Agradece };
enum class Inclusao { Incluida, JaCadastrada, NomeLongo, SemNome };
// The width of the foto column: the monitor would not find a shortened name.
inline constexpr int largura = 30;

QString tabela(Lista lista);
// Adds `nome` unless it is empty, too long or already listed. Does not commit.
Inclusao adiciona(const QSqlDatabase &db, Lista lista, const QString &nome);
// Does not commit.
void exclui(const QSqlDatabase &db, Lista lista, const QString &nome);
void excluiTodas(const QSqlDatabase &db, Lista lista);
// The folder as the monitor's key holds it: ending in "/", as the monitor joins
// folder and file name as they stand.
QString valorPasta(const QString &pasta);
// BMP and JPEG files are previewed.
bool temPrevia(const QString &arquivo);
} // namespace FotosMonitor

// Picks the two picture folders of the station's bill monitor and keeps its two
// picture lists. The lists change in the database at each click; the folders
// are written on "&Gravar".
class TfmConfigFotos : public QDialog {
    Q_OBJECT
public:
    explicit TfmConfigFotos(IniFile &ini, QWidget *parent = nullptr);
    ~TfmConfigFotos() override;

    Ui::TfmConfigFotos *ui;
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
