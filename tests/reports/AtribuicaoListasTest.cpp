// The lists of assignments: the assigned teachers, class directors, teachers of a class, the
// subjects of a class and the classes of a joint subject, spacing rules and subject groups.
#include "ReportsFixture.h"

#include "model/AtribDados.h"
#include "model/DiscTurmas.h"
#include "reports/CDirectorTurmaListView.h"
#include "reports/CDiscDocListView.h"
#include "reports/CDiscTurListView.h"
#include "reports/CDocAtribListView.h"
#include "reports/CEspacoDiscExListaView.h"
#include "reports/CGrupoDiscListaView.h"
#include "reports/CTurDiscListView.h"
#include "reports/ReportCsv.h"
#include "reports/ReportImpressao.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace {

// The assignment document as the lists read it: week hours from a table, spacing values from
// the store.
class AtribDadosFalso : public CAtribDados {
public:
    // Keeps the raw pointer without owning it, so the store has to outlive this object; each test
    // declares it after AbreStore and drops it at the end of its scope.
    explicit AtribDadosFalso(TabHora* t) : tab(t) {}
    ArmazemModelo* GetArmazem() const override { return tab; }
    std::vector<Turma*> GetTurmasRegisto() const override { return {}; }
    std::vector<TurmaHorario*> GetTurmasHorario() const override { return tab->GetSolucao()->GetTurmas(); }
    std::vector<DiscTurmas*> GetDiscTurmas() const override { return {}; }
    DiscAtrib* FindDiscAtrib(const QString&, const QString&) const override { return nullptr; }
    TurmaHorario* FindTurmaHorario(const QString& turma) const override {
        return tab->GetTurmaHorario(turma);
    }
    // Week 3 has no hours, so an export shows how each list writes a zero week: over weeks 2, 3
    // and 4 the values are 2, 0 and 2.
    double GetHorasMax(const DiscAtrib*, int semana) const override { return semana == 3 ? 0.0 : 2.0; }
    // Agrees with the weekly table for weeks 2, 3 and 4: 2 + 0 + 2 = 4.
    double GetHorasMaxTotal(const DiscAtrib*) const override { return 4.0; }
    // Passes the lookup to the store, so the spacing list shows the days and hours of the rows the
    // test wrote. The result is false for a number without a rule.
    bool GetEspacamento(int numero, int& dias, int& horas) const override {
        return tab->ObtemEspacamento(numero, dias, horas);
    }

    TabHora* tab;
};

} // namespace

// Builds on the fixture's class 7A, with MAT and POR, and its teachers Ana Silva (1) and Bruno
// Costa (2). Each test writes its rows first and calls AbreStore afterwards, since the lists read
// the opened store.
class AtribuicaoListasTest : public ReportsFixture {
protected:
    // Calendar weeks 2 and 3 of term T1.
    void Semanas() {
        // The start dates matter: they come back as the headings of the week columns in the
        // exports.
        Epoca(2, QStringLiteral("S1"), QDate(2024, 9, 16), 1, 5, 6);
        Epoca(3, QStringLiteral("S2"), QDate(2024, 9, 23), 1, 5, 6);
    }
    std::vector<ProfessorHorario*> Docentes() { return {P(1), P(2)}; }
};

