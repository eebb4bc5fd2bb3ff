#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

class FingerprintReader;
class QTemporaryDir;
class QTimer;

// The prints of table `digital`: one row per guest and finger, with the template
// as text and the picture of the finger.
namespace Digitais {
// Fingers of the guest that hold a print, in finger order.
QList<int> dedos(const QSqlDatabase &db, const QVariant &idhospede);
// Puts a new print in place of the finger's old one as one unit of work: the old
// row goes and the new one comes in the same commit. When anything fails the unit
// is rolled back, so the finger keeps its old print, and the DbError goes on. A
// guest that no longer exists gets no print (RecordError).
void substitui(const QSqlDatabase &db, const QVariant &idhospede, int dedo, const QString &modelo,
               const QByteArray &imagem);
// Deletes the finger's print and commits.
void exclui(const QSqlDatabase &db, const QVariant &idhospede, int dedo);
// Deletes every print of the guest inside the caller's unit (the guest's own
// deletion), without committing.
void excluiDoHospede(const QSqlDatabase &db, const QVariant &idhospede);

struct Modelo {
    int idhospede = 0;
    int dedo = 0;
    QString texto;
};
// Every stored template, in the server's order.
QList<Modelo> todos(const QSqlDatabase &db);
} // namespace Digitais

// What the identification needs from the front desk, which owns the gate window
// and the room lists; its main window fills these at start. Left empty (as in the
// owner's program), a recognised guest is shown nowhere.
namespace Portaria {
// True while a "Cliente na portaria" window is open: no second one is opened.
inline std::function<bool()> aberta;
// Creates the gate window, fills it for the guest (ExibeCliente), shows it modally and frees it.
inline std::function<void(int idhospede)> ExibeCliente;
// AtualizaDesocupados, AtualizaOcupados and AtualizaArrumando, in that order.
inline std::function<void()> AtualizaListas;
} // namespace Portaria

// The work behind the fingerprint window: the capture of one finger for an
// enrolment, the search base of the front desk, and its polling of the reader.
// Works on the data module's connection and the reader of Fingerprint::reader().
class Biometria : public QObject {
    Q_OBJECT
public:
    explicit Biometria(QObject *parent = nullptr);
    ~Biometria() override;

    FingerprintReader &leitor() const;

    // Set before a capture: the finger being enrolled, as text.
    QString DedoTexto;
    // After a successful capture: the template, and the picture written for it.
    QString DigitalTexto;
    QString ArquivoJPG;

    // Captures the finger on the reader. True only when both the template and
    // the picture were obtained; a failed capture says nothing, a picture that
    // cannot be written shows "Falha para salvar imagem (code)". Pictures go to a
    // private temporary folder of their own.
    bool captura();
    // The bytes of the picture of the last capture (empty without one).
    QByteArray imagem() const;
    // Removes the pictures of the last capture with their folder.
    void descartaImagens();

    // Enrols the finger of a saved guest: reader held (Suspensao), capture, the
    // print replaced (Digitais::substitui), pictures removed. True when a print
    // was stored. Throws DbError or RecordError (already rolled back).
    bool cadastra(const QVariant &idhospede, int dedo);

    // While it lives the reader is the enrolment's: the polling and the pause
    // after an identification (which would start the polling) are both stopped,
    // and each starts again at the end when it was running. Nests.
    class Suspensao {
    public:
        explicit Suspensao(Biometria &b);
        ~Suspensao();
        Suspensao(const Suspensao &) = delete;
        Suspensao &operator=(const Suspensao &) = delete;

    private:
        Biometria &m_b;
        bool m_checkFinger, m_novaLeitura;
    };

    // Called for each stored template while the search base is loaded: the
    // 0-based position and the number of templates.
    using Progresso = std::function<void(int posicao, int maximo)>;
    // Loads every stored template into the reader's search base under the ids 1,
    // 2, 3… (IdsDigitais of the data module maps them to the guests), then starts
    // the polling. A template the reader refuses is skipped. Throws DbError.
    void CarregaDigitais(const Progresso &progresso = {});

    // Polls the reader every 800 ms; off until the search base is loaded.
    QTimer *tmCheckFinger;
    // The pause of 5 s after an identification.
    QTimer *tmNovaLeitura;

public slots:
    void tmCheckFingerTimer();
    // Identifies the finger on the reader and shows the guest at the gate (front
    // desk only), or "Não encontrado o hóspede."; then the pause.
    void IdentificaDigital();
    void tmNovaLeituraTimer();

private:
    std::unique_ptr<QTemporaryDir> m_pasta;
};
