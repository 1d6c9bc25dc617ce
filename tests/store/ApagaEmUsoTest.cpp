// Deleting reference records that other things still use: what points at a deleted room or course
// is cleared, and a record is never freed under a timetable window, a window that holds records
// (the assignment document, a meeting plan) or a running batch export.
#include "OperacoesFixture.h"
#include "TrabalhoRetido.h"

#include "model/Curso.h"
#include "model/Professor.h"
#include "store/OrvoCursorCursos.h"
#include "store/OrvoCursorDocente.h"
#include "store/OrvoCursorEpoca.h"
#include "store/OrvoCursorSala.h"
#include "store/OrvoCursorTurma.h"

namespace {

class ApagaEmUsoTest : public OperacoesFixture {
protected:
    int Mensagens(const QString& texto) const { return static_cast<int>(msg->erros.filter(texto).size()); }
    bool ApagaSala(const char* sigla) {
        OrvoCursorSala c(tab.get());
        if (!c.Procura(QString(), QString::fromUtf8(sigla), QString()))
            return false;
        c.Apaga();
        return tab->GetSala(QString::fromUtf8(sigla)) == nullptr;
    }
};

// A room is in use only through placed lessons: one that assignments prefer and classes meet in
// goes, and those references go with it, in memory and in the rows of every term.
TEST_F(ApagaEmUsoTest, SalaPreferidaEDeReuniaoApagaSeComAsReferencias) {
    Epoca(2, QStringLiteral("T2"), QDate(2025, 1, 6), 0, 5, 6);
    Atribuicao(QStringLiteral("7A"), QStringLiteral("MAT"), {2, 2, 1}, 2);
    Exec("UPDATE AtribuicaoDisciplinas SET SalaPreferencial='S2' WHERE Disciplina='MAT'");
    Linha("DirectorTurma", "NumEpoca Turma NumDoc Sala Ordem", {1, "7A", 1, "S2", 1});
    Linha("DirectorTurma", "NumEpoca Turma NumDoc Sala Ordem", {2, "7A", 1, "s2", 1});
    AbreStore();
    ASSERT_EQ(D("7A", "MAT")->GetSalaPreferencial(), S("S2"));
    ASSERT_EQ(T("7A")->GetSalaReuniao(), S("S2"));

    ASSERT_TRUE(ApagaSala("S2"));
    EXPECT_TRUE(msg->erros.isEmpty());
    EXPECT_EQ(S("S2"), nullptr);
    EXPECT_EQ(D("7A", "MAT")->GetSalaPreferencial(), nullptr);
    EXPECT_EQ(T("7A")->GetSalaReuniao(), nullptr);
    EXPECT_EQ(T("7A")->GetDirector(), P(1)) << "the rest of the class-director record stays";
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("SalaPreferencial<>''")), 0);
    EXPECT_EQ(Count(QStringLiteral("DirectorTurma"), QStringLiteral("Sala<>''")), 0);
    EXPECT_EQ(Count(QStringLiteral("DirectorTurma"), QStringLiteral("NumDoc=1")), 2);
    // What reads the references (the forms, a copy for an export) finds none.
    CSolucaoHorario copia(*tab->GetSolucao());
    const TurmaHorario* turma = copia.FindTurmaHorario(QStringLiteral("7A"));
    ASSERT_NE(turma, nullptr);
    EXPECT_EQ(turma->GetSalaReuniao(), nullptr);
}

