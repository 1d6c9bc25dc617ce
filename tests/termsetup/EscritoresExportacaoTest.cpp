// The writers of what a running export of timetables reads, each tried while a batch or a calendar
// export is held half-way: a change is refused before anything moves, in memory or in the file,
// and the exported file is the one an export left alone writes.
#include "store/LinhasTabela.h"
#include "store/StoreFixture.h"
#include "support/TrincoExportacao.h"

#include "assign/AtribDoc.h"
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

const QString kRecusa = QStringLiteral("Impossivel Gravar.  Exportação de horários em curso.");

class EscritoresExportacaoTest;

// One writer: what another user changed in the database before (none allowed), the command as
// the program runs it, and whether it is refused (with the box the command adds after the refusal).
struct Escritor {
    const char* nome;
    std::function<void(EscritoresExportacaoTest&)> prepara;
    std::function<void(EscritoresExportacaoTest&)> escreve;
    bool recusado = true;
    const char* depois = nullptr;
};

// Term 1 "T1" (from 1 September 2025, titled "Horário 2025/26") open, classes 7A (MAT, POR) and 8B
// (POR) with their lessons; its two calendar weeks titled "Semanas", each with its own day names
// (its dates, read into memory) and the classes' POR lessons; term 4 "T2" of the same grid. The export writes
// the class timetables as text: of the term (a batch export) or of both weeks (a calendar export).
class EscritoresExportacaoTest : public StoreFixture,
                                 public ::testing::WithParamInterface<std::tuple<Escritor, bool>> {
public:
    void SetUp() override {
        StoreFixture::SetUp();
        Exec("UPDATE Epocas SET Data_Inicio=?, Titulo='Horário 2025/26', SubTitulo='Escola' WHERE NumEpoca=1",
             {DiaOle(QDate(2025, 9, 1))});
        Linha("Turmas", "Sigla Titulo", {"8B", "Oitavo B"});
        Atribuicao(QStringLiteral("8B"), QStringLiteral("POR"), {1, 1});
        Aula(QStringLiteral("7A"), QStringLiteral("MAT"), 1, 1, QStringLiteral("S1"));
        Aula(QStringLiteral("7A"), QStringLiteral("POR"), 2, 1, QStringLiteral("S2"));
        Aula(QStringLiteral("8B"), QStringLiteral("POR"), 3, 2, QStringLiteral("S1"));
        for (int semana : {2, 3}) {
            const QDate inicio = QDate(2025, 9, 1).addDays(7 * (semana - 2));
            Epoca(semana, QStringLiteral("Semana_0%1").arg(semana - 1), inicio, 1, 5, 6);
            Exec("UPDATE Epocas SET Titulo='Semanas', IndiceTabNomeDias=? WHERE NumEpoca=?",
                 {semana, semana});
            for (int d = 1; d <= 5; ++d)
                Linha("Dias", "NumEpoca NumDia NomeDia",
                      {semana, d, inicio.addDays(d - 1).toString(QStringLiteral("dd / MM"))});
            for (const char* turma : {"7A", "8B"}) {
                Atribuicao(QString::fromLatin1(turma), QStringLiteral("POR"), {1, 1}, semana);
                Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
                      {semana, turma, "POR", "Teo", 0, semana, 4, "S2", 0});
            }
        }
        Epoca(4, QStringLiteral("T2"), QDate(2026, 1, 5), 0, 5, 6);
        tab = Abre();
        ASSERT_NE(tab->GetSolucao(), nullptr);
        // The weeks' names as a calendar window read them earlier.
        for (int semana : {2, 3})
            ASSERT_TRUE(tab->CarregaDiasHoras(tab->GetEpoca(semana)));
    }
    void TearDown() override {
        if (tab)
            tab->StopExportThread();
        StoreFixture::TearDown();
    }

    static double DiaOle(const QDate& data) { return static_cast<double>(QDate(1899, 12, 30).daysTo(data)); }

    // The class timetables the export writes: the term's, or each week's from a solution of its own
    // as the calendar windows load them.
    QList<TemHorario*> Horarios(bool calendario) {
        QList<TemHorario*> horarios;
        if (!calendario) {
            for (const char* turma : {"7A", "8B"})
                horarios << tab->GetSolucao()->FindTurmaHorario(QLatin1String(turma));
            return horarios;
        }
        CRelatorioCarga erros;
        for (int numero : {2, 3}) {
            TEpoca* semana = tab->GetEpoca(numero);
            EXPECT_TRUE(tab->CarregaDiasHoras(semana));
            auto solucao = std::make_unique<CSolucaoHorario>(tab.get(), semana);
            EXPECT_TRUE(solucao->CheckAtribuicoesDisciplinas(erros));
            tab->CarregaAulasSolucao(solucao.get(), numero);
            for (const char* turma : {"7A", "8B"})
                horarios << solucao->FindTurmaHorario(QLatin1String(turma));
            semanas.push_back(solucao.get());
            solucoes.push_back(std::move(solucao));
        }
        return horarios;
    }
    bool Inicia(const QList<TemHorario*>& horarios, bool calendario, const QString& caminho) {
        return CExportacaoHorarios::StartExportThread(
            tab.get(), horarios, caminho, CExportacaoHorarios::TipoTurmas, CExportacaoHorarios::FormatoTexto,
            calendario, calendario ? semanas : std::vector<CSolucaoHorario*>{}, nullptr);
    }
    static QByteArray Le(const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // What the export and the commands read in memory: the open term, each term's and week's
    // definition and names, and the class titles.
    QStringList Memoria() {
        QStringList m{QStringLiteral("aberta %1").arg(tab->GetEpoca()->GetNumEpoca())};
        for (int numero : {1, 2, 3, 4}) {
            const TEpoca* e = tab->GetEpoca(numero);
            m << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                     .arg(e->GetSigla(), e->GetTitulo(), e->GetSubTitulo(),
                          e->GetNomesDias().join(QLatin1Char(',')), e->GetNomesHoras().join(QLatin1Char(',')))
                     .arg(e->GetNumero_Dias())
                     .arg(e->GetTempos_Hora())
                     .arg(e->GetLegenda_Turmas())
                     .arg(static_cast<qulonglong>(e->GetCorAulas()));
        }
        for (const auto& turma : tab->GetTurmas())
            m << turma->GetSigla() + QLatin1Char('|') + turma->GetTitulo();
        return m;
    }

    const QString& Caminho() const { return school.path; }
    // A day of a week renamed in the database, as by another user.
    void RenomeiaDiaSemana() { Exec("UPDATE Dias SET NomeDia='Segunda' WHERE NumEpoca=2 AND NumDia=1"); }

    std::unique_ptr<TabHora> tab;
    std::vector<std::unique_ptr<CSolucaoHorario>> solucoes;
    std::vector<CSolucaoHorario*> semanas;
    QTemporaryDir pasta;
};

