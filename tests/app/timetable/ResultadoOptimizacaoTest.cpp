// A run's result is its window's until the window keeps it ("Sim") or drops it ("Não"): in each
// state of a run window, every command of the list of what may run beside a run, and every run
// command, is enabled or refused as the list says, a refused one changing nothing in memory or in
// the database; then the first window's "Sim" stores exactly the timetable it showed, or is
// refused with a sentence when another run took the solution after it, and its "Não" leaves the
// database as it was.
#include "ExecucaoRetida.h"
#include "app/TestViews.h"
#include "store/LinhasTabela.h"

#include "model/Aula.h"
#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "optim/search/OptimizaUtil.h"
#include "optimui/OptimizaComandos.h"
#include "store/ComandosOptimizacao.h"
#include "timetable/HorarioDoc.h"
#include "timetable/OvWndHor.h"

#include <QFileInfo>

#include <functional>
#include <set>

namespace {

using C = ComandosOptimizacao;

enum class EEstado {
    // The first window's run held at the start of its work.
    EmCurso,
    // Ended, its window open and not yet decided.
    PorDecidir,
    // Ended and kept, its window closed.
    Gravada,
    // Ended and dropped, its window closed.
    Descartada,
    // The first window ended and undecided, a second window's run going on from its result.
    DuasJanelas,
    // The first window ended and undecided, and a series of research runs asked for beside it.
    SerieAoLado,
};

struct SLinha {
    const char* nome;
    EEstado estado;
    // The first window's answer when it closes after the commands (the two closed states have
    // answered before them).
    bool sim;
};

void PrintTo(const SLinha& l, std::ostream* os) {
    *os << l.nome;
}

const char* const kPerguntaGravar =
    "Os horários foram alterados pela colocação automática.\nDeseja gravar as alterações ?";

class ResultadoOptimizacaoTest : public ExecucaoTest, public ::testing::WithParamInterface<SLinha> {
public:
    QStringList BaseDados() const { return Tudo(Tab()->GetDatabase()); }
    // The lessons of the solution as a save writes them, one row per assignment in a cell.
    QStringList Aulas() const {
        const TEpoca* epoca = Tab()->GetEpoca();
        std::set<QString> linhas;
        for (const TurmaHorario* t : Tab()->GetSolucao()->GetTurmas())
            for (int d = 1; d <= epoca->GetNumero_Dias(); ++d)
                for (int h = 1; h <= epoca->GetNumero_Horas(); ++h)
                    if (const AulaList* aulas = t->GetAulas(d, h))
                        for (const ::Aula* aula : *aulas) {
                            const DiscAtrib* disc = aula->GetDiscAtrib();
                            const auto* daTurma = dynamic_cast<const AulaTurma*>(aula);
                            const SalaHorario* sala = daTurma ? daTurma->GetSala() : nullptr;
                            linhas.insert(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                                              .arg(t->GetNome())
                                              .arg(d)
                                              .arg(h)
                                              .arg(disc->GetSiglaDisciplina())
                                              .arg(disc->GetTipoAula().GetSigla())
                                              .arg(disc->GetNumDivisao())
                                              .arg(daTurma && daTurma->IsFixa() ? 1 : 0)
                                              .arg(sala ? sala->GetNome() : QString()));
                        }
        return {linhas.begin(), linhas.end()};
    }
    // The lessons the database holds for the open term, in the same form.
    QStringList AulasGravadas() const {
        CADORecordset rs(Tab()->GetDatabase());
        rs.Open(
            QStringLiteral("SELECT Turma, Dia, Hora, Disciplina, TipoAula, NumTurno, Fixa, Sala FROM Aulas "
                           "WHERE NumEpoca=?"),
            {Tab()->GetEpoca()->GetNumEpoca()});
        std::set<QString> linhas;
        for (; !rs.IsEof(); rs.MoveNext()) {
            QStringList campos;
            for (int i = 0; i < 8; ++i) {
                QString v;
                rs.GetFieldValueString(i, v);
                campos << v;
            }
            linhas.insert(campos.join(QLatin1Char(' ')));
        }
        return {linhas.begin(), linhas.end()};
    }
    // What a refused command could have changed: every module's place and the database.
    QStringList Estado() const { return Posicoes() + BaseDados(); }
    // The refusal as the user reads it.
    static QString Recusa(C::Comando comando, const char* motivo) {
        return QString::fromUtf8(C::Descricao(comando).recusa) + QLatin1Char(' ') +
               QString::fromUtf8(motivo) + QLatin1Char(' ');
    }
    COvWndHor* turma = nullptr;
    std::vector<int> desfeitos, apagados;
};

// One command of the list, or one row of it, with the main window's commands that carry it (their
// rules checked) and, for a refused one, how the user reaches it past its greyed item.
struct SComando {
    C::Comando linha;
    std::vector<int> ids;
    std::function<void(ResultadoOptimizacaoTest&)> corre = nullptr;
};

// Each main-window command run past its rule.
std::function<void(ResultadoOptimizacaoTest&)> Corre(int id) {
    return [id](ResultadoOptimizacaoTest& t) { t.frame->GetRegistry()->Run(id); };
}

const std::vector<SComando>& Comandos() {
    static const std::vector<SComando> comandos{
        {C::Investigacao, {ID_OPT_COSA, ID_NEW_SA, ID_TABU_SEARCH, ID_HILL_CLIMBING, ID_OPT_VAZIA}},
        {C::Colocacao, {ID_COLOCACAO_INICIAL, ID_COLOCACAO_INCREMENTAL, ID_OTIMIZACAO_ITERATIVA}},
        {C::ExportaDigitalis, {33154, 33155}},
        {C::ExportaNonio, {33193}},
        {C::GravaHorario,
         {},
         [](ResultadoOptimizacaoTest& t) { t.Tab()->GravaSolucaoEpoca(t.Tab()->GetEpoca()->GetNumEpoca()); }},
        {C::AlteraDados, {}, [](ResultadoOptimizacaoTest& t) { t.Tab()->VerificaAlteracao(); }},
        {C::EdicaoHorario,
         {},
         [](ResultadoOptimizacaoTest& t) {
             t.turma->SelectCell(2, 0);
             t.turma->OnCommand(32776);
         }},
        {C::AnulaHorario, {ID_ANULAR}, [](ResultadoOptimizacaoTest& t) { t.frame->UndoCmdHorario(); }},
        // Asked by a run window's own "Não", beside the other runs.
        {C::DescartaResultado, {}},
        {C::Distancias, {ID_OPT_DISTANCIAS}},
        {C::ExportaHorarios, {32999, 32998, 33001}},
        {C::Calendario, {33185, 33186, 33187, 33188, 33190, 33192}},
        {C::ImprimeHorarios, {32824, 32823, 32822}},
        {C::LeJanelas, {}},
    };
    return comandos;
}

TEST(ResultadoOptimizacaoTabela, EveryRowOfTheListIsInTheTable) {
    std::set<C::Comando> linhas;
    for (const SComando& c : Comandos())
        linhas.insert(c.linha);
    for (const C::Entrada& e : C::Lista())
        EXPECT_TRUE(linhas.count(e.comando)) << e.passagem;
}

TEST_P(ResultadoOptimizacaoTest, CommandsBesideTheRunWindowThenItsAnswerKeepsOrDropsWhatItShowed) {
    const SLinha& linha = GetParam();
    frame = Inicia();
    ASSERT_TRUE(frame);
    frame->show();
    // A timetable window open before the run, as the user may have it.
    auto* horario = qobject_cast<CHorarioDoc*>(
        frame->ShowHorarioTurma(Tab()->GetTurmaHorario(QStringLiteral("7A")), true));
    ASSERT_TRUE(horario);
    QCoreApplication::processEvents();
    turma = horario->GetPrimeiraView();
    ASSERT_TRUE(turma);

    // The first window's run.
    const QStringList antes = BaseDados();
    const QStringList gravadas = AulasGravadas();
    ASSERT_EQ(Aulas(), gravadas);
    Trinco trincoA, trincoB;
    COptimizaDoc* a = AbreExecucaoRetida(frame, &trincoA, 4242, true);
    trincoA.EsperaChegada();
    QStringList resultadoA;
    const auto acaba = [&] {
        trincoA.Solta();
        ASSERT_TRUE(EsperaFimColocacao(a));
        resultadoA = Aulas();
        ASSERT_NE(resultadoA, gravadas) << "the run changed the timetable";
    };
    COptimizaDoc* b = nullptr;
    const char* motivo = C::Motivo;
    switch (linha.estado) {
    case EEstado::EmCurso:
        break;
    case EEstado::PorDecidir:
        acaba();
        motivo = C::MotivoDecisao;
        break;
    case EEstado::Gravada:
        acaba();
        ASSERT_TRUE(Fecha(a, IDYES));
        EXPECT_EQ(AulasGravadas(), resultadoA);
        break;
    case EEstado::Descartada:
        acaba();
        ASSERT_TRUE(Fecha(a, IDNO));
        EXPECT_EQ(BaseDados(), antes);
        break;
    case EEstado::DuasJanelas:
        acaba();
        b = AbreExecucaoRetida(frame, &trincoB, 777, false);
        trincoB.EsperaChegada();
        break;
    case EEstado::SerieAoLado: {
        acaba();
        motivo = C::MotivoDecisao;
        // The series itself, however it is reached, saves no term and rebuilds nothing.
        recorder->errors.clear();
        const QStringList estado = Estado();
        CSAParam bloco;
        bloco.m_nExecucoes = 2;
        COptimizaUtil serie;
        EXPECT_FALSE(serie.Init(Tab(), &bloco));
        EXPECT_EQ(recorder->errors, QStringList{Recusa(C::Investigacao, motivo)});
        EXPECT_EQ(Estado(), estado);
        break;
    }
    }
    if (HasFatalFailure())
        return;
    const bool decidida = linha.estado == EEstado::Gravada || linha.estado == EEstado::Descartada;
    if (HasFailure())
        return;

    // "Inter&romper" follows the active run window's run.
    frame->updateActions();
    SaveScreen(frame, QStringLiteral("resultado_otimizacao_") + QString::fromLatin1(linha.nome));
    if (QMenu* menu = frame->Popup(QStringLiteral("&Otimização")))
        FotoMenu(menu, QStringLiteral("resultado_otimizacao_menu_") + QString::fromLatin1(linha.nome));
    EXPECT_EQ(Activo(frame, ID_OPT_INTERROMPER),
              linha.estado == EEstado::EmCurso || linha.estado == EEstado::DuasJanelas);
    // Every command: its rules, then, refused, the command run past them.
    frame->AddCmdHorario(std::make_unique<CRegistoTeste>(1, &desfeitos, &apagados));
    for (const SComando& c : Comandos()) {
        SCOPED_TRACE(C::Descricao(c.linha).comandos);
        const bool recusado = !decidida && C::Descricao(c.linha).decisao == C::Recusa;
        EXPECT_EQ(C::Permite(Tab(), c.linha), !recusado);
        for (int id : c.ids)
            EXPECT_EQ(frame->IsRuleOk(id), !recusado) << id;
        // A command that the list lets through would open its dialog: only refused ones are run.
        if (!recusado || C::Permite(Tab(), c.linha))
            continue;
        std::vector<std::function<void(ResultadoOptimizacaoTest&)>> passos;
        for (int id : c.ids)
            passos.push_back(Corre(id));
        if (c.corre)
            passos.push_back(c.corre);
        for (const auto& passo : passos) {
            chooser->resposta = dir.filePath(QStringLiteral("saida.xml"));
            recorder->errors.clear();
            const QStringList estado = Estado();
            passo(*this);
            EXPECT_EQ(recorder->errors, QStringList{Recusa(c.linha, motivo)});
            EXPECT_EQ(Estado(), estado) << "nothing changed";
            EXPECT_EQ(frame->GetTemplate(5)->GetDocuments().size(), b ? 2u : decidida ? 0u : 1u);
            EXPECT_FALSE(QFileInfo::exists(chooser->resposta));
        }
    }
    EXPECT_TRUE(desfeitos.empty());
    frame->ClearCmdHorario();

    // The first window's answer.
    recorder->errors.clear();
    recorder->questions.clear();
    switch (linha.estado) {
    case EEstado::EmCurso:
        acaba();
        if (HasFatalFailure())
            return;
        [[fallthrough]];
    case EEstado::PorDecidir:
    case EEstado::SerieAoLado:
        ASSERT_TRUE(Fecha(a, linha.sim ? IDYES : IDNO));
        if (linha.sim)
            EXPECT_EQ(AulasGravadas(), resultadoA) << "the timetable the window showed";
        else
            EXPECT_EQ(BaseDados(), antes);
        break;
    case EEstado::Gravada:
        EXPECT_EQ(AulasGravadas(), resultadoA);
        break;
    case EEstado::Descartada:
        EXPECT_EQ(BaseDados(), antes);
        break;
    case EEstado::DuasJanelas: {
        // The second run took the solution: the first window's "Sim" has nothing of its own to
        // keep, and its "Não" nothing to drop; the second run goes on, asked nothing.
        if (linha.sim) {
            EXPECT_FALSE(Fecha(a, IDYES));
            EXPECT_EQ(recorder->errors, QStringList{QStringLiteral("Impossivel gravar.  ") +
                                                    COptimizaExecucao::TextoSubstituida + QLatin1Char(' ')});
        }
        EXPECT_TRUE(Fecha(a, IDNO));
        EXPECT_EQ(recorder->questions, QStringList(linha.sim ? 2 : 1, QString::fromUtf8(kPerguntaGravar)));
        EXPECT_EQ(BaseDados(), antes);
        EXPECT_TRUE(b->IsRunning());
        EXPECT_TRUE(Tab()->IsOptimizacaoEmCurso());
        EXPECT_FALSE(C::Permite(Tab(), C::Investigacao));
        EXPECT_TRUE(frame->IsOptimizando());
        // The second window keeps or drops its own.
        trincoB.Solta();
        ASSERT_TRUE(EsperaFimColocacao(b));
        const QStringList resultadoB = Aulas();
        ASSERT_TRUE(Fecha(b, linha.sim ? IDYES : IDNO));
        if (linha.sim)
            EXPECT_EQ(AulasGravadas(), resultadoB);
        else
            EXPECT_EQ(BaseDados(), antes);
        break;
    }
    }
    EXPECT_FALSE(Tab()->IsOptimizacaoActiva());
    EXPECT_FALSE(frame->IsOptimizando());
    EXPECT_TRUE(C::Permite(Tab(), C::Investigacao));
}

// A window whose run ended while an earlier window's run still works on the solution: storing or
// reloading would change what that run moves, so its "Sim" and its "Não" are refused with the
// sentence, and nothing is asked about the other run, which goes on. Once that run has written its
// result, the later window's result is gone: its "Sim" is refused, its "Não" changes nothing, and
// the earlier window keeps its own.
TEST_F(ResultadoOptimizacaoTest, AWindowsAnswerWaitsForAnotherWindowsRunAndNeverStopsIt) {
    frame = Inicia();
    ASSERT_TRUE(frame);
    frame->show();
    const QStringList antes = BaseDados();
    Trinco trincoB, trincoA;
    COptimizaDoc* b = AbreExecucaoRetida(frame, &trincoB, 777, true);
    trincoB.EsperaChegada();
    trincoA.Solta();
    COptimizaDoc* a = AbreExecucaoRetida(frame, &trincoA, 4242, false);
    ASSERT_TRUE(EsperaFimColocacao(a));
    recorder->errors.clear();
    recorder->questions.clear();
    EXPECT_FALSE(Fecha(a, IDYES));
    EXPECT_FALSE(Fecha(a, IDNO));
    EXPECT_EQ(recorder->errors,
              (QStringList{Recusa(C::GravaHorario, C::Motivo), Recusa(C::DescartaResultado, C::Motivo)}));
    EXPECT_EQ(recorder->questions, QStringList(2, QString::fromUtf8(kPerguntaGravar)));
    EXPECT_TRUE(b->IsRunning());
    EXPECT_EQ(BaseDados(), antes);

    trincoB.Solta();
    ASSERT_TRUE(EsperaFimColocacao(b));
    const QStringList resultadoB = Aulas();
    recorder->errors.clear();
    EXPECT_FALSE(Fecha(a, IDYES));
    EXPECT_EQ(recorder->errors, QStringList{QStringLiteral("Impossivel gravar.  ") +
                                            COptimizaExecucao::TextoSubstituida + QLatin1Char(' ')});
    EXPECT_TRUE(Fecha(a, IDNO));
    EXPECT_EQ(BaseDados(), antes);
    EXPECT_EQ(Aulas(), resultadoB);
    EXPECT_TRUE(frame->IsOptimizando());
    ASSERT_TRUE(Fecha(b, IDYES));
    EXPECT_EQ(AulasGravadas(), resultadoB);
    EXPECT_FALSE(frame->IsOptimizando());
}

INSTANTIATE_TEST_SUITE_P(Estados, ResultadoOptimizacaoTest,
                         ::testing::Values(SLinha{"EmCursoSim", EEstado::EmCurso, true},
                                           SLinha{"EmCursoNao", EEstado::EmCurso, false},
                                           SLinha{"PorDecidirSim", EEstado::PorDecidir, true},
                                           SLinha{"PorDecidirNao", EEstado::PorDecidir, false},
                                           SLinha{"Gravada", EEstado::Gravada, true},
                                           SLinha{"Descartada", EEstado::Descartada, false},
                                           SLinha{"DuasJanelasSim", EEstado::DuasJanelas, true},
                                           SLinha{"DuasJanelasNao", EEstado::DuasJanelas, false},
                                           SLinha{"SerieAoLadoSim", EEstado::SerieAoLado, true},
                                           SLinha{"SerieAoLadoNao", EEstado::SerieAoLado, false}),
                         [](const ::testing::TestParamInfo<SLinha>& info) {
                             return std::string(info.param.nome);
                         });

} // namespace