// Lessons placed and not yet saved use the room as stored ones do; a room or a teacher whose
// timetable window is open is not freed under the window.
TEST_F(ApagaEmUsoTest, SalaComAulasPorGravarOuJanelaAbertaFica) {
    Docente(3, "CC", "Carla Cruz");
    Linha("AulasApoio", "NumEpoca NumDoc Dia Hora HoraExtra", {1, 3, 2, 2, 1});
    AbreStore();
    Coloca("7A", "POR", 1, 1, 1, "S2");
    EXPECT_FALSE(ApagaSala("S2"));
    EXPECT_EQ(Mensagens(QStringLiteral("Registo utilizado noutras tabelas.")), 1);

    // Their windows register with the store as holding them.
    std::set<const TemHorario*> abertos = {S("S1"), P(3)};
    CJanelasDetentoras::Registo janelas(tab->GetJanelasDetentoras(), CJanelasDetentoras::Horario,
                                        [&abertos](const TemHorario* h) { return abertos.count(h) > 0; });
    EXPECT_FALSE(ApagaSala("S1"));
    OrvoCursorDocente docentes(tab.get());
    ASSERT_TRUE(docentes.Procura(QStringLiteral("3"), QString(), QString(), QString()));
    docentes.Apaga();
    EXPECT_EQ(Mensagens(QStringLiteral("Horário aberto numa janela.")), 2);
    EXPECT_NE(S("S1"), nullptr);
    EXPECT_NE(P(3), nullptr);
    EXPECT_EQ(Count(QStringLiteral("Salas"), QStringLiteral("Sigla='S1'")), 1);

    abertos.clear();
    EXPECT_TRUE(ApagaSala("S1"));
    docentes.Apaga();
    EXPECT_EQ(tab->GetProfessor(3), nullptr);
    EXPECT_EQ(P(3), nullptr);
}

// A course that classes of the open term follow is deleted; those classes are left without a
// course, as a class without a plan row is loaded.
TEST_F(ApagaEmUsoTest, CursoApagadoDeixaAsTurmasSemCurso) {
    Linha("Cursos", "Codigo Sigla Designacao", {1, "CT", "Ciências"});
    Linha("PlanoCursos", "NumEpoca CodigoCurso SiglaTurma AnoCurso", {1, 1, "7A", 7});
    AbreStore();
    ASSERT_NE(T("7A")->GetCurso(), nullptr);
    OrvoCursorCursos c(tab.get());
    c.MoveFirst();
    c.Apaga();
    EXPECT_TRUE(msg->erros.isEmpty());
    EXPECT_TRUE(tab->GetCursos().empty());
    EXPECT_EQ(Count(QStringLiteral("PlanoCursos")), 0);
    const CCurso* curso = T("7A")->GetCurso();
    EXPECT_EQ(curso, nullptr);
    if (curso) {
        EXPECT_TRUE(curso->GetSigla().isEmpty()) << "read of the deleted course";
    }
    EXPECT_EQ(T("7A")->GetCodigoCurso(), 0);
    EXPECT_EQ(T("7A")->GetAnoCurso(), 0);
}

// While a batch export runs, its copies still point at the records: no record form frees one; once
// it has ended the same deletes go through.
TEST_F(ApagaEmUsoTest, NadaSeApagaEnquantoUmaExportacaoCorre) {
    Docente(3, "CC", "Carla Cruz");
    Linha("AulasApoio", "NumEpoca NumDoc Dia Hora HoraExtra", {1, 3, 2, 2, 1});
    Epoca(2, QStringLiteral("T2"), QDate(2025, 1, 6), 0, 5, 6);
    AbreStore();
    auto job = std::make_unique<TrabalhoRetido>();
    TrabalhoRetido* exportacao = job.get();
    ASSERT_TRUE(job->Inicia());
    tab->SetExportThread(std::move(job));

    OrvoCursorSala salas(tab.get());
    ASSERT_TRUE(salas.Procura(QString(), QStringLiteral("S2"), QString()));
    salas.Apaga();
    OrvoCursorDocente docentes(tab.get());
    ASSERT_TRUE(docentes.Procura(QStringLiteral("3"), QString(), QString(), QString()));
    docentes.Apaga();
    OrvoCursorEpoca epocas(tab.get());
    epocas.MoveLast();
    epocas.Apaga();
    EXPECT_EQ(Mensagens(QStringLiteral("Exportação de horários em curso.")), 3);
    EXPECT_NE(S("S2"), nullptr);
    EXPECT_NE(P(3), nullptr);
    EXPECT_EQ(tab->GetEpocas().size(), 2u);

    exportacao->Solta();
    exportacao->WaitFim();
    salas.Apaga();
    docentes.Apaga();
    epocas.Apaga();
    EXPECT_EQ(S("S2"), nullptr);
    EXPECT_EQ(tab->GetProfessor(3), nullptr);
    EXPECT_EQ(tab->GetEpocas().size(), 1u);
    EXPECT_EQ(Mensagens(QStringLiteral("Exportação de horários em curso.")), 3);
}

