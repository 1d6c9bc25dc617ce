// The records of the spacing, group and class-director forms, and the replication of the marked
// classes into a calendar week.
#include "AtribFixture.h"

#include "assign/ListaDiscTurmas.h"
#include "model/DiscTurmas.h"
#include "model/Epoca.h"

namespace {

// Exercises the document's record operations and checks each result twice, in the objects in
// memory and in the database rows. Spacing rules, groups and class directors work on a current
// record: a find or an insert may choose it, and update, delete and save then act on it without
// being told which. SetUp leaves one command on the list, so a test can tell a change that empties
// the list from a refusal that leaves it alone. The replication tests use the plain fixture
// instead, because their weeks must be stored before the document is loaded.
class RegistosTest : public AtribTest {
protected:
    void SetUp() override {
        AtribTest::SetUp();
        d = Carrega();
        // A command on the list: the record operations that change groups or rules empty it.
        d->InserirTurma(QStringLiteral("10B"));
    }
    DiscAtrib* Disc(const char* descricao, const char* turma) const {
        return d->FindDiscAtrib(QLatin1String(descricao), QLatin1String(turma));
    }
    QStringList Regras() const {
        return ::Linhas(school.db.get(), QStringLiteral("EspacamentoDisciplinasEx"));
    }

    // Borrowed from the fixture and set again by SetUp for each test; not to be deleted here.
    CAtribDoc* d = nullptr;
};

TEST_F(RegistosTest, SpacingRulesAreInsertedChangedAndDeletedWithTheirRows) {
    // The school already has rule 1 at index 0, so the new rule gets number 2 and index 1 and
    // becomes the current one. It is stored as one row per member, hence two rows.
    ASSERT_TRUE(
        d->InsertEspacamento({Disc("EDV (T)", "10A"), Disc("POR (T)", "11A")}, 1, 2, true, false, false));
    EXPECT_EQ(d->GetNumComandos(), 0);
    EXPECT_EQ(d->GetIndiceEspaco(), 1);
    EXPECT_EQ(d->GetEspacoActual()->GetNumero(), 2);
    EXPECT_EQ(Count(QStringLiteral("EspacamentoDisciplinasEx"), QStringLiteral("NumEspaco=2 AND Almoco=1")),
              2);

    // The update replaces the member list instead of adding to it: two rows become one. The flags
    // go in as false, true, true and stand in the row as 1, 0, 1, because the columns follow
    // another order than the arguments.
    ASSERT_TRUE(d->UpdateEspacamento({Disc("EDV (T)", "10A")}, 2, 1, false, true, true));
    EXPECT_EQ(
        ::Linhas(school.db.get(), QStringLiteral("EspacamentoDisciplinasEx"), QStringLiteral("NumEspaco=2")),
        QStringList{QStringLiteral("1|2|'10A'|'EDV'|'Teo'|0|2|1|1|0|1")});
    EXPECT_EQ(d->GetEspacoActual()->GetMembros().size(), 1u);
    // The link is kept on both sides, so a member taken out of the rule must also lose its own
    // reference to it.
    EXPECT_TRUE(Disc("POR (T)", "11A")->GetEspacosDiscEx().empty());

    // A refused check writes nothing.
    EXPECT_FALSE(d->InsertEspacamento({}, 1, 1, false, false, false));
    // The errors were not cleared before, so a count of one also shows that the insert and the
    // update above reported nothing.
    EXPECT_EQ(recorder->errors.size(), 1);

    // Each delete takes the current rule and steps back: index 1 goes to 0, then to -1 when no
    // rule is left, and a further delete returns false.
    ASSERT_TRUE(d->DeleteEspacamento());
    EXPECT_EQ(d->GetIndiceEspaco(), 0);
    ASSERT_TRUE(d->DeleteEspacamento());
    EXPECT_EQ(d->GetIndiceEspaco(), -1);
    EXPECT_FALSE(d->DeleteEspacamento());
    EXPECT_EQ(Regras(), QStringList());
    // This assignment was not a member of rule 2, so the check covers the rule the school came
    // with.
    EXPECT_TRUE(Disc("MAT (T)", "10A")->GetEspacosDiscEx().empty());
}

TEST_F(RegistosTest, GroupsKeepTheirNamesUniqueAndTheirRowsInStep) {
    // The name belongs to a group of the school, so the insert is refused and SetUp's command
    // stays on the list.
    EXPECT_FALSE(d->InsertGrupoDisc({Disc("POR (T)", "11A")}, QStringLiteral("Grupo d'Artes"), false));
    EXPECT_EQ(recorder->errors,
              QStringList{QStringLiteral("Violação de chave.  Impossivel inserir:  Grupo d'Artes")});
    EXPECT_EQ(d->GetNumComandos(), 1) << "nothing changed";

    ASSERT_TRUE(d->InsertGrupoDisc({Disc("POR (T)", "11A")}, QStringLiteral("Línguas"), true));
    EXPECT_EQ(d->GetNumComandos(), 0);
    EXPECT_EQ(Disc("POR (T)", "11A")->GetGrupo()->GetNome(), QStringLiteral("Línguas"));
    EXPECT_EQ(d->GetIndiceGrupo(), 0) << "the current group stays";

    // Unlike a spacing insert, a group insert does not make the new group current. It must be
    // found first, or the update and the delete below would act on the school's own group.
    ASSERT_TRUE(d->FindGrupoDisc(QString(), QStringLiteral("Línguas")));
    recorder->errors.clear();
    EXPECT_FALSE(d->UpdateGrupoDisc({Disc("POR (T)", "11A")}, QStringLiteral("Grupo d'Artes"), true, false));
    EXPECT_EQ(recorder->errors.size(), 1);
    ASSERT_TRUE(d->UpdateGrupoDisc({Disc("POR (T)", "11A")}, QStringLiteral("Letras"), true, false));
    // One row under the new name: the rename leaves none behind under the old one.
    EXPECT_EQ(
        ::Linhas(school.db.get(), QStringLiteral("AgrupamentoDisciplinas"), QStringLiteral("Turma='11A'")),
        QStringList{QStringLiteral("1|'Letras'|'11A'|'POR'|'Teo'|0|1")});

    ASSERT_TRUE(d->DeleteGrupoDisc());
    EXPECT_EQ(d->GetIndiceGrupo(), 0);
    EXPECT_EQ(Disc("POR (T)", "11A")->GetGrupo(), nullptr);
    EXPECT_EQ(Count(QStringLiteral("AgrupamentoDisciplinas"), QStringLiteral("Turma='11A'")), 0);
}

TEST_F(RegistosTest, AClassDirectorRecordStoresTheTeachersTheDocumentKnows) {
    // The save takes no class, so this search must come first; it makes 11A the current one.
    ASSERT_TRUE(d->FindTurma(QStringLiteral("2"), QString()));
    ASSERT_TRUE(d->SaveDirectorTurma(QStringLiteral("Ana Silva"), QStringLiteral("Zé Ninguém"), QString(),
                                     QStringLiteral("S2"), 4));
    // Teachers are stored by number: the first name is teacher 1, while a name the document does
    // not know and an empty one both become 0. Neither stops the save, and in memory the unknown
    // one is a null secretary.
    EXPECT_EQ(::Linhas(school.db.get(), QStringLiteral("DirectorTurma"), QStringLiteral("Turma='11A'")),
              QStringList{QStringLiteral("1|'11A'|1|0|0|'S2'|4")});
    const TurmaHorario* turma = d->GetTurmaDirector();
    EXPECT_EQ(turma->GetDirector(), d->FindProfessorHorario(1));
    EXPECT_EQ(turma->GetSecretario1(), nullptr);
    EXPECT_EQ(turma->GetSalaReuniao(), tab->GetSalaHorario(QStringLiteral("S2")));
    EXPECT_EQ(turma->GetOrdem(), 4);
}

TEST_F(AtribTest, AReplicatedWeekHoldsOnlyTheMarkedClasses) {
    // Dates are stored as whole days counted from the base date given here, which would itself be
    // 0.
    const int inicio = static_cast<int>(QDate(1899, 12, 30).daysTo(QDate(2024, 9, 23)));
    Linha("Epocas",
          "NumEpoca Sigla Data_Inicio Numero_Dias Numero_Horas Tempos_Hora IndiceTabNomeDias "
          "IndiceTabNomeHoras "
          "IndiceTabNomeHorasExtra Consolidada Visivel IDPai",
          {2, "W1", inicio, 5, 6, 2.0, 1, 1, 1, 0, 1, 1});
    // An old row of the week, for a class that is not marked. The replication must delete it: the
    // week ends with one assignment, and that one is MAT.
    Linha("AtribuicaoDisciplinas", "NumEpoca Turma Disciplina TipoAula NumDivisao HorasMax NumAulas",
          {2, "11A", "POR", "Teo", 0, 2.0, 2});
    CAtribDoc* d = Carrega();
    ASSERT_NE(tab->GetEpoca(2), nullptr);
    TurmaHorario* turma = d->FindTurmaHorario(QStringLiteral("10A"));
    // Class, assignment and teacher carry separate marks, and all three are set here.
    turma->SetMarcado(true);
    DiscAtrib* mat = d->FindDiscAtrib(QStringLiteral("MAT (T)"), QStringLiteral("10A"));
    mat->SetMarcado(true);
    d->FindProfessorHorario(1)->SetMarcado(true);
    ASSERT_TRUE(d->ReplicaCalendario({2, 99, 1}))
        << "no such week, and the open term itself, are passed over";
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("NumEpoca=2")), 1);
    EXPECT_EQ(
        Count(QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("NumEpoca=2 AND Disciplina='MAT'")), 1);
    // MAT's four lessons in 10A: day 1 hours 1 and 2, day 3 hours 1 and 2.
    EXPECT_EQ(Count(QStringLiteral("Aulas"), QStringLiteral("NumEpoca=2")), 4);
    EXPECT_EQ(Count(QStringLiteral("DuracaoAulas"), QStringLiteral("NumEpoca=2")), 2);
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDocentes"), QStringLiteral("NumEpoca=2 AND NumDoc=1")), 1);
    EXPECT_EQ(Count(QStringLiteral("EspacamentoDisciplinasEx"), QStringLiteral("NumEpoca=2")), 1);
    EXPECT_EQ(Count(QStringLiteral("ProibicaoTurmas"), QStringLiteral("NumEpoca=2")), 1);
    EXPECT_EQ(Count(QStringLiteral("LegendaTurmas"), QStringLiteral("NumEpoca=2")), 2);
    // The open term was in the list too, and still has its five assignments.
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("NumEpoca=1")), 5);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
}

