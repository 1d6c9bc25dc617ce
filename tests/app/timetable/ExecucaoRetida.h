#pragma once

// A run window as the run commands open it, its hill climbing held at a latch until the test lets
// it go: what the program does beside a run, or beside its window, is tried at a known point.
#include "MapasFixture.h"
#include "support/Trinco.h"
#include "support/TrincoExportacao.h"

#include "app/MainFrame.h"
#include "app/MainFrameOptimiza.h"
#include "framework/DocTemplate.h"
#include "framework/OrvoChildFrame.h"
#include "model/SalaHorario.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/candidato/HorarioModulosUtil.h"
#include "optim/search/AlgoritmoParam.h"
#include "optim/search/HillClimbing.h"
#include "optim/search/OptimizaExecucao.h"
#include "optimui/OptimizaDoc.h"
#include "optimui/OptimizaView.h"

#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

// A hill climbing that waits at the latch before it works.
class CSubidaRetida : public CHillClimbing {
public:
    CSubidaRetida(TabHora* tab, CRegistoExecucao* owner, Trinco* trinco)
        : CHillClimbing(tab, owner), m_pTrinco(trinco) {}
    ~CSubidaRetida() override { CThinThread::Stop(); }
    void Run() override {
        m_pTrinco->Chega();
        CHillClimbing::Run();
    }

private:
    Trinco* m_pTrinco;
};

// A short run of a random non-ascending descent over the class exchanges, from a random walk.
inline CHCParam BlocoSubidaCurta() {
    CHCParam p;
    p.m_nMetodo = CHCParam::METODO_ALEATORIO_NAO_ASCENDENTE;
    p.AddProcedimento(CHorarioModulosUtil::GeraVizinhoTurma1Id);
    p.m_nProcedimentoInicial = CHorarioModulosUtil::GeraSolucaoAleatoriaId;
    p.m_nIterIniciais = 20;
    p.m_nVizinhos = 8;
    p.m_nIterSemMelhoriaHC = 60;
    p.m_nTotalIteracoes = 150;
    p.m_bReporCorrente = true;
    return p;
}

// Opens the run window and starts its hill climbing with the seed, held at the latch. The run
// commands reload the stored lessons first (recarrega); without it the run starts from the
// solution as it is, as no command could while another run window is undecided.
inline COptimizaDoc* AbreExecucaoRetida(CMainFrame* frame, Trinco* trinco, uint32_t semente, bool recarrega,
                                        const CHCParam& bloco = BlocoSubidaCurta()) {
    if (recarrega) {
        EXPECT_TRUE(MainFrameOptimiza::RecarregaAulas(frame, ComandosOptimizacao::Investigacao));
    }
    auto* doc = qobject_cast<COptimizaDoc*>(frame->GetTemplate(5)->CreateNewDocument());
    doc->Init(frame->GetTabHora(), &bloco);
    COrvoChildFrame* janela = frame->OpenDocumentFrame(doc);
    janela->SetCountsAsChild(false);
    frame->SetOptimizando(true);
    doc->GetExecucao()->SetSemente(semente);
    EXPECT_TRUE(doc->GetExecucao()->Start(
        [trinco](TabHora* tab, CRegistoExecucao* owner) {
            return std::make_unique<CSubidaRetida>(tab, owner, trinco);
        },
        QStringLiteral("-------------------- Hill Climbing --------------------"), true, 0));
    frame->updateActions();
    return doc;
}

inline QMdiSubWindow* MolduraExecucao(COptimizaDoc* doc) {
    return qobject_cast<QMdiSubWindow*>(doc->GetViews().front()->parentWidget());
}

// Waits for the run's end; false when it did not end by its own rule.
inline bool EsperaFimColocacao(COptimizaDoc* doc) {
    if (!AppTest::EsperaFimExecucao(doc))
        return false;
    const QString log = qobject_cast<COptimizaView*>(doc->GetViews().front())->GetTexto();
    EXPECT_FALSE(log.contains(QStringLiteral("falhou"))) << log.toStdString();
    return log.contains(QStringLiteral("Fim da Colocação"));
}

// The maps' school, its main window, and the export file chooser answered by the test.
class ExecucaoTest : public MapasTest {
public:
    void SetUp() override {
        MapasTest::SetUp();
        chooser = std::make_shared<ChooserExportacao>();
        anterior = CFileChooser::Install(chooser);
    }
    void TearDown() override {
        CFileChooser::Install(anterior);
        MapasTest::TearDown();
    }

    TabHora* Tab() const { return frame->GetTabHora(); }
    // Where each module of the current solution stands.
    QStringList Posicoes() const {
        QStringList p;
        for (const Modulo* m : Tab()->GetSolucao()->GetModulos())
            p << QStringLiteral("%1 %2 %3 %4")
                     .arg(m->GetDescricao())
                     .arg(m->GetDia())
                     .arg(m->GetHora())
                     .arg(m->GetSala() ? m->GetSala()->GetNome() : QString());
        return p;
    }
    // Closes a run window with the answer; true when it closed.
    bool Fecha(COptimizaDoc* doc, int resposta) {
        recorder->answer = resposta;
        const bool fechou = MolduraExecucao(doc)->close();
        recorder->answer = IDYES;
        return fechou;
    }

    CMainFrame* frame = nullptr;
    std::shared_ptr<ChooserExportacao> chooser;
    std::shared_ptr<CFileChooser> anterior;
};
