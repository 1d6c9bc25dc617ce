#pragma once

#include "interchange/ProgressoImportacao.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <mutex>

class QLabel;
class QProgressBar;
class QPushButton;

// The modal window of an import from an outside platform: the step, the records written so far,
// a bar and the bytes read while a file is read, a bar while the open term is built, and
// "Cancelar". It is shown by the first step and blocks the other windows, which go on repainting:
// while the files are read on a thread of their own its events run, and while the import writes
// or builds the term (on this thread) Registo, Linha and Constroi let them run every so often, so
// that neither a record of many rows, nor the commit, nor a large term keeps the window from
// answering. "Cancelar", Esc and the close button ask the import to stop; once the import has
// committed they are no longer offered.
class CDlgProgressoImportacao : public QDialog, public CProgressoImportacao {
    Q_OBJECT
public:
    CDlgProgressoImportacao(const QString& titulo, QWidget* parent);
    ~CDlgProgressoImportacao() override;

    void Etapa(const QString& texto) override;
    void Leitura(const SAndamentoLeitura& andamento) override;
    void Registo() override;
    void Linha() override;
    void Constroi(qint64 feitos, qint64 total) override;
    bool IsCancelado() const override { return m_bCancelado; }
    void Irrevogavel() override;
    void Executa(const std::function<void()>& trabalho) override;

    QPushButton* GetCancelar() const { return m_pCancelar; }
    QLabel* GetEtapa() const { return m_pEtapa; }
    QLabel* GetLidos() const { return m_pLidos; }
    int GetRegistos() const { return m_nRegistos; }
    // How long the window may go without its events while the import works on this thread
    // (tests take every report).
    void SetIntervaloEventos(int ms) { m_nIntervaloEventos = ms; }
    static constexpr int IntervaloEventos = 50;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void Cancela();
    // The labels and the bar from what the import told.
    void Actualiza();
    // Shown (modal) at the first step; its events run now and then.
    void Vive();
    // The same when its events last ran longer ago than the interval of the writing.
    void ViveDeVezEmQuando();

    QLabel* m_pEtapa;
    QLabel* m_pRegistos;
    QLabel* m_pLidos;
    QProgressBar* m_pBarra;
    QPushButton* m_pCancelar;
    QTimer m_Relogio;
    QElapsedTimer m_UltimaVez;
    int m_nIntervaloEventos = IntervaloEventos;

    // Written by the reading thread too.
    mutable std::mutex m_Mutex;
    QString m_sEtapa;
    std::atomic<qint64> m_nFeitos{0};
    std::atomic<qint64> m_nTotal{0};
    std::atomic<qint64> m_nLidos{0};
    std::atomic<qint64> m_nTamanho{0};
    std::atomic<int> m_nRegistos{0};
    std::atomic<bool> m_bCancelado{false};
    bool m_bIrrevogavel = false;
};
