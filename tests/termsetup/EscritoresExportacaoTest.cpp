// The writers of what a running export of timetables reads, each tried while a batch or a calendar
// export is held half-way: a change is refused before anything moves, in memory or in the file,
// and the exported file is the one an export left alone writes.
#include "ExportacaoRetidaFixture.h"
#include "store/LinhasTabela.h"

#include "assign/AtribDoc.h"
#include "controls/FMEdit.h"
#include "controls/ListCtrlEx.h"
#include "interchange/Export2Xml.h"
#include "interchange/ExportacaoHorarios.h"
#include "interchange/ImportacaoXml.h"
#include "model/Epoca.h"
#include "model/RelatorioCarga.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/search/AlgoritmoParam.h"
#include "optim/search/OptimizaUtil.h"
#include "panes/ListaFrame.h"
#include "platform/DateTime.h"
#include "platform/TrabalhoUnico.h"
#include "termsetup/ColorPage.h"
#include "termsetup/ConfigPage.h"
#include "termsetup/DesiTurmas.h"
#include "termsetup/DesigDias.h"
#include "termsetup/DesigPropSheet.h"
#include "timetable/CalendarTurmaView.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

#include <functional>
#include <tuple>

namespace {

// The exact text of the refusal box. It must be the first box of every refused writer, whichever
// command raised it.
const QString kRecusa = QStringLiteral("Impossivel Gravar.  Exportação de horários em curso.");

// One writer: what another user changed in the database before (none allowed), the command as
// the program runs it, whether it is refused (with the box the command adds after the refusal), and
// what is checked once the export has ended.
struct Escritor {
    const char* nome;
    // Runs after the reference export but before the database and memory are captured, so what it
    // changes is not counted against the writer.
    std::function<void(ExportacaoRetidaFixture&)> prepara;
    std::function<void(ExportacaoRetidaFixture&)> escreve;
    bool recusado = true;
    // UTF-8 text of a second box expected after the refusal, or null when the refusal stands
    // alone.
    const char* depois = nullptr;
    // Runs once the export thread has finished and the recorded errors have been cleared, so it
    // sees only the boxes it causes itself.
    std::function<void(ExportacaoRetidaFixture&)> aposExportacao = nullptr;
};

// The bool chooses the export that is held: true for the calendar, false for the batch.
class EscritoresExportacaoTest : public ExportacaoRetidaFixture,
                                 public ::testing::WithParamInterface<std::tuple<Escritor, bool>> {};

// Uses EXPECT because the fatal ASSERT macros need a function returning void. The cast gives null
// when the page is of another type, and the callers use the result without testing it.
template <class P> P* Pagina(CDesigPropSheet& folha, const char* titulo) {
    const QString t = QString::fromUtf8(titulo);
    EXPECT_TRUE(folha.MostraPagina(t)) << titulo;
    return qobject_cast<P*>(folha.GetPagina(t));
}

// The table is built before any test object exists, so each lambda reaches the timetable, folder
// and recorder only through the fixture passed to it.
const Escritor kEscritores[] = {
    {"ConfigurarEpoca", nullptr,
     [](ExportacaoRetidaFixture& t) {
         CDesigPropSheet folha(QStringLiteral("Configurar ..."), nullptr, t.tab.get());
         Pagina<CConfigPage>(folha, "Época")->GetTitulo()->setText(QStringLiteral("Outro título"));
         EXPECT_FALSE(folha.Aplica());
     }},
    {"ConfigurarTurmas", nullptr,
     [](ExportacaoRetidaFixture& t) {
         CDesigPropSheet folha(QStringLiteral("Configurar ..."), nullptr, t.tab.get());
         Pagina<CDesiTurmas>(folha, "Turmas")->GetBotao(1075)->click();
         EXPECT_FALSE(folha.Aplica());
     }},
    {"ConfigurarDias", nullptr,
     [](ExportacaoRetidaFixture& t) {
         CDesigPropSheet folha(QStringLiteral("Configurar ..."), nullptr, t.tab.get());
         auto* dias = Pagina<CDesigDias>(folha, "Dias");
         dias->GetLista()->topLevelItem(0)->setText(0, QStringLiteral("Segunda"));
         // Confirms that the page holds a pending change; otherwise the failed apply below would
         // say nothing about a real edit being refused.
         EXPECT_TRUE(dias->IsModified());
         EXPECT_FALSE(folha.Aplica());
     }},
    {"ConfigurarCores", nullptr,
     [](ExportacaoRetidaFixture& t) {
         // Stands in for the colour picker, so that OnCor gets red at once instead of waiting for
         // a user.
         CColorPage::SetEscolhaCor([](const QColor&, QColor& escolhida) {
             escolhida = QColor(Qt::red);
             return true;
         });
         CDesigPropSheet folha(QStringLiteral("Configurar ..."), nullptr, t.tab.get());
         Pagina<CColorPage>(folha, CColorPage::GetTitulo().toUtf8().constData())->OnCor(CColorPage::Aulas);
         EXPECT_FALSE(folha.Aplica());
         // The chooser is static and outlives this sheet, so it is reset to keep later tests from
         // picking red.
         CColorPage::SetEscolhaCor(nullptr);
     }},
    {"ReplicarCalendario", nullptr,
     [](ExportacaoRetidaFixture& t) {
         CAtribDoc doc;
         doc.LoadAtribuicoes(t.tab.get(), nullptr, nullptr, nullptr);
         doc.AlternaModo();
         doc.FindTurmaHorario(QStringLiteral("7A"))->SetMarcado(true);
         EXPECT_FALSE(doc.ReplicaCalendario({2, 3}));
     }},
    {"JanelaCalendario", [](ExportacaoRetidaFixture& t) { t.RenomeiaDiaSemana(); },
     [](ExportacaoRetidaFixture& t) {
         CListaFrame janela(nullptr, t.tab.get(), true, QStringLiteral("Semanas"));
         auto* view = new CCalendarTurmaView(&janela);
         janela.SetPane(view, [view] { view->OnOK(); });
         view->OnInitialUpdate();
         view->GetList()->SelectRow(0);
         // The day renamed in the database differs from the one in memory, so opening the weeks
         // would have to change names the export is reading. The refusal must leave neither
         // solutions nor listed timetables behind.
         view->OnOK();
         EXPECT_TRUE(view->GetSolucoes().empty());
         EXPECT_TRUE(view->ListaHorarios().isEmpty());
     }},
    {"NonioSemanas", [](ExportacaoRetidaFixture& t) { t.RenomeiaDiaSemana(); },
     [](ExportacaoRetidaFixture& t) {
         std::vector<BugData> erros;
         EXPECT_FALSE(CExport2Xml(t.tab.get(), CExport2Xml::PlataformaNonio())
                          .ExportCalendar(t.pasta.filePath(QStringLiteral("nonio.xml")), erros));
     }},
    // The week names unchanged: the platform's export of every week reads and writes them nowhere.
    {"NonioSemanasSemAlteracao", nullptr,
     [](ExportacaoRetidaFixture& t) {
         // The same call as in the case before, but with no day renamed first. Together the two
         // show that the refusal depends on whether the stored names differ, not on the export
         // being held.
         std::vector<BugData> erros;
         EXPECT_TRUE(CExport2Xml(t.tab.get(), CExport2Xml::PlataformaNonio())
                         .ExportCalendar(t.pasta.filePath(QStringLiteral("nonio.xml")), erros));
         EXPECT_TRUE(ExportacaoRetidaFixture::Le(t.pasta.filePath(QStringLiteral("nonio.xml")))
                         .contains("DiaDaSemana>D2<"))
             << "the days named as the term names them";
     },
     false},
    {"SerieInvestigacao", nullptr,
     [](ExportacaoRetidaFixture& t) {
         CSAParam bloco;
         bloco.m_nExecucoes = 2;
         COptimizaUtil serie;
         // Both calls must fail, yet the test body expects one refusal box in all, so only one of
         // the two may show it.
         EXPECT_FALSE(serie.Init(t.tab.get(), &bloco));
         EXPECT_FALSE(serie.StartSerie(COptimizaUtil::SERIE_NEW_SA));
     }},
    {"Juntar", nullptr,
     [](ExportacaoRetidaFixture& t) {
         std::vector<BugData> erros;
         EXPECT_FALSE(t.tab->JuntaEpocaNaCorrente(4, erros));
     }},
    {"ImportarNonio", nullptr,
     [](ExportacaoRetidaFixture& t) {
         CImportacaoXml importacao(t.tab.get(), CImportacaoXml::Nonio);
         EXPECT_FALSE(importacao.Confirma(t.tab->GetEpoca()));
     }},
    // Into a term whose own day names were read earlier in the session: refused before its question,
    // not after its rows are written. Once the export has ended the copy goes through, and the target
    // in memory is what the database now holds.
    {"CopiarEpoca",
     [](ExportacaoRetidaFixture& t) { ASSERT_TRUE(t.tab->CarregaDiasHoras(t.tab->GetEpoca(4))); },
     [](ExportacaoRetidaFixture& t) {
         // Emptied first so that the check after the copy sees only questions asked by this call.
         // The refusal itself is seen by the test body, through its box.
         t.recorder->questions.clear();
         t.tab->CopiaEpoca(1, 4, ExportacaoRetidaFixture::TodasAsPartes());
         EXPECT_TRUE(t.recorder->questions.isEmpty());
     },
     true, nullptr,
     [](ExportacaoRetidaFixture& t) {
         // The same copy again, now that no export is running. The title and day names of term 1
         // must replace those term 4 had loaded, and the last check compares the model with what
         // was stored.
         t.tab->CopiaEpoca(1, 4, ExportacaoRetidaFixture::TodasAsPartes());
         EXPECT_TRUE(t.Caixas().isEmpty()) << t.Caixas().join(QLatin1Char('\n')).toStdString();
         EXPECT_EQ(t.Count(QStringLiteral("Aulas"), QStringLiteral("NumEpoca=4")), 3);
         const TEpoca* copiada = t.tab->GetEpoca(4);
         EXPECT_EQ(copiada->GetNomeDia(1), QStringLiteral("D1"));
         EXPECT_EQ(copiada->GetTitulo(), QStringLiteral("Horário 2025/26"));
         EXPECT_EQ(ExportacaoRetidaFixture::Definicao(copiada), t.DefinicaoGravada(4));
     }},
    // Another file's term of the sigla and start day of the open term's first week.
    {"LerBaseDados", nullptr,
     [](ExportacaoRetidaFixture& t) {
         SchoolDatabase outra;
         // IDPai 0 makes this row a term of its own, although its sigla and date are those of a
         // week in the open timetable.
         outra.get()->Execute(
             QStringLiteral(
                 "INSERT INTO Epocas (NumEpoca, Sigla, Data_Inicio, Numero_Dias, Numero_Horas, "
                 "Tempos_Hora, IndiceTabNomeDias, IndiceTabNomeHoras, IndiceTabNomeHorasExtra, "
                 "Consolidada, Visivel, IDPai) VALUES (1, 'Semana_01', ?, 5, 6, 1, 1, 1, 1, 0, 1, 0)"),
             {ExportacaoRetidaFixture::DiaOle(QDate(2025, 9, 1))});
         // Another database is read while no connection of the program has it open.
         outra.db->Close();
         std::vector<BugData> erros;
         EXPECT_FALSE(t.tab->LeBaseDados(outra.path, {1}, erros));
     },
     true, "Nenhuma época foi lida."},
};

// Writes a reference export, lets the case prepare the database, captures both states, then runs
// the writer while a second export is held. The states are compared before the export is released,
// and its file once it has ended.
TEST_P(EscritoresExportacaoTest, IsRefusedWhileAnExportHeldHalfWayReadsWhatItWouldChange) {
    const auto& [escritor, calendario] = GetParam();
    const QList<TemHorario*> horarios = Horarios(calendario);
    ASSERT_EQ(horarios.size(), calendario ? 4 : 2);
    ASSERT_FALSE(horarios.contains(nullptr));
    // Taken before prepara runs, so it carries the names held in memory. The held export must
    // still write these even when the database has since been given others.
    const QByteArray esperado = Referencia(horarios, calendario);
    // Each timetable starts with one title line, so the count must equal their number: 4 for the
    // calendar, 2 for the batch. This also rules out an empty reference.
    ASSERT_EQ(esperado.count(calendario ? "Semanas\r\n" : "Horário 2025/26\r\n"), horarios.size());

    if (escritor.prepara)
        escritor.prepara(*this);
    const QStringList base = Tudo(school.db.get());
    const QStringList memoria = Memoria();
    const QString caminho = pasta.filePath(QStringLiteral("exportado.txt"));
    recorder->errors.clear();
    {
        // The latch has to exist before the export starts, or the export could run past the point
        // where it is to be held. EsperaChegada then blocks until it gets there, so the writer
        // cannot run too early.
        TrincoExportacao trinco;
        ASSERT_TRUE(Inicia(horarios, calendario, caminho));
        trinco.EsperaChegada();
        escritor.escreve(*this);
        if (escritor.recusado) {
            QStringList caixas{kRecusa};
            if (escritor.depois)
                caixas << QString::fromUtf8(escritor.depois);
            EXPECT_EQ(Caixas(), caixas);
        } else {
            EXPECT_TRUE(Caixas().isEmpty()) << Caixas().join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_EQ(Tudo(school.db.get()), base);
        EXPECT_EQ(Memoria(), memoria);
        // Must come before WaitFim: the thread cannot end while it is held, and the wait would
        // never return.
        trinco.Solta();
        tab->GetExportThread()->WaitFim();
    }
    // A byte comparison: a title or day name changed half-way would make the later timetables
    // differ from the reference.
    EXPECT_EQ(Le(caminho), esperado) << "one title and the same names throughout";
    if (escritor.aposExportacao) {
        // Drops the refusal recorded above, since the callback may check that its own run raises
        // no box.
        recorder->errors.clear();
        escritor.aposExportacao(*this);
    }
}

// Every writer is run against both kinds of export, so a new row in the table adds two tests and
// must hold for each.
INSTANTIATE_TEST_SUITE_P(Escritores, EscritoresExportacaoTest,
                         ::testing::Combine(::testing::ValuesIn(kEscritores), ::testing::Bool()),
                         NomeCasoRetido());

} // namespace