template <class P> P* Pagina(CDesigPropSheet& folha, const char* titulo) {
    const QString t = QString::fromUtf8(titulo);
    EXPECT_TRUE(folha.MostraPagina(t)) << titulo;
    return qobject_cast<P*>(folha.GetPagina(t));
}

const Escritor kEscritores[] = {
    {"ConfigurarEpoca", nullptr,
     [](EscritoresExportacaoTest& t) {
         CDesigPropSheet folha(QStringLiteral("Configurar ..."), nullptr, t.tab.get());
         Pagina<CConfigPage>(folha, "Época")->GetTitulo()->setText(QStringLiteral("Outro título"));
         EXPECT_FALSE(folha.Aplica());
     }},
    {"ConfigurarTurmas", nullptr,
     [](EscritoresExportacaoTest& t) {
         CDesigPropSheet folha(QStringLiteral("Configurar ..."), nullptr, t.tab.get());
         Pagina<CDesiTurmas>(folha, "Turmas")->GetBotao(1075)->click();
         EXPECT_FALSE(folha.Aplica());
     }},
    {"ConfigurarDias", nullptr,
     [](EscritoresExportacaoTest& t) {
         CDesigPropSheet folha(QStringLiteral("Configurar ..."), nullptr, t.tab.get());
         auto* dias = Pagina<CDesigDias>(folha, "Dias");
         dias->GetLista()->topLevelItem(0)->setText(0, QStringLiteral("Segunda"));
         EXPECT_TRUE(dias->IsModified());
         EXPECT_FALSE(folha.Aplica());
     }},
    {"ConfigurarCores", nullptr,
     [](EscritoresExportacaoTest& t) {
         CColorPage::SetEscolhaCor([](const QColor&, QColor& escolhida) {
             escolhida = QColor(Qt::red);
             return true;
         });
         CDesigPropSheet folha(QStringLiteral("Configurar ..."), nullptr, t.tab.get());
         Pagina<CColorPage>(folha, CColorPage::GetTitulo().toUtf8().constData())->OnCor(CColorPage::Aulas);
         EXPECT_FALSE(folha.Aplica());
         CColorPage::SetEscolhaCor(nullptr);
     }},
    {"ReplicarCalendario", nullptr,
     [](EscritoresExportacaoTest& t) {
         CAtribDoc doc;
         doc.LoadAtribuicoes(t.tab.get(), nullptr, nullptr, nullptr);
         doc.AlternaModo();
         doc.FindTurmaHorario(QStringLiteral("7A"))->SetMarcado(true);
         EXPECT_FALSE(doc.ReplicaCalendario({2, 3}));
     }},
    {"JanelaCalendario", [](EscritoresExportacaoTest& t) { t.RenomeiaDiaSemana(); },
     [](EscritoresExportacaoTest& t) {
         CListaFrame janela(nullptr, t.tab.get(), true, QStringLiteral("Semanas"));
         auto* view = new CCalendarTurmaView(&janela);
         janela.SetPane(view, [view] { view->OnOK(); });
         view->OnInitialUpdate();
         view->GetList()->SelectRow(0);
         view->OnOK();
         EXPECT_TRUE(view->GetSolucoes().empty());
         EXPECT_TRUE(view->ListaHorarios().isEmpty());
     }},
    {"NonioSemanas", [](EscritoresExportacaoTest& t) { t.RenomeiaDiaSemana(); },
     [](EscritoresExportacaoTest& t) {
         std::vector<BugData> erros;
         EXPECT_FALSE(CExport2Xml(t.tab.get(), CExport2Xml::PlataformaNonio())
                          .ExportCalendar(t.pasta.filePath(QStringLiteral("nonio.xml")), erros));
     }},
    // The week names unchanged: the platform's export of every week reads and writes them nowhere.
    {"NonioSemanasSemAlteracao", nullptr,
     [](EscritoresExportacaoTest& t) {
         std::vector<BugData> erros;
         EXPECT_TRUE(CExport2Xml(t.tab.get(), CExport2Xml::PlataformaNonio())
                         .ExportCalendar(t.pasta.filePath(QStringLiteral("nonio.xml")), erros));
         EXPECT_TRUE(EscritoresExportacaoTest::Le(t.pasta.filePath(QStringLiteral("nonio.xml")))
                         .contains("DiaDaSemana>D2<"))
             << "the days named as the term names them";
     },
     false},
    {"SerieInvestigacao", nullptr,
     [](EscritoresExportacaoTest& t) {
         CSAParam bloco;
         bloco.m_nExecucoes = 2;
         COptimizaUtil serie;
         EXPECT_FALSE(serie.Init(t.tab.get(), &bloco));
         EXPECT_FALSE(serie.StartSerie(COptimizaUtil::SERIE_NEW_SA));
     }},
    {"Juntar", nullptr,
     [](EscritoresExportacaoTest& t) {
         std::vector<BugData> erros;
         EXPECT_FALSE(t.tab->JuntaEpocaNaCorrente(4, erros));
     }},
    {"ImportarNonio", nullptr,
     [](EscritoresExportacaoTest& t) {
         CImportacaoXml importacao(t.tab.get(), CImportacaoXml::Nonio);
         EXPECT_FALSE(importacao.Confirma(t.tab->GetEpoca()));
     }},
    // Another file's term of the sigla and start day of the open term's first week.
    {"LerBaseDados", nullptr,
     [](EscritoresExportacaoTest& t) {
         SchoolDatabase outra;
         outra.get()->Execute(
             QStringLiteral(
                 "INSERT INTO Epocas (NumEpoca, Sigla, Data_Inicio, Numero_Dias, Numero_Horas, "
                 "Tempos_Hora, IndiceTabNomeDias, IndiceTabNomeHoras, IndiceTabNomeHorasExtra, "
                 "Consolidada, Visivel, IDPai) VALUES (1, 'Semana_01', ?, 5, 6, 1, 1, 1, 1, 0, 1, 0)"),
             {EscritoresExportacaoTest::DiaOle(QDate(2025, 9, 1))});
         std::vector<BugData> erros;
         EXPECT_FALSE(t.tab->LeBaseDados(outra.path, {1}, erros));
     },
     true, "Nenhuma época foi lida."},
};