TEST_F(AtribuicaoListasTest, AssignedTeachersJoinGroupsAndSortWholeBlocks) {
    for (const char* turma : {"15A", "5A", "5B"}) {
        Linha("Turmas", "Sigla Titulo", {turma, turma});
        // One lesson of one hour; with the fixture's 5 hours of 7A MAT these make up Ana's total
        // below.
        Atribuicao(QString::fromUtf8(turma), QStringLiteral("MAT"), {1});
        Lecciona(turma, "MAT", 1);
    }
    // G joins two classes in the same subject, H two different subjects, so one line has to join
    // both the class and the subject cells.
    Grupo("G", {{"5A", "MAT"}, {"5B", "MAT"}});
    Grupo("H", {{"15A", "MAT"}, {"5A", "POR"}});
    Atribuicao(QStringLiteral("5A"), QStringLiteral("POR"), {1});
    Lecciona("5A", "POR", 1);
    AbreStore();
    ReportTable t =
        CDocAtribListView::Constroi(tab.get(), Docentes(), QStringLiteral("Lista Docentes Atribuidos"));
    EXPECT_EQ(Cabecalhos(t),
              (QStringList{"No.", "Código", "Nome", "Turma", "Disciplina", "Horas Atribuidas", "Total"}));
    // Ana's block is the first four lines, Bruno's the last two. The line that opens a block has
    // no class, and grouped classes share a line.
    EXPECT_EQ(Coluna(t, 3), (QStringList{"", "15A / 5A", "5A / 5B", "7A", "", "7A"}));
    EXPECT_EQ(Coluna(t, 4), (QStringList{"", "MAT (T) / POR (T)", "MAT (T)", "MAT (T)", "", "POR (T)"}));
    // A group counts once: 15A / 5A gives 1 hour, 5A / 5B gives 1 and 7A gives 5, so 7.00 and not
    // the 9.00 of the single assignments.
    EXPECT_EQ(Coluna(t, 6), (QStringList{"7.00", "", "", "", "2.00", ""}));
    // Without weeks the teacher's exported line has no total.
    EXPECT_EQ(ReportCsv::Conteudo(t).split('\n').mid(1, 3),
              (QList<QByteArray>{"No.;C\xf3"
                                 "digo;Nome;Turma;Disciplina; Horas Atribuidas;\r",
                                 "1;AS;Ana Silva;\r", " ; ; ; 15A; MAT (T); 1.00;\r"}));

    // The first click sorts descending, so Bruno comes before Ana. Each block moves whole, with
    // its lines in their order, and the running numbers are given again from 1.
    ASSERT_TRUE(t.ClicaCabecalho(2));
    EXPECT_EQ(Coluna(t, 2), (QStringList{"Bruno Costa", "", "Ana Silva", "", "", ""}));
    EXPECT_EQ(Coluna(t, 0), (QStringList{"1", " ", "2", " ", " ", " "}));
    EXPECT_FALSE(t.ClicaCabecalho(3));
}

