#pragma once

#include "model/TemHorario.h"
#include "platform/DateTime.h"
#include "platform/FileChooser.h"

#include <QStringList>

#include <condition_variable>
#include <mutex>

// Blocks the worker of an export in its first timetable footer (the footers' clock) until the test
// lets it go: the test then works on the live program while the export is half-way. The footers
// read 5 March 2024, 14:30. The real clock comes back when it goes.
class TrincoExportacao {
public:
    TrincoExportacao() {
        TemHorario::SetRelogio([this] {
            std::unique_lock lock(m_Mutex);
            if (!m_bChegou) {
                m_bChegou = true;
                m_Cond.notify_all();
                m_Cond.wait(lock, [this] { return m_bSolto; });
            }
            return CDateTime(2024, 3, 5, 14, 30, 0);
        });
    }
    ~TrincoExportacao() {
        Solta();
        TemHorario::SetRelogio({});
    }
    TrincoExportacao(const TrincoExportacao&) = delete;
    TrincoExportacao& operator=(const TrincoExportacao&) = delete;

    void EsperaChegada() {
        std::unique_lock lock(m_Mutex);
        m_Cond.wait(lock, [this] { return m_bChegou; });
    }
    void Solta() {
        {
            std::lock_guard lock(m_Mutex);
            m_bSolto = true;
        }
        m_Cond.notify_all();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Cond;
    bool m_bChegou = false;
    bool m_bSolto = false;
};

// Answers the "Exportar Para" dialog with a set path and filter (a cancel while the path is
// empty) and keeps how it was asked: title, filters, patterns, extension and proposed name.
class ChooserExportacao : public CFileChooser {
public:
    bool EscolheFicheiroGravar(const QString& titulo, const QStringList& filtros, const QStringList& padroes,
                               const QString& extensao, const QString& nome, QString& caminho,
                               int& filtro) override {
        pedido = {titulo, filtros.join(QLatin1Char('|')), padroes.join(QLatin1Char('|')), extensao, nome};
        if (resposta.isEmpty())
            return false;
        caminho = resposta;
        filtro = filtroResposta;
        return true;
    }
    QStringList pedido;
    QString resposta;
    int filtroResposta = 1;
};
