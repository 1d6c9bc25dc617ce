// A teacher's stored rows of the term reach his timetable whenever it is made: at the load (a
// teacher tied only by a service or a covered time too), in a week's separate solution, and in the
// refresh of a networked window; and the teacher form writes only the services the user changed.
#include "store/LinhasTabela.h"
#include "store/MarcasHorario.h"
#include "store/StoreFixture.h"

#include "model/Epoca.h"
#include "model/GrelhaSemanal.h"
#include "model/ProfessorHorario.h"
#include "model/RelatorioCarga.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/OrvoCursorDocente.h"

namespace {

// The store's school with a lunch window (hours 3 to 4, one hour) and hour 6 a break, and three
// more teachers with the same stored rows as teacher 1 (who teaches MAT): Thursday hour 3
// forbidden, Tuesday hour 5 a second choice, the note "Nota" with its legend at (3, 4), printed.
// Teacher 3 has a service, teacher 4 a covered time, teacher 5 nothing else: no timetable.
class LinhasDocente : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        Exec("UPDATE Epocas SET Inicio_Almoco=3, Fim_Almoco=4, Duracao_Almoco=1");
        Exec("UPDATE Horas SET TipoHora=0 WHERE Hora=6");
        Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
              {3, "CD", "Carla Dias", "C", 22.0});
        Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
              {4, "DD", "Dora Dias", "C", 22.0});
        Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
              {5, "EE", "Eva Esteves", "C", 22.0});
        for (int n : {1, 3, 4, 5}) {
            Linha("ProibicaoDocentes", "NumEpoca NumDoc Dia Hora TipoHora", {1, n, 4, 3, 0});
            Linha("ProibicaoDocentes", "NumEpoca NumDoc Dia Hora TipoHora", {1, n, 2, 5, 2});
            Linha("ObservacoesDocente", "NumEpoca NumDoc Comentario Px Py HorasDadas Impressao",
                  {1, n, "Nota", 3, 4, 0.0, 1});
        }
        Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 3, 1, 1.5});
        Linha("AulasApoio", "NumEpoca NumDoc Dia Hora HoraExtra", {1, 4, 5, 1, 1});
    }

    // The teacher's stored marks, note and term settings as his timetable holds them.
    static QString Memoria(const ProfessorHorario* p) {
        if (!p)
            return QStringLiteral("sem horário");
        return QStringLiteral("%1; '%2'; almoço %3-%4 intervalo %5")
            .arg(MarcasHorario(p), p->GetObservacoes())
            .arg(p->GetInicioAlmoco())
            .arg(p->GetFimAlmoco())
            .arg(p->IsHoraLectiva(6) ? QStringLiteral("não") : QStringLiteral("6"));
    }
};

const QString Marcas = QStringLiteral("2.5=2; 4.3=0; 3,4 1; 'Nota'; almoço 3-4 intervalo 6");

TEST_F(LinhasDocente, AtLoadATeacherTiedByAServiceOrACoveredTimeHasHisRowsAsOneWithClasses) {
    auto tab = Abre();
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
    for (int n : {1, 3, 4})
        EXPECT_EQ(Memoria(tab->GetProfessorHorario(n)), Marcas) << n;
    EXPECT_EQ(tab->GetProfessorHorario(3)->GetHorasApoio(1), 1.5);
    EXPECT_NE(tab->GetProfessorHorario(4)->GetGrelhaApoio()->GetDia(5).GetAulas(1), nullptr);
    // Nothing but marks: no timetable, nothing to save.
    EXPECT_EQ(tab->GetProfessorHorario(5), nullptr);
    for (const ProfessorHorario* p : tab->GetSolucao()->GetProfessores()) {
        EXPECT_FALSE(p->IsGravar()) << p->GetNumero();
        EXPECT_FALSE(p->GetGrelha()->IsAlterado()) << p->GetNumero();
    }
}

// Each row of a teacher the school does not have is told, as before, and the load goes on.
TEST_F(LinhasDocente, RowsOfATeacherWhoDoesNotExistAreEachReported) {
    Linha("ProibicaoDocentes", "NumEpoca NumDoc Dia Hora TipoHora", {1, 9, 1, 1, 0});
    Linha("ObservacoesDocente", "NumEpoca NumDoc Comentario Px Py HorasDadas Impressao",
          {1, 9, "", 1, 1, 0.0, 0});
    Linha("AulasApoio", "NumEpoca NumDoc Dia Hora HoraExtra", {1, 9, 1, 2, 1});
    Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 9, 1, 1.0});
    Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 3, 7, 1.0});
    Linha("ProibicaoDocentes", "NumEpoca NumDoc Dia Hora TipoHora", {1, 3, 6, 1, 0});
    auto tab = Abre();
    EXPECT_EQ(Caixas(),
              (QStringList{QStringLiteral("Docente:  9  inexistente. Tem horas proibidas colocadas."),
                           QStringLiteral("Docente:  9  inexistente. Tem legenda definida."),
                           QStringLiteral("Professor Inexistente."),
                           QStringLiteral("Serviço extra letivo atribuido a um docente inexistente com o "
                                          "nº: 9"),
                           QStringLiteral("Marcação fora da grelha horária: Carla Dias, dia 6, hora 1."),
                           QStringLiteral("Docente: Carla Dias, tem serviço extra letivo inexistente.")}));
    EXPECT_EQ(Memoria(tab->GetProfessorHorario(3)), Marcas);
}