// A replication that fails part-way writes nothing, and no week keeps in memory a definition that
// the database does not hold; a whole replication gives every week the term's definition in both.
TEST_F(AtribTest, AFailedReplicationLeavesEveryWeekAsTheDatabaseHoldsIt) {
    // A point at which the replication is made to fail: a label for the trace, and the trigger's
    // event and condition, pasted into CREATE TRIGGER below.
    struct Falha {
        const char* onde;
        const char* gatilho;
    };
    const Falha falhas[] = {
        {"the second week's definition", "BEFORE UPDATE ON Epocas WHEN NEW.NumEpoca=3"},
        {"a legend row of the first week", "BEFORE INSERT ON LegendaTurmas WHEN NEW.NumEpoca=2"},
        {"a lesson of the second week", "BEFORE INSERT ON Aulas WHEN NEW.NumEpoca=3"},
    };
    // The weeks start with another title and 1.0 in Tempos_Hora, where the term has 2.0, so a
    // definition copied into memory or into the table shows at once.
    const auto semana = [this](int numero, const char* sigla, const QDate& inicio) {
        Linha("Epocas",
              "NumEpoca Sigla Data_Inicio Numero_Dias Numero_Horas Tempos_Hora IndiceTabNomeDias "
              "IndiceTabNomeHoras IndiceTabNomeHorasExtra Consolidada Visivel IDPai Titulo",
              {numero, sigla, static_cast<int>(QDate(1899, 12, 30).daysTo(inicio)), 5, 6, 1.0, 1, 1, 1, 0, 1,
               1, "Antigo"});
    };
    Exec("UPDATE Epocas SET Titulo='Horário 2024/25' WHERE NumEpoca=1");
    semana(2, "W1", QDate(2024, 9, 23));
    semana(3, "W2", QDate(2024, 9, 30));
    CAtribDoc* d = Carrega();
    d->FindTurmaHorario(QStringLiteral("10A"))->SetMarcado(true);
    d->FindDiscAtrib(QStringLiteral("MAT (T)"), QStringLiteral("10A"))->SetMarcado(true);
    // Compares the week in memory with its row, then returns the title from memory, so the caller
    // can also check which of the two titles both sides hold.
    const auto igual = [this](int numero) {
        const TEpoca* e = tab->GetEpoca(numero);
        const QString titulo =
            Scalar(QStringLiteral("SELECT Titulo FROM Epocas WHERE NumEpoca=%1").arg(numero)).toString();
        const double tempos =
            Scalar(QStringLiteral("SELECT Tempos_Hora FROM Epocas WHERE NumEpoca=%1").arg(numero)).toDouble();
        EXPECT_EQ(e->GetTitulo(), titulo) << "week " << numero;
        EXPECT_DOUBLE_EQ(e->GetTempos_Hora(), tempos) << "week " << numero;
        return e->GetTitulo();
    };
    for (const Falha& f : falhas) {
        SCOPED_TRACE(f.onde);
        // RAISE(ABORT) undoes just the statement that fired the trigger and leaves the transaction
        // open. Rows written earlier go away only if the replication itself rolls back.
        Exec(QStringLiteral("CREATE TRIGGER recusa %1 BEGIN SELECT RAISE(ABORT, 'disco cheio'); END")
                 .arg(QLatin1String(f.gatilho))
                 .toUtf8()
                 .constData());
        // Taken once the trigger exists, so that the trigger cannot make the two dumps differ.
        const QStringList antes = Dump();
        recorder->errors.clear();
        EXPECT_FALSE(d->ReplicaCalendario({2, 3}));
        EXPECT_EQ(recorder->errors.size(), 1);
        EXPECT_EQ(Dump(), antes);
        EXPECT_EQ(igual(2), QStringLiteral("Antigo"));
        EXPECT_EQ(igual(3), QStringLiteral("Antigo"));
        // Each round creates a trigger of the same name, and the full replication after the loop
        // must not be refused.
        Exec("DROP TRIGGER recusa");
    }
    recorder->errors.clear();
    // The same document is used after three failures, so they must leave nothing in it that
    // hinders a later run.
    ASSERT_TRUE(d->ReplicaCalendario({2, 3}));
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(igual(2), QStringLiteral("Horário 2024/25"));
    EXPECT_EQ(igual(3), QStringLiteral("Horário 2024/25"));
    EXPECT_DOUBLE_EQ(tab->GetEpoca(3)->GetTempos_Hora(), 2.0);
}

