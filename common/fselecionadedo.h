#pragma once
#include <QColor>
#include <QDialog>
#include <QList>
#include <QWidget>
#include <memory>

namespace Ui { class TFSelecionaDedo; }

// One fingertip of the chooser: a small circle tagged with its finger number.
class CirculoDedo : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int dedo READ dedo WRITE setDedo)
public:
    explicit CirculoDedo(QWidget *parent = nullptr);

    int dedo() const { return m_dedo; }
    void setDedo(int dedo) { m_dedo = dedo; }
    QColor cor() const { return m_cor; }
    void setCor(const QColor &cor);

signals:
    // A mouse button was released on the circle.
    void solto(int dedo);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    int m_dedo = 0;
    QColor m_cor = Qt::red;
};

// The finger chooser of the enrolment: two open hands with a circle on each
// fingertip, lime where the guest already has a print. A circle chosen closes the
// chooser with Accepted and DedoEscolhido set.
class TFSelecionaDedo : public QDialog {
    Q_OBJECT
public:
    explicit TFSelecionaDedo(QWidget *parent = nullptr);
    ~TFSelecionaDedo() override;

    std::unique_ptr<Ui::TFSelecionaDedo> ui;
    int DedoEscolhido = 0;

    CirculoDedo *circulo(int dedo) const;
    // Paints lime the circles of the fingers given; the others stay red.
    void pintaCadastrados(const QList<int> &dedos);

public slots:
    void escolhe(int dedo);
};