// The calendar print and the platform export fill a separate solution per week: its teachers
// carry their marks, notes and services as the open term's do.
TEST_F(LinhasDocente, AWeeksSolutionGivesItsTeachersTheirRows) {
    Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
          {1, "7A", "MAT", "Teo", 0, 3, 100});
    auto tab = Abre();
    CSolucaoHorario semana(tab.get(), tab->GetEpoca(1));
    CRelatorioCarga erros;
    ASSERT_TRUE(semana.CheckAtribuicoesDisciplinas(erros));
    ASSERT_TRUE(semana.CheckAtribuicoesDocentes(erros));
    for (int n : {1, 3})
        EXPECT_EQ(Memoria(semana.FindProfessorHorario(n)), Marcas) << n;
    EXPECT_EQ(semana.FindProfessorHorario(3)->GetHorasApoio(1), 1.5);
}

// The refresh of a networked window reads the marks again as the load reads them: a teacher's,
// and a room's preferred hour stays a preference (not a reservation the next save would write).
TEST_F(LinhasDocente, ANetworkedWindowsRefreshReadsTheMarksAsTheLoad) {
    Linha("ProibicaoSalas", "NumEpoca Sala Dia Hora TipoHora OcupacaoTexto", {1, "S1", 2, 2, -2, ""});
    Linha("ProibicaoSalas", "NumEpoca Sala Dia Hora TipoHora OcupacaoTexto", {1, "S1", 3, 3, 1, "Reunião"});
    Linha("ProibicaoSalas", "NumEpoca Sala Dia Hora TipoHora OcupacaoTexto", {1, "S1", 4, 4, 0, ""});
    auto tab = Abre();
    CSolucaoHorario* s = tab->GetSolucao();
    ProfessorHorario* ana = tab->GetProfessorHorario(1);
    ana->SetProibicao(1, 1);
    ASSERT_TRUE(s->LoadAulasProfessor(ana, 1));
    EXPECT_EQ(Memoria(ana), Marcas);
    SalaHorario* sala = tab->GetSalaHorario(QStringLiteral("S1"));
    ASSERT_TRUE(s->LoadAulasSala(QStringLiteral("S1"), 1));
    EXPECT_EQ(sala->GetEscolha(2, 2), 2);
    EXPECT_FALSE(sala->GetGrelha()->GetDia(2).IsReservada(2));
    EXPECT_TRUE(sala->GetGrelha()->GetDia(3).IsReservada(3));
    EXPECT_TRUE(sala->IsProibida(4, 4));
}

// The teacher form saves his services with every change of the record: only a change of them is
// written, and a service of an extra hour the term does not name (never in memory) stays.
TEST_F(LinhasDocente, TheTeacherFormWritesOnlyTheServicesTheUserChanged) {
    Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 3, 7, 4.0});
    auto tab = Abre();
    recorder->errors.clear();
    OrvoCursorDocente cursor(tab.get());
    Professor* carla = tab->GetProfessor(3);
    const QStringList antes = Linhas(school.get(), QStringLiteral("ServicoDocente"));
    ASSERT_TRUE(cursor.GravaServico(carla, {1}, {1.5}));
    EXPECT_EQ(Linhas(school.get(), QStringLiteral("ServicoDocente")), antes);
    ASSERT_TRUE(cursor.GravaServico(carla, {1}, {3.0}));
    EXPECT_EQ(Linhas(school.get(), QStringLiteral("ServicoDocente")),
              (QStringList{QStringLiteral("1|3|1|3.0"), QStringLiteral("1|3|7|4.0")}));
    ASSERT_TRUE(cursor.GravaServico(carla, {}, {}));
    EXPECT_EQ(Linhas(school.get(), QStringLiteral("ServicoDocente")),
              QStringList{QStringLiteral("1|3|7|4.0")});
    EXPECT_EQ(tab->GetProfessorHorario(3)->GetNumServicos(), 0);
}

} // namespace