// While a window that holds records is open the deletes it guards are refused, and a meeting
// plan keeps its rooms' siglas too; once it has closed the same changes go through.
TEST_F(ApagaEmUsoTest, UmaJanelaQueDetemRegistosSoOsLargaAoFechar) {
    Linha("Turmas", "Sigla Titulo", {"7B", "Sétimo B"});
    Linha("Salas", "Sigla Tipo Capacidade Codigo", {"S3", "N", 30, "103"});
    AbreStore();
    auto renomeia = [this](const char* sigla, const char* nova) {
        OrvoCursorSala c(tab.get());
        EXPECT_TRUE(c.Procura(QString(), QString::fromUtf8(sigla), QString()));
        return c.Altera(QString::fromUtf8(nova), QStringLiteral("N"), 30, nullptr, nullptr,
                        QStringLiteral("103"));
    };
    OrvoCursorTurma turmas(tab.get());
    ASSERT_TRUE(turmas.Procura(QString(), QStringLiteral("7B")));
    {
        CJanelasDetentoras::Registo atribuicao(tab->GetJanelasDetentoras(), CJanelasDetentoras::Atribuicao);
        turmas.Apaga();
        EXPECT_FALSE(ApagaSala("S3"));
        EXPECT_EQ(Mensagens(QStringLiteral("Impossivel Apagar.  Atribuição aberta.")), 2);
        EXPECT_TRUE(renomeia("S3", "S4")) << "a rename changes the record the document shares";
        {
            CJanelasDetentoras::Registo plano(tab->GetJanelasDetentoras(), CJanelasDetentoras::PlanoReunioes);
            CJanelasDetentoras::Registo outro(tab->GetJanelasDetentoras(), CJanelasDetentoras::PlanoReunioes);
            EXPECT_FALSE(renomeia("S4", "S5"));
            EXPECT_EQ(Mensagens(QStringLiteral("Impossivel Gravar.  Plano de reuniões aberto.")), 1);
        }
        EXPECT_TRUE(renomeia("S4", "S5"));
    }
    {
        CJanelasDetentoras::Registo plano(tab->GetJanelasDetentoras(), CJanelasDetentoras::PlanoReunioes);
        EXPECT_FALSE(ApagaSala("S5"));
        EXPECT_EQ(Mensagens(QStringLiteral("Impossivel Apagar.  Plano de reuniões aberto.")), 1);
        turmas.Apaga();
        EXPECT_EQ(tab->GetTurma(QStringLiteral("7B")), nullptr) << "a plan holds rooms only";
    }
    EXPECT_EQ(Count(QStringLiteral("Salas"), QStringLiteral("Sigla='S5'")), 1);
    EXPECT_TRUE(ApagaSala("S5"));
    EXPECT_EQ(msg->erros.size(), 4);
}

// A window's document may be freed after the store it registered with (a deferred delete after
// the database was closed): its registration then lets go of nothing.
TEST(JanelasDetentoras, ARegistrationOutlivingItsStoreLetsGoOfNothing) {
    auto janelas = std::make_unique<CJanelasDetentoras>();
    auto plano = std::make_unique<CJanelasDetentoras::Registo>(*janelas, CJanelasDetentoras::PlanoReunioes);
    CJanelasDetentoras::Registo atribuicao(*janelas, CJanelasDetentoras::Atribuicao);
    plano.reset();
    EXPECT_TRUE(janelas->IsAberta(CJanelasDetentoras::Atribuicao));
    EXPECT_FALSE(janelas->IsAberta(CJanelasDetentoras::PlanoReunioes));
    janelas.reset();
}

} // namespace
