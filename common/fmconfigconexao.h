#pragma once
#include <QDialog>
#include <QSqlDatabase>
#include <memory>

class IniFile;
namespace Ui { class TfmConfigConexao; }

// The connection dialog of a station without a server in its settings: tries the
// connection, offers to create a missing database, and writes [BANCO].
class TfmConfigConexao : public QDialog {
    Q_OBJECT
public:
    TfmConfigConexao(IniFile &ini, QSqlDatabase db, QWidget *parent = nullptr);
    ~TfmConfigConexao() override;

    std::unique_ptr<Ui::TfmConfigConexao> ui;

public slots:
    void BitBtn1Click();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool edportaKeyPress(int key, const QString &text) const;
    bool conecta();
    bool criaBanco();
    void gravaConfiguracao();

    IniFile &m_ini;
    QSqlDatabase m_db;
};
