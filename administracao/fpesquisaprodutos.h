#pragma once
#include <QDialog>
#include <memory>

class GridQuery;
class QKeyEvent;
class QTimer;

namespace administracao {

namespace Ui { class TfPesquisaProdutos; }

// The product search of the owner's program: the list follows what is typed,
// 200 ms after the last key, by the start of the description (or anywhere in it
// with "&Pesquisa incremental" unchecked). Accepted, the caller reads the chosen
// product from QyPesquisa's current row (empty when the list was empty).
class TfPesquisaProdutos : public QDialog {
    Q_OBJECT
public:
    explicit TfPesquisaProdutos(QWidget *parent = nullptr);
    ~TfPesquisaProdutos() override;

    std::unique_ptr<Ui::TfPesquisaProdutos> ui;
    GridQuery *QyPesquisa;
    QTimer *Timer1;

public slots:
    void Timer1Timer();
    void EdtIncrementalChange();
    void DBGrid1DblClick();
    void BtnFecharClick();
    // True when the key was taken.
    bool EdtIncrementalKeyDown(QKeyEvent *key);
    bool FormKeyDown(QKeyEvent *key);

private:
    void pesquisa();
};

} // namespace administracao
