#pragma once

#include "store/StoreFixture.h"
#include "support/GuiApp.h"

#include "interchange/ExportObserver.h"
#include "interchange/ExportacaoHorarios.h"
#include "model/Epoca.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TemHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/FicheiroSaida.h"
#include "platform/OrvoSettings.h"
#include "platform/ProgressHandler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

// What a batch export told the program: the timetables written, by code and kind, and its end.
class ObservadorLote : public CExportObserver {
public:
    using Item = std::pair<QString, int>;

    void OnItemExportado(const QString& codigo, int tipo) override {
        std::lock_guard lock(m_Mutex);
        m_Itens.emplace_back(codigo, tipo);
    }
    void OnFimExportacao() override {
        {
            std::lock_guard lock(m_Mutex);
            ++m_nFins;
        }
        m_Fim.notify_all();
    }
    std::vector<Item> Itens() const {
        std::lock_guard lock(m_Mutex);
        return m_Itens;
    }
    int Fins() const {
        std::lock_guard lock(m_Mutex);
        return m_nFins;
    }

private:
    mutable std::mutex m_Mutex;
    std::condition_variable m_Fim;
    std::vector<Item> m_Itens;
    int m_nFins = 0;
};

// The store's small school, opened, with a fixed clock for the footers (5 March 2024, 14:30), the
// build's Word template in the application folder, and the progress values that the writers post.
// Files are written into a temporary folder; Guarda keeps a copy under <build>/screens for review.
class LoteFixture : public StoreFixture {
protected:
    static void SetUpTestSuite() { EnsureGuiApp(); }

    void SetUp() override {
        StoreFixture::SetUp();
        ASSERT_TRUE(pasta.isValid());
        COrvoSettings::SetConfigRoot(pasta.filePath(QStringLiteral("config")));
        COrvoSettings::SetSystemValue(QStringLiteral("AppDir"), QStringLiteral(ORVO_RECURSOS_DIR));
        TemHorario::SetRelogio([] { return CDateTime(2024, 3, 5, 14, 30, 0); });
        CProgressHandler::Install([this](int p) {
            std::lock_guard lock(m_MutexProgresso);
            m_Progresso.push_back(p);
        });
    }
    void TearDown() override {
        if (tab)
            tab->StopExportThread();
        CProgressHandler::Install({});
        TemHorario::SetRelogio({});
        StoreFixture::TearDown();
    }

    // A class with an assignment of MAT (two lessons of one hour) taught by teacher `docente`,
    // placed on day 1 at hours `hora` and `hora` + 2 in room S1.
    void Turma(const QString& sigla, int hora = 1, int docente = 1, int epoca = 1) {
        if (epoca == 1)
            Linha("Turmas", "Sigla Titulo", {sigla, QStringLiteral("Turma ") + sigla});
        Atribuicao(sigla, QStringLiteral("MAT"), {1, 1}, epoca);
        Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
              {epoca, sigla, "MAT", "Teo", 0, docente, 100});
        for (int h : {hora, hora + 2})
            Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
                  {epoca, sigla, "MAT", "Teo", 0, 1, h, "S1", 0});
    }
    void Docente(int numero, const QString& codigo, const QString& nome) {
        Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
              {numero, codigo, nome, "C", 22.0});
    }
    void Curso(int codigo, const QString& sigla, const QString& designacao, const QStringList& turmas) {
        Linha("Cursos", "Codigo Sigla Designacao CodigoXml", {codigo, sigla, designacao, sigla});
        for (const QString& turma : turmas)
            Linha("PlanoCursos", "NumEpoca CodigoCurso SiglaTurma AnoCurso", {1, codigo, turma, 10});
    }

    void AbreEscola() {
        tab = Abre();
        ASSERT_NE(tab->GetSolucao(), nullptr);
    }
    CSolucaoHorario* Solucao() const { return tab->GetSolucao(); }
    QList<TemHorario*> Turmas(const QStringList& siglas) const {
        QList<TemHorario*> lista;
        for (const QString& s : siglas)
            lista << Solucao()->FindTurmaHorario(s);
        return lista;
    }

    // Runs one export to its end (the job is left in the store, finished).
    std::shared_ptr<ObservadorLote> Exporta(const QList<TemHorario*>& horarios, const QString& caminho,
                                            int tipo, int formato, bool semanas = false,
                                            const std::vector<CSolucaoHorario*>& solucoes = {}) {
        auto observador = std::make_shared<ObservadorLote>();
        EXPECT_TRUE(CExportacaoHorarios::StartExportThread(tab.get(), horarios, caminho, tipo, formato,
                                                           semanas, solucoes, observador));
        if (tab->GetExportThread())
            tab->GetExportThread()->WaitFim();
        return observador;
    }

    QString Caminho(const QString& nome) const { return pasta.filePath(nome); }
    static QByteArray Le(const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A copy of a written file under <build>/screens/lote, for reviewers.
    static void Guarda(const QString& caminho, const QString& nome) {
        const QDir destino(QStringLiteral(ORVO_SCREENS_DIR "/lote"));
        QDir().mkpath(destino.path());
        QFile::remove(destino.filePath(nome));
        QFile::copy(caminho, destino.filePath(nome));
    }
    static QByteArray Golden(const QString& nome) { return Le(QStringLiteral(ORVO_GOLDEN_DIR "/") + nome); }

    std::vector<int> Progresso() {
        std::lock_guard lock(m_MutexProgresso);
        return m_Progresso;
    }

    QTemporaryDir pasta;
    std::unique_ptr<TabHora> tab;

private:
    std::mutex m_MutexProgresso;
    std::vector<int> m_Progresso;
};