// The spacing form's list: one entry per subject, type and division, each class once.
TEST_F(RegistosTest, TheSpacingListJoinsClassesOfOneAssignmentAndDropsEmptyEntries) {
    CListaDiscTurmas lista;
    lista.Adiciona(Disc("MAT (T)", "10A"));
    EXPECT_TRUE(lista.IsUmaSoEntrada());
    // Same subject, type and division, so 11A joins the entry that exists. The repeated class and
    // the null after it change nothing: one entry with two classes.
    lista.Adiciona(Disc("MAT (T)", "11A"));
    lista.Adiciona(Disc("MAT (T)", "11A"));
    lista.Adiciona(nullptr);
    ASSERT_EQ(lista.GetCount(), 1);
    EXPECT_EQ(lista.GetEntradas()[0]->GetTurmas().size(), 2u);
    lista.Adiciona(Disc("POR (T)", "10A"));
    lista.Adiciona(Disc("POR (T)", "11A"));
    EXPECT_FALSE(lista.IsUmaSoEntrada());
    std::vector<DiscAtrib*> membros;
    // Entries are turned back into assignments, one for each class: two entries of two classes
    // give four.
    d->CollectDiscAtribs(lista.GetEntradas(), membros);
    EXPECT_EQ(membros.size(), 4u);

    // True means that the whole entry went. Here 10A leaves but 11A remains, and next no entry has
    // that name, so both return false; taking out 11A empties the MAT entry and returns true.
    EXPECT_FALSE(lista.RemoveTurma(QStringLiteral("MAT (T)"), QStringLiteral("10A")));
    EXPECT_FALSE(lista.RemoveTurma(QStringLiteral("EDV (T)"), QStringLiteral("10A")));
    EXPECT_TRUE(lista.RemoveTurma(QStringLiteral("MAT (T)"), QStringLiteral("11A")));
    ASSERT_EQ(lista.GetCount(), 1);
    EXPECT_EQ(lista.GetEntradas()[0]->GetNome(), QStringLiteral("POR (T)"));
    // Removes by name whatever classes are left: the entry still had two.
    lista.RemoveEntradas(QStringLiteral("POR (T)"));
    EXPECT_EQ(lista.GetCount(), 0);
}

} // namespace