TEST_F(AtribuicaoListasTest, AssignedTeachersInWeeksCountDutiesOnScreenOnly) {
    Semanas();
    Exec("UPDATE Epocas SET Contabilizacao_Horas_Extra=1");
    // Both weeks get MAT with lessons of 2 + 2 + 1 = 5 hours, taught fully by Ana, hence 5.00 for
    // the term and 10.00 over the weeks.
    for (int semana : {2, 3}) {
        Atribuicao(QStringLiteral("7A"), QStringLiteral("MAT"), {2, 2, 1}, semana);
        Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
              {semana, "7A", "MAT", "Teo", 0, 1, 100});
    }
    // The duty has 3 hours in the term and 2 in week 2, with no row for week 3. Its line therefore
    // reads 3.00 and a week total of 2.00.
    Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 1, 1, 3.0});
    Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {2, 1, 1, 2.0});
    AbreStore();
    const ReportTable t =
        CDocAtribListView::Constroi(tab.get(), {P(1)}, QStringLiteral("Horas Atribuidas a Ana"));
    EXPECT_EQ(Cabecalhos(t), (QStringList{"No.", "Código", "Nome", "Turma / Cargo", "Disciplina",
                                          "Horas Atribuidas", "Total Horas Atribuidas", "Total"}));
    EXPECT_EQ(Mostrada(t, 1).mid(3), (QStringList{"7A", "MAT (T)", "5.00", "10.00", ""}));
    EXPECT_EQ(Mostrada(t, 2).mid(3), (QStringList{"Apoio", "", "3.00", "2.00", ""}));
    // The screen total adds the duty: 10.00 of lessons + 2.00 = 12.00. The export below leaves out
    // the duty line and stays at 10.00.
    EXPECT_EQ(Mostrada(t, 0)[7], QStringLiteral("12.00"));
    // The literals are split after \xf3 because a hex escape takes in every hex digit that
    // follows, and the d of "digo" is one.
    EXPECT_EQ(ReportCsv::Conteudo(t),
              QByteArray("Lista de Docentes Atribuidos\r\n"
                         "No.;C\xf3"
                         "digo;Nome;Turma / Cargo;Disciplina; Horas Atribuidas;Total Horas Atribuidas;"
                         "Total;16 / 09 / 2024;23 / 09 / 2024;\r\n"
                         "1;AS;Ana Silva;; ; ; ; 10.00;\r\n"
                         " ; ; ; 7A; MAT (T); 5.00;10.00; ;5.00;5.00;\r\n"));

    // A teacher block three pages tall fills three pages; the next one, which no longer fits,
    // starts a fourth. Every line prints once.
    const QSize a4(4760, 6814);
    ReportTable longa = t;
    const int porPagina = ReportImpressao(longa, a4).GetLinhasPorPagina();
    // Stops here if the page height gives too few lines for the page sums below to mean anything.
    ASSERT_GT(porPagina, 10);
    // Passing false adds a line to the block already open, so all of these belong to Ana. With 20
    // lines a page the loop ends at 59 lines, one short of three full pages.
    while (longa.NumLinhasExibidas() < 3 * porPagina - 1)
        longa.AddLinha({" ", "", "", "7A", "MAT (T)"}, false);
    // Opens a new block of two lines where one line is left on the third page. With 20 lines a
    // page, the pages start at 0, 20, 40 and 59 and hold 20, 20, 19 and 2 lines.
    longa.AddLinha({"2", "BC", "Bruno Costa"});
    longa.AddLinha({" ", "", "", "7A", "POR (T)"}, false);
    const ReportImpressao impressao(longa, a4);
    std::vector<std::pair<int, int>> paginas;
    for (const SPaginaRelatorio& p : impressao.GetPaginas())
        paginas.emplace_back(p.primeira, p.numLinhas);
    EXPECT_EQ(
        paginas,
        (std::vector<std::pair<int, int>>{
            {0, porPagina}, {porPagina, porPagina}, {2 * porPagina, porPagina - 1}, {3 * porPagina - 1, 2}}));

    // A fixed clock keeps the saved picture the same from run to run. It is static, so it is put
    // back after drawing; otherwise later tests would print with it.
    ReportImpressao::SetRelogio([] { return QDateTime(QDate(2025, 3, 3), QTime(9, 5)); });
    // A quarter of the page size, matched by the painter's scale of 0.25, so the page is drawn in
    // its own units and still fits.
    QImage imagem(a4 / 4, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the paper has to be painted first.
    imagem.fill(Qt::white);
    QPainter painter(&imagem);
    painter.scale(0.25, 0.25);
    impressao.DesenhaPagina(painter, 0);
    painter.end();
    ReportImpressao::SetRelogio(nullptr);
    EXPECT_TRUE(imagem.save(Ecra(QStringLiteral("docentes_atribuidos_pagina"))));
}