TEST_P(EscritoresExportacaoTest, IsRefusedWhileAnExportHeldHalfWayReadsWhatItWouldChange) {
    const auto& [escritor, calendario] = GetParam();
    const QList<TemHorario*> horarios = Horarios(calendario);
    ASSERT_EQ(horarios.size(), calendario ? 4 : 2);
    ASSERT_FALSE(horarios.contains(nullptr));
    // The file of an export that nothing disturbs, with the same footers.
    const QString referencia = pasta.filePath(QStringLiteral("referencia.txt"));
    {
        TrincoExportacao trinco;
        trinco.Solta();
        ASSERT_TRUE(Inicia(horarios, calendario, referencia));
        tab->GetExportThread()->WaitFim();
    }
    const QByteArray esperado = Le(referencia);
    ASSERT_EQ(esperado.count(calendario ? "Semanas\r\n" : "Horário 2025/26\r\n"), horarios.size());

    if (escritor.prepara)
        escritor.prepara(*this);
    const QStringList base = Tudo(school.db.get());
    const QStringList memoria = Memoria();
    const QString caminho = pasta.filePath(QStringLiteral("exportado.txt"));
    recorder->errors.clear();
    {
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
        trinco.Solta();
        tab->GetExportThread()->WaitFim();
    }
    EXPECT_EQ(Le(caminho), esperado) << "one title and the same names throughout";
}

INSTANTIATE_TEST_SUITE_P(Escritores, EscritoresExportacaoTest,
                         ::testing::Combine(::testing::ValuesIn(kEscritores), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Escritor, bool>>& info) {
                             return std::string(std::get<0>(info.param).nome) +
                                    (std::get<1>(info.param) ? "_Calendario" : "_Lote");
                         });

} // namespace
