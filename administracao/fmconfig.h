#pragma once
#include <QDialog>
#include <functional>
#include <memory>

class IniFile;
class QAbstractButton;
class QLineEdit;
struct StationKey;

namespace administracao {

namespace Ui { class Tfmconfig; }

// The station's settings of the front desk and the bill monitor, as keys of
// sistema.ini. Shown with the defaults every program reads; "&OK" writes every
// key, "Cancelar" nothing.
class Tfmconfig : public QDialog {
    Q_OBJECT
public:
    explicit Tfmconfig(IniFile &ini, QWidget *parent = nullptr);
    ~Tfmconfig() override;

    std::unique_ptr<Ui::Tfmconfig> ui;

    // Picks a file (caption, first folder, filter); empty when cancelled. Tests replace it.
    std::function<QString(const QString &, const QString &, const QString &)> escolheArquivo;

public slots:
    void FormCreate();
    void btImagemAguardeClick();
    void btImagemAgradeceClick();
    void btDespertaClick();
    void btOKClick();

private:
    // A key and the control that shows it: an edit, or a switch written "1"/"0".
    // The radio pairs are read apart.
    struct Campo {
        const StationKey &chave;
        QLineEdit *texto;
        QAbstractButton *marca;
        bool radio = false;
    };
    QList<Campo> campos() const;
    void escolhe(QLineEdit *edit, const QString &filtro);
    IniFile &m_ini;
};

} // namespace administracao