TEST_F(AtribuicaoListasTest, ClassDirectorsInSiglaOrder) {
    // 8X gets a class row but no assignment, and is missing from the list.
    for (const char* turma : {"7C", "10A", "5B", "8X"}) {
        Linha("Turmas", "Sigla Titulo", {turma, turma});
        if (QByteArray(turma) != "8X") {
            Atribuicao(QString::fromUtf8(turma), QStringLiteral("POR"), {1});
            Lecciona(turma, "POR", 2);
        }
    }
    // Teacher number 0 stands for nobody: the second secretary's cell comes out empty.
    Linha("DirectorTurma", "NumEpoca Turma NumDoc 1Sec 2Sec Sala Ordem", {1, "5B", 1, 2, 0, "S1", 1});
    AbreStore();
    std::vector<TurmaHorario*> turmas = tab->GetSolucao()->GetTurmas();
    ReportTable t = CDirectorTurmaListView::Constroi(tab.get(), turmas);
    // Classes sort as text, not by number, so 10A comes before 5B.
    EXPECT_EQ(Coluna(t, 1), (QStringList{"10A", "5B", "7A", "7C"}));
    EXPECT_EQ(Mostrada(t, 1), (QStringList{"2", "5B", "Ana Silva", "Bruno Costa", "", "S1"}));
    // 5B alone has a room, so a descending sort on that column brings it to the top, and the
    // numbers still run from 1.
    ASSERT_TRUE(t.ClicaCabecalho(5));
    EXPECT_EQ(Coluna(t, 1).first(), QStringLiteral("5B"));
    EXPECT_EQ(Coluna(t, 0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(t.colunas[2].CabecalhoImpresso(), QStringLiteral("Director de Turma"));
}

TEST_F(AtribuicaoListasTest, TeachersOfAClassOneLinePerTeacher) {
    // Adds Bruno to MAT beside Ana. Each gets a line with the subject's full 5.0 H, not a share of
    // it.
    Lecciona("7A", "MAT", 2);
    Exec("DELETE FROM AtribuicaoDocentes WHERE Disciplina='POR'");
    AbreStore();
    const ReportTable t = CDiscDocListView::Constroi(tab.get(), T("7A"));
    EXPECT_EQ(Mostrada(t, 0), (QStringList{"1", "MAT (T)", "AS", "Ana Silva", "5.0 H"}));
    EXPECT_EQ(Mostrada(t, 1), (QStringList{"2", "MAT (T)", "BC", "Bruno Costa", "5.0 H"}));
    // A subject without teachers keeps its line. Its hours are blank on screen but printed on
    // paper, as the next check shows.
    EXPECT_EQ(Mostrada(t, 2), (QStringList{"3", "POR (T)", "", "", ""}));
    EXPECT_EQ(t.linhas[2].TextoImpresso(4), QStringLiteral("2.0 H"));
    EXPECT_EQ(ReportCsv::NomeProposto(t), QStringLiteral("Docentes Turma 7A.csv"));
}

TEST_F(AtribuicaoListasTest, SubjectsOfAClassExportTheWeeksFromTheDocumentOnly) {
    Semanas();
    Epoca(4, QStringLiteral("S3"), QDate(2024, 9, 30), 1, 5, 6);
    Exec("UPDATE AtribuicaoDisciplinas SET Opcao=1, SalaPreferencial='S2' WHERE Disciplina='POR'");
    AbreStore();
    AtribDadosFalso doc(tab.get());
    // The document adds the HorasTotais column, the tenth; the week columns exist in the export
    // but do not count in NumColunas.
    ReportTable t = CDiscTurListView::Constroi(tab.get(), T("7A"), &doc);
    EXPECT_EQ(t.NumColunas(), 10);
    const QList<QByteArray> linhas = ReportCsv::Conteudo(t).split('\n');
    EXPECT_EQ(linhas[0], QByteArray("Registo;Sigla;C\xf3"
                                    "digo;Nome;Horas;Aulas;Alunos;Op\xe7\xe3o;Sala;HorasTotais;"
                                    "16/09/2024;23/09/2024;30/09/2024;\r"));
    EXPECT_EQ(linhas[2], QByteArray("2;POR (T);0;POR;2.00;2;25;Sim;S2;4.00;2.00;0.00;2.00;\r"));
    // Sorted by hours, the running number stays first.
    ASSERT_TRUE(t.ClicaCabecalho(4));
    // MAT has 5 hours and POR 2, so MAT leads after the first, descending click and POR after the
    // second.
    EXPECT_TRUE(ReportCsv::Conteudo(t).split('\n')[1].startsWith("1;MAT (T);"));
    ASSERT_TRUE(t.ClicaCabecalho(4));
    EXPECT_TRUE(ReportCsv::Conteudo(t).split('\n')[1].startsWith("1;POR (T);"));

    const ReportTable semDoc = CDiscTurListView::Constroi(tab.get(), T("7A"), nullptr);
    EXPECT_EQ(semDoc.NumColunas(), 9);
    EXPECT_FALSE(ReportCsv::Conteudo(semDoc).contains("HorasTotais"));

    // The unique_ptr frees the joint subject at the end of the test; the lists receive it as a
    // plain pointer.
    std::unique_ptr<DiscTurmas> junta(DiscTurmas::DiscTurmasDeDisc(D("7A", "POR")));
    ReportTable turmas = CTurDiscListView::Constroi(tab.get(), junta.get(), nullptr);
    EXPECT_EQ(turmas.titulo, QStringLiteral("Turmas Atribuidas à Disciplina - POR (T)"));
    EXPECT_EQ(Mostrada(turmas, 0), (QStringList{"1", "7A", "2.00", "2", "25", "Sim", "S2"}));
    EXPECT_EQ(turmas.CamposExportados(0).size(), 7);
    const ReportTable comSemanas = CTurDiscListView::Constroi(tab.get(), junta.get(), &doc);
    // Week 3 is blank here, while the list of a class's subjects writes the same zero as 0.00.
    EXPECT_EQ(comSemanas.CamposExportados(0).mid(7), (QStringList{"4.00", "2.00", "", "2.00"}));
}

TEST_F(AtribuicaoListasTest, SpacingRulesAndGroupsTakeALineEach) {
    Linha("Turmas", "Sigla Titulo", {"7B", "7B"});
    Atribuicao(QStringLiteral("7B"), QStringLiteral("MAT"), {1, 1, 1, 1});
    // Rows with the same number form one rule, each adding a subject to it. Rule 1 alone sets
    // SoTurma, which the list shows as Sim or Não.
    const auto espaco = [&](int numero, const char* turma, const char* disc, int dias) {
        Linha("EspacamentoDisciplinasEx",
              "NumEpoca NumEspaco Turma Disciplina TipoAula Turno EspacoDias EspacoHoras SoTurma Almoco "
              "MesmaDisciplina",
              {1, numero, turma, disc, "Teo", 0, dias, 1, numero == 1 ? 1 : 0, 0, 0});
    };
    espaco(1, "7A", "MAT", -2);
    espaco(1, "7A", "POR", -2);
    espaco(1, "7B", "MAT", -2);
    espaco(2, "7B", "MAT", 3);
    espaco(2, "7A", "MAT", 3);
    Grupo("G", {{"7A", "POR"}, {"7B", "MAT"}});
    AbreStore();
    AtribDadosFalso doc(tab.get());
    const ReportTable t =
        CEspacoDiscExListaView::Constroi(tab.get(), tab->GetSolucao()->GetEspacosDiscEx(), &doc);
    // Each rule has an opening line and one per subject: 1 + 3 for rule 1 and 1 + 2 for rule 2.
    ASSERT_EQ(t.NumLinhasExibidas(), 7);
    // Negative days mean bringing lessons closer: -2 reads Aproximar with the days left blank,
    // while rule 2's 3 reads Espaçar and shows the number.
    EXPECT_EQ(Mostrada(t, 0), (QStringList{"1", "Sim", "Aproximar", "", "1", "", ""}));
    // A class repeated within a rule is blanked on screen, and written again under the next rule.
    // Rule 2 was entered with 7B first but lists 7A first.
    EXPECT_EQ(Coluna(t, 5), (QStringList{"", "7A", "", "7B", "", "7A", "7B"}));
    EXPECT_EQ(Mostrada(t, 4).mid(0, 5), (QStringList{"2", "Não", "Espaçar", "3", "1"}));
    // On paper a class is left out where it is the last one printed on the page.
    EXPECT_EQ(t.linhas[5].TextoImpresso(5), QStringLiteral("7A"));
    EXPECT_EQ(t.colunaSemRepetir, 5);
    // Clicking may change the table, so a copy of the const list is used.
    EXPECT_FALSE(ReportTable(t).ClicaCabecalho(1));
    int dias = 0, horas = 0;
    EXPECT_FALSE(tab->ObtemEspacamento(9, dias, horas));
    EXPECT_FALSE(tab->ObtemEspacamento(-1, dias, horas));

    ReportTable g = CGrupoDiscListaView::Constroi(tab.get(), tab->GetSolucao()->GetGrupos());
    EXPECT_EQ(Mostrada(g, 0).mid(0, 2), (QStringList{"1", "G"}));
    // 7B MAT was assigned as four lessons of one hour, hence 4 lessons and 4 H.
    EXPECT_EQ(Mostrada(g, 2), (QStringList{" ", " ", "7B", "MAT (T)", "4", "4 H"}));
    EXPECT_FALSE(g.ClicaCabecalho(0));
    EXPECT_TRUE(g.ClicaCabecalho(1));
}
